// Tests of hints in recordings and scripts: answers recorded as inputs, replayed without searching, waited for by
// scripts.
#include <chrono>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fmt/format.h>
#include <rapidjson/document.h>

#include "app/game_queries.h"
#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "app/hint/hint_controller.h"
#include "app/input_recorder.h"
#include "framework/main_game_manager.h"
#include "map/map_manager.h"
#include "platform/camera.h"
#include "platform/diagnostic_log.h"
#include "platform/game_clock.h"
#include "platform/scene.h"
#include "platform/ui/tap_router.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_text.h"
#include "support/run_stairwise.h"
#include "support/temp_folder.h"
#include "ui/main_ui.h"

namespace {

using stairwise::hint::HintVerdict;
using testing::HasSubstr;

// Checks that the answer to a hint is an input like a tap or a key, so that a recording replays to
// the same state. In the first fixture taps and keys go through the recorder while searches run on
// worker threads; Replayed then feeds the recorded script to a second game, and the two state
// lines are compared. The second fixture works by scripts alone: a search is finished by "hint
// wait" or replaced by the words of "hint answer". In the first, each game step must be followed
// by the recorder's FrameDone, or the replay would lack frames.
const std::string kFixtures = STAIRWISE_TEST_FIXTURES;
// WrongDoor: one yellow key; the door up to the gatekeeper wins, the side door wastes the key.
constexpr platform::Vector2Int kGateDoor{5, 8};
constexpr platform::Vector2Int kSideDoor{8, 5};

// Does not check for parse errors; the replay test asks IsObject before it reads the members.
rapidjson::Document Parsed(const std::string& line) {
  rapidjson::Document document;
  document.Parse(line.c_str());
  return document;
}

// The window's loop, headless, with the hint armed as the window's game arms it: searches run on
// worker threads, and their answers reach the game through the recorder.
class HintControllerRecordingTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::DiagnosticLog::SetEcho(false);
    ASSERT_TRUE(game.Load());
    driver = std::make_unique<stairwise::HeadlessDriver>(game);
    hint = game.GetScene().FindFirstComponent<HintController>(true);
    ASSERT_NE(hint, nullptr);
    // Arming is what sets this fixture apart from the script fixture below, whose searches stay
    // idle until a script waits for them.
    hint->Arm(kFixtures);
    recorder = std::make_unique<stairwise::InputRecorder>(game, folder.Path() / "replays", [] { return 11; });
  }

  // Steps the game by one headless frame and then tells the recorder, which counts the frames
  // since the last input. Replayed relies on that count.
  void Frame() {
    game.GetScene().Step(static_cast<float>(platform::GameClock::kHeadlessFrameTime));
    recorder->FrameDone();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // The first frame lets an input just given take effect; without it the game could still look
  // settled from before. The cap of 3000 frames is 50 s of game time and keeps a game that never
  // settles from hanging the test.
  void UntilSettled() {
    Frame();
    for (int i = 0; i < 3000 && !stairwise::IsSettled(game); ++i) Frame();
  }
  // Frames as the window plays them, with a little real time between, until the search out has answered.
  void UntilAnswered() {
    using namespace std::chrono_literals;
    // The limit is in real time, because a search on a worker thread is not tied to the number of
    // frames played.
    const auto started = std::chrono::steady_clock::now();
    // The input that asked has had its frame (it waits for the next when a frame has one already).
    Frame();
    while (recorder->FramesSinceLastInput() < 0) Frame();
    // Frames must go on while waiting, since the answer reaches the game through the recorder. A
    // timeout returns from this helper alone, so the tests check LastAnswer or its verdict
    // afterwards.
    while (hint->Searching()) {
      ASSERT_LT(std::chrono::steady_clock::now() - started, 120s) << "no answer";
      Frame();
      std::this_thread::sleep_for(2ms);
    }
  }
  // Goes from cell to world to screen, because the recorder takes taps as screen points, as a
  // window would deliver them.
  platform::Vector2 CellPoint(platform::Vector2Int cell) {
    const platform::Camera* camera = platform::Camera::FindMain(game.GetScene().Root());
    const platform::Vector3 world = QFrame::MainGameManager::GetIn<MapManager>(game.Runtime()).CellToWorldPos(cell);
    const platform::Vector3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
  }
  // Gives the centre of the first clickable button of that name. With none, the test is marked as
  // failed and the origin is returned, so that front() is not called on an empty vector.
  platform::Vector2 ButtonCentre(const std::string& name) {
    const std::vector<platform::Button*> buttons = stairwise::ClickableButtons(game.GetScene(), name);
    EXPECT_FALSE(buttons.empty()) << name;
    if (buttons.empty()) return {};
    const auto* canvas = game.GetScene().FindFirstComponent<platform::Canvas>();
    return canvas->BoundsOf(buttons.front()->Object()).Center();
  }

  // The recording replayed headless in a fresh store up to the frame the window's game is at.
  std::string Replayed() {
    std::string script = test_support::ReadWholeFile(recorder->CurrentFile());
    // The recording ends with its last input, so the frames played since then, such as the closing
    // Frames(12) of the test, are added here. Without them the replay would stop at an earlier
    // moment.
    if (const long long frames = recorder->FramesSinceLastInput(); frames > 0) {
      script += fmt::format("frames {}\n", frames);
    }
    script += "state\n";
    test_support::TempFolder data{"hint-replay"};
    // This game has a data folder of its own, so nothing stored by the played game can help it.
    // Its hint is not armed either: the answers come from the script's lines.
    stairwise::GameScene replay(kFixtures, data.Path().string());
    EXPECT_TRUE(replay.Load());
    stairwise::HeadlessDriver replayDriver(replay);
    std::istringstream lines(script);
    std::ostringstream output;
    std::ostringstream errors;
    EXPECT_EQ(replayDriver.Run(lines, output, errors), 0) << errors.str() << script;
    std::istringstream printed(output.str());
    std::string last;
    // Earlier commands may print too; the closing "state" makes the last line the one wanted.
    for (std::string line; std::getline(printed, line);) last = line;
    return last;
  }

  GameRunTimeData& Data() { return QFrame::MainGameManager::GetIn<GameRunTimeData>(game.Runtime()); }

  test_support::TempFolder folder{"hint-recording"};
  stairwise::GameScene game{kFixtures, (folder.Path() / "data").string()};
  std::unique_ptr<stairwise::HeadlessDriver> driver;
  HintController* hint = nullptr;
  std::unique_ptr<stairwise::InputRecorder> recorder;
};

