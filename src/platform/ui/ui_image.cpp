// UI images: picture changes and scene fields.
#include "platform/ui/ui_image.h"

#include "platform/field_visitor.h"

namespace platform {

// Switches what the two image components show and lists their fields for a visitor, sending
// visited paths through the setters so that a changed path drops the picture loaded for the old
// one.
void Image::SetSprite(std::string_view path) {
  if (path == sprite_) return;
  sprite_ = std::string(path);
  loaded_.reset();
}

void Image::DescribeFields(FieldVisitor& visitor) {
  std::string path = sprite_;
  visitor.Field("sprite", path);
  SetSprite(path);
  visitor.Field("color", color);
  visitor.Field("raycastTarget", raycastTarget);
  visitor.Field("preserveAspect", preserveAspect);
}

void RawImage::SetTexture(std::shared_ptr<const RgbImage> texture) {
  texture_ = texture && texture->IsValid() ? std::move(texture) : nullptr;
  texturePath_.clear();
  loaded_.reset();
}

void RawImage::SetTexturePath(std::string_view path) {
  // Runs before the equality test because the stored path is empty while pixels are shown, so an
  // empty path would otherwise return with them still there.
  texture_.reset();
  if (path == texturePath_) return;
  texturePath_ = std::string(path);
  loaded_.reset();
}

void RawImage::DescribeFields(FieldVisitor& visitor) {
  std::string path = texturePath_;
  visitor.Field("texture", path);
  // Without this test a visitor that leaves the path alone would still drop pixels held in memory,
  // as SetTexturePath resets them first.
  if (path != texturePath_) SetTexturePath(path);
  visitor.Field("color", color);
  visitor.Field("raycastTarget", raycastTarget);
}

}  // namespace platform
