// Colour and transparency tweens: a sprite's or any component's colour, a canvas group's alpha.
#pragma once

#include <functional>

#include "platform/vector.h"

namespace platform {

class CanvasGroup;
class Component;
class SpriteRenderer;

// Component-wise linear interpolation; t is not clamped.
Color LerpColor(Color from, Color to, float t);

// Each helper tweens a value owned by `owner` from what it holds when the tween begins (the
// next frame's tween step) to `target` over `duration` seconds of game time, with the default
// easing, on the owner's scene's tween runner, and returns the tween's id for
// TweenRunner::Kill. The value must live as long as the owner; the tween ends without its
// callback when the owner is destroyed. A duration of zero or less reaches the target at the
// next tween step.
//
// A newer tween of the same value takes it over: older ones stop writing it but still run
// their completion callbacks at their own end, so the value ends at the newest target and no
// waiting caller is left hanging.
int TweenColor(Component& owner, Color& color, Color target, float duration, std::function<void()> onComplete = {});
int TweenColor(SpriteRenderer& renderer, Color target, float duration, std::function<void()> onComplete = {});
int TweenFloat(Component& owner, float& value, float target, float duration, std::function<void()> onComplete = {});
int TweenAlpha(CanvasGroup& group, float target, float duration, std::function<void()> onComplete = {});

}  // namespace platform
