// The tap router: hit testing down the canvases and dispatching the pending input.
#include "platform/ui/tap_router.h"

#include <exception>
#include <utility>

#include "platform/canvas_group.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tap_catcher.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"

namespace platform {
namespace {

// Posted input waits in a queue until ProcessPending takes the whole batch and dispatches it by
// kind. Taps and scroll steps both start with HitTest, which searches canvases and children from
// last to first for the topmost catcher. From that object the search goes upward to the nearest
// enabled button or scroll view. Install links the queue to the scene's input step without keeping
// the router alive.
bool IsCatcher(const SceneObject& object) {
  if (const auto* image = object.GetEnabledComponent<Image>(); image != nullptr && image->raycastTarget) return true;
  if (const auto* raw = object.GetEnabledComponent<RawImage>(); raw != nullptr && raw->raycastTarget) return true;
  return object.GetEnabledComponent<TapCatcher>() != nullptr;
}

// HitTest uses this to skip nested canvases, which are already searched as part of the outer one's
// subtree. A disabled canvas above does not count, so an enabled one below it is treated as
// outermost.
bool HasCanvasAbove(const SceneObject& object) {
  for (const SceneObject* above = object.Parent(); above != nullptr; above = above->Parent()) {
    if (above->GetEnabledComponent<Canvas>() != nullptr) return true;
  }
  return false;
}

// The topmost catcher in the subtree of `object` (drawn in pre-order, so the last one drawn
// is found by visiting children last to first before the object itself).
SceneObject* Topmost(SceneObject& object, const ScreenRect& bounds, Vector2 pivotPoint, Vector2 point, float scale) {
  // Only a scroll view cuts off its descendants. Under other parents a child that sticks out of
  // its parent's rectangle can still be hit, as the parent's bounds are not tested before going
  // down.
  const bool clipped = object.GetEnabledComponent<ScrollView>() != nullptr && !bounds.Contains(point);
  if (!clipped) {
    // The index is tested before it is decremented, so the unsigned counter ends at zero without
    // wrapping into the body, and an object without children skips the loop.
    for (std::size_t i = object.ChildCount(); i-- > 0;) {
      SceneObject& child = object.Child(i);
      if (!child.ActiveSelf()) continue;
      const ScreenRect childBounds = RectLayout::ChildBounds(bounds, pivotPoint, child, scale);
      // A child without a rectangle cannot be hit itself, as its bounds are empty, but it hands
      // the parent's pivot point on so that its own children are still placed and searched.
      const Vector2 childPivot = child.HasRect() ? RectLayout::PivotPoint(childBounds, child.Rect().pivot) : pivotPoint;
      if (SceneObject* hit = Topmost(child, childBounds, childPivot, point, scale)) return hit;
    }
  }
  if (IsCatcher(object) && bounds.Contains(point) && CanvasGroup::CatchesTaps(object)) return &object;
  return nullptr;
}

// The search starts at the object itself and passes over disabled components, so a disabled button
// does not hide an enabled one further up.
template <typename T>
T* NearestOnOrAbove(SceneObject& object) {
  for (SceneObject* current = &object; current != nullptr; current = current->Parent()) {
    if (T* found = current->GetEnabledComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace

// The shared pointer owns only a small cell holding the router's address, not the router. Its
// lifetime is what matters: it ends with the router.
TapRouter::TapRouter(Scene& scene) : scene_(scene), self_(std::make_shared<TapRouter*>(this)) {}

TapRouter::~TapRouter() = default;

void TapRouter::PostTap(Vector2 screenPoint) { pending_.push_back({PendingInput::Kind::Tap, screenPoint, {}, 0.0f}); }

void TapRouter::PostKey(std::string key) { pending_.push_back({PendingInput::Kind::Key, {}, std::move(key), 0.0f}); }

void TapRouter::PostScroll(Vector2 screenPoint, float steps) {
  pending_.push_back({PendingInput::Kind::Scroll, screenPoint, {}, steps});
}

void TapRouter::Install() {
  // The step stores a weak pointer, which can no longer be locked once the router and its self_
  // are gone, so the stored address is not followed after that.
  std::weak_ptr<TapRouter*> router = self_;
  scene_.SetInputStep([router] {
    if (const auto alive = router.lock()) (*alive)->ProcessPending();
  });
}

void TapRouter::ProcessPending() {
  // The queue is emptied before anything is dispatched, so a handler that posts input appends to a
  // fresh vector and does not disturb the one being walked.
  std::vector<PendingInput> inputs = std::exchange(pending_, {});
  for (const PendingInput& input : inputs) {
    // The try block sits inside the loop so that a failure ends one input and not the batch.
    try {
      Dispatch(input);
    } catch (const std::exception& error) {
      DiagnosticLog::ErrorFormat("input at ({}, {}) '{}' failed: {}", input.point.x, input.point.y, input.key,
                                 error.what());
    } catch (...) {
      DiagnosticLog::ErrorFormat("input at ({}, {}) '{}' failed", input.point.x, input.point.y, input.key);
    }
  }
}

void TapRouter::Dispatch(const PendingInput& input) {
  switch (input.kind) {
    case PendingInput::Kind::Tap:
      RouteTap(input.point);
      break;
    case PendingInput::Kind::Key:
      if (key_) key_(input.key);
      break;
    case PendingInput::Kind::Scroll:
      RouteScroll(input.point, input.steps);
      break;
  }
}

SceneObject* TapRouter::HitTest(Vector2 screenPoint) const {
  const std::vector<Canvas*> canvases = scene_.FindAllComponents<Canvas>();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const Canvas& canvas = **it;
    SceneObject& root = canvas.Object();
    if (!canvas.Enabled() || !root.ActiveInHierarchy() || HasCanvasAbove(root)) continue;
    const ScreenRect bounds = canvas.ScreenBounds();
    const Vector2 pivot = RectLayout::PivotPoint(bounds, root.Rect().pivot);
    if (SceneObject* hit = Topmost(root, bounds, pivot, screenPoint, canvas.ScaleFactor())) return hit;
  }
  return nullptr;
}

TapOutcome TapRouter::RouteTap(Vector2 screenPoint) {
  SceneObject* hit = HitTest(screenPoint);
  if (hit == nullptr) {
    if (worldTap_) worldTap_(screenPoint);
    return TapOutcome::World;
  }
  Button* button = NearestOnOrAbove<Button>(*hit);
  // The search stops at the nearest enabled button. If Click refuses because, say, interactable is
  // false, the result is Caught and no button further up is tried.
  return button != nullptr && button->Click() ? TapOutcome::Clicked : TapOutcome::Caught;
}

void TapRouter::RouteScroll(Vector2 screenPoint, float steps) {
  SceneObject* hit = HitTest(screenPoint);
  if (hit == nullptr) return;
  // With a sensitivity of 40, 2 steps ask for a move of 80 layout units, which ScrollTo then
  // limits to the range. Without a scroll view above the hit, the steps are dropped.
  if (ScrollView* view = NearestOnOrAbove<ScrollView>(*hit)) view->ScrollBy(steps * view->scrollSensitivity);
}

}  // namespace platform
