// The seedable random source: a Mersenne twister with unbiased integer ranges.
#include "platform/random_source.h"

#include <chrono>

namespace platform {

std::mt19937_64& RandomSource::Engine() {
  static std::mt19937_64 engine(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return engine;
}

void RandomSource::Seed(std::uint64_t seed) { Engine().seed(seed); }

int RandomSource::RangeInclusive(int minInclusive, int maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> distribution(minInclusive, maxInclusive);
  return distribution(Engine());
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return RangeInclusive(minInclusive, maxExclusive - 1);
}

float RandomSource::Value() {
  std::uniform_real_distribution<float> distribution(0.0f, 1.0f);
  return distribution(Engine());
}

}  // namespace platform
