// Tests of OrderedTable: slot-order enumeration, last-freed-first reuse and the lookup contract.
#include "platform/ordered_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/vector.h"

namespace platform {
namespace {

using Table = OrderedTable<std::string, int>;

class OrderedTableTest : public ::testing::Test {
 protected:
  // Adds each key with its position in `keys` as the value.
  static void AddAll(Table& table, const std::vector<std::string>& keys) {
    // Count() is read before the insertion, so an empty table gets the values 0, 1, 2 and so on.
    // On a table that already holds entries the numbering goes on from its count: with two left,
    // the next key gets 2.
    for (const std::string& key : keys) table.Add(key, static_cast<int>(table.Count()));
  }

  static std::vector<std::string> EnumeratedKeys(const Table& table) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : table) keys.push_back(key);
    return keys;
  }
};

// One script for a table: `added` goes in, `removed` is taken out in the listed order,
// `addedAfter` goes in, and `expected` is the key order by slot. The order of `removed` matters
// because it decides which slot is reused first.
struct ReuseCase {
  const char* name;
  std::vector<std::string> added;
  std::vector<std::string> removed;
  std::vector<std::string> addedAfter;
  std::vector<std::string> expected;
};

TEST_F(OrderedTableTest, EnumeratesSlotsWithLastFreedReusedFirst) {
  // Slots count from 0. In "last freed is reused first", removing b and d frees slots 1 and then
  // 3, so e takes 3 and f takes 1, which reads a, f, c, e. In "a freed last slot is not given
  // back", c and a free slots 2 and 0; x takes 0, y takes 2 and z opens slot 3.
  const std::vector<ReuseCase> cases = {
      {"insertion order without removals", {"a", "b", "c"}, {}, {}, {"a", "b", "c"}},
      {"removing keeps the others in order", {"a", "b", "c"}, {"b"}, {}, {"a", "c"}},
      {"a freed slot takes the next insertion", {"a", "b", "c"}, {"b"}, {"d"}, {"a", "d", "c"}},
      {"last freed is reused first", {"a", "b", "c", "d"}, {"b", "d"}, {"e", "f"}, {"a", "f", "c", "e"}},
      {"freed in the other order", {"a", "b", "c", "d"}, {"d", "b"}, {"e", "f"}, {"a", "e", "c", "f"}},
      {"a freed last slot is not given back", {"a", "b", "c"}, {"c", "a"}, {"x", "y", "z"}, {"x", "b", "y", "z"}},
      {"free slots used up, then new slots", {"a", "b"}, {"a"}, {"c", "d", "e"}, {"c", "b", "d", "e"}},
      {"everything removed then refilled", {"a", "b", "c"}, {"a", "b", "c"}, {"x", "y", "z"}, {"z", "y", "x"}},
  };
  for (const ReuseCase& c : cases) {
    Table table;
    AddAll(table, c.added);
    for (const std::string& key : c.removed) ASSERT_TRUE(table.Remove(key)) << c.name;
    AddAll(table, c.addedAfter);
    EXPECT_EQ(EnumeratedKeys(table), c.expected) << c.name;
    // Keys() has to agree with iteration, since callers may use either to get the order.
    EXPECT_EQ(table.Keys(), c.expected) << c.name;
    EXPECT_EQ(table.Count(), c.expected.size()) << c.name;
  }
}

TEST_F(OrderedTableTest, EveryKindOfInsertionTakesAFreedSlot) {
  Table table;
  AddAll(table, {"a", "b", "c", "d"});
  table.Remove("a");
  table.Remove("b");
  table.Remove("c");
  // Slots 0, 1 and 2 were freed in that order, so they are handed out as 2, 1, 0. An insertion
  // path that appended instead of using the free list would put its key after d.
  EXPECT_TRUE(table.TryAdd("t", 1));  // takes c's slot
  table["s"] = 2;                     // takes b's slot
  table.Set("u", 3);                  // takes a's slot
  EXPECT_EQ(EnumeratedKeys(table), (std::vector<std::string>{"u", "s", "t", "d"}));
}

