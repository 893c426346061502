// UI geometry: where a rectangle lies on screen, from its chain of parents, and point tests.
#pragma once

#include "platform/scene_object.h"
#include "platform/vector.h"

namespace platform {

// An axis-aligned rectangle in screen pixels (origin at the bottom-left corner, +y upward).
struct ScreenRect {
  Vector2 min;
  Vector2 size;

  Vector2 Max() const { return min + size; }
  Vector2 Center() const { return min + size * 0.5f; }
  // Half-open, [min, max) on both axes, so rectangles that share an edge never both contain a
  // point of it; a rectangle with no width or height contains nothing.
  bool Contains(Vector2 point) const;

  bool operator==(const ScreenRect&) const = default;
};

// How UI rectangles lie on screen. Every UI object's RectGeometry is relative to its parent:
// `position` is the offset, in layout units, of the object's pivot point from the parent's
// pivot point; `size` is in layout units; `pivot` is the pivot point as a fraction of the size
// from the bottom-left corner ((0.5, 0.5) the centre, (0, 1) the top-left corner). `scale` is
// screen pixels per layout unit (the canvas's scale factor). The transform's rotation and
// scale are not applied to UI rectangles. An object without a rectangle counts as an empty
// one whose pivot point is its parent's pivot point.
namespace RectLayout {

// The pivot point of a rectangle with these bounds.
Vector2 PivotPoint(const ScreenRect& bounds, Vector2 pivot);
// The bounds of a child rectangle whose parent's pivot point lies at parentPivotPoint.
ScreenRect ChildBounds(Vector2 parentPivotPoint, const RectGeometry& child, float scale);
// The bounds of a child object: an empty rectangle at the parent's pivot point when it has no
// rectangle of its own. A child's anchor is ignored here (no parent bounds are given).
ScreenRect ChildBounds(Vector2 parentPivotPoint, const SceneObject& child, float scale);
// The same with the parent's bounds, so that a child's anchor counts from its point of them.
ScreenRect ChildBounds(const ScreenRect& parentBounds, Vector2 parentPivotPoint, const SceneObject& child, float scale);

// The screen bounds of `object`, given the bounds of `root` (an ancestor, or the object itself),
// following the chain of parents between them. An object that is not below `root` is measured
// as if its topmost ancestor were `root`.
ScreenRect Bounds(const SceneObject& object, const SceneObject& root, const ScreenRect& rootBounds, float scale);

// A screen point in the object's local layout space: layout units from its pivot point.
Vector2 ScreenToLocal(Vector2 screenPoint, const SceneObject& object, const SceneObject& root,
                      const ScreenRect& rootBounds, float scale);

}  // namespace RectLayout

}  // namespace platform
