// Tests of the play loop: fixed frames, the input hook, taps and drags from pointer presses, and keys.
#include "app/play_loop.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_scene.h"
#include "app/game_queries.h"
#include "dialogue/dialog_panel.h"
#include "framework/main_game_manager.h"
#include "script/event_parser.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "support/temp_folder.h"
#include "support/trial_as_base.h"
#include "ui/main_ui.h"

namespace {

using platform::WindowEvent;
using stairwise::GameInput;

// Feeds window events to a PlayLoop over a loaded game and checks what comes out: the inputs its
// observer sees, the frame count, the pressed button and the effect on the scene. Events are
// handed over between frames, and their effect on the game is looked at after one or more calls of
// StepFrame, since a tap is routed only when the next frame starts. The loop is stepped by hand
// without a window, so a test decides exactly how much game time passes. Pointer fills in the
// event fields that a press, move or release needs.
WindowEvent Pointer(WindowEvent::Kind kind, platform::Vector2 point) { return {kind, point, 0, "", 0.0f}; }

class PlayLoopTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::DiagnosticLog::SetEcho(false);
    ASSERT_TRUE(game.Load());
    loop = std::make_unique<stairwise::PlayLoop>(game);
    // Keeps each input with the frame it was seen at, so tests can check the order, number and
    // timing of what the loop passes on.
    loop->SetInputObserver([this](std::int64_t frame, const GameInput& input) { seen.emplace_back(frame, input); });
    // This step is counted, so each test begins with Frame() at 1. The main screen is looked up
    // only afterwards.
    loop->StepFrame();  // the scene starts: the main screen binds its buttons
    screen = MainUI::Find();
    ASSERT_NE(screen, nullptr);
  }

  // The centre of a scene object's rectangle on the logical screen.
  platform::Vector2 CentreOf(const std::string& path) {
    platform::SceneObject* object = game.GetScene().Root().FindPath(path);
    EXPECT_NE(object, nullptr) << path;
    const auto* canvas = game.GetScene().FindFirstComponent<platform::Canvas>();
    return canvas->BoundsOf(*object).Center();
  }

  // The order of these members matters: the game is built from both folders, and the loop refers
  // to the game. Members are destroyed in reverse, so the folders go last.
  test_support::TempFolder dataFolder{"play-loop"};
  test_support::TempFolder modsFolder{"play-loop-mods"};
  stairwise::GameScene game{test_support::MakeTrialAsBase(modsFolder.Path()), dataFolder.Path().string()};
  std::unique_ptr<stairwise::PlayLoop> loop;
  std::vector<std::pair<std::int64_t, GameInput>> seen;
  MainUI* screen = nullptr;
};

TEST_F(PlayLoopTest, EveryFrameIsOneSixtiethOfASecondOfGameTime) {
  const double before = game.GetScene().Clock().Time();
  for (int i = 0; i < 90; ++i) loop->StepFrame();
  EXPECT_NEAR(game.GetScene().Clock().Time() - before, 1.5, 1e-6);  // frames are float steps, as headless
  // The 90 steps above and the one in SetUp.
  EXPECT_EQ(loop->Frame(), 91);
}

TEST_F(PlayLoopTest, APressAndReleaseOnAButtonIsOneTapThatClicksItAndIsSeenByTheObserver) {
  const platform::Vector2 start = CentreOf("Canvas/StartMenuPanel/StartGame_Btn");
  ASSERT_TRUE(loop->OnWindowEvent(Pointer(WindowEvent::Kind::PointerDown, start)));
  ASSERT_NE(loop->PressedButton(), nullptr);
  EXPECT_EQ(loop->PressedButton()->Object().Name(), "StartGame_Btn");
  loop->OnWindowEvent(Pointer(WindowEvent::Kind::PointerMove, {start.x + 5, start.y}));  // within the slop
  EXPECT_TRUE(seen.empty());
  loop->OnWindowEvent(Pointer(WindowEvent::Kind::PointerUp, {start.x + 5, start.y}));
  EXPECT_EQ(loop->PressedButton(), nullptr);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, 1);
  // The tap carries the point of the press, not that of the release five units to the right.
  EXPECT_EQ(seen[0].second, (GameInput{GameInput::Kind::Tap, start, "", 0.0f}));
  loop->StepFrame();  // the tap is routed at the frame's start: the fade to the game begins
  EXPECT_TRUE(screen->fadeCanvasGroup->blocksRaycasts);
}

