// Drawing hints: scene fields and registration.
#include "platform/render/render_components.h"

#include "platform/component_registry.h"
#include "platform/field_visitor.h"

namespace platform {

// Lists the fields of the drawing components for a FieldVisitor and registers the components by
// name. The field and registration names are plain strings, so renaming a C++ member does not
// change them, while changing a string changes what visitors see.
void RoundedRect::DescribeFields(FieldVisitor& visitor) {
  visitor.Field("radius", radius);
  visitor.Field("borderWidth", borderWidth);
  visitor.Field("borderColor", borderColor);
}

void TextOutline::DescribeFields(FieldVisitor& visitor) {
  visitor.Field("color", color);
  visitor.Field("width", width);
}

void QuadRenderer::DescribeFields(FieldVisitor& visitor) {
  visitor.Field("size", size);
  visitor.Field("color", color);
  visitor.Field("alternateColor", alternateColor);
  visitor.Field("cells", cells);
  visitor.Field("sortingOrder", sortingOrder);
}

void RegisterRenderComponents() {
  ComponentRegistry::Register<RoundedRect>("RoundedRect");
  ComponentRegistry::Register<TextOutline>("TextOutline");
  ComponentRegistry::Register<QuadRenderer>("QuadRenderer");
  // Has no fields to describe: its presence on an object is the whole message.
  ComponentRegistry::Register<WorldOverlay>("WorldOverlay");
}

}  // namespace platform
