// Tweens: advancing, easing and completing.
#include "platform/tween.h"

#include <algorithm>
#include <exception>

#include "platform/diagnostic_log.h"

namespace platform {

// Runs timed callbacks: Start appends a tween, and Advance adds the elapsed time, passes the eased
// progress to apply and finally calls onComplete. Kill only marks a tween; Advance erases marked
// ones after its loop, so callbacks can start or kill tweens during the walk.
float EaseInOutQuad(float t) {
  if (t < 0.5f) return 2.0f * t * t;
  // For t = 0.75, u is 0.5 and the result 0.875; both halves meet at 0.5.
  const float u = -2.0f * t + 2.0f;
  return 1.0f - u * u / 2.0f;
}

int TweenRunner::Start(Handle<Trackable> owner, TweenSpec spec) {
  const int id = nextId_++;
  tweens_.push_back({id, std::move(owner), std::move(spec)});
  return id;
}

void TweenRunner::Release(const void* value, const void* claimant) {
  const auto found = claims_.find(value);
  // A claimant that no longer holds the value must not remove its successor's claim.
  if (found != claims_.end() && found->second == claimant) claims_.erase(found);
}

bool TweenRunner::Holds(const void* value, const void* claimant) const {
  const auto found = claims_.find(value);
  return found != claims_.end() && found->second == claimant;
}

void TweenRunner::Kill(int id) {
  for (RunningTween& tween : tweens_) {
    if (tween.id == id) tween.killed = true;
  }
}

template <typename Callback>
bool TweenRunner::Contained(int id, const char* what, Callback&& callback) {
  try {
    callback();
    return true;
  } catch (const std::exception& exception) {
    DiagnosticLog::ErrorFormat("the {} callback of tween {} failed: {}", what, id, exception.what());
    return false;
  }
}

void TweenRunner::Advance(float deltaTime) {
  // Tweens started by callbacks land past this count and first move on the next call.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (tweens_[i].killed) continue;
    if (!tweens_[i].owner) {
      tweens_[i].killed = true;
      continue;
    }
    tweens_[i].elapsed += deltaTime;
    const float duration = tweens_[i].spec.duration;
    const float progress = duration <= 0.0f ? 1.0f : std::min(tweens_[i].elapsed / duration, 1.0f);
    // The last step skips the easing, so apply receives exactly 1.
    const float eased = progress >= 1.0f ? 1.0f : tweens_[i].spec.easing(progress);
    // Callbacks may start tweens (reallocating the list): copy what they need first.
    const int id = tweens_[i].id;
    auto apply = tweens_[i].spec.apply;
    if (apply && !Contained(id, "step", [&] { apply(eased); })) {
      tweens_[i].killed = true;
      continue;
    }
    // A tween killed by its own step callback does not complete.
    if (progress >= 1.0f && !tweens_[i].killed) {
      tweens_[i].killed = true;
      auto onComplete = tweens_[i].spec.onComplete;
      if (onComplete) Contained(id, "completion", onComplete);
    }
  }
  std::erase_if(tweens_, [](const RunningTween& tween) { return tween.killed; });
}

}  // namespace platform
