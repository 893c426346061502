// Tests of the sprite renderer's state: the loaded picture follows the sprite path; drawn size.
#include "platform/sprite_renderer.h"

#include <gtest/gtest.h>

#include "platform/scene.h"

namespace {

using platform::SpriteRenderer;

// A picture as a backend would hold it, reduced to its size.
class SizedImage : public platform::SpriteImage {
 public:
  explicit SizedImage(platform::Vector2Int size) : size_(size) {}
  platform::Vector2Int PixelSize() const override { return size_; }

 private:
  platform::Vector2Int size_;
};

class SpriteRendererTest : public testing::Test {
 protected:
  platform::Scene scene;
  SpriteRenderer& renderer = *scene.Root().CreateChild("Slime").AddComponent<SpriteRenderer>();
};

TEST_F(SpriteRendererTest, ALoadedImageIsDroppedOnlyWhenThePathChanges) {
  renderer.SetSprite("Sprites/a");
  renderer.SetImage(std::make_shared<SizedImage>(platform::Vector2Int{32, 32}));
  renderer.SetSprite("Sprites/a");
  EXPECT_NE(renderer.Image(), nullptr);
  renderer.SetSprite("Sprites/b");
  EXPECT_EQ(renderer.Image(), nullptr);
  EXPECT_EQ(renderer.Sprite(), "Sprites/b");
}

TEST_F(SpriteRendererTest, DrawnSizeIsThePicturesPixelsOverPixelsPerUnit) {
  EXPECT_EQ(renderer.LocalSize(), platform::Vector2());
  renderer.SetSprite("Sprites/wide");
  renderer.SetImage(std::make_shared<SizedImage>(platform::Vector2Int{64, 32}));
  EXPECT_FLOAT_EQ(renderer.LocalSize().x, 0.64f);
  EXPECT_FLOAT_EQ(renderer.LocalSize().y, 0.32f);
  renderer.pixelsPerUnit = 0.0f;
  EXPECT_EQ(renderer.LocalSize(), platform::Vector2());
}

}  // namespace
