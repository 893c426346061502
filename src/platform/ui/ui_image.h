// UI images: a sprite picture (Image) and a raw picture such as a captured screen (RawImage).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/rgb_image.h"
#include "platform/sprite_renderer.h"
#include "platform/vector.h"

namespace platform {

// A sprite drawn to fill its object's rectangle, tinted by `color`. With raycastTarget set
// (the default) the image catches taps over its rectangle, whatever its alpha: a transparent
// full-screen image is how a panel swallows taps. Decorative images that must let taps
// through set raycastTarget to false.
class Image : public Component {
 public:
  // The picture's asset path ("Sprites/Items/key_yellow"), or "" for none.
  const std::string& Sprite() const { return sprite_; }
  // Changing the path drops the loaded picture, which belonged to the old path.
  void SetSprite(std::string_view path);
  // The picture a backend has loaded for the current path.
  const std::shared_ptr<const SpriteImage>& LoadedImage() const { return loaded_; }
  void SetLoadedImage(std::shared_ptr<const SpriteImage> image) { loaded_ = std::move(image); }

  Color color;
  bool raycastTarget = true;
  bool preserveAspect = false;

  // Fields: sprite, color, raycastTarget, preserveAspect.
  void DescribeFields(FieldVisitor& visitor) override;

 private:
  std::string sprite_;
  std::shared_ptr<const SpriteImage> loaded_;
};

// A picture that is not a sprite, drawn to fill its object's rectangle and tinted by `color`:
// either pixels held in memory (a decoded screen photo) or a picture asset path for the backend
// to load. Setting either clears the other; with neither it shows nothing. Catches taps like an
// Image when raycastTarget is set.
class RawImage : public Component {
 public:
  const std::shared_ptr<const RgbImage>& Texture() const { return texture_; }
  // Shows these pixels; nullptr, or an image whose size and bytes disagree, shows nothing.
  void SetTexture(std::shared_ptr<const RgbImage> texture);
  const std::string& TexturePath() const { return texturePath_; }
  void SetTexturePath(std::string_view path);
  bool HasPicture() const { return texture_ != nullptr || !texturePath_.empty(); }

  // The picture a backend has loaded for the path.
  const std::shared_ptr<const SpriteImage>& LoadedImage() const { return loaded_; }
  void SetLoadedImage(std::shared_ptr<const SpriteImage> image) { loaded_ = std::move(image); }

  Color color;
  bool raycastTarget = true;

  // Fields: texture (an asset path), color, raycastTarget.
  void DescribeFields(FieldVisitor& visitor) override;

 private:
  std::shared_ptr<const RgbImage> texture_;
  std::string texturePath_;
  std::shared_ptr<const SpriteImage> loaded_;
};

}  // namespace platform
