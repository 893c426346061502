// Tests of the peak limiter: quiet sound untouched, loud sums held under the ceiling smoothly, and the gain's release.
#include "platform/peak_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kRate = 44100;
// The steady sine of amplitude 0.8 stays under this, while each loud case goes over it.
constexpr float kCeiling = 0.89f;

// Interleaved stereo frames whose left and right samples are `wave` at each frame.
std::vector<float> Stereo(std::size_t frames, const std::function<float(std::size_t)>& wave) {
  // Frame f has its left sample at 2 * f and its right one at 2 * f + 1, both the same here.
  std::vector<float> samples(frames * 2);
  for (std::size_t f = 0; f < frames; ++f) samples[2 * f] = samples[2 * f + 1] = wave(f);
  return samples;
}

float Sine(std::size_t frame, float amplitude, float hertz) {
  return amplitude * std::sin(2.0f * 3.14159265f * hertz * static_cast<float>(frame) / kRate);
}

TEST(PeakLimiterTest, AStreamBelowTheCeilingComesOutUnchangedOnlyDelayed) {
  platform::PeakLimiter limiter(2, kRate, kCeiling);
  const std::vector<float> in = Stereo(4000, [](std::size_t f) { return Sine(f, 0.8f, 440.0f); });
  std::vector<float> out = in;
  // In uneven pieces, as an audio callback hands them over.
  for (std::size_t at = 0, piece = 1; at < out.size() / 2; at += piece, piece = piece * 3 % 997 + 1) {
    // Process works in place and counts frames, so the pointer moves two samples per frame. The
    // pieces run 1, 4, 13, 40, 121, 364, 96 and so on; min cuts the last one to what is left. The
    // result must not depend on where the pieces are cut.
    limiter.Process(out.data() + 2 * at, std::min(piece, out.size() / 2 - at));
  }
  // The delay is in frames: that many silent frames come out first, then frame f carries the input
  // of frame f - delay.
  const auto delay = static_cast<std::size_t>(limiter.Delay());
  for (std::size_t f = 0; f < delay; ++f) EXPECT_EQ(out[2 * f], 0.0f);
  for (std::size_t f = delay; f < 4000; ++f) ASSERT_FLOAT_EQ(out[2 * f], in[2 * (f - delay)]) << f;
}

struct LoudCase {
  const char* what;
  std::function<float(std::size_t)> wave;
};

class PeakLimiterLoudTest : public testing::TestWithParam<LoudCase> {};

TEST_P(PeakLimiterLoudTest, NoSamplePassesTheCeilingAndTheGainNeverJumps) {
  platform::PeakLimiter limiter(2, kRate, kCeiling);
  std::vector<float> samples = Stereo(kRate / 2, GetParam().wave);
  // The gain is taken to start at 1, so a jump on the very first frame counts as a step too.
  float largest = 0.0f, previousGain = 1.0f, largestGainStep = 0.0f;
  for (std::size_t f = 0; f < samples.size() / 2; f += 256) {
    const std::size_t frames = std::min<std::size_t>(256, samples.size() / 2 - f);
    for (std::size_t i = 0; i < frames; ++i) {
      // One frame at a time, so that LastGain can be read after each; larger pieces would hide the
      // steps between frames.
      limiter.Process(samples.data() + 2 * (f + i), 1);
      largestGainStep = std::max(largestGainStep, std::abs(limiter.LastGain() - previousGain));
      previousGain = limiter.LastGain();
    }
  }
  for (float sample : samples) largest = std::max(largest, std::abs(sample));
  EXPECT_LE(largest, kCeiling);
  // Without a lower bound, a limiter that only put out silence would pass.
  EXPECT_GT(largest, 0.5f) << "the sound is still there";
  // The gain slides down over the look-ahead window: no step of more than 1/64 per frame.
  EXPECT_LE(largestGainStep, 1.0f / 64.0f + 1e-4f);
}

// The seed is fixed, so a run can be repeated. Each call of the noise wave draws the next number
// and ignores the frame it is given.
std::mt19937 noise(7);

// The peaks differ in kind: squares of ±16 need a gain of about 0.056 throughout, the spike is a
// single frame, and the chords reach at most 2.1 where their sines meet. The names use the index
// because the descriptions hold spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Mixes, PeakLimiterLoudTest,
    testing::Values(
        LoudCase{"sixteen full-scale squares in step", [](std::size_t f) { return (f / 50) % 2 ? 16.0f : -16.0f; }},
        LoudCase{"music with a sudden spike",
                 [](std::size_t f) { return Sine(f, 0.5f, 220.0f) + (f == 9000 ? 3.0f : 0.0f); }},
        LoudCase{"three loud chords",
                 [](std::size_t f) { return Sine(f, 0.7f, 261.6f) + Sine(f, 0.7f, 329.6f) + Sine(f, 0.7f, 392.0f); }},
        LoudCase{"loud noise", [](std::size_t) { return std::uniform_real_distribution<float>(-2.5f, 2.5f)(noise); }}),
    [](const testing::TestParamInfo<LoudCase>& param) { return "Case" + std::to_string(param.index); });

TEST(PeakLimiterTest, AfterAPeakTheGainRecoversWithinAFewReleaseTimes) {
  platform::PeakLimiter limiter(1, kRate, kCeiling, 64, 0.05f);
  std::vector<float> samples(kRate / 2, 0.3f);
  // This single sample needs a gain of at most 0.89 / 4, about 0.22.
  samples[100] = 4.0f;
  // These 200 frames end about 2 ms after the peak went in, far less than the release time of 0.05
  // s, so the gain is still low.
  limiter.Process(samples.data(), 200);
  EXPECT_LT(limiter.LastGain(), 0.5f);
  limiter.Process(samples.data() + 200, samples.size() - 200);  // 0.5 s: ten release times
  EXPECT_NEAR(limiter.LastGain(), 1.0f, 1e-3f);
  EXPECT_NEAR(samples.back(), 0.3f, 1e-3f);
}

}  // namespace
