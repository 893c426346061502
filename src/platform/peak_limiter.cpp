// A look-ahead peak limiter: gain held ahead of each peak, smoothed, then released.
#include "platform/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace platform {

PeakLimiter::PeakLimiter(int channels, int sampleRate, float ceiling, int lookahead, float releaseSeconds)
    : channels_(std::max(channels, 1)),
      lookahead_(std::max(lookahead, 1)),
      ceiling_(ceiling),
      // The part of the way back to 1 the envelope recovers each frame.
      release_(1.0f -
               std::exp(-1.0f / (std::max(releaseSeconds, 1e-4f) * static_cast<float>(std::max(sampleRate, 1))))),
      envelopes_(static_cast<std::size_t>(lookahead_), 1.0f),
      held_(static_cast<std::size_t>(lookahead_), 1.0f),
      heldSum_(static_cast<double>(lookahead_)),
      delayed_(static_cast<std::size_t>(lookahead_ - 1) * static_cast<std::size_t>(channels_), 0.0f) {}

float PeakLimiter::NeededGain(const float* frame) const {
  float peak = 0.0f;
  for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::abs(frame[c]));
  return peak > ceiling_ ? ceiling_ / peak : 1.0f;
}

bool PeakLimiter::AtRestFor(const float* samples, std::size_t frames) const {
  // At rest every ring holds 1 (the gain of the last two windows was 1), so a block that
  // nowhere passes the ceiling leaves the gain at 1 throughout.
  if (restingFrames_ < 2 * static_cast<std::size_t>(lookahead_)) return false;
  const std::size_t count = frames * static_cast<std::size_t>(channels_);
  return std::none_of(samples, samples + count, [this](float sample) { return std::abs(sample) > ceiling_; });
}

void PeakLimiter::PassThrough(float* samples, std::size_t frames) {
  const auto channels = static_cast<std::size_t>(channels_);
  const std::size_t delayed = delayed_.size() / channels;
  at_ = (at_ + frames) % static_cast<std::size_t>(lookahead_);
  restingFrames_ += frames;
  lastGain_ = 1.0f;
  if (delayed == 0) return;
  for (std::size_t f = 0; f < frames; ++f) {
    for (std::size_t c = 0; c < channels; ++c)
      std::swap(samples[f * channels + c], delayed_[delayedAt_ * channels + c]);
    delayedAt_ = (delayedAt_ + 1) % delayed;
  }
}

void PeakLimiter::Process(float* samples, std::size_t frames) {
  if (AtRestFor(samples, frames)) return PassThrough(samples, frames);
  const auto window = static_cast<std::size_t>(lookahead_);
  const auto channels = static_cast<std::size_t>(channels_);
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * channels;
    envelope_ = std::min(NeededGain(frame), envelope_ + (1.0f - envelope_) * release_);
    // The release only nears 1; this close it is 1, so the limiter can come to rest.
    if (envelope_ > 0.99999f) envelope_ = 1.0f;
    envelopes_[at_] = envelope_;
    const float hold = *std::min_element(envelopes_.begin(), envelopes_.end());
    heldSum_ += static_cast<double>(hold) - static_cast<double>(held_[at_]);
    held_[at_] = hold;
    at_ = (at_ + 1) % window;
    // The running sum is summed afresh once per window, so rounding never builds up.
    if (at_ == 0) {
      heldSum_ = 0.0;
      for (float value : held_) heldSum_ += static_cast<double>(value);
    }
    const auto gain = static_cast<float>(heldSum_ / static_cast<double>(window));
    lastGain_ = gain;
    restingFrames_ = envelope_ == 1.0f ? restingFrames_ + 1 : 0;
    for (std::size_t c = 0; c < channels; ++c) {
      float out = frame[c];
      if (!delayed_.empty()) {
        std::swap(out, delayed_[delayedAt_ * channels + c]);
      }
      // The clamp only catches the last rounding of the gain.
      frame[c] = std::clamp(out * gain, -ceiling_, ceiling_);
    }
    if (!delayed_.empty()) delayedAt_ = (delayedAt_ + 1) % (window - 1);
  }
}

}  // namespace platform
