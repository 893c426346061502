// BiDictionary: a one-to-one pairing of keys, looked up from either side.
// Part of the framework's set of building blocks; the game's own code does not use it (its tests do).
#pragma once

#include <concepts>
#include <cstddef>
#include <stdexcept>

#include "platform/ordered_table.h"

namespace QFrame {

// Two tables kept in step: `Obverse()` maps key1 → key2 and `Reverse()` key2 → key1, and a pair
// is in one exactly when it is in the other. Every operation leaves the two in step, also when it
// fails. The indexers exist only when the key types differ; GetKey2/GetKey1 always do.
template <typename TKey1, typename TKey2>
class BiDictionary {
 public:
  // Pairs the keys; std::invalid_argument, and no change, when either key is already present.
  void Add(const TKey1& key1, const TKey2& key2) {
    if (obverse_.Contains(key1) || reverse_.Contains(key2)) {
      throw std::invalid_argument("An item with the same key has already been added.");
    }
    obverse_.Add(key1, key2);
    reverse_.Add(key2, key1);
  }

  void ReverseAdd(const TKey2& key2, const TKey1& key1) { Add(key1, key2); }

  // Unpairs key1 from its partner; an absent key1 is std::out_of_range. True when both sides
  // held the pair.
  bool Remove(const TKey1& key1) {
    const TKey2 key2 = obverse_.At(key1);
    const bool removedObverse = obverse_.Remove(key1);
    return reverse_.Remove(key2) && removedObverse;
  }

  // The mirror image of Remove: an absent key2 is std::out_of_range.
  bool ReverseRemove(const TKey2& key2) {
    const TKey1 key1 = reverse_.At(key2);
    const bool removedReverse = reverse_.Remove(key2);
    return obverse_.Remove(key1) && removedReverse;
  }

  void Clear() {
    obverse_.Clear();
    reverse_.Clear();
  }

  // The partner of a key; an absent key is std::out_of_range.
  const TKey2& GetKey2(const TKey1& key1) const { return obverse_.At(key1); }
  const TKey1& GetKey1(const TKey2& key2) const { return reverse_.At(key2); }

  template <typename Other = TKey2>
  requires(!std::same_as<TKey1, Other>) const TKey2& operator[](const TKey1& key1) const { return GetKey2(key1); }
  template <typename Other = TKey1>
  requires(!std::same_as<Other, TKey2>) const TKey1& operator[](const TKey2& key2) const { return GetKey1(key2); }

  bool ContainsKey1(const TKey1& key1) const { return obverse_.Contains(key1); }
  bool ContainsKey2(const TKey2& key2) const { return reverse_.Contains(key2); }
  std::size_t Count() const { return obverse_.Count(); }

  const platform::OrderedTable<TKey1, TKey2>& Obverse() const { return obverse_; }
  const platform::OrderedTable<TKey2, TKey1>& Reverse() const { return reverse_; }

 private:
  platform::OrderedTable<TKey1, TKey2> obverse_;
  platform::OrderedTable<TKey2, TKey1> reverse_;
};

}  // namespace QFrame
