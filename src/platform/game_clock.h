// The game clock: game time is the sum of frame times; every wait is measured on it.
#pragma once

namespace platform {

class GameClock {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr double kHeadlessFrameTime = 1.0 / 60.0;

  // Begins a frame of the given length.
  void BeginFrame(float deltaTime) {
    ++frameCount_;
    time_ += deltaTime;
    fixedAccumulator_ += deltaTime;
  }
  // Takes one fixed step out of the time that has built up; false when less than one is left.
  bool TakeFixedStep() {
    // The small tolerance keeps accumulated rounding from dropping a step.
    if (fixedAccumulator_ + 1e-7 < kFixedDeltaTime) return false;
    fixedAccumulator_ -= kFixedDeltaTime;
    return true;
  }

  double Time() const { return time_; }
  long long FrameCount() const { return frameCount_; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

 private:
  double time_ = 0.0;
  double fixedAccumulator_ = 0.0;
  long long frameCount_ = 0;
  int targetFrameRate_ = 60;
};

}  // namespace platform
