// Tweens: values driven from 0 to 1 over a duration of game time, with a completion callback.
#pragma once

#include <functional>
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
  // Advances every tween by deltaTime; tweens started during the call begin next frame.
  void Advance(float deltaTime);
  std::size_t Count() const { return tweens_.size(); }

 private:
  struct RunningTween {
    int id;
    Handle<Trackable> owner;
    TweenSpec spec;
    float elapsed = 0.0f;
    bool killed = false;
  };
  std::vector<RunningTween> tweens_;
  int nextId_ = 1;
};

}  // namespace platform
