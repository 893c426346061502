// Tests of the scene renderer drawn offscreen: the world, the UI, states of buttons, clipping, overlays and bars.
#include "platform/render/scene_renderer.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/asset_loader.h"
#include "platform/camera.h"
#include "platform/canvas_group.h"
#include "platform/diagnostic_log.h"
#include "platform/png.h"
#include "platform/render/offscreen_screen.h"
#include "platform/render/render_components.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "platform/support/temp_asset_root.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace {

using platform::Color;
using platform::RgbImage;
using platform::RgbPixel;
using platform::SceneObject;

// The text tests need Chinese glyphs as well as digits from this font, and their pixel checks rest
// on its shapes.
constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Also the camera's background, so a pure blue pixel means that nothing was drawn there.
constexpr RgbPixel kBlue{0, 0, 255};
constexpr RgbPixel kRed{255, 0, 0};
constexpr RgbPixel kGreen{0, 255, 0};

RgbImage Filled(int width, int height, RgbPixel pixel) {
  RgbImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.SetPixel(x, y, pixel);
  }
  return image;
}

// Runs from 0 to 765. The blue background gives 255 and white glyphs 765, so thresholds of 400 and
// 600 tell text from background.
int Brightness(RgbPixel pixel) { return pixel.r + pixel.g + pixel.b; }

// A 40 × 40 screen: the main camera sees 2 × 2 world units over blue (20 pixels a unit); the
// canvas is 40 × 40 layout units, positions from its centre.
class SceneRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.Put("Sprites/red.png", platform::EncodePng(Filled(4, 4, kRed)));
    assets.Put("Sprites/green.png", platform::EncodePng(Filled(4, 4, kGreen)));
    loader = platform::AssetLoader({assets.Path()});
    auto* camera = scene.Root().CreateChild("Camera").AddComponent<platform::Camera>();
    // Half the visible height in world units: 1 means 2 units over 40 pixels, so 20 pixels a unit.
    camera->orthographicSize = 1.0f;
    camera->pixelSize = {40, 40};
    camera->isMain = true;
    camera->backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    camera->Object().LocalTransform().position = {0.0f, 0.0f, -10.0f};
  }

  // The path has no extension, though the file is a .png, and also names the object. A picture of
  // 4 pixels at 4 pixels per unit is one unit wide, 20 pixels on the screen.
  platform::SpriteRenderer& Sprite(const std::string& path, platform::Vector3 position, int order = 0) {
    SceneObject& object = scene.Root().CreateChild(path);
    object.LocalTransform().position = position;
    auto* sprite = object.AddComponent<platform::SpriteRenderer>();
    sprite->SetSprite(path);
    sprite->pixelsPerUnit = 4.0f;
    sprite->sortingOrder = order;
    return *sprite;
  }
  // Made on first use and then shared, so tests of the world alone have no canvas and all boxes of
  // a test lie in the same one.
  SceneObject& Canvas() {
    if (canvas_ == nullptr) {
      canvas_ = &scene.Root().CreateChild("Canvas");
      canvas_->AddComponent<platform::Canvas>()->pixelSize = {40, 40};
      canvas_->Rect().size = {40, 40};
    }
    return *canvas_;
  }
  // A box of the canvas: its centre `position` from the screen's centre, `size` units.
  SceneObject& Box(SceneObject& parent, const std::string& name, platform::Vector2 position, platform::Vector2 size,
                   Color color) {
    // Layout y points up while pixel rows count down: a centre at (x, y) lands at pixel (20 + x,
    // 20 - y). A box at {0, 15} of height 10 covers rows 0 to 9.
    SceneObject& object = parent.CreateChild(name);
    object.Rect().position = position;
    object.Rect().size = size;
    object.AddComponent<platform::Image>()->color = color;
    return object;
  }
  // Builds a new screen each time, so nothing a renderer remembers carries over. Tests of caching,
  // a held button or repeated frames keep a screen of their own.
  RgbImage Draw(platform::Vector2Int size = {40, 40}) {
    platform::OffscreenScreen screen(size, loader, kFont);
    return screen.RenderFrame(scene.Root());
  }

  platform_test::TempAssetRoot assets;
  platform::AssetLoader loader;
  platform::Scene scene;
  // Points into the scene, which owns the canvas object.
  SceneObject* canvas_ = nullptr;
};

