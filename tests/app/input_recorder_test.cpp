// Tests of the input recorder: a game played in the frame loop with injected input replays exactly.
#include "app/input_recorder.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/game_queries.h"
#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "app/play_loop.h"
#include "dialogue/dialog_manager.h"
#include "dialogue/dialog_panel.h"
#include "dialogue/player_option_item.h"
#include "framework/main_game_manager.h"
#include "map/map_manager.h"
#include "platform/camera.h"
#include "platform/diagnostic_log.h"
#include "platform/game_clock.h"
#include "platform/png.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tap_router.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_button.h"
#include "support/run_stairwise.h"
#include "support/temp_folder.h"
#include "ui/hand_book.h"
#include "ui/main_ui.h"
#include "ui/save_panel.h"

namespace {

namespace fs = std::filesystem;
using stairwise::HeadlessDriver;
using testing::HasSubstr;

const std::string kFixtures = STAIRWISE_TEST_FIXTURES;

// A mods folder with Trial and "Crowd": Trial whose first floor holds all nine monster kinds of
// the fixtures, more than the handbook shows at once.
std::string MakeModsWithCrowd(const fs::path& folder) {
  const fs::path fixtures = kFixtures;
  const auto recursive = fs::copy_options::recursive;
  fs::create_directories(folder / "ModsConfig");
  for (const char* mod : {"Trial", "Common"})
    fs::copy(fixtures / "ModsConfig" / mod, folder / "ModsConfig" / mod, recursive);
  fs::copy(fixtures / "ModsConfig" / "Trial", folder / "ModsConfig" / "Crowd", recursive);
  fs::copy(fixtures / "Sprites", folder / "Sprites", recursive);
  const fs::path floor = folder / "ModsConfig" / "Crowd" / "Layer" / "floor_1.layer.json";
  std::string text = test_support::ReadWholeFile(floor);
  const auto replace = [&text](const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  replace("\"#.........#\"", "\"#WFHKCM...#\"");  // the top room's first row
  replace("\"legend\": { ",
          "\"legend\": { \"W\": \"巫师\", \"F\": \"夹击兵\", \"H\": \"光环法师\", \"K\": \"骑士队长\", "
          "\"C\": \"胆小鬼\", \"M\": \"魔王\", ");
  std::ofstream(floor, std::ios::binary) << text;
  return folder.string();
}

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
    for (int i = 0; i < 3000 && !stairwise::IsSettled(game); ++i) Frame();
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
  // A screen point whose tap reaches the button (searched on a grid over its rectangle).
  std::optional<platform::Vector2> ButtonPoint(const platform::Button* button) {
    const platform::Canvas* canvas = nullptr;
    for (const platform::SceneObject* above = &button->Object(); above != nullptr; above = above->Parent()) {
      if (const auto* own = above->GetComponent<platform::Canvas>()) canvas = own;
    }
    if (canvas == nullptr) return std::nullopt;
    const platform::ScreenRect bounds = canvas->BoundsOf(button->Object());
    // Screen points two apart across the button: whole numbers, exact in a float.
    // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
    for (float y = bounds.min.y + 1; y < bounds.Max().y; y += 2) {
      // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
      for (float x = bounds.min.x + 1; x < bounds.Max().x; x += 2) {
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
    DialogPanel* panel = stairwise::ShownDialogPanel(game.GetScene());
    ASSERT_NE(panel, nullptr);
    const auto options = stairwise::ShownOptions(*panel);
    ASSERT_LT(index, options.size());
    const std::optional<platform::Vector2> point = ButtonPoint(options[index]->S_Button.Get());
    ASSERT_TRUE(point);
    recorder->Tap(*point);
  }
  std::string Recording() { return test_support::ReadWholeFile(recorder->CurrentFile()); }

  test_support::TempFolder folder{"recorder"};
  std::string mods = MakeModsWithCrowd(folder.Path() / "mods");
  stairwise::GameScene game{mods, (folder.Path() / "data").string()};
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
  // A click, like a tap, is handled in its own frame: of the 10 frames only 9 come after it.
  EXPECT_THAT(recording, HasSubstr("option 0\nframes 9\noption 2\n"));
  EXPECT_THAT(recording, HasSubstr("frames 49\ntap 8 1\nframes 12\ntap 9 2\n"));

  const test_support::RunResult replayed =
      test_support::RunStairwise({"replay", recorder->CurrentFile().string(), "--mods", mods});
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

// A game left while the walk its last tap started is under way (the window closed) replays to
// where it was left, not to the step the walk had reached when the tap was written.
TEST_F(InputRecorderTest, TheFramesAfterTheLastInputAreWrittenWhenTheRecordingCloses) {
  StartFromMenu("Trial");
  recorder->Tap(CellPoint(7, 3));
  Frames(9);
  const std::string earlyStep = driver->StateLine();
  UntilSettled();
  Frames(5);
  const std::string played = driver->StateLine();
  const std::filesystem::path file = recorder->CurrentFile();
  recorder.reset();
  const std::string recording = test_support::ReadWholeFile(file);
  const std::size_t tap = recording.rfind("tap 7 3\nframes ");
  ASSERT_NE(tap, std::string::npos) << recording;
  EXPECT_GT(std::stoi(recording.substr(tap + 15)), 9) << "the frames after the tap end the recording:\n" << recording;
  EXPECT_EQ(recording.back(), '\n');

  const test_support::RunResult replayed = test_support::RunStairwise({"replay", file.string(), "--mods", mods});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.errors << recording;
  rapidjson::Document expected, actual, early;
  expected.Parse(played.c_str());
  early.Parse(earlyStep.c_str());
  actual.Parse(test_support::LastLineOf(replayed.output).c_str());
  ASSERT_FALSE(actual.HasParseError()) << replayed.output;
  ASSERT_FALSE(early["hero"]["cellPos"] == expected["hero"]["cellPos"]) << "the walk takes longer than nine frames";
  EXPECT_TRUE(actual["hero"] == expected["hero"]) << played << "\n" << replayed.output;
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
  auto settle = [this, &loop] {
    loop.StepFrame();
    for (int i = 0; i < 3000 && !stairwise::IsSettled(game); ++i) loop.StepFrame();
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
      test_support::RunStairwise({"replay", recorder->CurrentFile().string(), "--mods", mods});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.errors << recording;
  rapidjson::Document expected, actual;
  expected.Parse(played.c_str());
  actual.Parse(test_support::LastLineOf(replayed.output).c_str());
  ASSERT_FALSE(actual.HasParseError()) << replayed.output;
  for (const char* field : {"hero", "floor", "map", "panel"}) {
    EXPECT_TRUE(actual[field] == expected[field]) << field << "\n" << played << "\n" << replayed.output;
  }
}

TEST_F(InputRecorderTest, AnOptionPickedWithTheKeyboardIsRecordedAndTheReplayPicksIt) {
  stairwise::PlayLoop loop(game);
  loop.SetRecorder(recorder.get());
  StartFromMenu("Trial");
  using Kind = platform::WindowEvent::Kind;
  auto key = [&loop](const char* name) {
    loop.OnWindowEvent({Kind::Key, {}, 0, name, 0.0f});
    loop.StepFrame();
  };
  auto settle = [this, &loop] {
    loop.StepFrame();
    for (int i = 0; i < 3000 && !stairwise::IsSettled(game); ++i) loop.StepFrame();
  };
  // Up to the merchant of the second floor, whose page offers three options.
  for (auto [x, y] : {std::pair{7, 3}, {8, 1}, {9, 2}, {4, 7}, {6, 7}, {5, 9}, {2, 7}}) {
    const platform::Vector2 point = CellPoint(x, y);
    loop.OnWindowEvent({Kind::PointerDown, point, 0, "", 0.0f});
    loop.OnWindowEvent({Kind::PointerUp, point, 0, "", 0.0f});
    settle();
  }
  ASSERT_NE(stairwise::ShownDialogPanel(game.GetScene()), nullptr);
  key("down");
  key("up");  // round to the last option, 离开
  key("confirm");
  settle();
  ASSERT_EQ(stairwise::ShownDialogPanel(game.GetScene()), nullptr);
  const std::string played = driver->StateLine();

  const std::string recording = Recording();
  EXPECT_THAT(recording, HasSubstr("key down\nkey up\noption 2\n"));
  const test_support::RunResult replayed =
      test_support::RunStairwise({"replay", recorder->CurrentFile().string(), "--mods", mods});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.errors << recording;
  rapidjson::Document expected, actual;
  expected.Parse(played.c_str());
  actual.Parse(test_support::LastLineOf(replayed.output).c_str());
  ASSERT_FALSE(actual.HasParseError()) << replayed.output;
  for (const char* field : {"hero", "floor", "map", "dialogue"}) {
    EXPECT_TRUE(actual[field] == expected[field]) << field << "\n" << played << "\n" << replayed.output;
  }
}

TEST_F(InputRecorderTest, DragsAndWheelStepsAreRecordedSoTheReplayOpensTheMonsterOfTheSameRow) {
  stairwise::PlayLoop loop(game);
  loop.SetRecorder(recorder.get());
  StartFromMenu("Crowd");
  using Kind = platform::WindowEvent::Kind;
  auto event = [&loop](Kind kind, platform::Vector2 point, float wheel = 0.0f) {
    loop.OnWindowEvent({kind, point, 0, "", wheel});
  };
  auto frames = [&loop](int count) {
    for (int i = 0; i < count; ++i) loop.StepFrame();
  };
  const std::optional<platform::Vector2> handBook =
      ButtonPoint(stairwise::ClickableButtons(game.GetScene(), "HandBook_Btn").front());
  ASSERT_TRUE(handBook);
  event(Kind::PointerDown, *handBook);
  event(Kind::PointerUp, *handBook);
  frames(5);
  auto& list = *game.GetScene().Root().FindPath("Canvas/Panels/handBook_Panel/Body/List")->GetComponent<HandBoolSV>();
  platform::ScrollView& view = *list._scrollView.Get();
  const std::vector<MonsterRecord> kinds = QFrame::MainGameManager::Get<MapManager>().GetCurrentMonsterList();
  ASSERT_EQ(kinds.size(), 9u);
  ASSERT_GT(view.MaxPosition(), 2 * list._itemHeight * 0.9f);
  const platform::Canvas& canvas = *game.GetScene().FindFirstComponent<platform::Canvas>();
  const platform::Vector2 centre = canvas.BoundsOf(list.Object()).Center();

  // A drag up in moves some frames apart, then wheel notches down and up, then a drag past the
  // end and back a little: the first pooled row shows the second kind, its button half hidden.
  event(Kind::PointerDown, centre);
  frames(2);
  event(Kind::PointerMove, {centre.x, centre.y + 40});
  frames(1);
  event(Kind::PointerMove, {centre.x, centre.y + 100});
  event(Kind::PointerUp, {centre.x, centre.y + 100});
  frames(4);
  event(Kind::Wheel, centre, -2.0f);
  event(Kind::Wheel, centre, 1.0f);  // in the same frame: it waits for the next
  frames(6);
  EXPECT_FLOAT_EQ(view.VerticalPosition(),
                  std::min(100.0f + 2 * view.scrollSensitivity, view.MaxPosition()) - view.scrollSensitivity);
  event(Kind::PointerDown, centre);
  event(Kind::PointerMove, {centre.x, centre.y + 400});
  event(Kind::PointerMove, {centre.x, centre.y + 390});
  event(Kind::PointerUp, {centre.x, centre.y + 390});
  frames(3);
  auto* firstRow = static_cast<HandBookItem*>(list._items.front().Get());
  ASSERT_EQ(firstRow->S_Name->text, kinds[1]->showName);
  const platform::Button* info = firstRow->S_Info_Btn.Get();
  ASSERT_FALSE(canvas.BoundsOf(list.Object()).Contains(canvas.BoundsOf(info->Object()).Center()));
  const std::optional<platform::Vector2> shownPart = ButtonPoint(info);
  ASSERT_TRUE(shownPart);
  event(Kind::PointerDown, *shownPart);
  event(Kind::PointerUp, *shownPart);
  frames(1);
  auto& introduction = *game.GetScene()
                            .Root()
                            .FindPath("Canvas/Panels/handBook_Panel/AbilityIntroductionPanel")
                            ->GetComponent<AbilityIntroductionPanel>();
  ASSERT_TRUE(introduction.Object().ActiveSelf());
  EXPECT_EQ(introduction.nameText->text, kinds[1]->showName);
  const std::string played = driver->StateLine();
  const std::vector<std::uint8_t> playedScreen = platform::EncodePng(game.Screenshot());

  const std::string recording = Recording();
  EXPECT_THAT(recording, HasSubstr(fmt::format("drag {} {} 40\n", centre.x, centre.y)));
  EXPECT_THAT(recording, HasSubstr(fmt::format("scroll {0} {1} 2\nscroll {0} {1} -1\n", centre.x, centre.y)));
  EXPECT_THAT(recording, testing::EndsWith("click S_Info_Btn\n"));
  const fs::path replayFile = folder.Path() / "with-shot.txt";
  const fs::path replayShot = folder.Path() / "replayed.png";
  std::ofstream(replayFile, std::ios::binary) << recording << "shot " << replayShot.string() << "\n";
  const test_support::RunResult replayed =
      test_support::RunStairwise({"replay", replayFile.string(), "--mods", mods, "--shots", folder.Path().string()});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.errors << recording;
  rapidjson::Document expected, actual;
  expected.Parse(played.c_str());
  actual.Parse(test_support::LastLineOf(replayed.output).c_str());
  ASSERT_FALSE(actual.HasParseError()) << replayed.output;
  for (const char* field : {"panel", "texts", "hero", "floor", "map"}) {
    EXPECT_TRUE(actual[field] == expected[field]) << field << "\n" << played << "\n" << replayed.output;
  }
  // The list stands where it stood, to the point: the replay shows the same screen.
  EXPECT_TRUE(test_support::ReadWholeFile(replayShot) == std::string(playedScreen.begin(), playedScreen.end()));

  // Without its scrolls the same clicks open the first kind instead: the scrolls are what made the row.
  std::string unscrolled;
  std::istringstream lines(recording);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("drag ") && !line.starts_with("scroll ")) unscrolled += line + "\n";
  }
  const fs::path unscrolledFile = folder.Path() / "unscrolled.txt";
  std::ofstream(unscrolledFile, std::ios::binary) << unscrolled;
  const test_support::RunResult other = test_support::RunStairwise({"replay", unscrolledFile.string(), "--mods", mods});
  ASSERT_EQ(other.exitCode, 0) << other.errors;
  rapidjson::Document otherState;
  otherState.Parse(test_support::LastLineOf(other.output).c_str());
  EXPECT_FALSE(otherState["texts"] == expected["texts"]) << other.output;
}

TEST_F(InputRecorderTest, ADragWaitsForTheTapBeforeItAndOneThatMovesNothingIsNotWritten) {
  StartFromMenu("Crowd");
  const std::string started = Recording();
  recorder->Drag(CellPoint(5, 5), 80.0f);  // on the floor: no list there
  Frames(2);
  EXPECT_EQ(Recording(), started);

  const std::optional<platform::Vector2> handBook =
      ButtonPoint(stairwise::ClickableButtons(game.GetScene(), "HandBook_Btn").front());
  ASSERT_TRUE(handBook);
  recorder->Tap(*handBook);
  Frames(3);
  auto& list = *game.GetScene().Root().FindPath("Canvas/Panels/handBook_Panel/Body/List")->GetComponent<HandBoolSV>();
  const platform::Canvas& canvas = *game.GetScene().FindFirstComponent<platform::Canvas>();
  const platform::Vector2 centre = canvas.BoundsOf(list.Object()).Center();
  // A tap on the first row's button, then a drag in the same frame: the tap opens the kind the
  // row showed when it was tapped; the drag comes after, when the abilities cover the list.
  auto* firstRow = static_cast<HandBookItem*>(list._items.front().Get());
  const std::string tapped = firstRow->S_Name->text;
  const std::optional<platform::Vector2> info = ButtonPoint(firstRow->S_Info_Btn.Get());
  ASSERT_TRUE(info);
  recorder->Tap(*info);
  recorder->Drag(centre, 1000.0f);
  Frame();
  EXPECT_FLOAT_EQ(list._scrollView->VerticalPosition(), 0.0f);
  auto& introduction = *game.GetScene()
                            .Root()
                            .FindPath("Canvas/Panels/handBook_Panel/AbilityIntroductionPanel")
                            ->GetComponent<AbilityIntroductionPanel>();
  EXPECT_TRUE(introduction.Object().ActiveSelf());
  EXPECT_EQ(introduction.nameText->text, tapped);
  const std::optional<platform::Vector2> close =
      ButtonPoint(stairwise::ClickableButtons(game.GetScene(), "Close_Btn").front());
  ASSERT_TRUE(close);
  recorder->Tap(*close);
  Frame();
  // Down to the end of the list; a drag further down moves nothing and is left out.
  recorder->Drag(centre, 1000.0f);
  recorder->Drag(centre, 50.0f);
  Frames(2);
  EXPECT_EQ(list._scrollView->VerticalPosition(), list._scrollView->MaxPosition());
  EXPECT_EQ(Recording(), started + "frames 2\nclick HandBook_Btn\nframes 2\nclick S_Info_Btn\nclick Close_Btn\n" +
                             fmt::format("drag {} {} 1000\n", centre.x, centre.y));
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
      ButtonPoint(stairwise::ClickableButtons(game.GetScene(), "Home_Btn").front());
  ASSERT_TRUE(home);
  recorder->Tap(*home);
  Frames(1);
  const std::optional<platform::Vector2> confirm =
      ButtonPoint(stairwise::ClickableButtons(game.GetScene(), "HomeConfirm_Btn").front());
  ASSERT_TRUE(confirm);
  recorder->Tap(*confirm);
  Frames(200);
  EXPECT_FALSE(recorder->IsRecording());
  EXPECT_EQ(Recording(), "seed 7\nstart Trial\nclick Home_Btn\nclick HomeConfirm_Btn\n");
}

TEST_F(InputRecorderTest, InputsBehindTheStartingFadeDoNotReachTheGameAndANewGameShowsTheFirstSavePage) {
  stairwise::PlayLoop loop(game);
  loop.SetRecorder(recorder.get());
  using Kind = platform::WindowEvent::Kind;
  auto key = [&loop](const char* name) { loop.OnWindowEvent({Kind::Key, {}, 0, name, 0.0f}); };
  MainUI* screen = MainUI::Find();
  screen->StartMod("Trial");
  Frames(5);
  key("i");  // behind the fade: the replay's start would not see it
  for (int i = 0; i < 600 && !recorder->IsRecording(); ++i) loop.StepFrame();
  ASSERT_TRUE(recorder->IsRecording());
  Frames(3);
  EXPECT_FALSE(screen->inventory_Panel->ActiveInHierarchy());
  EXPECT_EQ(Recording(), "seed 7\nstart Trial\n");

  // The save panel turned to its second page, then home and a new game.
  key("s");
  Frames(3);
  ASSERT_TRUE(screen->save_Panel->ActiveInHierarchy());
  screen->savePanel->ShowPage(1);
  screen->Home();
  Frames(200);
  ASSERT_FALSE(recorder->IsRecording());
  StartFromMenu("Trial");
  EXPECT_EQ(screen->savePanel->pageIndex, 0);
}

TEST_F(InputRecorderTest, AGameThatLoadsASaveOfTheGameBeforeReplaysTheLoadedGame) {
  auto click = [this](const char* name, std::size_t k = 0) {
    const std::vector<platform::Button*> buttons = stairwise::ClickableButtons(game.GetScene(), name);
    ASSERT_LT(k, buttons.size()) << name;
    const std::optional<platform::Vector2> point = ButtonPoint(buttons[k]);
    ASSERT_TRUE(point) << name;
    recorder->Tap(*point);
    Frames(10);
  };
  // The first game takes the door and the coin, and saves into slot 1.
  StartFromMenu("Trial");
  recorder->Tap(CellPoint(7, 3));
  UntilSettled();
  click("Save_Btn");
  click("SaveItem", 1);
  MainUI::Find()->Home();
  Frames(200);
  ASSERT_FALSE(recorder->IsRecording());

  // The second loads it: its recording begins with the save, and its replay loads the same game.
  StartFromMenu("Trial");
  click("Load_Btn");
  click("SaveItem", 1);
  UntilSettled();
  const std::string played = driver->StateLine();
  const std::string recording = Recording();
  EXPECT_THAT(recording, testing::StartsWith("seed 7\nsaved Trial 1 "));
  EXPECT_THAT(recording, testing::Not(HasSubstr("\"photo\"")));
  const test_support::RunResult replayed =
      test_support::RunStairwise({"replay", recorder->CurrentFile().string(), "--mods", mods});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.errors << recording;
  rapidjson::Document expected, actual;
  expected.Parse(played.c_str());
  actual.Parse(test_support::LastLineOf(replayed.output).c_str());
  ASSERT_FALSE(actual.HasParseError()) << replayed.output;
  EXPECT_EQ(expected["map"][7 * 11 + 3].GetInt(), 0) << played;  // the loaded game: the door is open
  for (const char* field : {"hero", "floor", "map", "flags"}) {
    EXPECT_TRUE(actual[field] == expected[field]) << field << "\n" << played << "\n" << replayed.output;
  }

  // Without the save, the same clicks load nothing: the door stays shut.
  std::string unsaved;
  std::istringstream lines(recording);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("saved ")) unsaved += line + "\n";
  }
  const fs::path unsavedFile = folder.Path() / "unsaved.txt";
  std::ofstream(unsavedFile, std::ios::binary) << unsaved;
  const test_support::RunResult other = test_support::RunStairwise({"replay", unsavedFile.string(), "--mods", mods});
  ASSERT_EQ(other.exitCode, 0) << other.errors;
  rapidjson::Document otherState;
  otherState.Parse(test_support::LastLineOf(other.output).c_str());
  EXPECT_NE(otherState["map"][7 * 11 + 3].GetInt(), 0) << other.output;
}

TEST_F(InputRecorderTest, AGameContinuedFromTheAutomaticSlotIsRecordedAsContinuedAndReplaysTheResumedGame) {
  // The first game opens the door, takes the coin and goes home, which keeps it in the automatic slot.
  std::istringstream firstGame(
      "start Trial\ntap 7 3\nsettle\ntap 8 1\nsettle\nclick Home_Btn\nclick HomeConfirm_Btn\nsettle\n");
  std::ostringstream output, errors;
  ASSERT_EQ(driver->Run(firstGame, output, errors), 0) << errors.str();
  ASSERT_FALSE(recorder->IsRecording());

  MainUI::Find()->ContinueMod("Trial");
  for (int i = 0; i < 600 && !recorder->IsRecording(); ++i) Frame();
  ASSERT_TRUE(recorder->IsRecording());
  UntilSettled();
  const std::string played = driver->StateLine();
  const std::string recording = Recording();
  EXPECT_THAT(recording, HasSubstr("saved Trial 0 "));
  EXPECT_THAT(recording, HasSubstr("\ncontinue Trial\n"));
  EXPECT_THAT(recording, testing::Not(HasSubstr("\nstart Trial\n")));
  const test_support::RunResult replayed =
      test_support::RunStairwise({"replay", recorder->CurrentFile().string(), "--mods", mods});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.errors << recording;
  rapidjson::Document expected, actual;
  expected.Parse(played.c_str());
  actual.Parse(test_support::LastLineOf(replayed.output).c_str());
  ASSERT_FALSE(actual.HasParseError()) << replayed.output;
  EXPECT_EQ(expected["map"][7 * 11 + 3].GetInt(), 0) << played;  // the resumed game: the door is open
  for (const char* field : {"hero", "floor", "map", "flags"}) {
    EXPECT_TRUE(actual[field] == expected[field]) << field << "\n" << played << "\n" << replayed.output;
  }
}

TEST_F(InputRecorderTest, AGameThatNeverSettlesAfterItsStartIsPlayedUnrecorded) {
  // "Stuck": Trial whose start enters a story line nothing ends, so input stays held.
  const fs::path stuck = fs::path(mods) / "ModsConfig" / "Stuck";
  fs::copy(fs::path(mods) / "ModsConfig" / "Trial", stuck, fs::copy_options::recursive);
  const fs::path global = stuck / "Trial.global.json";
  std::string text = test_support::ReadWholeFile(global);
  const std::string start = R"("onGameStart": [ )";
  ASSERT_NE(text.find(start), std::string::npos);
  text.replace(text.find(start), start.size(), start + R"({ "eventType": "EnterStoryLine", "Switch": true }, )");
  fs::remove(global);
  std::ofstream(stuck / "Stuck.global.json", std::ios::binary) << text;
  MainUI::Find()->StartMod("Stuck");
  Frames(60);
  recorder->Key("i");
  EXPECT_FALSE(game.Taps().HasPending());  // behind the start: not handed on
  Frames(31 * 60);
  ASSERT_TRUE(stairwise::GameScreenShown(game));
  EXPECT_FALSE(recorder->IsRecording());
  recorder->Key("i");
  EXPECT_TRUE(game.Taps().HasPending());  // given up: the game hears the player again
}

TEST_F(InputRecorderTest, ANewGameShowsNothingTheGameBeforeLeftOnTheScreen) {
  StartFromMenu("Crowd");
  MainUI* screen = MainUI::Find();
  // The handbook's list of the nine kinds scrolled down.
  stairwise::ClickableButtons(game.GetScene(), "HandBook_Btn").front()->Click();
  Frames(3);
  platform::ScrollView& list = *game.GetScene()
                                    .Root()
                                    .FindPath("Canvas/Panels/handBook_Panel/Body/List")
                                    ->GetComponent<HandBoolSV>()
                                    ->_scrollView.Get();
  list.ScrollTo(100.0f);
  ASSERT_GT(list.VerticalPosition(), 0.0f);
  // The game before spends its undos and goes home with the help, a dialogue and the handbook's
  // abilities open below the inventory.
  for (int i = 0; i < 15; ++i) stairwise::ClickableButtons(game.GetScene(), "Undo_Btn").front()->Click();
  ASSERT_TRUE(stairwise::ClickableButtons(game.GetScene(), "Undo_Btn").empty());
  game.GetScene().Root().FindDescendant("Help_Panel")->SetActive(true);
  QFrame::MainGameManager::Get<DialogManager>().StartDialog(std::string("公主的话"));
  Frames(30);
  ASSERT_NE(stairwise::ShownDialogPanel(game.GetScene()), nullptr);
  screen->abilityIntroductionPanel->Object().SetActive(true);
  screen->inventory_Panel->SetActive(true);
  screen->handBook_Panel->SetActive(true);
  screen->Home();
  Frames(200);
  ASSERT_FALSE(recorder->IsRecording());

  StartFromMenu("Crowd");
  EXPECT_EQ(list.VerticalPosition(), 0.0f);
  EXPECT_EQ(stairwise::ClickableButtons(game.GetScene(), "Undo_Btn").size(), 1u);
  EXPECT_FALSE(game.GetScene().Root().FindDescendant("Help_Panel")->ActiveSelf());
  EXPECT_EQ(stairwise::ShownDialogPanel(game.GetScene()), nullptr);
  EXPECT_FALSE(screen->abilityIntroductionPanel->Object().ActiveSelf());
  EXPECT_FALSE(screen->inventory_Panel->ActiveSelf());
  EXPECT_FALSE(screen->handBook_Panel->ActiveSelf());
}

}  // namespace
