// Tests of the vertical layout: positions with spacing, padding and alignment, sizes, and nested rebuilds.
#include "platform/ui/vertical_layout.h"

#include <gtest/gtest.h>

#include "platform/scene.h"
#include "platform/ui/ui_text.h"
#include "support/ui_rects.h"

namespace {

using platform::TextAnchor;
using platform::Vector2;
using platform::VerticalLayoutGroup;
using platform_test::AddRectChild;

void ExpectPosition(const platform::SceneObject& object, Vector2 expected) {
  EXPECT_FLOAT_EQ(object.Rect().position.x, expected.x) << object.Name();
  EXPECT_FLOAT_EQ(object.Rect().position.y, expected.y) << object.Name();
}

// A column 200 × 300 with its pivot at the top centre: its top edge is local y 0 and its left
// edge local x −100. Inside padding 5 / 15 / 10 / 20 the children take 180 × 270.
class VerticalLayoutTest : public testing::Test {
 protected:
  VerticalLayoutTest() {
    layout.spacing = 4;
    layout.padding = {5, 15, 10, 20};
    hidden.SetActive(false);
  }

  platform::Scene scene;
  platform::SceneObject& column = AddRectChild(scene.Root(), "Content", {0, 0}, {200, 300}, {0.5f, 1.0f});
  VerticalLayoutGroup& layout = *column.AddComponent<VerticalLayoutGroup>();
  platform::SceneObject& first = AddRectChild(column, "First", {999, 999}, {50, 20});
  platform::SceneObject& second = AddRectChild(column, "Second", {999, 999}, {50, 30}, {0, 1});
  platform::SceneObject& hidden = AddRectChild(column, "Hidden", {7, 7}, {50, 100});
  platform::SceneObject& third = AddRectChild(column, "Third", {999, 999}, {50, 40}, {0.5f, 0});
};

struct AlignmentCase {
  const char* name;
  TextAnchor alignment;
  Vector2 first;
  Vector2 second;
  Vector2 third;
};

class AlignmentTest : public VerticalLayoutTest, public testing::WithParamInterface<AlignmentCase> {};

// The column of 20 + 30 + 40 plus two gaps of 4 is 98 high, leaving 172 of the 270.
TEST_P(AlignmentTest, StacksActiveChildrenFromTheTopWithSpacingInsidePadding) {
  layout.childAlignment = GetParam().alignment;
  layout.RebuildImmediate();
  ExpectPosition(first, GetParam().first);
  ExpectPosition(second, GetParam().second);
  ExpectPosition(third, GetParam().third);
  ExpectPosition(hidden, {7, 7});
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, AlignmentTest,
    testing::Values(AlignmentCase{"UpperLeft", TextAnchor::UpperLeft, {-70, -20}, {-95, -34}, {-70, -108}},
                    AlignmentCase{"MiddleCenter", TextAnchor::MiddleCenter, {-5, -106}, {-30, -120}, {-5, -194}},
                    AlignmentCase{"LowerRight", TextAnchor::LowerRight, {60, -192}, {35, -206}, {60, -280}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(VerticalLayoutTest, FitsItsOwnHeightToTheColumnKeepingItsTop) {
  layout.fitContentHeight = true;
  layout.childAlignment = TextAnchor::LowerLeft;  // nothing left to align once the height fits
  layout.RebuildImmediate();
  EXPECT_FLOAT_EQ(column.Rect().size.y, 10 + 98 + 20);
  EXPECT_FLOAT_EQ(column.Rect().position.y, 0.0f);
  ExpectPosition(first, {-70, -20});
  ExpectPosition(third, {-70, -108});
}

TEST_F(VerticalLayoutTest, ControlsChildSizesWhenAsked) {
  layout.controlChildWidth = true;
  layout.controlChildHeight = true;
  auto* text = first.AddComponent<platform::Text>();
  text->fontSize = 20;
  text->text = "一二三四五六七八九十";  // 200 wide: two lines in the 180 the column gives it
  layout.RebuildImmediate();
  EXPECT_FLOAT_EQ(first.Rect().size.x, 180.0f);
  EXPECT_FLOAT_EQ(first.Rect().size.y, 40.0f);
  EXPECT_FLOAT_EQ(second.Rect().size.y, 30.0f);  // no text or layout: keeps its height
  ExpectPosition(second, {-95, -54});
  EXPECT_FLOAT_EQ(hidden.Rect().size.x, 50.0f);
}

TEST_F(VerticalLayoutTest, RebuildingMovesChildrenAtOnceAfterAChange) {
  layout.RebuildImmediate();
  first.Rect().size.y = 60;
  layout.RebuildImmediate();
  ExpectPosition(second, {-95, -74});
  hidden.SetActive(true);
  layout.RebuildImmediate();
  ExpectPosition(hidden, {-70, -158});
}

// The shape of a dialogue panel: a column holding a text that grows with its words and a column
// of option entries, some hidden. One rebuild of the outer column settles both heights.
TEST(NestedLayoutTest, OneRebuildSeesTheFinalHeightsOfNestedColumnsAndTexts) {
  platform::Scene scene;
  auto& content = AddRectChild(scene.Root(), "content", {0, 0}, {300, 0}, {0.5f, 1.0f});
  auto* outer = content.AddComponent<VerticalLayoutGroup>();
  outer->fitContentHeight = true;
  outer->controlChildWidth = true;
  outer->spacing = 10;

  auto& textObject = AddRectChild(content, "textContent", {0, 0}, {0, 0}, {0.5f, 1.0f});
  auto* text = textObject.AddComponent<platform::Text>();
  text->fitContentHeight = true;
  text->fontSize = 30;
  text->text = "<color=red>勇者</color>，这座塔一共有五十层，你要小心。";  // 18 wide characters: 540 units, two lines

  auto& options = AddRectChild(content, "optionContent", {0, 0}, {0, 0}, {0.5f, 1.0f});
  auto* optionColumn = options.AddComponent<VerticalLayoutGroup>();
  optionColumn->fitContentHeight = true;
  optionColumn->spacing = 5;
  for (int i = 0; i < 3; ++i) AddRectChild(options, "Option" + std::to_string(i), {0, 0}, {300, 50}, {0.5f, 1.0f});
  options.Child(2).SetActive(false);

  platform::RebuildLayoutImmediate(content);

  EXPECT_FLOAT_EQ(textObject.Rect().size.y, 60.0f);
  EXPECT_FLOAT_EQ(options.Rect().size.y, 105.0f);
  EXPECT_FLOAT_EQ(options.Rect().position.y, -70.0f);
  EXPECT_FLOAT_EQ(options.Child(1).Rect().position.y, -55.0f);
  EXPECT_FLOAT_EQ(content.Rect().size.y, 60 + 10 + 105);
}

TEST(NestedLayoutTest, AColumnThatDoesNotFitReportsItsPreferredHeightToItsParent) {
  platform::Scene scene;
  auto& outerObject = AddRectChild(scene.Root(), "Outer", {0, 0}, {100, 500}, {0.5f, 1.0f});
  auto* outer = outerObject.AddComponent<VerticalLayoutGroup>();
  outer->controlChildHeight = true;
  auto& innerObject = AddRectChild(outerObject, "Inner", {0, 0}, {100, 10}, {0.5f, 1.0f});
  auto* inner = innerObject.AddComponent<VerticalLayoutGroup>();
  inner->padding.top = 3;
  AddRectChild(innerObject, "Row", {0, 0}, {100, 25});
  auto& below = AddRectChild(outerObject, "Below", {0, 0}, {100, 10}, {0.5f, 1.0f});

  outer->RebuildImmediate();
  EXPECT_FLOAT_EQ(inner->PreferredHeight(), 28.0f);
  EXPECT_FLOAT_EQ(innerObject.Rect().size.y, 28.0f);
  EXPECT_FLOAT_EQ(below.Rect().position.y, -28.0f);
}

}  // namespace