TEST_F(SceneRendererTest, DrawsSpritesWhereTheCameraSeesThemOverItsBackground) {
  Sprite("Sprites/red", {0.5f, 0.5f, 0.0f});  // one unit square centred up and right: pixels 20 … 39
  const RgbImage image = Draw();
  EXPECT_EQ(image.Pixel(30, 10), kRed);
  // Just inside the sprite's lower left corner; the next pixel checked, (19, 19), is one column
  // outside it.
  EXPECT_EQ(image.Pixel(21, 19), kRed);
  EXPECT_EQ(image.Pixel(19, 19), kBlue);
  EXPECT_EQ(image.Pixel(30, 25), kBlue);
}

// All three sprites lie at the origin and cover pixels 10 to 29, so the middle pixel shows
// whichever is drawn last.
TEST_F(SceneRendererTest, HigherSortingOrdersAreOnTopAndEqualOrdersKeepSceneOrder) {
  Sprite("Sprites/green", {}, 1);
  Sprite("Sprites/red", {});
  EXPECT_EQ(Draw().Pixel(20, 20), kGreen);
  Sprite("Sprites/red", {}, 1);  // same order as the green one, later in the scene
  EXPECT_EQ(Draw().Pixel(20, 20), kRed);
}

TEST_F(SceneRendererTest, AMissingPictureIsANeutralPlaceholderReportedOnce) {
  // The log is shared by the whole process, so lines of earlier tests must not be counted.
  platform::DiagnosticLog::Clear();
  platform::DiagnosticLog::SetEcho(false);
  Sprite("Sprites/absent", {}).pixelsPerUnit = 64.0f;  // the placeholder counts as 64 pixels: one unit
  // Both frames come from the same screen: the second must not report the picture again.
  platform::OffscreenScreen screen({40, 40}, loader, kFont);
  const RgbImage first = screen.RenderFrame(scene.Root());
  screen.RenderFrame(scene.Root());
  EXPECT_NE(first.Pixel(20, 20), kBlue);
  // The placeholder covers pixels 10 to 29 only, so the corner keeps the background.
  EXPECT_EQ(first.Pixel(2, 2), kBlue);
  int reports = 0;
  for (const auto& line : platform::DiagnosticLog::Lines())
    reports += line.text.find("Sprites/absent") != std::string::npos;
  EXPECT_EQ(reports, 1);
  platform::DiagnosticLog::SetEcho(true);
}

// A picture whose file changed is drawn as it was until the pictures are forgotten, then as it is.
TEST_F(SceneRendererTest, AChangedPictureIsReadAgainOnceThePicturesAreForgotten) {
  Sprite("Sprites/red", {0.5f, 0.5f, 0.0f});
  platform::OffscreenScreen screen({40, 40}, loader, kFont);
  EXPECT_EQ(screen.RenderFrame(scene.Root()).Pixel(30, 10), kRed);
  // Replaces the file under a screen that has already read it: the next frame still shows red.
  assets.Put("Sprites/red.png", platform::EncodePng(Filled(4, 4, kGreen)));
  EXPECT_EQ(screen.RenderFrame(scene.Root()).Pixel(30, 10), kRed) << "pictures are read once";
  screen.Renderer().Textures().ForgetPictures();
  EXPECT_EQ(screen.RenderFrame(scene.Root()).Pixel(30, 10), kGreen);
}

