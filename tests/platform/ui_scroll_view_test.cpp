// Tests of the vertical scroll view: the position's range, notifications and re-clamping.
#include "platform/ui/scroll_view.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/scene.h"
#include "support/ui_rects.h"

namespace {

using platform_test::AddRectChild;

// Checks that a vertical scroll view keeps its position between zero and the amount by which the
// content exceeds the viewport, and reports each real change. The fixture pairs a 500-high
// viewport with 1000-high content, so positions run from 0 to 500, and records every notification
// in a vector. Tests move the view directly or resize the content and step the scene, which is
// when an outdated position gets corrected. The position is also the content's y offset, so both
// must agree.
class ScrollViewTest : public testing::Test {
 protected:
  void SetUp() override {
    view.content = &content;
    view.onValueChanged.AddListener([this](float position) { notified.push_back(position); });
  }

  // The order of these members matters: each initialiser uses the ones before it, from scene to
  // viewport to content and view.
  platform::Scene scene;
  platform::SceneObject& viewport = AddRectChild(scene.Root(), "HandBook", {0, 0}, {400, 500}, {0.5f, 1.0f});
  platform::SceneObject& content = AddRectChild(viewport, "Content", {0, 0}, {400, 1000}, {0.5f, 1.0f});
  platform::ScrollView& view = *viewport.AddComponent<platform::ScrollView>();
  std::vector<float> notified;
};

struct ScrollCase {
  const char* name;
  float target;
  float expected;
};

class ScrollToTest : public ScrollViewTest, public testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollToTest, KeepsThePositionBetweenTheTopAndTheContentsEnd) {
  view.ScrollTo(GetParam().target);
  EXPECT_FLOAT_EQ(view.VerticalPosition(), GetParam().expected);
  EXPECT_FLOAT_EQ(content.Rect().position.y, GetParam().expected);
}

// Infinity is clamped like any target that is too large, while NaN leaves the starting position of
// 0 alone.
INSTANTIATE_TEST_SUITE_P(Targets, ScrollToTest,
                         testing::Values(ScrollCase{"Inside", 250, 250}, ScrollCase{"AboveTheTop", -10, 0},
                                         ScrollCase{"PastTheEnd", 900, 500}, ScrollCase{"AtTheEnd", 500, 500},
                                         ScrollCase{"Infinity", std::numeric_limits<float>::infinity(), 500},
                                         ScrollCase{"NotANumberIsIgnored", std::nanf(""), 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The second call repeats 100 and the last repeats 0, so neither notifies. ScrollTo(-5) reports
// the clamped 0, not the requested value.
TEST_F(ScrollViewTest, NotifiesOnlyRealChangesWithTheNewPosition) {
  view.ScrollTo(100);
  view.ScrollTo(100);
  view.ScrollBy(50);
  view.ScrollTo(-5);
  view.ScrollTo(0);
  EXPECT_EQ(notified, (std::vector<float>{100, 150, 0}));
}

TEST_F(ScrollViewTest, ContentShorterThanTheViewportCannotScroll) {
  content.Rect().size.y = 300;
  EXPECT_FLOAT_EQ(view.MaxPosition(), 0.0f);
  view.ScrollTo(40);
  EXPECT_FLOAT_EQ(view.VerticalPosition(), 0.0f);
  EXPECT_TRUE(notified.empty());
}

TEST_F(ScrollViewTest, ShrinkingContentIsClampedAtTheNextFrame) {
  view.ScrollTo(500);
  // The largest position is now 700 - 500 = 200, so the old 500 lies out of range until the step.
  content.Rect().size.y = 700;
  EXPECT_FLOAT_EQ(view.VerticalPosition(), 500.0f);  // moved only when the scroll view updates
  scene.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(view.VerticalPosition(), 200.0f);
  EXPECT_EQ(notified, (std::vector<float>{500, 200}));
}

TEST_F(ScrollViewTest, WithoutContentNothingMoves) {
  // The fixture's content reference must not be used after this, so the checks go through the view
  // alone.
  scene.DestroyImmediate(content);
  view.ScrollTo(100);
  EXPECT_FLOAT_EQ(view.VerticalPosition(), 0.0f);
  EXPECT_FLOAT_EQ(view.MaxPosition(), 0.0f);
  scene.Step(1.0f / 60);
  EXPECT_TRUE(notified.empty());
}

TEST_F(ScrollViewTest, AListenerMayScrollAgainFromItsNotification) {
  // The recorder from SetUp was added first and logs 450 before this listener scrolls back. The
  // nested notification of 300 reaches this listener too, and the strict comparison ends the
  // recursion there.
  view.onValueChanged.AddListener([this](float position) {
    if (position > 300) view.ScrollTo(300);
  });
  view.ScrollTo(450);
  EXPECT_FLOAT_EQ(view.VerticalPosition(), 300.0f);
  EXPECT_EQ(notified, (std::vector<float>{450, 300}));
}

}  // namespace
