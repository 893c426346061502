// A hash table that enumerates its entries in slot order, reusing freed slots last-freed-first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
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
// Lookups are O(1) on average through an index from key to slot: an open-addressing table with
// linear probing that refers to the slots, so keys are stored once. `Hash` may be weak (the
// standard hashes of integers are the identity); its result is mixed before use.
//
// Enumeration (range-for, `begin()`/`end()`) yields `std::pair<const K, V>&`: `.first` is the
// key, `.second` the value. An insertion may move the slots and so invalidates iterators and
// entry references; a removal invalidates only those of the removed entry, so entries may be
// removed while enumerating (an iterator on a removed entry may still be advanced, and removed
// entries are not visited); `Clear()` invalidates everything.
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
    Slot(Slot&&) noexcept = default;
    Slot& operator=(const Slot& other) {
      if (this != &other) Assign(other.entry);
      return *this;
    }
    Slot& operator=(Slot&& other) noexcept {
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
    operator Iterator<true>() const requires(!IsConst) { return Iterator<true>(current_, end_); }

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
    if (Contains(key)) return false;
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
    const std::size_t bucket = FindBucket(key, Tag(key));
    return bucket == kNoBucket ? nullptr : &slots_[buckets_[bucket].slot].entry->second;
  }
  const V* Find(const K& key) const { return const_cast<OrderedTable*>(this)->Find(key); }

  // The value under `key`; an absent key is an error (std::out_of_range).
  V& At(const K& key) {
    if (V* found = Find(key)) return *found;
    throw std::out_of_range("The given key was not present in the table.");
  }
  const V& At(const K& key) const { return const_cast<OrderedTable*>(this)->At(key); }

  bool Contains(const K& key) const { return FindBucket(key, Tag(key)) != kNoBucket; }

  // Removes the entry under `key` and frees its slot; false when the key is absent.
  bool Remove(const K& key) {
    const std::size_t bucket = FindBucket(key, Tag(key));
    if (bucket == kNoBucket) return false;
    const std::uint32_t slot = buckets_[bucket].slot;
    EraseBucket(bucket);
    slots_[slot].entry.reset();
    freeSlots_.push_back(slot);
    return true;
  }

  // Removes every entry and forgets all slots, so the next insertion takes slot 0.
  void Clear() {
    std::fill(buckets_.begin(), buckets_.end(), Bucket{});
    count_ = 0;
    slots_.clear();
    freeSlots_.clear();
  }

  // Prepares room for `count` entries without changing the order rules.
  void Reserve(std::size_t count) {
    if (2 * count > buckets_.size()) Rehash(BucketCountFor(count));
    slots_.reserve(count);
  }

  std::size_t Count() const { return count_; }
  std::size_t size() const { return count_; }
  bool Empty() const { return count_ == 0; }

  iterator begin() { return iterator(slots_.data(), slots_.data() + slots_.size()); }
  iterator end() { return iterator(slots_.data() + slots_.size(), slots_.data() + slots_.size()); }
  const_iterator begin() const { return const_iterator(slots_.data(), slots_.data() + slots_.size()); }
  const_iterator end() const { return const_iterator(slots_.data() + slots_.size(), slots_.data() + slots_.size()); }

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
  // One entry of the index: the slot of an entry and the mixed hash of its key.
  struct Bucket {
    std::uint32_t slot = kEmptyBucket;
    std::uint32_t tag = 0;
  };
  static constexpr std::uint32_t kEmptyBucket = UINT32_MAX;
  static constexpr std::size_t kNoBucket = SIZE_MAX;

  std::uint32_t Tag(const K& key) const {
    const auto hash = static_cast<std::uint64_t>(hasher_(key));
    return static_cast<std::uint32_t>((hash * 0x9E3779B97F4A7C15ull) >> 32);
  }

  std::size_t Mask() const { return buckets_.size() - 1; }

  // The bucket holding `key`, or kNoBucket.
  std::size_t FindBucket(const K& key, std::uint32_t tag) const {
    if (buckets_.empty()) return kNoBucket;
    for (std::size_t at = tag & Mask();; at = (at + 1) & Mask()) {
      const Bucket& bucket = buckets_[at];
      if (bucket.slot == kEmptyBucket) return kNoBucket;
      if (bucket.tag == tag && slots_[bucket.slot].entry->first == key) return at;
    }
  }

  void PlaceBucket(Bucket bucket) {
    std::size_t at = bucket.tag & Mask();
    while (buckets_[at].slot != kEmptyBucket) at = (at + 1) & Mask();
    buckets_[at] = bucket;
  }

  // Empties bucket `at` and moves later buckets of the probe run back, so no lookup stops early.
  void EraseBucket(std::size_t at) {
    std::size_t hole = at;
    for (std::size_t next = (hole + 1) & Mask(); buckets_[next].slot != kEmptyBucket; next = (next + 1) & Mask()) {
      const std::size_t home = buckets_[next].tag & Mask();
      // The entry at `next` may fill the hole unless its home lies cyclically in (hole, next].
      if (((next - home) & Mask()) >= ((next - hole) & Mask())) {
        buckets_[hole] = buckets_[next];
        hole = next;
      }
    }
    buckets_[hole] = Bucket{};
    --count_;
  }

  // A power of two with room for `count` entries at a load of at most one half.
  static std::size_t BucketCountFor(std::size_t count) {
    std::size_t buckets = 8;
    while (buckets < 2 * count) buckets *= 2;
    return buckets;
  }

  void Rehash(std::size_t bucketCount) {
    std::vector<Bucket> old = std::move(buckets_);
    buckets_.assign(bucketCount, Bucket{});
    for (const Bucket& bucket : old) {
      if (bucket.slot != kEmptyBucket) PlaceBucket(bucket);
    }
  }

  // Takes the last freed slot, or a new one. The index grows before the entry is built, so a
  // failure leaves the table as it was.
  V& Insert(const K& key, V&& value) {
    if (2 * (count_ + 1) > buckets_.size()) Rehash(BucketCountFor(count_ + 1));
    const bool reuse = !freeSlots_.empty();
    const std::size_t slot = reuse ? freeSlots_.back() : slots_.size();
    if (reuse) {
      slots_[slot].entry.emplace(key, std::move(value));
    } else {
      slots_.emplace_back(std::in_place, key, std::move(value));
    }
    if (reuse) freeSlots_.pop_back();
    PlaceBucket(Bucket{static_cast<std::uint32_t>(slot), Tag(key)});
    ++count_;
    return slots_[slot].entry->second;
  }

  std::vector<Slot> slots_;
  std::vector<std::size_t> freeSlots_;
  std::vector<Bucket> buckets_;
  std::size_t count_ = 0;
  [[no_unique_address]] Hash hasher_;
};

}  // namespace platform