// A first frame that must be shown soon is drawn without its large pictures (their images a plain
// fill meanwhile), the next with them; small pictures never wait, and a renderer that is not asked
// to draws everything at once.
TEST_F(SceneRendererTest, LargePicturesCanWaitForTheSecondFrame) {
  const int side = 256;  // platform::TextureCache::kDeferredPixels: large
  assets.Put("Sprites/backdrop.png", platform::EncodePng(Filled(side, side, kRed)));
  loader = platform::AssetLoader({assets.Path()});
  // The backdrop fills the canvas, and the icon lies over its top left 10 × 10 pixels. Pixel (20,
  // 30) therefore tells about the large picture and (5, 5) about the small one. White as the image
  // colour leaves the pictures' own colours as they are.
  Box(Canvas(), "Backdrop", {}, {40, 40}, {1, 1, 1, 1}).GetComponent<platform::Image>()->SetSprite("Sprites/backdrop");
  Box(Canvas(), "Icon", {-15, 15}, {10, 10}, {1, 1, 1, 1}).GetComponent<platform::Image>()->SetSprite("Sprites/green");
  for (const bool waits : {true, false}) {
    // A new screen for each pass, or the second would find the pictures already read by the first.
    platform::OffscreenScreen screen({40, 40}, loader, kFont);
    screen.Renderer().largePicturesAfterFirstFrame = waits;
    // White is in neither picture nor the background, so the fill cannot be mistaken for one of
    // them.
    screen.Renderer().waitingPictureColor = {1.0f, 1.0f, 1.0f, 1.0f};
    const RgbImage first = screen.RenderFrame(scene.Root());
    EXPECT_EQ(first.Pixel(20, 30), waits ? (RgbPixel{255, 255, 255}) : kRed) << "waits " << waits;
    EXPECT_EQ(first.Pixel(5, 5), kGreen) << "waits " << waits;
    // Records what the second frame would draw and compares it with the first, before that second
    // frame is drawn. With the backdrop waiting the two differ, so a caller that skips unchanged
    // frames still draws the picture once it is there.
    screen.Renderer().Record(scene.Root(), SDL_Rect{0, 0, 40, 40});
    EXPECT_EQ(screen.Renderer().RecordedIsShown(), !waits) << "the second frame is drawn again when it differs";
    const RgbImage second = screen.RenderFrame(scene.Root());
    EXPECT_EQ(second.Pixel(20, 30), kRed) << "waits " << waits;
    EXPECT_EQ(second.Pixel(5, 5), kGreen) << "waits " << waits;
  }
}

TEST_F(SceneRendererTest, UiImagesFillTheirRectanglesInSceneOrderOverTheWorld) {
  Sprite("Sprites/green", {});
  // Covers columns 0 to 19 over the full height; the box after it covers rows 0 to 9 over the full
  // width, so the two overlap at the top left.
  Box(Canvas(), "Left", {-10, 0}, {20, 40}, {1, 0, 0, 1});
  Box(Canvas(), "Top", {0, 15}, {40, 10}, {0, 1, 0, 1});  // later: over the left box
  const RgbImage image = Draw();
  EXPECT_EQ(image.Pixel(5, 20), kRed);
  EXPECT_EQ(image.Pixel(5, 2), kGreen);
  // The world's sprite ends at pixel 29, so (30, 30) lies just outside it and outside both boxes.
  EXPECT_EQ(image.Pixel(30, 30), kBlue);
  EXPECT_EQ(image.Pixel(25, 20), kGreen);  // the world's sprite, not covered
}

TEST_F(SceneRendererTest, GroupAlphaFadesAndZeroHidesEverythingBelowTheGroup) {
  SceneObject& panel = Box(Canvas(), "Panel", {}, {40, 40}, {1, 0, 0, 1});
  auto* group = panel.AddComponent<platform::CanvasGroup>();
  Box(panel, "Child", {}, {10, 10}, {0, 1, 0, 1});
  group->alpha = 0.5f;
  const RgbImage half = Draw();
  // Half of red 255 over blue 255 gives about 128 and 127, with 2 allowed for rounding. The pixel
  // lies outside the child, which covers 15 to 24, so only the panel is mixed with the background.
  EXPECT_NEAR(half.Pixel(2, 2).r, 128, 2);
  EXPECT_NEAR(half.Pixel(2, 2).b, 127, 2);
  group->alpha = 0.0f;
  const RgbImage hidden = Draw();
  EXPECT_EQ(hidden.Pixel(2, 2), kBlue);
  // Here the child was on top: the group's zero reaches it as well, although its own colour is
  // opaque.
  EXPECT_EQ(hidden.Pixel(20, 20), kBlue);
}

