// Tests of BiDictionary: both directions stay in step through adds, removals and failures.
#include "framework/bi_dictionary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace QFrame {
namespace {

// Checks that a BiDictionary keeps its two one-way tables mirror images of each other, whichever
// side a pair is added or removed from. Each test gets a fresh fixture with an empty int-to-string
// dictionary, changes it through one side and reads it back through either. Several tests end with
// InStep, which compares the tables pair by pair, so a call that updated just one of them would
// fail. The error tests also check the count, because a rejected call must leave nothing behind.
class BiDictionaryTest : public ::testing::Test {
 protected:
  // True when every pair of `obverse` is mirrored in `reverse` and the other way round.
  template <typename K1, typename K2>
  static bool InStep(const BiDictionary<K1, K2>& dictionary) {
    // Equal counts come first: the loop below walks only the obverse side, so an extra pair left
    // in the reverse table would otherwise go unnoticed.
    if (dictionary.Obverse().Count() != dictionary.Reverse().Count()) return false;
    for (const auto& [key1, key2] : dictionary.Obverse()) {
      const K1* back = dictionary.Reverse().Find(key2);
      if (back == nullptr || !(*back == key1)) return false;
    }
    return true;
  }

  BiDictionary<int, std::string> names;
};

TEST_F(BiDictionaryTest, LooksUpFromEitherSide) {
  names.Add(1, "one");
  names.ReverseAdd("two", 2);
  EXPECT_EQ(names[1], "one");
  EXPECT_EQ(names[std::string("two")], 2);
  EXPECT_EQ(names.GetKey2(2), "two");
  EXPECT_EQ(names.GetKey1("one"), 1);
  EXPECT_EQ(names.Count(), 2u);
  EXPECT_TRUE(InStep(names));
}

TEST_F(BiDictionaryTest, DuplicateOnEitherSideFailsWithoutAHalfAddedPair) {
  names.Add(1, "one");
  EXPECT_THROW(names.Add(1, "uno"), std::invalid_argument);
  // Here 2 is new and only "one" clashes, so an Add that filled the first table before checking
  // the second would leave 2 behind for the checks below to find.
  EXPECT_THROW(names.Add(2, "one"), std::invalid_argument);
  EXPECT_THROW(names.ReverseAdd("one", 3), std::invalid_argument);
  EXPECT_FALSE(names.ContainsKey1(2));
  EXPECT_FALSE(names.ContainsKey2("uno"));
  EXPECT_EQ(names.Count(), 1u);
  EXPECT_TRUE(InStep(names));
}

TEST_F(BiDictionaryTest, RemovalFromEitherSideTakesThePair) {
  names.Add(1, "one");
  names.Add(2, "two");
  EXPECT_TRUE(names.Remove(1));
  EXPECT_TRUE(names.ReverseRemove("two"));
  EXPECT_FALSE(names.ContainsKey1(1));
  EXPECT_FALSE(names.ContainsKey2("one"));
  EXPECT_EQ(names.Count(), 0u);
  EXPECT_TRUE(InStep(names));
}

TEST_F(BiDictionaryTest, AbsentKeysAreNotFound) {
  names.Add(1, "one");
  EXPECT_THROW(names.Remove(2), std::out_of_range);
  EXPECT_THROW(names.ReverseRemove("two"), std::out_of_range);
  // Reading an absent key throws instead of inserting a default as std::map's operator[] does; the
  // count at the end would show such an insertion.
  EXPECT_THROW(names[2], std::out_of_range);
  EXPECT_THROW(names[std::string("two")], std::out_of_range);
  EXPECT_EQ(names.Count(), 1u);
}

TEST_F(BiDictionaryTest, ClearEmptiesBothSidesAndKeysCanBeReused) {
  names.Add(1, "one");
  names.Clear();
  EXPECT_EQ(names.Count(), 0u);
  EXPECT_TRUE(names.Reverse().Empty());
  names.Add(1, "one");
  EXPECT_EQ(names[1], "one");
}

TEST_F(BiDictionaryTest, KeysOfTheSameType) {
  BiDictionary<int, int> pairs;
  pairs.Add(1, 10);
  pairs.Add(10, 100);  // 10 is a key1 here and a key2 above: the sides are separate
  EXPECT_EQ(pairs.GetKey2(10), 100);
  EXPECT_EQ(pairs.GetKey1(10), 1);
  EXPECT_THROW(pairs.Add(2, 10), std::invalid_argument);
  // Takes out (10, 100) by its second key and leaves (1, 10), hence the count of 1.
  EXPECT_TRUE(pairs.ReverseRemove(100));
  EXPECT_TRUE(InStep(pairs));
  EXPECT_EQ(pairs.Count(), 1u);
}

}  // namespace
}  // namespace QFrame
