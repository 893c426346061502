// UI buttons: a usable flag and a click event.
#pragma once

#include "platform/component.h"
#include "platform/ui/ui_event.h"

namespace platform {

// A control that runs its click listeners when tapped. The tap router clicks the nearest
// button on or above the element a tap hits; the object's own Image (or TapCatcher) gives
// the area that catches the tap.
//
//   KeepConnection(button->onClick.Connect([this] { OnNextClick(); }));
class Button : public Component {
 public:
  // The usable flag. An unusable button still catches its taps; it just does nothing.
  bool interactable = true;
  UiEvent<Button> onClick;

  // Usable now: interactable, enabled, on an object active in the hierarchy, and every canvas
  // group on the object and its ancestors interactable.
  bool IsUsable() const;
  // Runs the click listeners when the button is usable; true when it was.
  bool Click();

  // Fields: interactable.
  void DescribeFields(FieldVisitor& visitor) override;
};

}  // namespace platform
