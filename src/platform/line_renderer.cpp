// The line renderer: point edits and scene fields.
#include "platform/line_renderer.h"

#include "platform/field_visitor.h"

namespace platform {

void LineRenderer::SetPosition(std::size_t index, Vector3 point) {
  if (index < points_.size()) points_[index] = point;
}

void LineRenderer::DescribeFields(FieldVisitor& visitor) {
  visitor.Field("width", width);
  visitor.Field("materialColor", materialColor);
  visitor.Field("sortingOrder", sortingOrder);
}

}  // namespace platform
