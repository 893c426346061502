// Tests of LogPanel: which line a message takes, where it goes, its icon, and how it fades.
#include "ui/log_panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/canvas_group.h"
#include "platform/scene.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "support/ui_test_scene.h"

namespace {

using platform::CanvasGroup;
using platform::SceneObject;
using testing::ElementsAre;

// A log of `count` lines named Line0, Line1, … stacked by a vertical layout; the lines listed
// in `hidden` start inactive. Every line starts invisible with its icon image hidden.
std::string LogSceneText(int count, std::vector<int> hidden = {}) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    const bool inactive = std::find(hidden.begin(), hidden.end(), i) != hidden.end();
    if (i > 0) lines += ",";
    lines += fmt::format(R"({{ "name": "Line{}", "active": {}, "rect": {{ "size": [400, 40] }},
        "components": [ {{ "type": "CanvasGroup", "fields": {{ "alpha": 0 }} }}, {{ "type": "Text" }} ],
        "children": [ {{ "name": "Image", "active": false, "rect": {{ "size": [32, 32] }},
          "components": [ {{ "type": "Image" }} ] }} ] }})",
                         i, inactive ? "false" : "true");
  }
  return fmt::format(R"({{ "name": "UI", "components": [ {{ "type": "Canvas" }} ], "children": [
      {{ "name": "Log", "rect": {{ "size": [400, 200], "pivot": [0.5, 1] }},
        "components": [ {{ "type": "LogPanel" }}, {{ "type": "VerticalLayoutGroup" }} ],
        "children": [ {} ] }} ] }})",
                     lines);
}

class LogPanelTest : public testing::Test {
 protected:
  void Build(int count, std::vector<int> hidden = {}) {
    scene = ui_test::BuildScene(LogSceneText(count, std::move(hidden)));
    log = &Log();
    panel = log->GetComponent<LogPanel>();
  }

  SceneObject& Log() const { return *scene->Root().FindChild("Log"); }
  SceneObject& Line(int index) const { return *Log().FindDescendant(fmt::format("Line{}", index)); }
  static float Alpha(const SceneObject& line) { return line.GetComponent<CanvasGroup>()->alpha; }
  static std::string TextOf(const SceneObject& line) { return line.GetComponent<platform::Text>()->text; }

  // The lines from top to bottom, as "name: text".
  std::vector<std::string> Stack() const {
    std::vector<std::string> stack;
    for (std::size_t i = 0; i < log->ChildCount(); ++i) {
      stack.push_back(log->Child(i).Name() + ": " + TextOf(log->Child(i)));
    }
    return stack;
  }

  std::unique_ptr<platform::Scene> scene;
  SceneObject* log = nullptr;
  LogPanel* panel = nullptr;
};

TEST_F(LogPanelTest, AFourthMessageReusesTheMostFadedOfThreeVisibleLinesAndPutsItAtTheBottom) {
  Build(3);
  scene->RunFrames(1);
  panel->AddLog("获得黄钥匙");
  scene->Advance(0.5);
  panel->AddLog("获得蓝钥匙");
  scene->Advance(0.5);
  panel->AddLog("获得红钥匙");
  scene->Advance(0.1);
  ASSERT_GT(Alpha(Line(0)), 0.0f);  // all three still visible
  panel->AddLog("战胜绿色史莱姆");
  EXPECT_THAT(Stack(), ElementsAre("Line1: 获得蓝钥匙", "Line2: 获得红钥匙", "Line0: 战胜绿色史莱姆"));
  EXPECT_EQ(Alpha(Line(0)), 1.0f);
}

TEST_F(LogPanelTest, MessagesOfOneFrameTakeDifferentLinesUntilAllAreFull) {
  Build(3);
  panel->AddLog("一");
  panel->AddLog("二");
  EXPECT_THAT(Stack(), ElementsAre("Line2: ", "Line0: 一", "Line1: 二"));
  panel->AddLog("三");
  // All three at full visibility: the first line collected is the first among equals.
  panel->AddLog("四");
  EXPECT_THAT(Stack(), ElementsAre("Line1: 二", "Line2: 三", "Line0: 四"));
}

TEST_F(LogPanelTest, TheIconIsShownOnTheLineThatTakesTheMessageOrHidden) {
  Build(2);
  // A frame between messages makes the older line the more faded one, so the lines alternate.
  const struct {
    const char* text;
    const char* icon;
    const char* line;
  } messages[] = {
      {"获得黄钥匙", "Sprites/Items/key_yellow", "Line0"},
      {"当前楼层不能使用", "", "Line1"},
      {"需要站在楼梯旁使用", "", "Line0"},                // hides the image the first message showed
      {"获得蓝钥匙", "Sprites/Items/key_blue", "Line1"},  // shows the image hidden before
      {"获得红钥匙", "Sprites/Items/key_red", "Line0"},
  };
  for (const auto& message : messages) {
    scene->RunFrames(1);
    panel->AddLog(message.text, message.icon);
    const SceneObject& newest = log->Child(log->ChildCount() - 1);
    const SceneObject& image = *newest.FindChild("Image");
    const bool withIcon = *message.icon != '\0';
    EXPECT_EQ(newest.Name(), message.line) << message.text;
    EXPECT_EQ(TextOf(newest), message.text);
    EXPECT_EQ(image.ActiveSelf(), withIcon) << message.text;
    if (withIcon) {
      EXPECT_EQ(image.GetComponent<platform::Image>()->Sprite(), message.icon);
    }
  }
}