TEST_F(SceneRendererTest, AHeldButtonIsDarkerAndAnUnusableOneFainter) {
  SceneObject& object = Box(Canvas(), "Ok_Btn", {}, {40, 40}, {1, 1, 1, 1});
  auto* button = object.AddComponent<platform::Button>();
  // The held button is a setting of the renderer, so all three frames must come from the same
  // screen.
  platform::OffscreenScreen screen({40, 40}, loader, kFont);
  const int normal = Brightness(screen.RenderFrame(scene.Root()).Pixel(20, 20));
  screen.Renderer().SetPressedButton(button);
  const int pressed = Brightness(screen.RenderFrame(scene.Root()).Pixel(20, 20));
  // The button is still set as held at this point, so the frame shows which of the two states
  // wins.
  button->interactable = false;  // an unusable button never looks held
  const RgbImage disabled = screen.RenderFrame(scene.Root());
  EXPECT_LT(pressed, normal - 100);
  EXPECT_LT(Brightness(disabled.Pixel(20, 20)), normal - 200);
  // Merely darkening white would keep red and blue equal; more blue than red means that the
  // background is mixed in.
  EXPECT_GT(disabled.Pixel(20, 20).b, disabled.Pixel(20, 20).r);  // the background shows through
}

TEST_F(SceneRendererTest, AScrollViewShowsItsContentOnlyInsideItsRectangle) {
  SceneObject& view = Canvas().CreateChild("List");
  // Centred, so it covers pixels 10 to 29. The row inside is as large as the screen and would
  // cover everything if it were not clipped.
  view.Rect().size = {20, 20};
  auto* scroll = view.AddComponent<platform::ScrollView>();
  SceneObject& row = Box(view, "Row", {}, {40, 40}, {1, 0, 0, 1});
  scroll->content.Reset(&row);
  const RgbImage image = Draw();
  EXPECT_EQ(image.Pixel(20, 20), kRed);
  EXPECT_EQ(image.Pixel(11, 11), kRed);
  EXPECT_EQ(image.Pixel(5, 5), kBlue);
  EXPECT_EQ(image.Pixel(35, 20), kBlue);
}

TEST_F(SceneRendererTest, RoundedRectanglesLeaveTheirCornersAndDrawTheirBorder) {
  SceneObject& box = Box(Canvas(), "Panel", {}, {40, 40}, {1, 0, 0, 1});
  auto* rounded = box.AddComponent<platform::RoundedRect>();
  rounded->radius = 12.0f;
  rounded->borderWidth = 3.0f;
  rounded->borderColor = {0, 1, 0, 1};
  const RgbImage image = Draw();
  // The centre of this pixel is about 16 pixels from (12, 12), the centre of the corner's arc,
  // which is more than the radius of 12.
  EXPECT_EQ(image.Pixel(0, 0), kBlue);
  EXPECT_EQ(image.Pixel(39, 39), kBlue);
  // Row 1 lies within the border of 3 pixels, away from the corners.
  EXPECT_EQ(image.Pixel(20, 1), kGreen);
  EXPECT_EQ(image.Pixel(20, 20), kRed);
}

