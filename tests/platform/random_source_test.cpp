// Tests of the random source: repeatable with a seed, ranges kept.
#include "platform/random_source.h"

#include <gtest/gtest.h>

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
