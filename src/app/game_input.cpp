// Game input handed to the game: taps, keys and wheel steps posted to the tap router, drags moving a scroll view.
#include "app/game_input.h"

#include "platform/scene_object.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tap_router.h"

namespace stairwise {

// Each kind reads only its own fields: a key ignores `point`, and a tap ignores `amount`. The
// result of DragScrollView is dropped, so a drag with no scroll view under it does nothing.
void HandToGame(platform::TapRouter& taps, const GameInput& input) {
  switch (input.kind) {
    case GameInput::Kind::Tap:
      taps.PostTap(input.point);
      break;
    case GameInput::Kind::Key:
      taps.PostKey(input.key);
      break;
    case GameInput::Kind::Scroll:
      taps.PostScroll(input.point, input.amount);
      break;
    case GameInput::Kind::Drag:
      DragScrollView(taps, input.point, input.amount);
      break;
  }
}

platform::ScrollView* ScrollViewAt(const platform::TapRouter& taps, platform::Vector2 screenPoint) {
  // The walk starts at the hit object itself and climbs, so of two nested scroll views the inner
  // one wins. A view that is not enabled is passed over in favour of one further up. A miss ends
  // the loop at once.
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
