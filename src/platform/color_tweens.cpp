// Colour and transparency tweens over the scene's tween runner, with take-over of a shared value.
#include "platform/color_tweens.h"

#include <memory>
#include <unordered_map>

#include "platform/canvas_group.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"

namespace platform {
namespace {

// A tween's claim on the value it drives, in the scene's tween runner. It lives in its tween's
// callbacks, so it is released whenever the runner drops the tween (completed, killed, or its
// owner destroyed).
class ValueClaim {
 public:
  ValueClaim(TweenRunner& runner, const void* value) : runner_(runner), value_(value) { runner_.Claim(value_, this); }
  ~ValueClaim() { runner_.Release(value_, this); }
  ValueClaim(const ValueClaim&) = delete;
  ValueClaim& operator=(const ValueClaim&) = delete;

  bool Holds() const { return runner_.Holds(value_, this); }

 private:
  TweenRunner& runner_;
  const void* value_;
};

template <typename T, typename Lerp>
int TweenValue(Component& owner, T& value, T target, float duration, std::function<void()> onComplete, Lerp lerp) {
  struct Progress {
    Progress(TweenRunner& runner, const void* address) : claim(runner, address) {}
    ValueClaim claim;
    bool begun = false;
    T from{};
  };
  TweenRunner& runner = owner.GetScene().Tweens();
  auto progress = std::make_shared<Progress>(runner, &value);
  TweenSpec spec;
  spec.duration = duration;
  spec.apply = [progress, &value, target, lerp](float t) {
    if (!progress->claim.Holds()) return;
    if (!progress->begun) {
      progress->begun = true;
      progress->from = value;
    }
    value = t >= 1.0f ? target : lerp(progress->from, target, t);
  };
  spec.onComplete = std::move(onComplete);
  return runner.Start(Handle<Trackable>(&owner), std::move(spec));
}

}  // namespace

Color LerpColor(Color from, Color to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

int TweenColor(Component& owner, Color& color, Color target, float duration, std::function<void()> onComplete) {
  return TweenValue(owner, color, target, duration, std::move(onComplete), LerpColor);
}

int TweenColor(SpriteRenderer& renderer, Color target, float duration, std::function<void()> onComplete) {
  return TweenColor(renderer, renderer.color, target, duration, std::move(onComplete));
}

int TweenFloat(Component& owner, float& value, float target, float duration, std::function<void()> onComplete) {
  return TweenValue(owner, value, target, duration, std::move(onComplete),
                    [](float from, float to, float t) { return from + (to - from) * t; });
}

int TweenAlpha(CanvasGroup& group, float target, float duration, std::function<void()> onComplete) {
  return TweenFloat(group, group.alpha, target, duration, std::move(onComplete));
}

}  // namespace platform
