// The vertical scroll view: clamping and notifications.
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/field_visitor.h"
#include "platform/scene_object.h"

namespace platform {

// Keeps the content's y position within its scroll range: ScrollTo is the one method here that
// writes it, and the per-frame Update reaches it through Clamp.
float ScrollView::VerticalPosition() const {
  const SceneObject* scrolled = content.Get();
  return scrolled != nullptr ? scrolled->Rect().position.y : 0.0f;
}

float ScrollView::MaxPosition() const {
  const SceneObject* scrolled = content.Get();
  if (scrolled == nullptr) return 0.0f;
  // Content 300 high in a viewport of 200 gives 100; the floor of 0 keeps the range valid for
  // std::clamp when the content is shorter.
  return std::max(scrolled->Rect().size.y - Object().Rect().size.y, 0.0f);
}

void ScrollView::ScrollTo(float y) {
  SceneObject* scrolled = content.Get();
  if (scrolled == nullptr || std::isnan(y)) return;
  const float clamped = std::clamp(y, 0.0f, MaxPosition());
  float& position = scrolled->Rect().position.y;
  // Without this return the clamp in Update would notify listeners every frame.
  if (position == clamped) return;
  position = clamped;
  onValueChanged.Raise(clamped);
}

void ScrollView::Update(float deltaTime) {
  (void)deltaTime;
  Clamp();
}

void ScrollView::DescribeFields(FieldVisitor& visitor) {
  visitor.Field("content", content);
  visitor.Field("scrollSensitivity", scrollSensitivity);
}

}  // namespace platform
