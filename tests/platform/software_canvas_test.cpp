// Tests of the software canvas: sprites drawn through a camera into pixels, with no display.
#include "platform/software_canvas.h"

#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/asset_loader.h"
#include "platform/diagnostic_log.h"
#include "platform/png.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "support/png_header.h"
#include "support/temp_asset_root.h"

namespace {

using platform::CameraView;
using platform::CanvasSprite;
using platform::Color;
using platform::RgbImage;
using platform::RgbPixel;

constexpr RgbPixel kRed{255, 0, 0};
constexpr RgbPixel kGreen{0, 255, 0};
constexpr RgbPixel kBlue{0, 0, 255};
// Must convert to exactly kBlue, since Row compares pixels for equality and shows untouched
// background as '.'.
constexpr Color kBlueBackground{0.0f, 0.0f, 1.0f, 1.0f};

RgbImage Filled(int width, int height, RgbPixel pixel) {
  // Three bytes a pixel, so 2 × 2 pixels take 12 bytes. The width is cast first so that the whole
  // product is computed as std::size_t.
  RgbImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.SetPixel(x, y, pixel);
  }
  return image;
}

// A row of pixels as letters (R, G, '.' for blue, '?' for anything else), for readable failures.
std::string Row(const RgbImage& image, int y) {
  std::string row;
  for (int x = 0; x < image.width; ++x) {
    const RgbPixel p = image.Pixel(x, y);
    // The comparison is exact: a pixel blended at a sprite's edge would appear as '?' and fail the
    // test.
    row += p == kRed ? 'R' : p == kGreen ? 'G' : p == kBlue ? '.' : '?';
  }
  return row;
}

std::vector<std::string> Rows(const RgbImage& image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.height; ++y) rows.push_back(Row(image, y));
  return rows;
}

class SoftwareCanvasTest : public testing::Test {
 protected:
  SoftwareCanvasTest() {
    platform::DiagnosticLog::SetEcho(false);
    // The log is shared by all tests in the process. Clearing it here lets a test count the
    // reports that its own rendering caused.
    platform::DiagnosticLog::Clear();
    // Files are stored with their suffix, while the sprites in the tests name them without it.
    root.Put("Sprites/red.png", platform::EncodePng(Filled(2, 2, kRed)));
    root.Put("Sprites/green.png", platform::EncodePng(Filled(2, 2, kGreen)));
    RgbImage halves = Filled(2, 1, kRed);
    // Left pixel red, right pixel green: a picture with two different ends shows whether it was
    // mirrored or turned.
    halves.SetPixel(1, 0, kGreen);
    root.Put("Sprites/red_green.png", platform::EncodePng(halves));
    root.Put("Sprites/broken.png", "not a picture");
    // The encoded picture has 2 × 2 pixels, but the size written into its header is 26800 × 26800.
    // The refusal can therefore be tested without a file of that size.
    root.Put("Sprites/huge.png", test_support::WithHeaderSize(platform::EncodePng(Filled(2, 2, kRed)), 26800, 26800));
  }

  static CanvasSprite Sprite(std::string image, platform::Vector3 position, platform::Vector2 size) {
    CanvasSprite sprite;
    sprite.image = std::move(image);
    sprite.position = position;
    sprite.size = size;
    return sprite;
  }

  // The order of these members matters: the loader is built from the root's path and the canvas
  // from the loader, and they are destroyed in reverse. The constructor body writes the pictures
  // after all of them exist, so the loader is created while the folder is still empty.
  platform_test::TempAssetRoot root;
  platform::AssetLoader loader{{root.Path()}};
  platform::SoftwareCanvas canvas{loader};
  // 2 world units high on 8 × 8 pixels: 4 pixels per unit, the world's origin in the middle.
  CameraView view{{0.0f, 0.0f, -10.0f}, 1.0f, {8, 8}};
};

TEST_F(SoftwareCanvasTest, DrawsASpriteWhereTheCameraSeesIt) {
  // At 4 pixels per unit each sprite is 2 × 2 pixels. Red is centred on (4, 4) and covers columns
  // and rows 3 to 4. Green lies 0.5 × 4 = 2 pixels right and 2 up, so it is centred on (6, 2) and
  // covers columns 5 to 6 and rows 1 to 2. World up means a smaller row number.
  const std::vector<CanvasSprite> sprites{
      Sprite("Sprites/red", {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f}),
      Sprite("Sprites/green", {0.5f, 0.5f, 0.0f}, {0.5f, 0.5f}),  // up and right: the top-right quarter
  };
  const RgbImage image = canvas.Render(view, sprites, kBlueBackground);
  ASSERT_TRUE(image.IsValid());
  EXPECT_EQ(Rows(image), (std::vector<std::string>{
                             "........",
                             ".....GG.",
                             ".....GG.",
                             "...RR...",
                             "...RR...",
                             "........",
                             "........",
                             "........",
                         }));
}

