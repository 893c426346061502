// Tests of the random source: repeatable with a seed, ranges kept.
#include "platform/random_source.h"

#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime.h"

namespace {

using platform::RandomSource;

TEST(RandomSourceTest, SameSeedGivesTheSameSequence) {
  RandomSource::Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(RandomSource::RangeInclusive(1, 100));
  RandomSource::Seed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomSource::RangeInclusive(1, 100), first[static_cast<std::size_t>(i)]);
}

TEST(RandomSourceTest, RangesStayInBoundsAndReachBothEnds) {
  RandomSource::Seed(7);
  bool sawLow = false;
  bool sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    const int inclusive = RandomSource::RangeInclusive(1, 100);
    ASSERT_GE(inclusive, 1);
    ASSERT_LE(inclusive, 100);
    sawLow |= inclusive == 1;
    sawHigh |= inclusive == 100;
    const int exclusive = RandomSource::Range(0, 3);
    ASSERT_GE(exclusive, 0);
    ASSERT_LT(exclusive, 3);
  }
  EXPECT_TRUE(sawLow && sawHigh);
}

// The numbers of a seed are pinned: ranges are reduced by our own code, not by the standard
// library's distributions, so every platform and library gives these.
TEST(RandomSourceTest, ASeedGivesTheseNumbersEverywhere) {
  platform::RandomGenerator random;
  random.Seed(42);
  std::vector<int> percents;
  for (int i = 0; i < 8; ++i) percents.push_back(random.RangeInclusive(1, 100));
  EXPECT_EQ(percents, (std::vector<int>{76, 64, 76, 14, 91, 10, 58, 38}));
  std::vector<int> wide;
  for (int i = 0; i < 3; ++i) wide.push_back(random.RangeInclusive(INT_MIN, INT_MAX));
  EXPECT_EQ(wide, (std::vector<int>{-971203338, -471282976, -2094300051}));
  std::vector<int> signedRange;
  for (int i = 0; i < 3; ++i) signedRange.push_back(random.Range(-3, 4));
  EXPECT_EQ(signedRange, (std::vector<int>{0, 1, 1}));
  std::vector<float> fractions;
  for (int i = 0; i < 4; ++i) fractions.push_back(random.Value());
  EXPECT_EQ(fractions, (std::vector<float>{0.826549768f, 0.9456985f, 0.753218532f, 0.448916078f}));
}

TEST(RandomSourceTest, EachRuntimeRollsItsOwnDice) {
  platform::Runtime first;
  platform::Runtime second;
  first.Random().Seed(5);
  second.Random().Seed(5);
  const int fromFirst = first.Random().RangeInclusive(1, 1000000);
  second.Random().RangeInclusive(1, 1000000);
  // The static source rolls the current runtime's dice, here the newest.
  RandomSource::Seed(5);
  EXPECT_EQ(RandomSource::RangeInclusive(1, 1000000), fromFirst);
  EXPECT_NE(second.Random().RangeInclusive(1, 1000000), fromFirst);
}

TEST(RandomSourceTest, EmptyRangesGiveTheirLowerBound) {
  EXPECT_EQ(RandomSource::Range(5, 5), 5);
  EXPECT_EQ(RandomSource::RangeInclusive(9, 3), 9);
}

}  // namespace

namespace {

TEST(RandomSourceTest, ARestoredStateDrawsWhatFollowedItWhereverTheSourceHasGoneSince) {
  using platform::RandomSource;
  RandomSource::Seed(11);
  for (int i = 0; i < 5; ++i) RandomSource::RangeInclusive(1, 100);
  const RandomSource::State saved = RandomSource::Save();
  std::vector<int> after;
  for (int i = 0; i < 10; ++i) after.push_back(RandomSource::RangeInclusive(1, 100));
  // Further along the same seed, then on another seed altogether: both come back.
  for (int reseed : {0, 1}) {
    if (reseed) RandomSource::Seed(99);
    for (int i = 0; i < 30; ++i) RandomSource::Value();
    RandomSource::Restore(saved);
    EXPECT_EQ(RandomSource::Save(), saved);
    for (int expected : after) EXPECT_EQ(RandomSource::RangeInclusive(1, 100), expected) << reseed;
  }
}

}  // namespace
