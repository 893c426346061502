// Tweens: values driven from 0 to 1 over a duration of game time, with a completion callback.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/handle.h"

namespace platform {

// The easing every tween uses unless told otherwise: a smooth start and end.
float EaseInOutQuad(float t);

struct TweenSpec {
  float duration = 0.0f;
  // Called each frame with the eased progress in [0, 1]; last call is with exactly 1.
  std::function<void(float)> apply;
  std::function<void()> onComplete;
  std::function<float(float)> easing = EaseInOutQuad;
};

class TweenRunner {
 public:
  // Starts a tween bound to an owner (a scene object or component): it is dropped, without its
  // completion callback, once the owner is destroyed. Returns an id for Kill.
  int Start(Handle<Trackable> owner, TweenSpec spec);
  void Kill(int id);
  // Advances every tween by deltaTime; tweens started during the call begin next frame. A
  // callback that throws is reported as an error line and its tween dropped; the others go on.
  void Advance(float deltaTime);
  std::size_t Count() const { return tweens_.size(); }

  // Take-over of a shared value: the newest claimant of a value's address holds it, so a tween
  // started on a value silently takes it from older ones. A claimant releases its claim when done.
  void Claim(const void* value, const void* claimant) { claims_[value] = claimant; }
  void Release(const void* value, const void* claimant);
  bool Holds(const void* value, const void* claimant) const;

 private:
  // Runs a callback, reporting what it throws; false when it threw.
  template <typename Callback>
  bool Contained(int id, const char* what, Callback&& callback);

  struct RunningTween {
    int id;
    Handle<Trackable> owner;
    TweenSpec spec;
    float elapsed = 0.0f;
    bool killed = false;
  };
  // Declared before the tweens: claims held by their callbacks are released into it.
  std::unordered_map<const void*, const void*> claims_;
  std::vector<RunningTween> tweens_;
  int nextId_ = 1;
};

}  // namespace platform