TEST_F(SoftwareCanvasTest, HigherSortingOrdersAreDrawnOnTopWhateverTheListOrder) {
  // Both sprites cover the whole canvas, so any pixel shows which one was drawn last.
  std::vector<CanvasSprite> sprites{Sprite("Sprites/red", {}, {2.0f, 2.0f}), Sprite("Sprites/green", {}, {2.0f, 2.0f})};
  sprites[0].sortingOrder = 5;
  EXPECT_EQ(canvas.Render(view, sprites, kBlueBackground).Pixel(4, 4), kRed);
  // Red no longer outranks green, and green, being later in the list, ends on top.
  sprites[0].sortingOrder = 0;
  EXPECT_EQ(canvas.Render(view, sprites, kBlueBackground).Pixel(4, 4), kGreen);
}

TEST_F(SoftwareCanvasTest, ColourTintsAndAlphaBlendsOverWhatIsBelow) {
  std::vector<CanvasSprite> sprites{Sprite("Sprites/red", {}, {2.0f, 2.0f})};
  sprites[0].color = {1.0f, 1.0f, 1.0f, 0.5f};
  // Half of red over half of blue gives 127.5 in both channels. The tolerance of 2 leaves room for
  // rounding on the way.
  const RgbPixel blended = canvas.Render(view, sprites, kBlueBackground).Pixel(4, 4);
  EXPECT_NEAR(blended.r, 128, 2);
  EXPECT_EQ(blended.g, 0);
  EXPECT_NEAR(blended.b, 127, 2);
  sprites[0].color = {0.0f, 1.0f, 1.0f, 1.0f};  // red times no red is black
  EXPECT_EQ(canvas.Render(view, sprites, kBlueBackground).Pixel(4, 4), (RgbPixel{0, 0, 0}));
}

TEST_F(SoftwareCanvasTest, FlipsAndNegativeSizesMirrorThePicture) {
  const struct {
    bool flipX;
    float width;
    // A flip and a negative width each mirror the picture once, so together they cancel out and
    // red is on the left again.
    RgbPixel left;
  } cases[] = {{false, 2.0f, kRed}, {true, 2.0f, kGreen}, {false, -2.0f, kGreen}, {true, -2.0f, kRed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << ", width " << c.width);
    std::vector<CanvasSprite> sprites{Sprite("Sprites/red_green", {}, {c.width, 2.0f})};
    sprites[0].flipX = c.flipX;
    const RgbImage image = canvas.Render(view, sprites, kBlueBackground);
    // The sprite fills all 8 columns, 4 for each half, so column 1 lies well inside the left half
    // and column 6 inside the right.
    EXPECT_EQ(image.Pixel(1, 4), c.left);
    EXPECT_NE(image.Pixel(6, 4), c.left);
  }
}

TEST_F(SoftwareCanvasTest, RotationTurnsCounterClockwiseAboutTheCentre) {
  // A bar 12 × 2 pixels on 16 × 16; a quarter turn stands it upright. The picture's left half
  // is red: counter-clockwise it ends at the bottom.
  view.pixelSize = {16, 16};
  // The view is still 2 units high, now on 16 pixels, so one unit is 8 pixels. Lying down, the bar
  // covers columns 2 to 13 and rows 7 to 8; standing, columns 7 to 8 and rows 2 to 13. The points
  // tested below lie inside one of these areas and outside the other, apart from (8, 12), which
  // shows the red end.
  std::vector<CanvasSprite> sprites{Sprite("Sprites/red_green", {}, {1.5f, 0.25f})};
  const RgbImage lying = canvas.Render(view, sprites, kBlueBackground);
  EXPECT_EQ(lying.Pixel(4, 8), kRed);
  EXPECT_EQ(lying.Pixel(8, 3), kBlue);
  sprites[0].rotation = 90.0f;
  const RgbImage standing = canvas.Render(view, sprites, kBlueBackground);
  EXPECT_EQ(standing.Pixel(4, 8), kBlue);
  EXPECT_EQ(standing.Pixel(8, 3), kGreen);
  EXPECT_EQ(standing.Pixel(8, 12), kRed);
}