// A half-clear red over blue: inside the corners it is the same colour as in the middle (laid on
// once), and a pixel the arc cuts in half is a blend between the fill and the background.
TEST_F(SceneRendererTest, RoundedCornersAreSmoothAndATranslucentFillIsLaidOnOnce) {
  SceneObject& box = Box(Canvas(), "Panel", {}, {40, 40}, {1, 0, 0, 0.5f});
  box.AddComponent<platform::RoundedRect>()->radius = 12.0f;
  const RgbImage image = Draw();
  // Half red over blue, about 128 red and 127 blue; the points below are compared with it.
  const RgbPixel middle = image.Pixel(20, 20);
  EXPECT_GT(middle.r, 100);
  EXPECT_LT(middle.b, 160);
  // These points lie in the corner squares, some right beside the seam to the straight edges. Were
  // the shape put together from overlapping pieces, red would be laid on twice there and come out
  // stronger.
  for (auto [x, y] : {std::pair{6, 6}, {33, 6}, {33, 33}, {6, 33}, {11, 2}, {2, 11}}) {
    EXPECT_EQ(image.Pixel(x, y), middle) << x << ", " << y;
  }
  EXPECT_EQ(image.Pixel(0, 0), kBlue);
  // (3, 3) has its centre on the arc, about 12 pixels from the corner disc's centre (12, 12).
  for (auto [x, y] : {std::pair{3, 3}, {36, 3}, {36, 36}, {3, 36}}) {
    const RgbPixel edge = image.Pixel(x, y);
    // About half of the pixel is covered by a half-clear fill, so red should be near 64. The
    // margins of 20 on either side rule out both an untouched and a fully filled pixel, whatever
    // the exact smoothing.
    EXPECT_GT(edge.r, 20) << x << ", " << y;
    EXPECT_LT(edge.r, middle.r - 20) << x << ", " << y;
    EXPECT_GT(edge.b, middle.b + 20) << x << ", " << y;
  }
}

TEST_F(SceneRendererTest, WorldOverlaysAreDrawnOverTheUserInterface) {
  Box(Canvas(), "Panel", {}, {40, 40}, {1, 0, 0, 1});
  SceneObject& overlay = scene.Root().CreateChild("Numbers");
  overlay.AddComponent<platform::WorldOverlay>();
  // Sprite hangs the new object under the root; moving it below the overlay is what lifts it over
  // the interface. Left in the world, it would be hidden by the panel.
  Sprite("Sprites/green", {}).Object().SetParent(overlay);
  const RgbImage image = Draw();
  EXPECT_EQ(image.Pixel(20, 20), kGreen);
  EXPECT_EQ(image.Pixel(2, 2), kRed);
}

TEST_F(SceneRendererTest, TheLogicalScreenIsScaledIntoItsPartOfTheOutputWithBarsAround) {
  Box(Canvas(), "Left", {-10, 0}, {20, 40}, {1, 0, 0, 1});
  platform::OffscreenScreen screen({80, 20}, loader, kFont);  // wider than the screen's shape
  screen.Renderer().barColor = {0, 1, 0, 1};
  // The screen takes output columns 30 to 49, so column x shows logical column (x - 30) * 2. Pixel
  // 34 is logical 8, in the red box; 45 is logical 30, background; 10 and 70 are in the bars.
  const RgbImage image = screen.RenderFrame(scene.Root(), SDL_Rect{30, 0, 20, 20});  // half size
  EXPECT_EQ(image.Pixel(10, 10), kGreen);
  EXPECT_EQ(image.Pixel(34, 10), kRed);
  EXPECT_EQ(image.Pixel(45, 10), kBlue);
  EXPECT_EQ(image.Pixel(70, 10), kGreen);
}

TEST_F(SceneRendererTest, TextsAreRenderedOnceAndAgainOnlyWhenTheyChange) {
  SceneObject& label = Canvas().CreateChild("Label");
  label.Rect().size = {40, 40};
  auto* text = label.AddComponent<platform::Text>();
  text->text = "18";
  text->fontSize = 20;
  text->alignment = platform::TextAnchor::MiddleCenter;
  platform::OffscreenScreen screen({40, 40}, loader, kFont);
  // A reference to the live cache, so each count below is the total for this screen so far.
  const platform::TextCache& cache = screen.Renderer().Texts();
  const RgbImage first = screen.RenderFrame(scene.Root());
  EXPECT_EQ(cache.RenderCount(), 1u);
  text->color = {1, 0, 0, 0.5f};  // a tint of plain text costs no rendering
  screen.RenderFrame(scene.Root());
  screen.RenderFrame(scene.Root());
  EXPECT_EQ(cache.RenderCount(), 1u);
  text->text = "19";
  screen.RenderFrame(scene.Root());
  EXPECT_EQ(cache.RenderCount(), 2u);
  // The size counts as a change as much as the words do: the same "19" is rendered once more.
  text->fontSize = 22;
  screen.RenderFrame(scene.Root());
  EXPECT_EQ(cache.RenderCount(), 3u);
  int lit = 0;
  for (int y = 0; y < 40; ++y) {
    // Reads the frame drawn before the tint, when the glyphs were still white.
    for (int x = 0; x < 40; ++x) lit += Brightness(first.Pixel(x, y)) > 600;
  }
  EXPECT_GT(lit, 10);  // white glyphs over blue
}