TEST_F(HintControllerRecordingTest, AHintAndItsOfferedUndoInAWindowGameReplayToTheSameState) {
  MainUI::FindIn(game.Runtime())->StartMod("WrongDoor");
  driver->ForgetLog();  // the replay's log starts with its game
  // Recording starts some frames after the tower is asked for; 600 frames are 10 s of game time.
  for (int i = 0; i < 600 && !recorder->IsRecording(); ++i) Frame();
  ASSERT_TRUE(recorder->IsRecording());

  // The wrong door, the warning's check, then the hint asked for: both prove the run lost.
  recorder->Tap(CellPoint(kSideDoor));
  UntilSettled();
  // Half a second in which the change stands, so that the automatic check begins before its answer
  // is waited for.
  Frames(30);
  UntilAnswered();
  recorder->Key("h");
  UntilAnswered();
  ASSERT_TRUE(hint->LastAnswer().has_value()) << test_support::ReadWholeFile(recorder->CurrentFile());
  ASSERT_EQ(hint->LastAnswer()->verdict, HintVerdict::Lost);
  // Opening the side door was one step, so taking back one step returns the only yellow key, as
  // checked after the click on the undo button.
  ASSERT_EQ(hint->LastAnswer()->undoSteps, 1);
  // The offered undo, then a hint from the state it leads back to.
  recorder->Tap(ButtonCentre("HintUndo_Btn"));
  Frames(5);
  ASSERT_EQ(Data().playerAttributes.yellowKey, 1) << test_support::ReadWholeFile(recorder->CurrentFile());
  recorder->Tap(ButtonCentre("Hint_Btn"));
  UntilAnswered();
  ASSERT_EQ(hint->LastAnswer()->verdict, HintVerdict::Winnable);
  Frames(12);
  const std::string played = driver->StateLine();

  const std::string recording = test_support::ReadWholeFile(recorder->CurrentFile());
  // The answers are written with their verdict and what they offer, and the taps on buttons as
  // clicks by name, although the test gave screen points.
  EXPECT_THAT(recording, HasSubstr("hint answer lost undo 1\n"));
  EXPECT_THAT(recording, HasSubstr("click HintUndo_Btn\n"));
  EXPECT_THAT(recording, HasSubstr(fmt::format("click Hint_Btn\n")));
  EXPECT_THAT(recording, HasSubstr(fmt::format("hint answer winnable {} {}\n", kGateDoor.x, kGateDoor.y)));

  const rapidjson::Document expected = Parsed(played);
  const rapidjson::Document actual = Parsed(Replayed());
  ASSERT_TRUE(actual.IsObject());
  // The H key and the hint button count, one each; the automatic check does not.
  EXPECT_EQ(expected["hints"].GetInt(), 2) << played;
  EXPECT_THAT(played, HasSubstr("\\u8FD9\\u6837\\u4E0B\\u53BB\\u65E0\\u6CD5\\u901A\\u5173"));  // 这样下去无法通关
  // Goes over the played state's members by name. HasMember comes first because operator[] must
  // not be used for a name that is absent.
  for (auto member = expected.MemberBegin(); member != expected.MemberEnd(); ++member) {
    const std::string name = member->name.GetString();
    if (name == "time") continue;  // the window spent time in the menu
    EXPECT_TRUE(actual.HasMember(name.c_str()) && actual[name.c_str()] == member->value) << name << "\n" << played;
  }
}

