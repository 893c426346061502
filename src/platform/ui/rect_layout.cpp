// UI geometry: bounds through the parent chain.
#include "platform/ui/rect_layout.h"

#include <vector>

namespace platform {

// Places UI rectangles on screen by carrying a parent's bounds and pivot point down the parent
// chain and turning each child's layout offset and size into pixels. Bounds drives that walk from
// the root to the object; ScreenToLocal runs it first, then measures a screen point from the
// resulting pivot point. Nothing is cached, so a call works from the geometry as it is at that
// moment.
bool ScreenRect::Contains(Vector2 point) const {
  const Vector2 max = Max();
  return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
}

namespace RectLayout {

Vector2 PivotPoint(const ScreenRect& bounds, Vector2 pivot) {
  return {bounds.min.x + pivot.x * bounds.size.x, bounds.min.y + pivot.y * bounds.size.y};
}

// The pivot point is placed first and the lower-left corner follows from it: parent point (270,
// 480), position (10, 20), size (100, 50), pivot (0.5, 0.5) and scale 2 give pivot point (290,
// 520) and corner (190, 470).
ScreenRect ChildBounds(Vector2 parentPivotPoint, const RectGeometry& child, float scale) {
  const Vector2 pivotPoint = parentPivotPoint + child.position * scale;
  const Vector2 size = child.size * scale;
  return {{pivotPoint.x - child.pivot.x * size.x, pivotPoint.y - child.pivot.y * size.y}, size};
}

ScreenRect ChildBounds(Vector2 parentPivotPoint, const SceneObject& child, float scale) {
  if (!child.HasRect()) return {parentPivotPoint, {}};
  return ChildBounds(parentPivotPoint, child.Rect(), scale);
}

ScreenRect ChildBounds(const ScreenRect& parentBounds, Vector2 parentPivotPoint, const SceneObject& child,
                       float scale) {
  if (!child.HasRect()) return {parentPivotPoint, {}};
  const std::optional<Vector2>& anchor = child.Rect().anchor;
  // An anchor replaces the parent's pivot point as the origin of the position; the child's own
  // pivot still decides how it lies around that point.
  return ChildBounds(anchor ? PivotPoint(parentBounds, *anchor) : parentPivotPoint, child.Rect(), scale);
}

namespace {

// The pivot point of bounds measured for `object` (an object without a rectangle passes its
// parent's point through, which is exactly where its empty bounds lie).
Vector2 PivotPointOf(const SceneObject& object, const ScreenRect& bounds) {
  return object.HasRect() ? PivotPoint(bounds, object.Rect().pivot) : bounds.min;
}

}  // namespace

ScreenRect Bounds(const SceneObject& object, const SceneObject& root, const ScreenRect& rootBounds, float scale) {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* current = &object; current != nullptr && current != &root; current = current->Parent()) {
    chain.push_back(current);
  }
  ScreenRect bounds = rootBounds;
  Vector2 pivotPoint = PivotPoint(rootBounds, root.Rect().pivot);
  // The chain was gathered from the object upward, so it is walked backward: a level needs its
  // parent's finished bounds and pivot point.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    bounds = ChildBounds(bounds, pivotPoint, **it, scale);
    pivotPoint = PivotPointOf(**it, bounds);
  }
  return bounds;
}

Vector2 ScreenToLocal(Vector2 screenPoint, const SceneObject& object, const SceneObject& root,
                      const ScreenRect& rootBounds, float scale) {
  const ScreenRect bounds = Bounds(object, root, rootBounds, scale);
  const Vector2 pivotPoint = &object == &root ? PivotPoint(bounds, root.Rect().pivot) : PivotPointOf(object, bounds);
  const Vector2 offset = screenPoint - pivotPoint;
  if (scale == 0.0f) return {};
  return {offset.x / scale, offset.y / scale};
}

}  // namespace RectLayout

}  // namespace platform
