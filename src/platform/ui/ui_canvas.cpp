// The UI canvas: the scale from layout units to pixels.
#include "platform/ui/ui_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/field_visitor.h"
#include "platform/scene_object.h"

namespace platform {
namespace {

// One scale, pixels per layout unit, is derived from the screen size and the settings, and the
// layout size and the bounds of objects follow from it. It is computed anew on each call, so a
// changed pixelSize counts at once, except in the rectangle written by SyncRect, which keeps its
// size until the next call.
bool Positive(float value) { return std::isfinite(value) && value > 0.0f; }

}  // namespace

float Canvas::ScaleFactor() const {
  if (Positive(referenceResolution.x) && Positive(referenceResolution.y) && pixelSize.x > 0 && pixelSize.y > 0) {
    // A match that is not finite counts as 0, fitting the width; std::clamp alone would let NaN
    // through.
    const float match = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.0f, 0.0f, 1.0f);
    const float byWidth = std::log2(static_cast<float>(pixelSize.x) / referenceResolution.x);
    const float byHeight = std::log2(static_cast<float>(pixelSize.y) / referenceResolution.y);
    // Blending logarithms makes equal ratios weigh the same: twice the reference width with half
    // its height at match 0.5 gives 1 and -1, which average to 0 and so a scale of 1.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
  }
  return Positive(scaleFactor) ? scaleFactor : 1.0f;
}

ScreenRect Canvas::ScreenBounds() const {
  return {{0.0f, 0.0f}, {static_cast<float>(pixelSize.x), static_cast<float>(pixelSize.y)}};
}

Vector2 Canvas::LayoutSize() const { return ScreenBounds().size * (1.0f / ScaleFactor()); }

void Canvas::SyncRect() { Object().Rect().size = LayoutSize(); }

ScreenRect Canvas::BoundsOf(const SceneObject& object) const {
  return RectLayout::Bounds(object, Object(), ScreenBounds(), ScaleFactor());
}

void Canvas::DescribeFields(FieldVisitor& visitor) {
  visitor.Field("pixelSize", pixelSize);
  visitor.Field("referenceResolution", referenceResolution);
  visitor.Field("matchWidthOrHeight", matchWidthOrHeight);
  visitor.Field("scaleFactor", scaleFactor);
}

}  // namespace platform
