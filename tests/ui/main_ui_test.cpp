// Tests of MainUI: finding the main screen, log lines through it, and the timing of the screen fade.
#include "ui/main_ui.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/canvas_group.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "platform/ui/tap_router.h"
#include "platform/ui/ui_text.h"
#include "support/ui_test_scene.h"
#include "ui/log_panel.h"

namespace {

using platform::CanvasGroup;
using platform::Color;
using platform::TapOutcome;

// Builds a small main screen from JSON and moves its clock by hand, so the fade can be checked at
// chosen moments without real waiting. StartFade darkens a cover that catches taps, holds it for
// the wait time, runs the action, then lets taps through while the cover and its caption fade out.
// The tests watch the cover's alpha, the caption's colour and the route a tap takes. Others check
// how MainUI is found, how it passes on log lines, and that overlapping or failing fades still end
// uncovered.
constexpr double kFrame = platform::GameClock::kHeadlessFrameTime;
// The caption's colour before a fade and again once it has faded out.
constexpr Color kTransparentBlack{0.0f, 0.0f, 0.0f, 0.0f};
// Half of the 540 by 960 canvas, a point the full-screen cover always lies over.
constexpr platform::Vector2 kScreenCentre{270.0f, 480.0f};

// The main screen over a full-screen cover that is transparent and lets taps through, with a
// caption on it, and a one-line log.
constexpr const char* kMainScreen = R"({ "name": "UI", "components": [
    { "type": "Canvas", "fields": { "pixelSize": [540, 960] } },
    { "type": "MainUI", "fields": {
      "fadeCanvasGroup": "Fade", "fadeLayerShow": "Fade/Caption", "logPanel": "Log" } } ],
  "children": [
    { "name": "Log", "components": [ { "type": "LogPanel" } ], "children": [
      { "name": "Line", "components": [ { "type": "CanvasGroup", "fields": { "alpha": 0 } }, { "type": "Text" } ],
        "children": [ { "name": "Image", "active": false, "components": [ { "type": "Image" } ] } ] } ] },
    { "name": "Fade", "rect": { "size": [540, 960] }, "components": [
      { "type": "Image", "fields": { "color": [0, 0, 0, 1] } },
      { "type": "CanvasGroup", "fields": { "alpha": 0, "blocksRaycasts": false } } ],
      "children": [ { "name": "Caption", "components": [
        { "type": "Text", "fields": { "color": [0, 0, 0, 0] } } ] } ] } ] })";

// Holds the scene, a router that sends taps into it, and pointers to the three components the
// tests watch. The pointers belong to the scene and are valid only as long as it lives.
class MainUITest : public testing::Test {
 protected:
  MainUITest() : scene(ui_test::BuildScene(kMainScreen)), taps(*scene) {
    // The diagnostic log is shared by all tests in the process; clearing it lets a test claim that
    // its own fades logged nothing.
    platform::DiagnosticLog::Clear();
    main = scene->Root().GetComponent<MainUI>();
    cover = scene->Root().FindChild("Fade")->GetComponent<CanvasGroup>();
    caption = scene->Root().FindPath("Fade/Caption")->GetComponent<platform::Text>();
  }

  double Now() const { return scene->Clock().Time(); }
  // Sends a real tap at the centre; it counts as caught unless it falls through the interface to
  // the game world.
  bool TapCaught() { return taps.RouteTap(kScreenCentre) != TapOutcome::World; }
  // Runs frames until the condition holds (at most `limit` seconds); false when it never did.
  template <typename Condition>
  bool RunUntil(Condition condition, double limit) {
    // The limit is in scene time, not real time. The condition is tested before the first frame,
    // so one that already holds costs no frame.
    const double end = Now() + limit;
    while (!condition() && Now() < end) scene->RunFrames(1);
    return condition();
  }

  // Must stay declared before the router: members are initialised in this order, and the router is
  // constructed from the scene.
  std::unique_ptr<platform::Scene> scene;
  platform::TapRouter taps;
  MainUI* main = nullptr;
  CanvasGroup* cover = nullptr;
  platform::Text* caption = nullptr;
};

TEST_F(MainUITest, FindReturnsTheMainScreenOfTheCurrentSceneEvenWhenHidden) {
  EXPECT_EQ(MainUI::Find(), main);
  scene->Root().SetActive(false);
  EXPECT_EQ(MainUI::Find(), main);
  // Creating a scene is enough to make it current. It has no main screen, so Find must not fall
  // back to the older scene.
  auto other = std::make_unique<platform::Scene>();  // the newest scene is the current one
  EXPECT_EQ(MainUI::Find(), nullptr);
}

TEST_F(MainUITest, LogWritesALineOfTheLogPanel) {
  main->Log("获得黄钥匙", "Sprites/Items/key_yellow");
  const platform::SceneObject& line = *scene->Root().FindPath("Log/Line");
  EXPECT_EQ(line.GetComponent<platform::Text>()->text, "获得黄钥匙");
  EXPECT_EQ(line.GetComponent<CanvasGroup>()->alpha, 1.0f);
  EXPECT_TRUE(line.FindChild("Image")->ActiveSelf());
  // With its reference to the log panel cleared, the main screen must drop messages quietly.
  main->logPanel.Reset();
  EXPECT_NO_THROW(main->Log("无处可写"));
}