TEST_F(PlayLoopTest, APressThatMovesIsADragThatScrollsTheViewUnderItAndNeverATap) {
  // A scroll view over the whole start menu, with content twice as tall.
  platform::SceneObject& menu = *game.GetScene().Root().FindPath("Canvas/StartMenuPanel");
  platform::SceneObject& list = menu.CreateChild("List");
  list.Rect().size = {540, 960};
  list.AddComponent<platform::Image>()->color = {0, 0, 0, 0};
  auto* scroll = list.AddComponent<platform::ScrollView>();
  platform::SceneObject& content = list.CreateChild("Content");
  content.Rect().size = {540, 1920};
  content.Rect().pivot = {0.5f, 1.0f};
  // The pivot is on the content's top edge and 480 is half the view's height, so the two tops meet
  // and 960 units of content remain to be scrolled.
  content.Rect().position = {0, 480};
  scroll->content.Reset(&content);
  const float top = scroll->VerticalPosition();

  // The first move, 30 units, is past what a tap allows and becomes a drag at once. The release
  // moves 20 more and gives the second drag.
  loop->OnWindowEvent(Pointer(WindowEvent::Kind::PointerDown, {270, 300}));
  loop->OnWindowEvent(Pointer(WindowEvent::Kind::PointerMove, {270, 330}));
  loop->OnWindowEvent(Pointer(WindowEvent::Kind::PointerUp, {270, 350}));
  // The whole way from 300 to 350 is scrolled; the distance needed to tell a drag from a tap is
  // not lost.
  EXPECT_NEAR(scroll->VerticalPosition() - top, 50.0f, 1e-3);
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& [frame, input] : seen) EXPECT_EQ(input.kind, GameInput::Kind::Drag);
  EXPECT_EQ(loop->PressedButton(), nullptr);
}

TEST_F(PlayLoopTest, ConfirmTurnsTheShownDialoguesPageAsATapOnItsNextButton) {
  screen->StartMod("Base");
  // The limit of 600 frames, ten seconds of game time, keeps the test from hanging if the game
  // never opens.
  for (int i = 0; i < 600 && !screen->GamingPanel->ActiveInHierarchy(); ++i) loop->StepFrame();
  for (int i = 0; i < 120; ++i) loop->StepFrame();  // the cover lifts
  QFrame::MainGameManager::Get<EventParser>().ParseEvents(
      std::vector<std::string>{R"({"eventType":"StartDialogue","Str":"公主的话"})"});
  for (int i = 0; i < 60; ++i) loop->StepFrame();
  DialogPanel* dialogue = stairwise::ShownDialogPanel(game.GetScene());
  ASSERT_NE(dialogue, nullptr);
  ASSERT_EQ(dialogue->currentIndex, 0);
  // Only what follows the key is of interest, so that entries 0 and 1 below are the key and the
  // tap made from it.
  seen.clear();
  loop->OnWindowEvent({WindowEvent::Kind::Key, {}, 0, "confirm", 0.0f});
  for (int i = 0; i < 30; ++i) loop->StepFrame();
  EXPECT_EQ(dialogue->currentIndex, 1);
  // The key is handed on as a tap on the next button, which is what a recording keeps.
  ASSERT_EQ(seen.size(), 2u);
  // The observer sees the key itself first and the tap it is turned into second.
  EXPECT_EQ(seen[0].second.key, "confirm");
  EXPECT_EQ(seen[1].second.kind, GameInput::Kind::Tap);
}

TEST_F(PlayLoopTest, BackPressesTheOpenPanelsBackButtonAsEscapeDoesAndQuitEndsTheLoop) {
  screen->StartMod("Base");
  for (int i = 0; i < 600 && !screen->GamingPanel->ActiveInHierarchy(); ++i) loop->StepFrame();
  for (int i = 0; i < 120; ++i) loop->StepFrame();  // the cover lifts
  platform::SceneObject* inventory = screen->inventory_Panel.Get();
  ASSERT_NE(inventory, nullptr);
  // The panel is opened anew for each key, so the second round also shows that it opens again
  // after having been closed.
  for (const char* key : {"back", "escape"}) {
    loop->OnWindowEvent({WindowEvent::Kind::Key, {}, 0, "i", 0.0f});
    loop->StepFrame();
    ASSERT_TRUE(inventory->ActiveInHierarchy()) << key;
    loop->OnWindowEvent({WindowEvent::Kind::Key, {}, 0, key, 0.0f});
    loop->StepFrame();
    EXPECT_FALSE(inventory->ActiveInHierarchy()) << key;
  }
  // The result tells whether the loop goes on: a pointer press above returned true, and quitting
  // returns false.
  EXPECT_FALSE(loop->OnWindowEvent({WindowEvent::Kind::Quit, {}, 0, "", 0.0f}));
}

TEST_F(PlayLoopTest, WheelNotchesUpScrollTowardTheStart) {
  loop->OnWindowEvent({WindowEvent::Kind::Wheel, {100, 100}, 0, "", 2.0f});
  ASSERT_EQ(seen.size(), 1u);
  // The sign is turned round: two notches up arrive as 2 and are passed on as -2.
  EXPECT_EQ(seen[0].second, (GameInput{GameInput::Kind::Scroll, {100, 100}, "", -2.0f}));
}

}  // namespace
