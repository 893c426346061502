// The line renderer: a polyline through world positions, with a width and a material colour.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/component.h"
#include "platform/vector.h"

namespace platform {

// The drawing state of a line through its points in order. The points are world positions
// (the object's transform is not applied). The material colour tints the whole line; its
// alpha 0 makes the line invisible. Nothing is drawn with fewer than two points.
class LineRenderer : public Component {
 public:
  const std::vector<Vector3>& Points() const { return points_; }
  std::size_t PositionCount() const { return points_.size(); }
  void SetPositions(std::vector<Vector3> points) { points_ = std::move(points); }
  // Replaces one point; an index past the end is ignored.
  void SetPosition(std::size_t index, Vector3 point);
  void AddPosition(Vector3 point) { points_.push_back(point); }
  void Clear() { points_.clear(); }

  // The width in world units.
  float width = 0.1f;
  Color materialColor;
  std::int32_t sortingOrder = 0;

  void DescribeFields(FieldVisitor& visitor) override;

 private:
  std::vector<Vector3> points_;
};

}  // namespace platform