// One use of the fade and what must be seen of it.
struct FadeCase {
  const char* use;
  float fadeTime;
  // How long the screen stays fully covered before the action runs.
  float waitTime;
  float recoverTime;
  bool withAction;
  const char* caption;
};

TEST_F(MainUITest, TheFadeCatchesTapsUntilItsActionRunsOnACoveredScreenAndThenUncovers) {
  const FadeCase cases[] = {
      {"starting a game", 0.5f, 0.0f, 0.5f, true, "第1层"},
      {"a floor change", 0.5f, 0.0f, 0.5f, false, "第3层"},
      {"returning to the menu", 1.0f, 0.0f, 1.0f, true, ""},
      {"with a wait", 0.5f, 0.25f, 1.0f, true, "序章"},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.use);
    // The clock runs on from case to case, so all times are measured from here.
    const double start = Now();
    const double covered = c.fadeTime + c.waitTime;
    std::optional<double> ranAt;
    float alphaWhenRun = 0.0f;
    // Stays empty in a case without an action; the screen must uncover on the same schedule then.
    QFrame::Action<> action;
    if (c.withAction) {
      action = [&] {
        ranAt = Now() - start;
        alphaWhenRun = cover->alpha;
        EXPECT_FALSE(TapCaught());  // taps pass before the action runs
      };
    }
    main->StartFade(c.fadeTime, c.waitTime, c.recoverTime, action, c.caption);
    EXPECT_TRUE(TapCaught());
    EXPECT_EQ(caption->PlainText(), c.caption);

    scene->Advance(c.fadeTime / 2.0);
    EXPECT_GT(cover->alpha, 0.0f);
    EXPECT_LT(cover->alpha, 1.0f);
    EXPECT_TRUE(TapCaught());

    ASSERT_TRUE(RunUntil([&] { return !TapCaught(); }, covered + 1.0));
    // The clock moves in whole frames, so the change may be seen up to one frame late; the tiny
    // extra absorbs rounding.
    EXPECT_NEAR(Now() - start, covered, kFrame + 1e-6);
    if (c.withAction) {
      ASSERT_TRUE(ranAt);
      EXPECT_NEAR(*ranAt, covered, kFrame + 1e-6);
      EXPECT_GT(alphaWhenRun, 0.99f);
    }
    EXPECT_EQ(caption->PlainText(), c.caption);

    // The cover goes with the recovery time, the caption with the fade-in time.
    const double coverGone = covered + c.recoverTime;
    // With the wait case, 0.5 + 0.25 covers the screen at 0.75 s; the caption is gone at 0.75 +
    // 0.5 = 1.25 s, the cover at 0.75 + 1.0 = 1.75 s.
    const double captionGone = covered + c.fadeTime;
    // Advance takes a duration, so the time already passed is taken off to land one frame after
    // the earlier of the two ends.
    scene->Advance(start + std::min(coverGone, captionGone) + kFrame - Now());
    if (coverGone < captionGone) {
      EXPECT_EQ(cover->alpha, 0.0f);
      EXPECT_NE(caption->color, kTransparentBlack);
    }
    // Only the wait case gets here; in the other cases both ends fall together.
    if (captionGone < coverGone) {
      EXPECT_EQ(caption->color, kTransparentBlack);
      EXPECT_GT(cover->alpha, 0.0f);
    }
    scene->Advance(start + std::max(coverGone, captionGone) + kFrame - Now());
    EXPECT_EQ(cover->alpha, 0.0f);
    EXPECT_EQ(caption->color, kTransparentBlack);
    EXPECT_FALSE(TapCaught());
  }
  EXPECT_TRUE(platform::DiagnosticLog::Lines().empty());
}

TEST_F(MainUITest, TheCaptionFadesInToOpaqueWhite) {
  // The long wait holds the caption: at 0.6 s it is fully faded in, and the fade-out does not
  // begin before 1.5 s.
  main->StartFade(0.5f, 1.0f, 0.5f, {}, "第1层");
  scene->Advance(0.6);
  EXPECT_EQ(caption->color, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(MainUITest, OverlappingFadesEachRunTheirOwnActionAtTheirOwnTime) {
  std::vector<std::string> ran;
  main->StartFade(
      0.5f, 0.0f, 0.5f, [&] { ran.push_back("first"); }, "");
  scene->Advance(0.2);
  main->StartFade(
      0.5f, 0.0f, 0.5f, [&] { ran.push_back("second"); }, "");
  // The first action is due at 0.5 s, the second, started at 0.2 s, at 0.7 s. This stops one frame
  // after 0.5 s, between the two.
  scene->Advance(0.3 + kFrame);
  EXPECT_THAT(ran, testing::ElementsAre("first"));
  scene->Advance(0.2);
  EXPECT_THAT(ran, testing::ElementsAre("first", "second"));
  scene->Advance(0.5);
  EXPECT_EQ(cover->alpha, 0.0f);
}

TEST_F(MainUITest, AFailingActionStillUncoversTheScreen) {
  main->StartFade(
      0.5f, 0.0f, 0.5f, [] { throw std::runtime_error("no such mod"); }, "第1层");
  // The action throws at 0.5 s. The exception must not escape from Advance, and the recovery must
  // still finish by 1.0 s.
  scene->Advance(1.0 + kFrame);
  EXPECT_EQ(cover->alpha, 0.0f);
  EXPECT_FALSE(TapCaught());
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "no such mod"));
}

}  // namespace
