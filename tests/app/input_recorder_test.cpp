// Tests of the input recorder: a game played in the frame loop with injected input replays exactly.
#include "app/input_recorder.h"

#include <fstream>
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "app/play_loop.h"
#include "dialogue/dialog_panel.h"
#include "dialogue/player_option_item.h"
#include "framework/main_game_manager.h"
#include "map/map_manager.h"
#include "platform/camera.h"
#include "platform/diagnostic_log.h"
#include "platform/game_clock.h"
#include "platform/ui/tap_router.h"
#include "platform/ui/ui_button.h"
#include "support/run_stairwise.h"
#include "support/temp_folder.h"
#include "ui/main_ui.h"

namespace {

namespace fs = std::filesystem;
using stairwise::HeadlessDriver;
using testing::HasSubstr;

const std::string kFixtures = STAIRWISE_TEST_FIXTURES;

// The window's loop, headless: fixed steps of 1/60 s, every input through the recorder.
class InputRecorderTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::DiagnosticLog::SetEcho(false);
    ASSERT_TRUE(game.Load());
    driver = std::make_unique<HeadlessDriver>(game);
    recorder = std::make_unique<stairwise::InputRecorder>(game, folder.Path() / "replays", [] { return 7; });
  }

  void Frame() {
    game.GetScene().Step(static_cast<float>(platform::GameClock::kHeadlessFrameTime));
    recorder->FrameDone();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  void UntilSettled() {
    Frame();
    for (int i = 0; i < 3000 && !HeadlessDriver::IsSettled(); ++i) Frame();
  }
  // The menu's button for a mod: the game starts behind the fade and recording begins.
  void StartFromMenu(const std::string& mod) {
    MainUI::Find()->StartMod(mod);
    for (int i = 0; i < 600 && !recorder->IsRecording(); ++i) Frame();
    ASSERT_TRUE(recorder->IsRecording());
  }
  platform::Vector2 CellPoint(int x, int y) {
    const platform::Camera* camera = platform::Camera::FindMain(game.GetScene().Root());
    const platform::Vector3 world = QFrame::MainGameManager::Get<MapManager>().CellToWorldPos({x, y});
    const platform::Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }
  // A screen point whose tap reaches the button (searched on a grid of the screen).
  std::optional<platform::Vector2> ButtonPoint(const platform::Button* button) {
    for (float y = 2; y < 960; y += 4) {
      for (float x = 2; x < 540; x += 4) {
        for (platform::SceneObject* hit = game.Taps().HitTest({x, y}); hit != nullptr; hit = hit->Parent()) {
          if (platform::Button* found = hit->GetEnabledComponent<platform::Button>()) {
            if (found == button) return platform::Vector2{x, y};
            break;
          }
        }
      }
    }
    return std::nullopt;
  }
  void TapOption(std::size_t index) {
    DialogPanel* panel = HeadlessDriver::ShownDialogPanel(game.GetScene());
    ASSERT_NE(panel, nullptr);
    const auto options = HeadlessDriver::ShownOptions(*panel);
    ASSERT_LT(index, options.size());
    const std::optional<platform::Vector2> point = ButtonPoint(options[index]->S_Button.Get());
    ASSERT_TRUE(point);
    recorder->Tap(*point);
  }
  std::string Recording() { return test_support::ReadWholeFile(recorder->CurrentFile()); }

  test_support::TempFolder folder{"recorder"};
  stairwise::GameScene game{kFixtures, (folder.Path() / "data").string()};
  std::unique_ptr<HeadlessDriver> driver;
  std::unique_ptr<stairwise::InputRecorder> recorder;
};

TEST_F(InputRecorderTest, AGamePlayedInTheLoopReplaysHeadlessToTheSameState) {
  StartFromMenu("Trial");
  EXPECT_EQ(Recording(), "seed 7\nstart Trial\n");

  // Taps at odd moments: one replaces a walk under way.
  recorder->Tap(CellPoint(7, 3));
  EXPECT_THAT(Recording(), HasSubstr("start Trial\ntap 7 3\n"));  // written at once
  Frames(50);
  recorder->Tap(CellPoint(8, 1));
  Frames(13);
  recorder->Tap(CellPoint(9, 2));
  UntilSettled();
  // Two inputs in one frame: the second waits for the next frame, and the script says so.
  recorder->Tap(CellPoint(2, 5));
  recorder->Key("left");
  UntilSettled();
  for (auto [x, y] : {std::pair{4, 7}, {6, 7}, {5, 9}, {2, 7}}) {
    recorder->Tap(CellPoint(x, y));
    UntilSettled();
  }
  // The merchant: buy, then leave, by tapping the option buttons.
  TapOption(0);
  Frames(10);
  TapOption(2);
  Frames(30);
  // A tap outside the floor and user interface changes nothing and is not written.
  recorder->Tap({-50.0f, -50.0f});
  Frames(7);
  const std::string played = driver->StateLine();

  const std::string recording = Recording();
  EXPECT_THAT(recording, HasSubstr("tap 2 5\nkey left\n"));
  EXPECT_THAT(recording, HasSubstr("option 0\nframes 10\noption 2\n"));
  EXPECT_THAT(recording, HasSubstr("frames 49\ntap 8 1\nframes 12\ntap 9 2\n"));

  const test_support::RunResult replayed =
      test_support::RunStairwise({"replay", recorder->CurrentFile().string(), "--mods", kFixtures});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.errors << recording;
  rapidjson::Document expected;
  expected.Parse(played.c_str());
  rapidjson::Document actual;
  actual.Parse(test_support::LastLineOf(replayed.output).c_str());
  ASSERT_FALSE(actual.HasParseError()) << replayed.output;
  // The game went where the test meant: up the stairs and into the shop, too poor to buy.
  EXPECT_EQ(expected["floor"].GetInt(), 2) << played;
  EXPECT_EQ(expected["hero"]["cellPos"]["y"].GetInt(), 7) << played;
  // The replay stops at the last input; the state matches once the same frames have passed.
  for (const char* field : {"hero", "floor", "map", "flags", "dialogue", "screen"}) {
    EXPECT_TRUE(actual[field] == expected[field]) << field << "\n" << played << "\n" << replayed.output;
  }
}