TEST_F(SceneRendererTest, ColourMarkupDrawsItsRunsInTheirColours) {
  SceneObject& label = Canvas().CreateChild("Label");
  label.Rect().size = {40, 40};
  auto* text = label.AddComponent<platform::Text>();
  text->text = "<color=#00FF00>绿</color><color=red>红</color>";
  text->fontSize = 18;
  text->alignment = platform::TextAnchor::MiddleCenter;
  const RgbImage image = Draw();
  int green = 0, red = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const RgbPixel p = image.Pixel(x, y);
      // Counts a pixel only in the half where its run belongs: two glyphs of 18 pixels, centred,
      // meet at about column 20. Colours in the wrong order would leave both counts near 0.
      if (p.g > 200 && p.r < 60) green += x < 20;
      if (p.r > 200 && p.g < 60) red += x >= 20;
    }
  }
  EXPECT_GT(green, 5);
  EXPECT_GT(red, 5);
}

}  // namespace

namespace {

TEST_F(SceneRendererTest, LongTextsWrapInsideTheirRectangle) {
  SceneObject& label = Canvas().CreateChild("Label");
  label.Rect().size = {20, 40};  // the middle half of the screen's width
  auto* text = label.AddComponent<platform::Text>();
  text->text = "一二三四五六";
  text->fontSize = 9;
  text->alignment = platform::TextAnchor::UpperLeft;
  const RgbImage image = Draw();
  // Starts beyond both ends of the picture, so the first lit pixel sets both; with none lit, the
  // height check below fails.
  int top = 40, bottom = -1, outside = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (Brightness(image.Pixel(x, y)) < 400) continue;  // glyphs are white over blue
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      // The rectangle covers columns 10 to 29; one more column on the right is let through for the
      // soft edge of a glyph.
      outside += x < 10 || x >= 31;
    }
  }
  EXPECT_EQ(outside, 0);
  // Two characters take 18 of the 20 pixels and a third would need 27, so there are two to a line.
  // A single line of 9 px could not span more than 12 rows.
  EXPECT_GT(bottom - top, 12) << "six wide characters of 9 px take three lines of 20 px";
}

// Wrapping never starts a line with closing punctuation: "。" takes the character before it along.
TEST_F(SceneRendererTest, ClosingPunctuationNeverStartsAWrappedLine) {
  SceneObject& label = Canvas().CreateChild("Label");
  label.Rect().size = {20, 40};  // room for two wide characters of 9 px
  auto* text = label.AddComponent<platform::Text>();
  // The first two characters would fill the line and leave the full stop to start the next one,
  // which is the case to avoid.
  text->text = "一二。";
  text->fontSize = 9;
  text->alignment = platform::TextAnchor::UpperLeft;
  const RgbImage image = Draw();
  int top = 40;
  // Stops at the first row with a lit pixel, which is taken as the top of the first line.
  for (int y = 0; y < 40 && top == 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (Brightness(image.Pixel(x, y)) >= 400) top = y;
    }
  }
  ASSERT_LT(top, 40) << "nothing drawn";
  int firstLineRight = -1;
  // Reads only seven rows, fewer than the font's 9 px, to keep the second line out of the
  // measurement.
  for (int y = top; y < top + 7; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (Brightness(image.Pixel(x, y)) >= 400) firstLineRight = std::max(firstLineRight, x);
    }
  }
  // The line starts at column 10, so one character ends at about 18 and a second would reach about
  // 27. A right edge below 20 means one character.
  EXPECT_LT(firstLineRight, 10 + 10) << "the first line holds 一 alone; 二 went down with 。";
}

