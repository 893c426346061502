// The orthographic camera: view arithmetic and finding the main camera.
#include "platform/camera.h"

#include <vector>

#include "platform/field_visitor.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace platform {

float CameraView::Aspect() const {
  if (pixelSize.y <= 0) return 1.0f;
  return static_cast<float>(pixelSize.x) / static_cast<float>(pixelSize.y);
}

Vector2 CameraView::WorldSize() const {
  // orthographicSize is half the height: 5 gives 10 units, and a 540 × 960 screen is then 5.625
  // units wide.
  const float height = 2.0f * orthographicSize;
  return {height * Aspect(), height};
}

Vector3 CameraView::WorldToScreenPoint(Vector3 world) const {
  const Vector2 size = WorldSize();
  // The height alone sets the scale for both axes, because WorldSize derives the width from the
  // pixel aspect. Ten units over 960 pixels is about 0.0104 per pixel.
  const double unitsPerPixel = pixelSize.y > 0 ? size.y / pixelSize.y : 0.0;
  const double fromLeft = world.x - (position.x - size.x / 2.0);
  const double fromBottom = world.y - (position.y - size.y / 2.0);
  // A zero scale cannot be divided by, so every point then maps to the middle of the screen, with
  // its depth kept.
  if (unitsPerPixel <= 0.0) return {pixelSize.x / 2.0f, pixelSize.y / 2.0f, world.z - position.z};
  return {static_cast<float>(fromLeft / unitsPerPixel), static_cast<float>(fromBottom / unitsPerPixel),
          world.z - position.z};
}

// Inverts WorldToScreenPoint: pixel (270, 480) of a 540 × 960 screen gives the camera's own x and
// y. With no pixel height the scale is 0, and every point gives the view's bottom-left corner.
Vector3 CameraView::ScreenToWorldPoint(Vector3 screen) const {
  const Vector2 size = WorldSize();
  const double unitsPerPixel = pixelSize.y > 0 ? size.y / pixelSize.y : 0.0;
  return {static_cast<float>(position.x - size.x / 2.0 + screen.x * unitsPerPixel),
          static_cast<float>(position.y - size.y / 2.0 + screen.y * unitsPerPixel), position.z + screen.z};
}

Vector3 Camera::Position() const { return Object().WorldPosition(); }

CameraView Camera::View() const { return {Position(), orthographicSize, pixelSize}; }

Camera* Camera::FindMain(const SceneObject& root) {
  std::vector<Camera*> cameras;
  // The scene's own lookup serves a search from its root; any other object has its components
  // collected.
  if (&root == &root.GetScene().Root()) {
    cameras = root.GetScene().FindAllComponents<Camera>();
  } else {
    root.CollectComponents(cameras);
  }
  Camera* fallback = nullptr;
  for (Camera* camera : cameras) {
    if (!camera->IsActiveAndEnabled()) continue;
    if (camera->isMain) return camera;
    // Only the first candidate is kept, and the loop goes on because a later camera marked isMain
    // still wins.
    if (fallback == nullptr) fallback = camera;
  }
  return fallback;
}

void Camera::DescribeFields(FieldVisitor& visitor) {
  visitor.Field("orthographicSize", orthographicSize);
  visitor.Field("pixelSize", pixelSize);
  visitor.Field("backgroundColor", backgroundColor);
  visitor.Field("isMain", isMain);
}

}  // namespace platform
