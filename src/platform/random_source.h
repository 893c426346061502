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

  // Where the generator stands: its seed and the numbers drawn since. Restore puts it back there
  // (a search that branches from a saved point draws the numbers a straight replay would); it
  // costs a few nanoseconds per number drawn since the seed.
  struct State {
    std::uint64_t seed = 0;
    std::uint64_t draws = 0;
    bool operator==(const State&) const = default;
  };
  static State Save();
  static void Restore(const State& state);

 private:
  // The twister, counting what it hands out.
  struct CountingEngine {
    using result_type = std::mt19937_64::result_type;
    static constexpr result_type min() { return std::mt19937_64::min(); }
    static constexpr result_type max() { return std::mt19937_64::max(); }
    result_type operator()() {
      ++draws;
      return twister();
    }
    std::mt19937_64 twister;
    std::uint64_t seed = 0;
    std::uint64_t draws = 0;
  };
  static CountingEngine& Engine();
};

}  // namespace platform
