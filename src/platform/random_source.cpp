// The seedable random numbers: a Mersenne twister with unbiased integer ranges of our own.
#include "platform/random_source.h"

#include <chrono>
#include <cmath>

#include "platform/runtime.h"

namespace platform {
namespace {

// The 128-bit product of two 64-bit numbers, from 32-bit halves (no compiler extension needed).
struct WideProduct {
  std::uint64_t high;
  std::uint64_t low;
};

WideProduct Multiply(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kHalf = 0xffffffffu;
  const std::uint64_t lowLow = (a & kHalf) * (b & kHalf);
  const std::uint64_t lowHigh = (a & kHalf) * (b >> 32);
  const std::uint64_t highLow = (a >> 32) * (b & kHalf);
  const std::uint64_t highHigh = (a >> 32) * (b >> 32);
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kHalf) + (highLow & kHalf);
  return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & kHalf)};
}

}  // namespace

RandomGenerator::RandomGenerator() {
  Seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void RandomGenerator::Seed(std::uint64_t seed) {
  engine_.seed(seed);
  seed_ = seed;
  draws_ = 0;
}

void RandomGenerator::Restore(const State& state) {
  if (seed_ != state.seed || draws_ > state.draws) Seed(state.seed);
  engine_.discard(state.draws - draws_);
  draws_ = state.draws;
}

int RandomGenerator::RangeInclusive(int minInclusive, int maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // Multiply-and-shift with rejection of the biased low products (Lemire, "Fast random integer
  // generation in an interval", 2019): one 64-bit draw almost always, no bias.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - static_cast<std::int64_t>(minInclusive)) + 1;
  WideProduct product = Multiply(Draw(), span);
  if (product.low < span) {
    const std::uint64_t threshold = (0 - span) % span;
    while (product.low < threshold) product = Multiply(Draw(), span);
  }
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(product.high));
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return RangeInclusive(minInclusive, maxExclusive - 1);
}

float RandomGenerator::Value() {
  // One draw scaled by 2^64 in single precision; a draw that rounds up to 1 gives the largest
  // float below 1.
  constexpr float kTwoToThe64 = 18446744073709551616.0f;
  const float value = static_cast<float>(Draw()) / kTwoToThe64;
  return value < 1.0f ? value : std::nextafter(1.0f, 0.0f);
}

void RandomSource::Seed(std::uint64_t seed) { Runtime::Current().Random().Seed(seed); }
int RandomSource::RangeInclusive(int minInclusive, int maxInclusive) {
  return Runtime::Current().Random().RangeInclusive(minInclusive, maxInclusive);
}
int RandomSource::Range(int minInclusive, int maxExclusive) {
  return Runtime::Current().Random().Range(minInclusive, maxExclusive);
}
float RandomSource::Value() { return Runtime::Current().Random().Value(); }
RandomSource::State RandomSource::Save() { return Runtime::Current().Random().Save(); }
void RandomSource::Restore(const State& state) { Runtime::Current().Random().Restore(state); }

}  // namespace platform