// A change of the scene for the skip test: what it does, and whether the picture changes.
struct SceneChange {
  const char* what;
  std::function<void(SceneObject& sprite, SceneObject& box, platform::Text& text)> apply;
  // Compared with the step before, not with the scene at the start.
  bool showsDifferently;
};

TEST_F(SceneRendererTest, ARecordedFrameIsTheShownOneExactlyWhenNothingItDrawsChanged) {
  SceneObject& sprite = Sprite("Sprites/red", {0.2f, 0.2f, 0.0f}).Object();
  SceneObject& box = Box(Canvas(), "Box", {-10, -10}, {10, 10}, {0.0f, 1.0f, 0.0f, 0.5f});
  SceneObject& label = Canvas().CreateChild("Label");
  label.Rect().size = {40, 12};
  auto* text = label.AddComponent<platform::Text>();
  text->text = "12";
  text->fontSize = 10;
  // The order matters, as every change stays in the scene for the next ones. Setting the text to
  // "13" is no change because the step before already did so, and the box can be shown again only
  // after it was hidden.
  const std::vector<SceneChange> changes = {
      {"nothing", [](SceneObject&, SceneObject&, platform::Text&) {}, false},
      {"a sprite moves", [](SceneObject& s, SceneObject&, platform::Text&) { s.LocalTransform().position.x += 0.1f; },
       true},
      {"a sprite's colour fades",
       [](SceneObject& s, SceneObject&, platform::Text&) {
         s.GetComponent<platform::SpriteRenderer>()->color.a = 0.5f;
       },
       true},
      {"a sprite's picture changes",
       [](SceneObject& s, SceneObject&, platform::Text&) {
         s.GetComponent<platform::SpriteRenderer>()->SetSprite("Sprites/green");
       },
       true},
      {"a box is hidden", [](SceneObject&, SceneObject& b, platform::Text&) { b.SetActive(false); }, true},
      {"a box is shown again", [](SceneObject&, SceneObject& b, platform::Text&) { b.SetActive(true); }, true},
      {"a text changes", [](SceneObject&, SceneObject&, platform::Text& t) { t.text = "13"; }, true},
      {"a text is set to what it says", [](SceneObject&, SceneObject&, platform::Text& t) { t.text = "13"; }, false},
      {"a moved sprite moves back",
       [](SceneObject& s, SceneObject&, platform::Text&) {
         // Both moves happen before the frame is recorded, so only where the sprite ends up can
         // count, not that it was touched.
         s.LocalTransform().position.x += 0.1f;
         s.LocalTransform().position.x -= 0.1f;
       },
       false},
  };
  platform::OffscreenScreen screen({40, 40}, loader, kFont);
  platform::SceneRenderer& renderer = screen.Renderer();
  // The first drawn frame is what the first recording is compared with.
  RgbImage shown = screen.RenderFrame(scene.Root());
  for (const SceneChange& change : changes) {
    change.apply(sprite, box, *text);
    // Must come before RenderFrame, which draws the changed scene and thereby makes it the shown
    // one; asked afterwards, the question would always be about an unchanged scene.
    renderer.Record(scene.Root(), SDL_Rect{0, 0, 40, 40});
    EXPECT_EQ(renderer.RecordedIsShown(), !change.showsDifferently) << change.what;
    // Whenever the frame counts as the one shown, drawing it gives the very same pixels.
    const RgbImage drawn = screen.RenderFrame(scene.Root());
    if (change.showsDifferently) {
      // Also checks the case itself: a change said to be visible must really alter some pixel.
      EXPECT_NE(drawn.pixels, shown.pixels) << change.what;
    } else {
      EXPECT_EQ(drawn.pixels, shown.pixels) << change.what;
    }
    // Carries the picture over, so that the next change is compared with this frame.
    shown = drawn;
  }
}

}  // namespace
