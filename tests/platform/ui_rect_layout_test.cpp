// Tests of UI geometry: bounds through nested parents and pivots, scale, point tests and the canvas.
#include "platform/ui/rect_layout.h"

#include <gtest/gtest.h>

#include "platform/scene.h"
#include "platform/ui/ui_canvas.h"
#include "support/ui_rects.h"

namespace {

using platform::RectGeometry;
using platform::ScreenRect;
using platform::Vector2;
namespace RectLayout = platform::RectLayout;
using platform_test::AddRectChild;

// Checks the arithmetic that turns nested pivots, offsets, anchors and canvas scale into screen
// rectangles. It starts with a single child placed against a parent's pivot point, then walks
// whole chains of scene objects up to the canvas, and finally lets the canvas derive its own scale
// from pixel size and reference resolution. The y axis points up, so a rectangle's min is its
// bottom-left corner. Expected values are worked out by hand, and rectangles are compared field by
// field with float tolerance, since scaling may round.
void ExpectRect(const ScreenRect& actual, const ScreenRect& expected) {
  EXPECT_FLOAT_EQ(actual.min.x, expected.min.x);
  EXPECT_FLOAT_EQ(actual.min.y, expected.min.y);
  EXPECT_FLOAT_EQ(actual.size.x, expected.size.x);
  EXPECT_FLOAT_EQ(actual.size.y, expected.size.y);
}

struct ChildCase {
  const char* name;
  Vector2 parentPivotPoint;
  RectGeometry child;
  float scale;
  ScreenRect expected;
};

class ChildBoundsTest : public testing::TestWithParam<ChildCase> {};

// The expected corner is the parent's pivot point plus the scaled offset, minus the scaled size
// times the child's pivot. For TopLeftPivot, x is 100 + 10 - 40 × 0 = 110 and y is 100 - 5 - 20 ×
// 1 = 75.
TEST_P(ChildBoundsTest, PlacesThePivotPointAtTheOffsetFromTheParentsPivot) {
  const ChildCase& c = GetParam();
  ExpectRect(RectLayout::ChildBounds(c.parentPivotPoint, c.child, c.scale), c.expected);
}

// Pivots are fractions of the size but are not limited to 0…1: with pivot (2, -1) and size 10 the
// corner lands at 0 - 20 = -20 and 0 + 10 = 10.
INSTANTIATE_TEST_SUITE_P(
    Pivots, ChildBoundsTest,
    testing::Values(ChildCase{"Centred", {100, 100}, {{0, 0}, {40, 20}, {0.5f, 0.5f}}, 1, {{80, 90}, {40, 20}}},
                    ChildCase{"TopLeftPivot", {100, 100}, {{10, -5}, {40, 20}, {0, 1}}, 1, {{110, 75}, {40, 20}}},
                    ChildCase{"BottomRightPivot", {100, 100}, {{0, 0}, {40, 20}, {1, 0}}, 1, {{60, 100}, {40, 20}}},
                    ChildCase{
                        "ScaledOffsetAndSize", {100, 100}, {{10, 10}, {40, 20}, {0, 0}}, 2, {{120, 120}, {80, 40}}},
                    ChildCase{"PivotOutsideTheRect", {0, 0}, {{0, 0}, {10, 10}, {2, -1}}, 1, {{-20, 10}, {10, 10}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

class RectLayoutTest : public testing::Test {
 protected:
  // The scene must stay declared before canvasObject, whose initialiser already adds a child to
  // its root.
  platform::Scene scene;
  platform::SceneObject& canvasObject = AddRectChild(scene.Root(), "Canvas", {0, 0}, {1080, 1920});
  ScreenRect screen{{0, 0}, {1080, 1920}};
};

TEST_F(RectLayoutTest, NestedParentsAddUpTheirOffsetsFromEachPivot) {
  auto& panel = AddRectChild(canvasObject, "Panel", {0, 100}, {400, 300}, {0.5f, 1.0f});  // pivot at (540, 1060)
  auto& row = AddRectChild(panel, "Row", {10, -20}, {100, 50}, {0, 1});                   // pivot at (550, 1040)
  auto& icon = AddRectChild(row, "Icon", {25, -25}, {20, 20});                            // centre at (575, 1015)

  ExpectRect(RectLayout::Bounds(canvasObject, canvasObject, screen, 1), screen);
  // With its pivot at the middle of the top edge, the panel spans 540 ± 200 across and hangs 300
  // down from 1060, which gives the corner (340, 760).
  ExpectRect(RectLayout::Bounds(panel, canvasObject, screen, 1), {{340, 760}, {400, 300}});
  ExpectRect(RectLayout::Bounds(row, canvasObject, screen, 1), {{550, 990}, {100, 50}});
  ExpectRect(RectLayout::Bounds(icon, canvasObject, screen, 1), {{565, 1005}, {20, 20}});
  // At half scale every offset and size halves around the screen's centre (540, 960).
  ExpectRect(RectLayout::Bounds(icon, canvasObject, screen, 0.5f), {{552.5f, 982.5f}, {10, 10}});
}

TEST_F(RectLayoutTest, AnAnchoredChildKeepsToItsPointOfTheParentWhenTheParentGrows) {
  auto& panel = AddRectChild(canvasObject, "Panel", {0, -460}, {400, 300}, {0.5f, 0.0f});  // bottom at 500
  auto& title = AddRectChild(panel, "Title", {0, -10}, {200, 40}, {0.5f, 1.0f});
  title.Rect().anchor = platform::Vector2{0.5f, 1.0f};  // 10 below the panel's top edge
  auto& button = AddRectChild(panel, "Next_Btn", {-20, 20}, {60, 30}, {1.0f, 0.0f});
  button.Rect().anchor = platform::Vector2{1.0f, 0.0f};           // 20 in from the bottom-right corner
  auto& loose = AddRectChild(panel, "Loose", {0, 20}, {10, 10});  // no anchor: from the pivot
  // Growing the panel from 300 to 500 raises only its top edge, because its pivot is at the
  // bottom. The title's lower edge must follow, from 750 to 950: 10 below the top, less its own
  // height of 40. The button and the loose child must not move.
  for (const float height : {300.0f, 500.0f}) {
    panel.Rect().size.y = height;
    ExpectRect(RectLayout::Bounds(title, canvasObject, screen, 1), {{440, 500 + height - 50}, {200, 40}});
    ExpectRect(RectLayout::Bounds(button, canvasObject, screen, 1), {{660, 520}, {60, 30}});
    ExpectRect(RectLayout::Bounds(loose, canvasObject, screen, 1), {{535, 515}, {10, 10}});
  }
}

TEST_F(RectLayoutTest, AnObjectWithoutARectanglePassesItsParentsPivotThrough) {
  auto& panel = AddRectChild(canvasObject, "Panel", {100, 0}, {200, 200});
  auto& group = panel.CreateChild("Group");
  auto& child = AddRectChild(group, "Child", {0, 50}, {10, 10});
  // A group without a rectangle yields an empty one at the panel's pivot, (540 + 100, 960). The
  // child then counts its offset from that same point: 960 + 50 - 5 = 1005.
  ExpectRect(RectLayout::Bounds(group, canvasObject, screen, 1), {{640, 960}, {0, 0}});
  ExpectRect(RectLayout::Bounds(child, canvasObject, screen, 1), {{635, 1005}, {10, 10}});
}

TEST_F(RectLayoutTest, ScreenPointsMapToLayoutUnitsFromTheObjectsPivot) {
  auto& panel = AddRectChild(canvasObject, "Panel", {100, 0}, {200, 200}, {0, 0});
  // This is the inverse of the bounds calculation: the distance from the pivot in pixels is
  // divided by the scale, so x is (660 - 590) / 0.5 = 140 and y is (980 - 960) / 0.5 = 40.
  const Vector2 local = RectLayout::ScreenToLocal({660, 980}, panel, canvasObject, screen, 0.5f);
  EXPECT_FLOAT_EQ(local.x, 140.0f);  // the pivot lies at 540 + 100 × 0.5 = 590
  EXPECT_FLOAT_EQ(local.y, 40.0f);
}

TEST(ScreenRectTest, ContainsIsHalfOpenSoNeighboursNeverShareAPoint) {
  const ScreenRect left{{0, 0}, {10, 10}};
  const ScreenRect right{{10, 0}, {10, 10}};
  EXPECT_TRUE(left.Contains({0, 0}));
  EXPECT_TRUE(left.Contains({9.99f, 9.99f}));
  // The shared edge x = 10 belongs to the right rectangle alone, so a tap on it can hit only one
  // of two neighbours.
  EXPECT_FALSE(left.Contains({10, 5}));
  EXPECT_TRUE(right.Contains({10, 5}));
  EXPECT_FALSE(left.Contains({5, 10}));
  // Rectangles with a zero or negative size contain nothing. The extra parentheses keep the commas
  // inside the braces from splitting the macro's argument.
  EXPECT_FALSE((ScreenRect{{0, 0}, {0, 10}}.Contains({0, 5})));
  EXPECT_FALSE((ScreenRect{{0, 0}, {-10, 10}}.Contains({-5, 5})));
}

struct ScaleCase {
  const char* name;
  platform::Vector2Int pixels;
  Vector2 reference;
  float match;
  float fixedScale;
  float expected;
};

class CanvasScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaleTest, FollowsTheScreenFromTheReferenceResolution) {
  const ScaleCase& c = GetParam();
  platform::Scene scene;
  auto* canvas = scene.Root().CreateChild("Canvas").AddComponent<platform::Canvas>();
  canvas->pixelSize = c.pixels;
  canvas->referenceResolution = c.reference;
  canvas->matchWidthOrHeight = c.match;
  canvas->scaleFactor = c.fixedScale;
  EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-5f);
  canvas->SyncRect();
  // SyncRect stores the canvas size in layout units, so multiplying by the scale has to give the
  // pixels back. At scale 0.5625, a height of 1080 pixels becomes 1920 units.
  EXPECT_NEAR(canvas->Object().Rect().size.x * c.expected, static_cast<float>(c.pixels.x), 1e-3f);
  EXPECT_NEAR(canvas->Object().Rect().size.y * c.expected, static_cast<float>(c.pixels.y), 1e-3f);
}

// Match 0 follows the width ratio and match 1 the height ratio, here 1080 / 1920 = 0.5625. In the
// halfway case the ratios are 2 and 0.5, whose geometric mean is 1; a plain average would give
// 1.25. Without a reference resolution the fixed scale applies, and a negative one is replaced by
// 1.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaleTest,
    testing::Values(ScaleCase{"SameAsReference", {1080, 1920}, {1080, 1920}, 0, 1, 1.0f},
                    ScaleCase{"HalfSizeMatchingWidth", {540, 960}, {1080, 1920}, 0, 1, 0.5f},
                    ScaleCase{"WiderScreenMatchingWidth", {1080, 1080}, {1080, 1920}, 0, 1, 1.0f},
                    ScaleCase{"WiderScreenMatchingHeight", {1080, 1080}, {1080, 1920}, 1, 1, 0.5625f},
                    ScaleCase{"HalfwayBlendsGeometrically", {2160, 960}, {1080, 1920}, 0.5f, 1, 1.0f},
                    ScaleCase{"NoReferenceUsesTheFixedScale", {540, 960}, {0, 0}, 0, 2, 2.0f},
                    ScaleCase{"NonsenseFixedScaleFallsBackToOne", {540, 960}, {0, 0}, 0, -3, 1.0f}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CanvasTest, BoundsOfAnObjectUseTheWholeScreenWhateverTheCanvasRectangleSays) {
  platform::Scene scene;
  // The position and size given here are deliberately absurd: if BoundsOf used them, both results
  // below would be far off. Width and height ratios are both 0.5, so the match setting cannot
  // affect the outcome.
  auto& root = AddRectChild(scene.Root(), "Canvas", {999, 999}, {1, 1}, {0, 0});
  auto* canvas = root.AddComponent<platform::Canvas>();
  canvas->pixelSize = {540, 960};
  canvas->referenceResolution = {1080, 1920};
  auto& corner = AddRectChild(root, "Corner", {100, 200}, {50, 50}, {0, 0});
  ExpectRect(canvas->BoundsOf(root), {{0, 0}, {540, 960}});
  ExpectRect(canvas->BoundsOf(corner), {{50, 100}, {25, 25}});
}

}  // namespace
