// The tap router: the frame's input step, handing each tap to the UI first and otherwise to the world.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vector.h"

namespace platform {

class Scene;
class SceneObject;

// What became of one tap.
enum class TapOutcome {
  Clicked,  // a usable button took it
  Caught,   // a UI element took it without clicking anything (a pause panel, an unusable button)
  World,    // no UI element was under it: it went to the world tap handler (if any)
};

// Collects the input a backend posts — taps at screen points (pixels, origin at the bottom
// left, as cameras use), named keys ("up", "down", "left", "right") and scroll steps — and
// at the frame's input step hands each, in posting order, to its receiver. Input posted while
// the step runs waits for the next frame.
//
// The UI is what lies below objects with a Canvas component (the outermost ones, active and
// enabled; a later canvas in the scene tree is on top of an earlier one). Each canvas's
// rectangle is the whole screen. The UI draws in hierarchy order, so later siblings and deeper
// children are on top; a tap goes to the topmost element under it that catches taps:
//
//   - an object with an enabled Image or RawImage whose raycastTarget is set, or with an
//     enabled TapCatcher;
//   - active in the hierarchy, with every canvas group on it and above it letting taps
//     through (CanvasGroup::CatchesTaps: blocksRaycasts); a group alone catches nothing;
//   - with the point inside its rectangle (ScreenRect::Contains); below a ScrollView, only
//     where the point is also inside the scroll view's viewport.
//
// Texts never catch taps. When the element or one of its ancestors has an enabled Button,
// the nearest such button is clicked (it does nothing when it is not usable); either way
// the tap ends there, so a full-screen catcher swallows taps meant for what lies below. Only
// a tap no UI element catches goes to the world tap handler (the floor's clicker). Keys go to
// the key handler. A handler that throws is reported as an error line in the diagnostic log;
// the remaining input is still handled.
class TapRouter {
 public:
  explicit TapRouter(Scene& scene);
  ~TapRouter();
  TapRouter(const TapRouter&) = delete;
  TapRouter& operator=(const TapRouter&) = delete;

  void PostTap(Vector2 screenPoint);
  void PostKey(std::string key);
  // Scroll steps (wheel notches) at a screen point: the nearest ScrollView on or above the
  // element under the point moves by steps × its scrollSensitivity; positive steps move
  // toward the end of the content.
  void PostScroll(Vector2 screenPoint, float steps);
  bool HasPending() const { return !pending_.empty(); }

  void SetWorldTapHandler(std::function<void(Vector2 screenPoint)> handler) { worldTap_ = std::move(handler); }
  void SetKeyHandler(std::function<void(const std::string& key)> handler) { key_ = std::move(handler); }

  // Makes ProcessPending the scene's input step. The step does nothing once the router is
  // destroyed; the router must not outlive the scene if it is still used.
  void Install();
  // Hands every pending input to its receiver, in posting order.
  void ProcessPending();

  // Routes one tap at once.
  TapOutcome RouteTap(Vector2 screenPoint);
  // The topmost UI element under the point that catches taps, or nullptr.
  SceneObject* HitTest(Vector2 screenPoint) const;

 private:
  struct PendingInput {
    enum class Kind { Tap, Key, Scroll } kind;
    Vector2 point;
    std::string key;
    float steps = 0.0f;
  };

  void Dispatch(const PendingInput& input);
  void RouteScroll(Vector2 screenPoint, float steps);

  Scene& scene_;
  std::vector<PendingInput> pending_;
  std::function<void(Vector2)> worldTap_;
  std::function<void(const std::string&)> key_;
  std::shared_ptr<TapRouter*> self_;
};

}  // namespace platform
