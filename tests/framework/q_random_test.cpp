// Tests of QRandom: the percentage roll's bounds and its use of the shared random source.
#include "framework/q_random.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/random_source.h"

namespace QFrame::QUtility {
namespace {

class QRandomTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::RandomSource::Seed(99); }

  // The number of successes of `probability` in `rolls` rolls.
  static int Successes(int probability, int rolls) {
    int successes = 0;
    for (int i = 0; i < rolls; ++i) successes += QRandom::ProbabilityDo(probability) ? 1 : 0;
    return successes;
  }
};

TEST_F(QRandomTest, OutOfRangeProbabilitiesAreCertain) {
  struct Case {
    int probability;
    int expectedSuccesses;
  };
  const Case cases[] = {{0, 0}, {-5, 0}, {std::numeric_limits<int>::min(), 0}, {100, 2000}, {250, 2000}};
  for (const Case& c : cases) EXPECT_EQ(Successes(c.probability, 2000), c.expectedSuccesses) << c.probability;
}

TEST_F(QRandomTest, SucceedsWhenTheDrawIsAtMostTheProbability) {
  // Replays the same draws of 1…100 that the rolls consume.
  for (int probability : {1, 30, 99}) {
    platform::RandomSource::Seed(7);
    std::vector<int> draws;
    for (int i = 0; i < 500; ++i) draws.push_back(platform::RandomSource::RangeInclusive(1, 100));
    platform::RandomSource::Seed(7);
    for (int i = 0; i < 500; ++i) {
      ASSERT_EQ(QRandom::ProbabilityDo(probability), draws[i] <= probability) << probability << " draw " << draws[i];
    }
  }
}

TEST_F(QRandomTest, RatesFollowTheProbability) {
  struct Case {
    int probability;
    int low;
    int high;
  };
  // 20000 rolls: bounds are about five standard deviations wide.
  const Case cases[] = {{1, 100, 320}, {30, 5650, 6350}, {50, 9650, 10350}, {99, 19680, 19900}};
  for (const Case& c : cases) {
    const int successes = Successes(c.probability, 20000);
    EXPECT_GE(successes, c.low) << c.probability;
    EXPECT_LE(successes, c.high) << c.probability;
  }
}

}  // namespace
}  // namespace QFrame::QUtility
