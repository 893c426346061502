// Scroll input: finding the scroll view under a point, and moving it by a drag.
#include "app/scroll_input.h"

#include "platform/scene_object.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tap_router.h"

namespace stairwise {

platform::ScrollView* ScrollViewAt(const platform::TapRouter& taps, platform::Vector2 screenPoint) {
  for (platform::SceneObject* object = taps.HitTest(screenPoint); object != nullptr; object = object->Parent()) {
    if (auto* view = object->GetEnabledComponent<platform::ScrollView>()) return view;
  }
  return nullptr;
}

bool DragScrollView(const platform::TapRouter& taps, platform::Vector2 screenPoint, float amount) {
  platform::ScrollView* view = ScrollViewAt(taps, screenPoint);
  if (view == nullptr) return false;
  view->ScrollBy(amount);
  return true;
}

}  // namespace stairwise