TEST_F(SoftwareCanvasTest, AMissingBrokenOrTooLargePictureDrawsNothingAndIsReportedOnce) {
  // Four ways to fail: no such file, bytes that are no picture, a picture over the size limit, and
  // a path that leaves the asset root.
  const std::vector<CanvasSprite> sprites{
      Sprite("Sprites/absent", {}, {2.0f, 2.0f}), Sprite("Sprites/broken", {}, {2.0f, 2.0f}),
      Sprite("Sprites/huge", {}, {2.0f, 2.0f}), Sprite("../outside", {}, {2.0f, 2.0f})};
  // The second round would report everything again if the canvas did not remember which pictures
  // had failed.
  for (int i = 0; i < 2; ++i) {
    const RgbImage image = canvas.Render(view, sprites, kBlueBackground);
    EXPECT_EQ(Rows(image), std::vector<std::string>(8, "........"));
  }
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error,
                                                "'Sprites/huge' cannot be read (a picture of 26800 × 26800 pixels, "
                                                "larger than 4096 × 4096)"));
  // Each name occurs in its own reports alone, so counting the error lines that contain it gives
  // one count per picture.
  for (const std::string_view name : {"Sprites/absent", "Sprites/broken", "Sprites/huge", "../outside"}) {
    int reports = 0;
    for (const platform::LogLine& line : platform::DiagnosticLog::Lines()) {
      if (line.level == platform::LogLevel::Error && line.text.find(name) != std::string::npos) ++reports;
    }
    EXPECT_EQ(reports, 1) << name;
  }
}

TEST_F(SoftwareCanvasTest, NeedsNeitherADisplayNorTheVideoSubsystem) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const char* display = std::getenv("DISPLAY");
  // std::getenv returns null for a variable that is not set, and a null pointer must not be
  // streamed as text.
  SCOPED_TRACE(testing::Message() << "SDL_VIDEODRIVER=" << (driver ? driver : "(unset)")
                                  << " DISPLAY=" << (display ? display : "(unset)"));
  const std::vector<CanvasSprite> sprites{Sprite("Sprites/red", {}, {1.0f, 1.0f})};
  EXPECT_EQ(canvas.Render(view, sprites, kBlueBackground).Pixel(4, 4), kRed);
  // SDL_WasInit returns the flags of the subsystems asked about that are running; 0 means video
  // was not started by the rendering above.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(SoftwareCanvasTest, ASizeThatIsNotPositiveIsRefused) {
  view.pixelSize = {0, 8};
  // The sprite list is empty, so the exception can come from the width of 0 alone.
  EXPECT_THROW(canvas.Render(view, {}, kBlueBackground), std::invalid_argument);
}

TEST_F(SoftwareCanvasTest, CollectsTheVisibleSpritesOfASceneAndRendersThemThroughItsCamera) {
  platform::Scene scene;
  platform::SceneObject& map = scene.Root().CreateChild("Map");
  map.LocalTransform().scale = {25.0f, 25.0f, 1.0f};  // 2 pixels at 100 per unit: 0.02 units, scaled to 0.5
  platform::SceneObject& slime = map.CreateChild("Slime");
  // The parent's scale applies to the position too: 0.02 × 25 = 0.5 world units.
  slime.LocalTransform().position = {0.02f, 0.02f, 0.0f};
  auto& shown = *slime.AddComponent<platform::SpriteRenderer>();
  shown.SetSprite("Sprites/red");
  shown.sortingOrder = 3;
  // This child and the next two are each left out for a different reason: an inactive object, a
  // disabled component, and a renderer with no sprite path.
  map.CreateChild("Hidden").AddComponent<platform::SpriteRenderer>()->SetSprite("Sprites/green");
  map.FindChild("Hidden")->SetActive(false);
  map.CreateChild("Off").AddComponent<platform::SpriteRenderer>()->SetSprite("Sprites/green");
  map.FindChild("Off")->GetComponent<platform::SpriteRenderer>()->SetEnabled(false);
  map.CreateChild("Blank").AddComponent<platform::SpriteRenderer>();

  const std::vector<CanvasSprite> sprites = canvas.CollectSprites(scene.Root());
  // An assertion that ends the test, because the lines below read element 0.
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0].image, "Sprites/red");
  EXPECT_NEAR(sprites[0].position.x, 0.5f, 1e-5f);
  // The test gives the renderer no image, so the canvas has to find the picture's pixel size
  // through its loader.
  EXPECT_NEAR(sprites[0].size.x, 0.5f, 1e-5f);
  EXPECT_EQ(sprites[0].sortingOrder, 3);

  platform::SceneObject& eye = scene.Root().CreateChild("Camera");
  auto& camera = *eye.AddComponent<platform::Camera>();
  // This is half the visible height: 2 units on 8 pixels, or 4 pixels per unit. With the centre at
  // (8, 4), the sprite at (0.5, 0.5) is centred on (10, 2) and covers columns 9 to 10 and rows 1
  // to 2.
  camera.orthographicSize = 1.0f;
  camera.backgroundColor = kBlueBackground;
  // Twice as wide as high: 4 world units across 16 pixels, 2 units up 8 pixels.
  const RgbImage image = canvas.Render(camera, sprites, {16, 8});
  EXPECT_EQ(Rows(image), (std::vector<std::string>{
                             "................",
                             ".........RR.....",
                             ".........RR.....",
                             "................",
                             "................",
                             "................",
                             "................",
                             "................",
                         }));
}

}  // namespace
