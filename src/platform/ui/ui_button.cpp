// UI buttons: when a click counts.
#include "platform/ui/ui_button.h"

#include "platform/canvas_group.h"
#include "platform/field_visitor.h"
#include "platform/scene_object.h"

namespace platform {

// Lets a click reach the listeners only while the button's own flag, its active state and the
// canvas groups around it all allow it.
bool Button::IsUsable() const { return interactable && IsActiveAndEnabled() && CanvasGroup::IsInteractable(Object()); }

bool Button::Click() {
  if (!IsUsable()) return false;
  onClick.Raise();
  return true;
}

void Button::DescribeFields(FieldVisitor& visitor) { visitor.Field("interactable", interactable); }

}  // namespace platform
