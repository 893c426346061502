// A hash table that enumerates its entries in slot order, reusing freed slots last-freed-first.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

// A key-value table whose enumeration order is part of its contract. Entries sit in numbered
// slots. An insertion takes the most recently freed slot if any is free (last freed, first
// reused), otherwise a new slot after the last one; enumeration visits the occupied slots from
// the lowest number to the highest. So without removals the order is insertion order, and a
// removal followed by an insertion puts the new entry where the removed one was. `Clear()`
// forgets every slot and the free list. Freed slots are never given back, even the last ones.
//
// Lookups are O(1) on average through an index from key to slot.
//
// Enumeration (range-for, `begin()`/`end()`) yields `std::pair<const K, V>&`: `.first` is the
// key, `.second` the value. Any insertion, removal or `Clear()` invalidates iterators and entry
// references; changing a value through an iterator, `Find`, `At` or `operator[]` does not.
template <typename K, typename V, typename Hash = std::hash<K>>
class OrderedTable {
 public:
  using Entry = std::pair<const K, V>;

 private:
  // One numbered slot: empty or holding an entry. Assignable although the entry's key is const.
  struct Slot {
    std::optional<Entry> entry;

    Slot() = default;
    template <typename... Args>
    explicit Slot(std::in_place_t, Args&&... args) : entry(std::in_place, std::forward<Args>(args)...) {}
    Slot(const Slot&) = default;
    Slot(Slot&&) = default;
    Slot& operator=(const Slot& other) {
      if (this != &other) Assign(other.entry);
      return *this;
    }
    Slot& operator=(Slot&& other) {
      if (this != &other) Assign(std::move(other.entry));
      return *this;
    }

   private:
    template <typename Optional>
    void Assign(Optional&& other) {
      entry.reset();
      if (other) entry.emplace(*std::forward<Optional>(other));
    }
  };

  template <bool IsConst>
  class Iterator {
    using SlotPointer = std::conditional_t<IsConst, const Slot*, Slot*>;

   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<IsConst, const Entry*, Entry*>;
    using reference = std::conditional_t<IsConst, const Entry&, Entry&>;

    Iterator() = default;
    Iterator(SlotPointer current, SlotPointer end) : current_(current), end_(end) { SkipEmpty(); }
    // A mutable iterator converts to a const one.
    operator Iterator<true>() const
      requires(!IsConst)
    {
      return Iterator<true>(current_, end_);
    }

    reference operator*() const { return *current_->entry; }
    pointer operator->() const { return &*current_->entry; }
    Iterator& operator++() {
      ++current_;
      SkipEmpty();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return current_ == other.current_; }

   private:
    void SkipEmpty() {
      while (current_ != end_ && !current_->entry) ++current_;
    }

    SlotPointer current_ = nullptr;
    SlotPointer end_ = nullptr;
  };

 public:
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  // Adds a new entry; a key already present is an error (std::invalid_argument).
  void Add(const K& key, V value) {
    if (!TryAdd(key, std::move(value))) throw std::invalid_argument("An entry with the same key already exists.");
  }

  // Adds a new entry unless the key is present; false (and no change) when it is.
  bool TryAdd(const K& key, V value) {
    if (index_.contains(key)) return false;
    Insert(key, std::move(value));
    return true;
  }

  // The value under `key`, inserting a default value (which takes a slot) when absent.
  V& operator[](const K& key) {
    if (V* found = Find(key)) return *found;
    return Insert(key, V{});
  }

  // Inserts or overwrites; an overwritten entry keeps its slot.
  void Set(const K& key, V value) {
    if (V* found = Find(key)) {
      *found = std::move(value);
    } else {
      Insert(key, std::move(value));
    }
  }

  // The value under `key`, or nullptr when absent.
  V* Find(const K& key) {
    auto found = index_.find(key);
    return found == index_.end() ? nullptr : &slots_[found->second].entry->second;
  }
  const V* Find(const K& key) const { return const_cast<OrderedTable*>(this)->Find(key); }

  // The value under `key`; an absent key is an error (std::out_of_range).
  V& At(const K& key) {
    if (V* found = Find(key)) return *found;
    throw std::out_of_range("The given key was not present in the table.");
  }
  const V& At(const K& key) const { return const_cast<OrderedTable*>(this)->At(key); }

  bool Contains(const K& key) const { return index_.contains(key); }

  // Removes the entry under `key` and frees its slot; false when the key is absent.
  bool Remove(const K& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return false;
    std::size_t slot = found->second;
    index_.erase(found);
    slots_[slot].entry.reset();
    freeSlots_.push_back(slot);
    return true;
  }

  // Removes every entry and forgets all slots, so the next insertion takes slot 0.
  void Clear() {
    index_.clear();
    slots_.clear();
    freeSlots_.clear();
  }

  // Prepares room for `count` entries without changing the order rules.
  void Reserve(std::size_t count) {
    index_.reserve(count);
    slots_.reserve(count);
  }

  std::size_t Count() const { return index_.size(); }
  std::size_t size() const { return index_.size(); }
  bool Empty() const { return index_.empty(); }

  iterator begin() { return iterator(slots_.data(), slots_.data() + slots_.size()); }
  iterator end() { return iterator(slots_.data() + slots_.size(), slots_.data() + slots_.size()); }
  const_iterator begin() const { return const_iterator(slots_.data(), slots_.data() + slots_.size()); }
  const_iterator end() const {
    return const_iterator(slots_.data() + slots_.size(), slots_.data() + slots_.size());
  }

  // Copies of the keys, in enumeration order.
  std::vector<K> Keys() const {
    std::vector<K> keys;
    keys.reserve(Count());
    for (const Entry& entry : *this) keys.push_back(entry.first);
    return keys;
  }

  // Copies of the values, in enumeration order.
  std::vector<V> Values() const {
    std::vector<V> values;
    values.reserve(Count());
    for (const Entry& entry : *this) values.push_back(entry.second);
    return values;
  }

 private:
  // Takes the last freed slot, or a new one; the index is updated first so a failed
  // construction of the entry can be undone.
  V& Insert(const K& key, V&& value) {
    const bool reuse = !freeSlots_.empty();
    const std::size_t slot = reuse ? freeSlots_.back() : slots_.size();
    auto indexed = index_.emplace(key, slot).first;
    try {
      if (reuse) {
        slots_[slot].entry.emplace(key, std::move(value));
      } else {
        slots_.emplace_back(std::in_place, key, std::move(value));
      }
    } catch (...) {
      index_.erase(indexed);
      throw;
    }
    if (reuse) freeSlots_.pop_back();
    return slots_[slot].entry->second;
  }

  std::vector<Slot> slots_;
  std::vector<std::size_t> freeSlots_;
  std::unordered_map<K, std::size_t, Hash> index_;
};

}  // namespace platform