TEST_F(OrderedTableTest, OverwritingKeepsTheSlot) {
  Table table;
  AddAll(table, {"a", "b", "c"});
  // Writing to a present key must neither take a slot nor append. The untouched c still has the 2
  // that AddAll gave it.
  table.Set("a", 10);
  table["b"] = 20;
  EXPECT_EQ(EnumeratedKeys(table), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(table.Values(), (std::vector<int>{10, 20, 2}));
}

TEST_F(OrderedTableTest, ClearForgetsSlotsAndFreeList) {
  Table table;
  AddAll(table, {"a", "b", "c"});
  table.Remove("b");
  table.Clear();
  EXPECT_TRUE(table.Empty());
  EXPECT_EQ(table.begin(), table.end());
  // Slot 1 was free before Clear(). Had it stayed on the free list, the refill would not start at
  // slot 0. Now x and y take 0 and 1, z reuses the 0 that x frees, and w opens slot 2.
  AddAll(table, {"x", "y"});
  table.Remove("x");
  AddAll(table, {"z", "w"});
  EXPECT_EQ(EnumeratedKeys(table), (std::vector<std::string>{"z", "y", "w"}));
}

TEST_F(OrderedTableTest, AddRefusesADuplicateAndLeavesTheEntry) {
  Table table;
  table.Add("a", 1);
  EXPECT_THROW(table.Add("a", 2), std::invalid_argument);
  EXPECT_FALSE(table.TryAdd("a", 3));
  // Both refusals must leave the first value in place, and the count shows that no second entry
  // was made.
  EXPECT_EQ(table.At("a"), 1);
  EXPECT_EQ(table.Count(), 1u);
}

TEST_F(OrderedTableTest, LookupsOfAbsentKeys) {
  Table table;
  table.Add("a", 1);
  EXPECT_EQ(table.Find("b"), nullptr);
  EXPECT_THROW(table.At("b"), std::out_of_range);
  EXPECT_FALSE(table.Contains("b"));
  EXPECT_FALSE(table.Remove("b"));
  // The const reference checks the lookups that are callable on a const table, which must report
  // absence in the same way: null from Find, an exception from At.
  const Table& constTable = table;
  EXPECT_EQ(constTable.Find("b"), nullptr);
  EXPECT_THROW(constTable.At("b"), std::out_of_range);
  ASSERT_NE(constTable.Find("a"), nullptr);
  EXPECT_EQ(*constTable.Find("a"), 1);
}

TEST_F(OrderedTableTest, RemovedKeyIsGoneAndCanComeBack) {
  Table table;
  AddAll(table, {"a", "b"});
  EXPECT_TRUE(table.Remove("a"));
  EXPECT_FALSE(table.Contains("a"));
  EXPECT_FALSE(table.Remove("a"));
  // Slot 0 is the only free one, so the returning key stands before b again, with its new value
  // and not the old 0.
  table.Add("a", 7);
  EXPECT_EQ(table.At("a"), 7);
  EXPECT_EQ(EnumeratedKeys(table), (std::vector<std::string>{"a", "b"}));
}

TEST_F(OrderedTableTest, SubscriptInsertsADefaultValue) {
  Table table;
  // Reading through the subscript is enough to insert: the int is value-initialised to 0 and the
  // key exists afterwards.
  EXPECT_EQ(table["a"], 0);
  EXPECT_TRUE(table.Contains("a"));
  table["a"] += 5;
  EXPECT_EQ(table.At("a"), 5);
}

TEST_F(OrderedTableTest, ValuesChangeThroughIteration) {
  Table table;
  AddAll(table, {"a", "b", "c"});
  // The loop variable must be a reference to the stored entry; a copy would leave the values at 0,
  // 1, 2.
  for (auto& entry : table) entry.second *= 10;
  EXPECT_EQ(table.Values(), (std::vector<int>{0, 10, 20}));
}

TEST_F(OrderedTableTest, EntriesCanBeRemovedWhileEnumerating) {
  Table table;
  AddAll(table, {"a", "b", "c", "d"});
  std::vector<std::string> visited;
  for (const auto& [key, value] : table) {
    // The key is copied before any removal because `key` refers to the entry itself, which the
    // last branch destroys.
    visited.push_back(key);
    // Two cases for the iterator: c is a slot still ahead that becomes empty and has to be
    // skipped, while b is the slot it stands on and must still be able to step on from.
    if (key == "a") table.Remove("c");
    if (key == "b") table.Remove("b");
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_EQ(EnumeratedKeys(table), (std::vector<std::string>{"a", "d"}));
}

TEST_F(OrderedTableTest, CopiesAreIndependentAndKeepTheOrder) {
  Table table;
  AddAll(table, {"a", "b", "c"});
  table.Remove("a");
  Table copy = table;
  // The copy has to take over the free list as well as the entries: d lands in the slot that a
  // left. The source keeps its own free slot and does not see d.
  copy.Add("d", 9);
  EXPECT_EQ(EnumeratedKeys(copy), (std::vector<std::string>{"d", "b", "c"}));
  EXPECT_EQ(EnumeratedKeys(table), (std::vector<std::string>{"b", "c"}));
  table = copy;
  EXPECT_EQ(EnumeratedKeys(table), (std::vector<std::string>{"d", "b", "c"}));
  EXPECT_EQ(table.At("d"), 9);
}

TEST_F(OrderedTableTest, GridCellsAsKeys) {
  OrderedTable<Vector2Int, char> table;
  table.Add({0, 0}, 'a');
  table.Add({0, 1}, 'b');
  table.Add({1, 0}, 'c');
  EXPECT_EQ(table.At({0, 1}), 'b');
  EXPECT_FALSE(table.Contains({1, 1}));
  table.Remove({0, 0});
  // The negative cell takes the slot of the removed {0, 0} and so comes first. {0, 1} and {1, 0}
  // are different keys although their coordinates are the same numbers swapped.
  table.Add({-1, -1}, 'd');
  std::vector<Vector2Int> keys = table.Keys();
  EXPECT_EQ(keys, (std::vector<Vector2Int>{{-1, -1}, {0, 1}, {1, 0}}));
}

// Every key hashes alike, so every lookup walks one long probe run.
struct CollidingHash {
  std::size_t operator()(int) const { return 42; }
};

// Plain slots with a last-freed-first list and linear search: the rules without an index.
class SlotModel {
 public:
  void Set(int key, int value) {
    // A present key is overwritten where it stands; the free list is consulted only after the
    // whole search has failed, otherwise a key could end up in two slots.
    for (auto& slot : slots_) {
      if (slot && slot->first == key) {
        slot->second = value;
        return;
      }
    }
    if (free_.empty()) {
      slots_.emplace_back(std::in_place, key, value);
    } else {
      slots_[free_.back()].emplace(key, value);
      free_.pop_back();
    }
  }
  bool Remove(int key) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i] && slots_[i]->first == key) {
        // The slot is emptied, not erased, so the indices of later slots and those stored in
        // `free_` stay valid.
        slots_[i].reset();
        free_.push_back(i);
        return true;
      }
    }
    return false;
  }
  std::vector<std::pair<int, int>> Entries() const {
    std::vector<std::pair<int, int>> entries;
    for (const auto& slot : slots_) {
      if (slot) entries.push_back(*slot);
    }
    return entries;
  }

 private:
  // An empty optional is a freed slot, and its index is in `free_` exactly once. The vector does
  // not shrink on removal.
  std::vector<std::optional<std::pair<int, int>>> slots_;
  std::vector<std::size_t> free_;
};

