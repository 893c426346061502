// The vertical scroll view: a viewport over a taller content rectangle, moved up and down.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_event.h"

namespace platform {

// The viewport is this object's own rectangle; `content` is an object below it whose
// rectangle holds the rows. The vertical position is the content's local y (its
// RectGeometry position): 0 shows the content's top at the viewport's top (the scene places
// the content so, with top pivots), and a larger y moves the content up to reveal rows
// further down. The position is kept within 0 … max(content height − viewport height, 0).
// Taps on rows outside the viewport are not caught (the tap router clips them).
class ScrollView : public Component {
 public:
  Handle<SceneObject> content;
  // Layout units scrolled per unit of a scroll step (a wheel notch posted to the tap router).
  float scrollSensitivity = 40.0f;
  // Called with the new position whenever the position really changes.
  UiEvent<ScrollView, float> onValueChanged;

  // The content's local y; 0 without content.
  float VerticalPosition() const;
  // The largest position: how far the content reaches below the viewport.
  float MaxPosition() const;
  // Moves the content to y clamped to the range; nothing happens without content or for a
  // value that is not a number. Notifies when the position changed.
  void ScrollTo(float y);
  void ScrollBy(float delta) { ScrollTo(VerticalPosition() + delta); }
  // Brings a position that left the range (the content shrank, or was moved directly) back.
  void Clamp() { ScrollTo(VerticalPosition()); }

  // Fields: content (a path), scrollSensitivity.
  void DescribeFields(FieldVisitor& visitor) override;

 protected:
  // Every frame the position is clamped again, as the content's height may have changed.
  void Update(float deltaTime) override;
};

}  // namespace platform
