// The orthographic camera: which part of the world the screen shows, and conversions between the two.
#pragma once

#include "platform/component.h"
#include "platform/vector.h"

namespace platform {

// What an orthographic camera sees, as a value: the view is centred on `position` (x, y),
// 2 × orthographicSize world units high, and as wide as the screen's aspect ratio makes it.
//
// Screen points are in pixels with the origin at the bottom-left corner of the screen, +x to
// the right and +y upward (a window's pixel rows, which count from the top, are flipped:
// screen y = height − row). Pixel (i, j) covers [i, i + 1) × [j, j + 1). The third component
// is the depth along the view axis: screen z = world z − the camera's z.
struct CameraView {
  Vector3 position;
  float orthographicSize = 5.0f;
  Vector2Int pixelSize{540, 960};

  // Width over height of the screen; a screen with no height counts as square.
  float Aspect() const;
  // The visible width and height in world units.
  Vector2 WorldSize() const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
};

// A camera looking along the view axis from its object's world position; the object's
// rotation and scale are not applied. `pixelSize` is the size of the screen (or off-screen
// target) it maps to; the window backend updates it when the window is resized.
class Camera : public Component {
 public:
  float orthographicSize = 5.0f;
  Vector2Int pixelSize{540, 960};
  // The colour of the parts of the screen no sprite covers.
  Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
  // Marks the camera that taps and drawing go through (see FindMain).
  bool isMain = false;

  Vector3 Position() const;
  CameraView View() const;
  Vector3 WorldToScreenPoint(Vector3 world) const { return View().WorldToScreenPoint(world); }
  Vector3 ScreenToWorldPoint(Vector3 screen) const { return View().ScreenToWorldPoint(screen); }

  // The first active and enabled camera marked isMain, depth first; else the first active and
  // enabled camera; nullptr when there is none.
  static Camera* FindMain(const SceneObject& root);

  void DescribeFields(FieldVisitor& visitor) override;
};

}  // namespace platform
