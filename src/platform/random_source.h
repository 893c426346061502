// The seedable random numbers shared by everything that rolls dice.
#pragma once

#include <cstdint>
#include <random>

namespace platform {

// One runtime's generator: a 64-bit Mersenne twister (whose output the C++ standard fixes) with
// its own reduction to ranges, so a seed gives the same numbers with any standard library.
// Seeded from the clock unless Seed() is called, so headless runs given a seed repeat exactly.
class RandomGenerator {
 public:
  RandomGenerator();

  void Seed(std::uint64_t seed);
  // A uniform integer in [minInclusive, maxInclusive]; returns minInclusive when max < min.
  int RangeInclusive(int minInclusive, int maxInclusive);
  // A uniform integer in [minInclusive, maxExclusive), as an engine's integer range does;
  // returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // A uniform float in [0, 1).
  float Value();

  // Where the generator stands: its seed and the numbers drawn since. Restore puts it back there
  // (a search that branches from a saved point draws the numbers a straight replay would); it
  // costs a few nanoseconds per number drawn since the seed.
  struct State {
    std::uint64_t seed = 0;
    std::uint64_t draws = 0;
    bool operator==(const State&) const = default;
  };
  State Save() const { return {seed_, draws_}; }
  void Restore(const State& state);

 private:
  std::uint64_t Draw() {
    ++draws_;
    return engine_();
  }

  std::mt19937_64 engine_;
  std::uint64_t seed_ = 0;
  std::uint64_t draws_ = 0;
};

// The current runtime's generator (Runtime::Current()), for code with no scene at hand.
class RandomSource {
 public:
  using State = RandomGenerator::State;
  static void Seed(std::uint64_t seed);
  static int RangeInclusive(int minInclusive, int maxInclusive);
  static int Range(int minInclusive, int maxExclusive);
  static float Value();
  static State Save();
  static void Restore(const State& state);
};

}  // namespace platform
