// The sprite renderer: picture changes and scene fields.
#include "platform/sprite_renderer.h"

#include "platform/field_visitor.h"

namespace platform {

// Keeps a sprite's path and loaded image in step: path changes go through SetSprite, which drops
// the old image, and LocalSize then gives zero until SetImage supplies another.
void SpriteRenderer::SetSprite(std::string_view path) {
  if (path == sprite_) return;
  sprite_ = std::string(path);
  image_.reset();
}

Vector2 SpriteRenderer::LocalSize() const {
  if (!image_ || pixelsPerUnit <= 0.0f) return {};
  const Vector2Int pixels = image_->PixelSize();
  return {pixels.x / pixelsPerUnit, pixels.y / pixelsPerUnit};
}

void SpriteRenderer::DescribeFields(FieldVisitor& visitor) {
  std::string path = sprite_;
  visitor.Field("sprite", path);
  // Handing the copy back through SetSprite drops the image only if the visitor changed the path.
  SetSprite(path);
  visitor.Field("color", color);
  visitor.Field("flipX", flipX);
  visitor.Field("flipY", flipY);
  visitor.Field("sortingOrder", sortingOrder);
  visitor.Field("pixelsPerUnit", pixelsPerUnit);
}

}  // namespace platform
