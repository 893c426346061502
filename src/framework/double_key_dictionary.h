// DoubleKeyDictionary: values reachable by either of two keys.
// Part of the framework's set of building blocks; the game's own code does not use it (its tests do).
#pragma once

#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "framework/bi_dictionary.h"
#include "platform/ordered_table.h"

namespace QFrame {

// Each entry has a key1, a key2 and a value, and the value is found by either key. Three tables
// are kept in step: key1 → value, key2 → value, and the pairing of the two keys. Values are
// stored by copy under each key and handed out read-only, so both keys always give the same
// value; store pointers or handles to share mutable objects. The overloads taking either key
// (ContainsKey, GetValue, operator[]) exist only when the key types differ; the numbered forms
// always do.
template <typename TKey1, typename TKey2, typename TValue>
class DoubleKeyDictionary {
 public:
  // Adds an entry; std::invalid_argument, and no change, when either key is already present.
  void Add(const TKey1& key1, const TKey2& key2, const TValue& value) {
    if (key1ToValue_.Contains(key1) || key2ToValue_.Contains(key2)) {
      throw std::invalid_argument("An item with the same key has already been added.");
    }
    key1ToValue_.Add(key1, value);
    key2ToValue_.Add(key2, value);
    biDictionary_.Add(key1, key2);
  }

  bool ContainsKey1(const TKey1& key1) const { return key1ToValue_.Contains(key1); }
  bool ContainsKey2(const TKey2& key2) const { return key2ToValue_.Contains(key2); }

  // Lookups; an absent key is std::out_of_range.
  const TValue& GetValue1(const TKey1& key1) const { return key1ToValue_.At(key1); }
  const TValue& GetValue2(const TKey2& key2) const { return key2ToValue_.At(key2); }

  // The partner key; an absent key is std::out_of_range.
  const TKey1& GetKey1(const TKey2& key2) const { return biDictionary_.GetKey1(key2); }
  const TKey2& GetKey2(const TKey1& key1) const { return biDictionary_.GetKey2(key1); }

  // Removes the entry of key1 from all three tables; an absent key1 is std::out_of_range.
  void RemoveKey1(const TKey1& key1) {
    const TKey2 key2 = biDictionary_.GetKey2(key1);
    key1ToValue_.Remove(key1);
    key2ToValue_.Remove(key2);
    biDictionary_.Remove(key1);
  }

  // Removes the entry of key2 from all three tables; an absent key2 is std::out_of_range.
  void RemoveKey2(const TKey2& key2) { RemoveKey1(biDictionary_.GetKey1(key2)); }

  void Clear() {
    key1ToValue_.Clear();
    key2ToValue_.Clear();
    biDictionary_.Clear();
  }

  // The values in the enumeration order of the key1 table.
  std::vector<TValue> Values() const { return key1ToValue_.Values(); }
  std::size_t Count() const { return key1ToValue_.Count(); }

  template <typename Other = TKey2>
  requires(!std::same_as<TKey1, Other>) bool ContainsKey(const TKey1& key1) const { return ContainsKey1(key1); }
  template <typename Other = TKey1>
  requires(!std::same_as<Other, TKey2>) bool ContainsKey(const TKey2& key2) const { return ContainsKey2(key2); }
  template <typename Other = TKey2>
  requires(!std::same_as<TKey1, Other>) const TValue& GetValue(const TKey1& key1) const { return GetValue1(key1); }
  template <typename Other = TKey1>
  requires(!std::same_as<Other, TKey2>) const TValue& GetValue(const TKey2& key2) const { return GetValue2(key2); }
  template <typename Other = TKey2>
  requires(!std::same_as<TKey1, Other>) const TValue& operator[](const TKey1& key1) const { return GetValue1(key1); }
  template <typename Other = TKey1>
  requires(!std::same_as<Other, TKey2>) const TValue& operator[](const TKey2& key2) const { return GetValue2(key2); }

 private:
  platform::OrderedTable<TKey1, TValue> key1ToValue_;
  platform::OrderedTable<TKey2, TValue> key2ToValue_;
  BiDictionary<TKey1, TKey2> biDictionary_;
};

}  // namespace QFrame
