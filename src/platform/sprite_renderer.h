// The sprite renderer: what a scene object shows as a sprite (picture, tint, flips, drawing order).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/vector.h"

namespace platform {

// A picture a backend has loaded for drawing (a texture, a surface); the backend derives from it.
class SpriteImage {
 public:
  virtual ~SpriteImage() = default;
  // The picture's size in pixels.
  virtual Vector2Int PixelSize() const = 0;
};

// The drawing state of a sprite, centred on its object's position. Rotation and scale come
// from the object's transform; the drawn size is the picture's pixel size divided by
// pixelsPerUnit, times the object's scale. The sprite is shown while the component is active
// and enabled and `sprite` is not empty. Higher sorting orders are drawn on top; equal orders
// keep the order of the scene tree.
class SpriteRenderer : public Component {
 public:
  // The picture's asset path ("Sprites/Monsters/slime_green"), or "" for none.
  const std::string& Sprite() const { return sprite_; }
  // Changing the path drops the loaded image, which belonged to the old picture.
  void SetSprite(std::string_view path);

  // The loaded picture of the current path, if a backend has loaded it.
  const std::shared_ptr<const SpriteImage>& Image() const { return image_; }
  void SetImage(std::shared_ptr<const SpriteImage> image) { image_ = std::move(image); }

  // The size the picture is drawn at in the object's local units (its scale not applied);
  // zero before an image is loaded.
  Vector2 LocalSize() const;

  // Multiplies the picture's colours; alpha 0 is invisible.
  Color color;
  bool flipX = false;
  bool flipY = false;
  std::int32_t sortingOrder = 0;
  float pixelsPerUnit = 100.0f;

  void DescribeFields(FieldVisitor& visitor) override;

 private:
  std::string sprite_;
  std::shared_ptr<const SpriteImage> image_;
};

}  // namespace platform