// A driver's game: searches only when a script waits, answers from a recording's lines.
class HintControllerScriptTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::DiagnosticLog::SetEcho(false);
    ASSERT_TRUE(game.Load());
    driver = std::make_unique<stairwise::HeadlessDriver>(game);
    hint = game.GetScene().FindFirstComponent<HintController>(true);
    ASSERT_NE(hint, nullptr);
  }

  // The script's exit code; its last state line in `state`, its errors in `errors`.
  int Run(const std::string& script) {
    std::istringstream lines(script);
    std::ostringstream output;
    errors.str("");
    const int code = driver->Run(lines, output, errors);
    std::istringstream printed(output.str());
    // Keeps the last line printed. A script that prints nothing leaves the state of the script
    // before it.
    for (std::string line; std::getline(printed, line);) state = line;
    return code;
  }

  // Looks up the panel, its "Hints" row and that row's value one by one, each step allowing for
  // null, so a missing part gives "(not shown)" and not a crash. A hidden row counts as not shown,
  // even if its text is set.
  std::string HintsShown(const std::string& panel) {
    platform::SceneObject* panels = game.GetScene().Root().FindDescendant("PlayerAttributesPanels");
    platform::SceneObject* chosen = panels != nullptr ? panels->FindDescendant(panel) : nullptr;
    EXPECT_TRUE(chosen != nullptr && chosen->ActiveInHierarchy()) << panel;
    platform::SceneObject* row = chosen != nullptr ? chosen->FindDescendant("Hints") : nullptr;
    platform::SceneObject* value = row != nullptr ? row->FindDescendant("Value") : nullptr;
    const auto* text = value != nullptr ? value->GetComponent<platform::Text>() : nullptr;
    return text != nullptr && row->ActiveInHierarchy() ? text->text : "(not shown)";
  }

  test_support::TempFolder folder{"hint-script"};
  stairwise::GameScene game{kFixtures, folder.Path().string()};
  std::unique_ptr<stairwise::HeadlessDriver> driver;
  HintController* hint = nullptr;
  std::string state;
  std::ostringstream errors;
};

TEST_F(HintControllerScriptTest, AScriptAsksForAHintAndWaitsForItsAnswer) {
  // The hint is counted when it is asked for: "hints" is already 1 here, with no answer yet.
  ASSERT_EQ(Run("start WrongDoor\nsettle\nhint\nframes 30\nstate\n"), 0) << errors.str();
  // Nothing searches until the script waits: no frame can tell when a search would end.
  EXPECT_TRUE(hint->Searching());
  EXPECT_FALSE(hint->LastAnswer().has_value());
  EXPECT_EQ(Parsed(state)["hints"].GetInt(), 1);
  // The search asked for in the script before is still out, because both scripts run on the same
  // game.
  ASSERT_EQ(Run("hint wait\nstate\n"), 0) << errors.str();
  ASSERT_TRUE(hint->LastAnswer().has_value());
  EXPECT_EQ(hint->LastAnswer()->verdict, HintVerdict::Winnable);
  ASSERT_FALSE(hint->MarkedCells().empty());
  EXPECT_EQ(hint->MarkedCells().front(), kGateDoor);
  EXPECT_THAT(state, HasSubstr("\\u8FD8\\u80FD\\u901A\\u5173"));  // 还能通关
}