TEST_F(InputRecorderTest, TheWindowLoopRecordsItsPressesAndCommandKeysAndTheReplayEndsTheSame) {
  stairwise::PlayLoop loop(game);
  loop.SetRecorder(recorder.get());
  StartFromMenu("Trial");
  using Kind = platform::WindowEvent::Kind;
  auto press = [&loop](platform::Vector2 point) {
    loop.OnWindowEvent({Kind::PointerDown, point, 0, "", 0.0f});
    loop.OnWindowEvent({Kind::PointerUp, point, 0, "", 0.0f});
  };
  auto key = [&loop](const char* name) { loop.OnWindowEvent({Kind::Key, {}, 0, name, 0.0f}); };
  auto settle = [&loop] {
    loop.StepFrame();
    for (int i = 0; i < 3000 && !HeadlessDriver::IsSettled(); ++i) loop.StepFrame();
  };
  press(CellPoint(7, 3));
  settle();
  key("left");
  settle();
  key("i");  // the inventory opens, and the phone's back key closes it as Escape does
  settle();
  ASSERT_TRUE(MainUI::Find()->inventory_Panel->ActiveInHierarchy());
  key("back");
  settle();
  EXPECT_FALSE(MainUI::Find()->inventory_Panel->ActiveInHierarchy());
  key("z");  // undo the step
  settle();
  const std::string played = driver->StateLine();

  const std::string recording = Recording();
  EXPECT_THAT(recording, HasSubstr("tap 7 3\n"));
  EXPECT_THAT(recording, HasSubstr("key left\n"));
  EXPECT_THAT(recording, HasSubstr("key i\n"));
  EXPECT_THAT(recording, HasSubstr("key escape\n"));
  EXPECT_THAT(recording, HasSubstr("key z\n"));
  const test_support::RunResult replayed =
      test_support::RunStairwise({"replay", recorder->CurrentFile().string(), "--mods", kFixtures});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.errors << recording;
  rapidjson::Document expected, actual;
  expected.Parse(played.c_str());
  actual.Parse(test_support::LastLineOf(replayed.output).c_str());
  ASSERT_FALSE(actual.HasParseError()) << replayed.output;
  for (const char* field : {"hero", "floor", "map", "panel"}) {
    EXPECT_TRUE(actual[field] == expected[field]) << field << "\n" << played << "\n" << replayed.output;
  }
}

TEST_F(InputRecorderTest, KeepsTheNewestTwentyRecordings) {
  const fs::path replays = folder.Path() / "replays";
  fs::create_directories(replays);
  for (int i = 0; i < 25; ++i) std::ofstream(replays / fmt::format("20000101-0000{:02}-000.txt", i)) << "seed 1\n";
  std::ofstream(replays / "notes.md") << "not a recording";
  StartFromMenu("Trial");
  int recordings = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(replays))
    recordings += entry.path().extension() == ".txt";
  EXPECT_EQ(recordings, stairwise::InputRecorder::kKeptRecordings);
  EXPECT_FALSE(fs::exists(replays / "20000101-000005-000.txt"));
  EXPECT_TRUE(fs::exists(replays / "20000101-000006-000.txt"));
  EXPECT_TRUE(fs::exists(replays / "notes.md"));
  EXPECT_TRUE(fs::exists(recorder->CurrentFile()));
}

TEST_F(InputRecorderTest, ARecordingEndsWhenTheGameReturnsToTheMenu) {
  StartFromMenu("Trial");
  const std::optional<platform::Vector2> home =
      ButtonPoint(HeadlessDriver::ClickableButtons(game.GetScene(), "Home_Btn").front());
  ASSERT_TRUE(home);
  recorder->Tap(*home);
  Frames(200);
  EXPECT_FALSE(recorder->IsRecording());
  EXPECT_EQ(Recording(), "seed 7\nstart Trial\nclick Home_Btn\n");
}

}  // namespace
