// A look-ahead peak limiter: keeps a stream of float samples within a ceiling without clipping it.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// Processes interleaved float frames in place so that no sample's magnitude passes `ceiling`.
// The gain needed by each frame is known `lookahead` frames before the frame is heard (the
// stream is delayed by lookahead - 1 frames): it is held as a minimum over that window and
// smoothed by a moving average of the same length, so the gain slides down ahead of a peak
// instead of jumping at it, and is never above what any frame needs. Afterwards the gain
// recovers towards 1 with the release time. A quiet stream passes unchanged, only delayed.
class PeakLimiter {
 public:
  PeakLimiter(int channels, int sampleRate, float ceiling, int lookahead = 64, float releaseSeconds = 0.15f);

  void Process(float* samples, std::size_t frames);

  // The frames a sample comes out later than it went in.
  int Delay() const { return lookahead_ - 1; }
  float Ceiling() const { return ceiling_; }
  // The gain applied to the last frame processed (1: untouched).
  float LastGain() const { return lastGain_; }

 private:
  float NeededGain(const float* frame) const;
  bool AtRestFor(const float* samples, std::size_t frames) const;
  // Only the delay, for a block the gain stays 1 through.
  void PassThrough(float* samples, std::size_t frames);

  int channels_;
  int lookahead_;
  float ceiling_;
  float release_;
  float envelope_ = 1.0f;
  float lastGain_ = 1.0f;
  // Frames in a row whose envelope was 1.
  std::size_t restingFrames_ = 0;
  // Rings of `lookahead_` entries: the recovering envelope (its minimum is the held gain) and
  // the held gains (their mean is the applied gain); and the delayed samples.
  std::vector<float> envelopes_;
  std::vector<float> held_;
  double heldSum_;
  std::size_t at_ = 0;
  std::vector<float> delayed_;
  std::size_t delayedAt_ = 0;
};

}  // namespace platform