// Runs the same random operations on the table and on SlotModel and compares them as it goes. The
// fixed seed makes a failing step repeatable, and a small key range makes overwrites and removals
// of present keys frequent.
template <typename Hash>
void CheckAgainstModel(unsigned seed, int keyRange) {
  OrderedTable<int, int, Hash> table;
  SlotModel model;
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> key(0, keyRange - 1);
  for (int step = 0; step < 5000; ++step) {
    const int k = key(random);
    // Half of the steps set and a quarter remove. Of the last quarter, one in 200 clears, which is
    // about six times in 5000 steps, so the table has time to fill up in between.
    switch (random() % 4) {
      case 0:
      case 1:
        table.Set(k, step);
        model.Set(k, step);
        break;
      case 2:
        ASSERT_EQ(table.Remove(k), model.Remove(k)) << "step " << step;
        break;
      default:
        if (random() % 200 == 0) {
          table.Clear();
          model = SlotModel();
        }
        break;
    }
    // A second random key is looked up after each operation, which catches an entry lost or left
    // behind by work on another key.
    const int probe = key(random);
    const auto entries = model.Entries();
    const bool present = std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.first == probe; });
    ASSERT_EQ(table.Contains(probe), present) << "step " << step;
    // Order and values are compared in full on every 50th step, 100 times a run, as this walks the
    // whole table.
    if (step % 50 == 0) {
      std::vector<std::pair<int, int>> enumerated;
      for (const auto& [entryKey, value] : table) enumerated.emplace_back(entryKey, value);
      ASSERT_EQ(enumerated, entries) << "step " << step;
      for (const auto& [entryKey, value] : entries) ASSERT_EQ(table.At(entryKey), value) << "step " << step;
    }
  }
}

TEST_F(OrderedTableTest, RandomOperationsMatchPlainSlots) {
  CheckAgainstModel<std::hash<int>>(1, 64);
  CheckAgainstModel<std::hash<int>>(2, 1000);
  // With one hash for 40 keys, only key equality tells them apart, and removals keep hitting the
  // middle of the shared run.
  CheckAgainstModel<CollidingHash>(3, 40);
}

}  // namespace
}  // namespace platform