TEST_F(LogPanelTest, ALineFadesSlowlyAtFirstAndIsGoneAfterAboutTwoPointFourSeconds) {
  Build(1);
  scene->RunFrames(1);
  panel->AddLog("存档成功");
  const struct {
    double at;
    float low;
    float high;
  } checkpoints[] = {
      {0.1, 0.985f, 0.995f},                                        // 0.1 per second at full visibility
      {1.0, 0.81f, 0.84f},                                          // 1.1 − 0.1 e
      {2.3, 0.001f, 0.15f},  {2.5, 0.0f, 0.0f}, {3.0, 0.0f, 0.0f},  // never below 0
  };
  double now = 0.0;
  for (const auto& checkpoint : checkpoints) {
    scene->Advance(checkpoint.at - now);
    now = checkpoint.at;
    EXPECT_GE(Alpha(Line(0)), checkpoint.low) << checkpoint.at;
    EXPECT_LE(Alpha(Line(0)), checkpoint.high) << checkpoint.at;
  }
}

TEST_F(LogPanelTest, LinesAreCollectedOnceWithHiddenOnes) {
  Build(3, {0});
  scene->RunFrames(1);
  // A group placed after the panel first ran is not a line.
  SceneObject& late = log->CreateChild("Late");
  late.AddComponent<CanvasGroup>()->alpha = 0.0f;
  late.AddComponent<platform::Text>();
  EXPECT_EQ(panel->logItems.size(), 3u);

  panel->AddLog("一");
  EXPECT_EQ(TextOf(Line(0)), "一");  // the hidden line is first in hierarchy order
  EXPECT_FALSE(Line(0).ActiveSelf());
  panel->AddLog("二");
  panel->AddLog("三");
  panel->AddLog("四");
  EXPECT_EQ(TextOf(Line(0)), "四");
  EXPECT_EQ(TextOf(late), "");
}

TEST_F(LogPanelTest, TheNewestLineIsLaidOutBelowTheOthers) {
  Build(3);
  panel->AddLog("一");
  panel->AddLog("二");
  panel->AddLog("三");
  const float bottom = Line(2).Rect().position.y;
  EXPECT_LT(bottom, Line(1).Rect().position.y);
  EXPECT_LT(Line(1).Rect().position.y, Line(0).Rect().position.y);
}

TEST_F(LogPanelTest, WrappedLinesTakeTheirHeightAndTheOldestMakeWayToKeepWithinThePanel) {
  Build(4);
  for (int i = 0; i < 4; ++i) {
    Line(i).Rect().size.y = 0;
    auto& text = *Line(i).GetComponent<platform::Text>();
    text.fontSize = 20;
    text.fitContentHeight = true;
  }
  // 100 narrow characters of 10 in a 400 wide line: three lines, 60 high.
  const std::string wrapped(100, 'x');
  panel->AddLog("一");
  panel->AddLog(wrapped);
  panel->AddLog(wrapped);
  EXPECT_FLOAT_EQ(Line(1).Rect().size.y, 60.0f);
  // The lines do not overlap: each starts below the bottom of the one above it.
  EXPECT_LE(Line(2).Rect().position.y, Line(1).Rect().position.y - 60.0f + 1e-3f);
  panel->AddLog(wrapped);  // 20 + 3 × 60 fits the 200 of the panel …
  EXPECT_EQ(TextOf(Line(0)), "一");
  panel->AddLog(wrapped);  // … 4 × 60 does not: the oldest is emptied
  float total = 0;
  for (int i = 0; i < 4; ++i) total += Line(i).Rect().size.y;
  EXPECT_LE(total, 200.0f);
  EXPECT_EQ(TextOf(log->Child(0)), "");
  EXPECT_EQ(TextOf(log->Child(3)), wrapped);
}

TEST_F(LogPanelTest, APanelWithoutLinesIgnoresMessages) {
  scene = ui_test::BuildScene(R"({ "name": "UI", "children": [
      { "name": "Log", "components": [ { "type": "CanvasGroup" }, { "type": "LogPanel" } ] } ] })");
  LogPanel& empty = *scene->Root().FindChild("Log")->GetComponent<LogPanel>();
  EXPECT_NO_THROW(empty.AddLog("无处可写"));
  EXPECT_TRUE(empty.logItems.empty());  // the panel's own group is not a line
}

}  // namespace
