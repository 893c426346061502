// Tests of DoubleKeyDictionary: values by either key, removal by either key, value order.
#include "framework/double_key_dictionary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace QFrame {
namespace {

// Checks a table whose values can be reached and removed through two separate keys. The tests add
// entries to the fixture's empty table, remove or reject one, then look from both keys, since a
// half-finished change would leave one key still answering. ExpectAbsent gathers the lookups that
// must fail for a missing pair. The last test builds its own table with two int keys, where the
// numbered methods tell the sides apart.
class DoubleKeyDictionaryTest : public ::testing::Test {
 protected:
  DoubleKeyDictionary<int, std::string, double> table;

  // Tries each key on its own, both for the value and for its partner key, so a key that survived
  // on one side only still fails the test.
  void ExpectAbsent(int key1, const std::string& key2) {
    EXPECT_FALSE(table.ContainsKey(key1));
    EXPECT_FALSE(table.ContainsKey(key2));
    EXPECT_THROW(table.GetValue(key1), std::out_of_range);
    EXPECT_THROW(table.GetValue(key2), std::out_of_range);
    EXPECT_THROW(table.GetKey2(key1), std::out_of_range);
    EXPECT_THROW(table.GetKey1(key2), std::out_of_range);
  }
};

TEST_F(DoubleKeyDictionaryTest, ValueIsReachableByEitherKey) {
  table.Add(1, "one", 1.5);
  EXPECT_EQ(table.GetValue(1), 1.5);
  EXPECT_EQ(table.GetValue(std::string("one")), 1.5);
  EXPECT_EQ(table[1], 1.5);
  EXPECT_EQ(table[std::string("one")], 1.5);
  EXPECT_EQ(table.GetKey2(1), "one");
  EXPECT_EQ(table.GetKey1("one"), 1);
  EXPECT_EQ(table.Count(), 1u);
}

TEST_F(DoubleKeyDictionaryTest, RemovingByEitherKeyRemovesTheWholeEntry) {
  struct Case {
    const char* name;
    bool bySecondKey;
  };
  for (const Case c : {Case{"by key1", false}, Case{"by key2", true}}) {
    // The table outlives each pass of the loop; without this the second pass would throw, because
    // key 1 is still paired with "uno" from the first.
    table.Clear();
    table.Add(1, "one", 1.5);
    table.Add(2, "two", 2.5);
    if (c.bySecondKey) {
      table.RemoveKey2("one");
    } else {
      table.RemoveKey1(1);
    }
    // Names the case in failures from here on, including those raised inside ExpectAbsent, whose
    // own lines would not tell the passes apart.
    SCOPED_TRACE(c.name);
    ExpectAbsent(1, "one");
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_EQ(table.GetValue(std::string("two")), 2.5);
    // The freed keys can be paired again, also crosswise.
    table.Add(1, "uno", 9.0);
    EXPECT_EQ(table.GetKey1("uno"), 1);
  }
}

TEST_F(DoubleKeyDictionaryTest, SoleEntryRemovedByKey2LeavesNothing) {
  table.Add(7, "seven", 7.0);
  table.RemoveKey2("seven");
  EXPECT_EQ(table.Count(), 0u);
  ExpectAbsent(7, "seven");
  EXPECT_TRUE(table.Values().empty());
}

TEST_F(DoubleKeyDictionaryTest, DuplicateKeyFailsAndAddsNothing) {
  table.Add(1, "one", 1.5);
  EXPECT_THROW(table.Add(1, "uno", 2.0), std::invalid_argument);
  EXPECT_THROW(table.Add(2, "one", 2.0), std::invalid_argument);
  EXPECT_EQ(table.Count(), 1u);
  // Combines the new key of each failed Add: 2 came with "one" and "uno" came with 1, so neither
  // attempt may have stored its half.
  ExpectAbsent(2, "uno");
  EXPECT_EQ(table.GetKey2(1), "one");
}

TEST_F(DoubleKeyDictionaryTest, RemovingAnAbsentKeyFails) {
  table.Add(1, "one", 1.5);
  EXPECT_THROW(table.RemoveKey1(2), std::out_of_range);
  EXPECT_THROW(table.RemoveKey2("two"), std::out_of_range);
  EXPECT_EQ(table.Count(), 1u);
}

TEST_F(DoubleKeyDictionaryTest, ValuesFollowTheKey1TableOrder) {
  table.Add(1, "a", 1.0);
  table.Add(2, "b", 2.0);
  table.Add(3, "c", 3.0);
  table.RemoveKey2("a");
  table.Add(4, "d", 4.0);  // takes the freed first slot
  // The order is by slot, not by insertion, which would have given 2.0, 3.0, 4.0.
  EXPECT_EQ(table.Values(), (std::vector<double>{4.0, 2.0, 3.0}));
}

TEST_F(DoubleKeyDictionaryTest, ClearEmptiesEveryTable) {
  table.Add(1, "one", 1.5);
  table.Clear();
  EXPECT_EQ(table.Count(), 0u);
  ExpectAbsent(1, "one");
  EXPECT_NO_THROW(table.Add(1, "one", 1.5));
}

TEST_F(DoubleKeyDictionaryTest, KeysOfTheSameTypeUseTheNumberedForms) {
  DoubleKeyDictionary<int, int, std::string> same;
  same.Add(1, 2, "x");
  same.Add(2, 1, "y");
  // The number 1 is the first key of "x" and the second key of "y", so the two lookups must give
  // different values.
  EXPECT_EQ(same.GetValue1(1), "x");
  EXPECT_EQ(same.GetValue2(1), "y");
  // Second key 2 belongs to (1, 2), so first key 1 goes with it, while the entry (2, 1) keeps both
  // its keys.
  same.RemoveKey2(2);
  EXPECT_FALSE(same.ContainsKey1(1));
  EXPECT_TRUE(same.ContainsKey1(2));
  EXPECT_TRUE(same.ContainsKey2(1));
  EXPECT_FALSE(same.ContainsKey2(2));
}

}  // namespace
}  // namespace QFrame