TEST_F(HintControllerScriptTest, ARecordedAnswerIsShownWithoutASearch) {
  ASSERT_EQ(Run(fmt::format("start WrongDoor\nsettle\ntap {} {}\nsettle\nhint\nhint answer lost undo 1\nstate\n",
                            kSideDoor.x, kSideDoor.y)),
            0)
      << errors.str();
  EXPECT_THAT(MainUI::FindIn(game.Runtime())->ToastText(), HasSubstr("这样下去无法通关，撤销 1 步还能通关"));
  ASSERT_EQ(Run("click HintUndo_Btn\nsettle\nstate\n"), 0) << errors.str();
  // Undo gives back the key but not the hint, so the count stays at 1.
  EXPECT_EQ(Parsed(state)["hero"]["yellowKey"].GetInt(), 1);
  EXPECT_EQ(Parsed(state)["hints"].GetInt(), 1);

  ASSERT_EQ(Run("hint\nhint answer winnable 5 8\n"), 0) << errors.str();
  ASSERT_FALSE(hint->MarkedCells().empty());
  EXPECT_EQ(hint->MarkedCells().front(), kGateDoor);
}

TEST_F(HintControllerScriptTest, AnAnswerWithNoSearchOutOrInWordsItCannotReadIsAnError) {
  // No hint is asked for, so the first two cases fail for want of a search. The malformed answers
  // are reported for their words even so, which shows that the words are read before the search is
  // looked for.
  ASSERT_EQ(Run("start WrongDoor\nsettle\n"), 0) << errors.str();
  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"hint answer notfound", "no hint or check is being searched"},
      {"hint wait", "no hint or check is being searched"},
      {"hint answer lost undo 0", "an answer is winnable [X Y]"},
      {"hint answer winnable 5", "an answer is winnable [X Y]"},
      {"hint answer maybe", "not 'maybe'"},
      {"hint later", "usage: hint"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(Run(std::string(each.line) + "\n"), 1) << each.line;
    EXPECT_THAT(errors.str(), HasSubstr(each.says)) << each.line;
  }
}

TEST_F(HintControllerScriptTest, TheStatusPanelShowsTheHintsOfTheLoadedSave) {
  // The two towers show their status on different panels, and the hint row has to work on both.
  const struct {
    const char* mod;
    const char* panel;
  } panels[] = {{"WrongDoor", "Default"}, {"Second", "Ember"}};
  for (const auto& each : panels) {
    ASSERT_EQ(Run(fmt::format("start {}\nsettle\n", each.mod)), 0) << errors.str();
    EXPECT_EQ(HintsShown(each.panel), "0") << each.mod;
    // The save is made after one answered hint, so it holds a count of 1. The two hints below
    // raise the shown count to 3, and loading must bring it back to 1.
    ASSERT_EQ(Run("hint\nhint answer notfound\nclick Save_Btn\nclick SaveItem 2\nclick BackToGame_Btn\n"), 0)
        << each.mod << errors.str();
    ASSERT_EQ(Run("hint\nhint answer notfound\nhint\nhint answer notfound\n"), 0) << errors.str();
    EXPECT_EQ(HintsShown(each.panel), "3") << each.mod;
    ASSERT_EQ(Run("click Load_Btn\nclick SaveItem 2\nsettle\nstate\n"), 0) << each.mod << errors.str();
    EXPECT_EQ(Parsed(state)["hints"].GetInt(), 1) << each.mod;
    EXPECT_EQ(HintsShown(each.panel), "1") << each.mod;
    ASSERT_EQ(Run("click Home_Btn\nsettle\n"), 0) << errors.str();
  }
}

}  // namespace
