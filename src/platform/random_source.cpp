// The seedable random source: a Mersenne twister with unbiased integer ranges.
#include "platform/random_source.h"

#include <chrono>

namespace platform {

RandomSource::CountingEngine& RandomSource::Engine() {
  static CountingEngine engine = [] {
    CountingEngine fresh;
    fresh.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    fresh.twister.seed(fresh.seed);
    return fresh;
  }();
  return engine;
}

void RandomSource::Seed(std::uint64_t seed) {
  CountingEngine& engine = Engine();
  engine.twister.seed(seed);
  engine.seed = seed;
  engine.draws = 0;
}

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

RandomSource::State RandomSource::Save() { return {Engine().seed, Engine().draws}; }

void RandomSource::Restore(const State& state) {
  CountingEngine& engine = Engine();
  if (engine.seed != state.seed || engine.draws > state.draws) Seed(state.seed);
  engine.twister.discard(state.draws - engine.draws);
  engine.draws = state.draws;
}

}  // namespace platform
