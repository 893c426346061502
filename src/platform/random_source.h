// The seedable random source shared by everything that rolls dice.
#pragma once

#include <cstdint>
#include <random>

namespace platform {

// One process-wide generator. Seeded from the clock at start unless Seed() is called,
// so headless runs given a seed repeat exactly.
class RandomSource {
 public:
  static void Seed(std::uint64_t seed);
  // A uniform integer in [minInclusive, maxInclusive]; returns minInclusive when max < min.
  static int RangeInclusive(int minInclusive, int maxInclusive);
  // A uniform integer in [minInclusive, maxExclusive), as an engine's integer range does;
  // returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A uniform float in [0, 1).
  static float Value();

 private:
  static std::mt19937_64& Engine();
};

}  // namespace platform
