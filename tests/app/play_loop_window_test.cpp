// Tests of the play loop in a window (SDL's dummy video driver): unchanged frames skipped without touching the game,
// and a hidden window.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "app/input_recorder.h"
#include "app/play_loop.h"
#include "platform/audio_backend.h"
#include "platform/diagnostic_log.h"
#include "platform/render/game_window.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/ui/ui_canvas.h"
#include "support/run_stairwise.h"
#include "support/temp_folder.h"
#include "support/trial_as_base.h"

namespace {

namespace fs = std::filesystem;
using platform::WindowEvent;
using Turn = stairwise::PlayLoop::Turn;

constexpr double kFrame = 1.0 / 60.0;

// SDL's dummy video driver for the test's lifetime: a window with a software renderer and no display.
class DummyVideo {
 public:
  DummyVideo() {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    if (previous != nullptr) previous_ = previous;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  ~DummyVideo() {
    if (previous_) {
      setenv("SDL_VIDEODRIVER", previous_->c_str(), 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
  }
  DummyVideo(const DummyVideo&) = delete;
  DummyVideo& operator=(const DummyVideo&) = delete;

 private:
  std::optional<std::string> previous_;
};

// The Trial fixture as Base, in the window's loop: a game scene, its window and the recorder.
class WindowedGame {
 public:
  explicit WindowedGame(const fs::path& folder)
      : mods_(test_support::MakeTrialAsBase(folder / "mods")), data_(folder / "data"), game(mods_, data_.string()) {
    platform::DiagnosticLog::SetEcho(false);
    loaded = game.Load();
    if (!loaded) return;
    window = platform::GameWindow::Open("Stairwise test", {540, 960}, platform::Services::Assets(),
                                        stairwise::GameScene::FontFile(), problem);
    recorder = std::make_unique<stairwise::InputRecorder>(game, data_ / "replays", [] { return 7; });
    loop = std::make_unique<stairwise::PlayLoop>(game);
    loop->SetRecorder(recorder.get());
  }

  // Turns of one display refresh each; how many of them drew.
  int Turns(int count) {
    int drawn = 0;
    for (int i = 0; i < count; ++i) drawn += loop->RunTurn(*window, kFrame) == Turn::Drew ? 1 : 0;
    return drawn;
  }
  platform::Vector2 CentreOf(const std::string& path) {
    const platform::SceneObject* object = game.GetScene().Root().FindPath(path);
    const auto* canvas = game.GetScene().FindFirstComponent<platform::Canvas>();
    return object != nullptr && canvas != nullptr ? canvas->BoundsOf(*object).Center() : platform::Vector2{};
  }
  void Click(platform::Vector2 point) {
    loop->OnWindowEvent({WindowEvent::Kind::PointerDown, point, 0, "", 0.0f});
    loop->OnWindowEvent({WindowEvent::Kind::PointerUp, point, 0, "", 0.0f});
  }
  void Key(const std::string& key) { loop->OnWindowEvent({WindowEvent::Kind::Key, {}, 0, key, 0.0f}); }
  // An SDL window event, as the window system would send it.
  void Post(Uint8 kind) const {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.windowID = SDL_GetWindowID(window->Handle());
    SDL_PushEvent(&event);
  }
  double GameTime() { return game.GetScene().Clock().Time(); }
  const std::string& Mods() const { return mods_; }

 private:
  std::string mods_;
  fs::path data_;

 public:
  stairwise::GameScene game;
  bool loaded = false;
  std::string problem;
  std::unique_ptr<platform::GameWindow> window;
  std::unique_ptr<stairwise::InputRecorder> recorder;
  std::unique_ptr<stairwise::PlayLoop> loop;
};

// What a game played in the window left behind.
struct Played {
  std::string recording;
  std::string state;
  std::string mods;
  fs::path recordingFile;
  int turns = 0;
  int drawn = 0;
  int stillDrawn = 0;
};

// The menu's Base button, then a walk into the slime of Trial's first floor and its fight.
Played PlayTrial(const fs::path& folder, bool skipUnchanged) {
  WindowedGame played(folder);
  if (!played.loaded || !played.window) return {};
  played.window->SetSkipUnchangedFrames(skipUnchanged);
  Played result;
  result.drawn += played.Turns(30);
  played.Click(played.CentreOf("Canvas/StartMenuPanel/StartGame_Btn"));
  result.drawn += played.Turns(150);
  result.turns = 180;
  for (const char* key : {"right", "right", "up", "up", "up", "up", "left", "left", "left"}) {
    played.Key(key);
    result.drawn += played.Turns(24);
    result.turns += 24;
  }
  result.drawn += played.Turns(240);  // the fight plays out
  result.turns += 240;
  result.drawn += played.Turns(300);      // the log's last lines fade out
  result.stillDrawn = played.Turns(300);  // all stands still but the figures' idle animation
  result.turns += 600;
  result.drawn += result.stillDrawn;
  result.state = stairwise::HeadlessDriver(played.game).StateLine();
  result.recordingFile = played.recorder->CurrentFile();
  result.recording = test_support::ReadWholeFile(result.recordingFile);
  result.mods = played.Mods();
  return result;
}

rapidjson::Document Parse(const std::string& line) {
  rapidjson::Document document;
  document.Parse(line.c_str());
  return document;
}

TEST(PlayLoopWindowTest, SkippingUnchangedFramesChangesNoGameStateAndTheRecordingReplaysTheSame) {
  DummyVideo video;
  test_support::TempFolder skipping("skip-on"), drawing("skip-off");
  const Played skipped = PlayTrial(skipping.Path(), true);
  if (skipped.turns == 0) GTEST_SKIP() << "SDL's dummy video driver cannot open a window here";
  const Played everyFrame = PlayTrial(drawing.Path(), false);
  ASSERT_GT(everyFrame.turns, 0);

  EXPECT_EQ(everyFrame.drawn, everyFrame.turns) << "without skipping every turn draws";
  EXPECT_LT(skipped.drawn, skipped.turns);
  EXPECT_LE(skipped.stillDrawn, 300 / 6)
      << "a still floor is drawn at most as often as its figures' idle frames change";
  EXPECT_GT(skipped.drawn, 200) << "walking, the fight, the fades and the log are drawn as they move";
  EXPECT_EQ(skipped.recording, everyFrame.recording);
  EXPECT_EQ(skipped.state, everyFrame.state);
  const rapidjson::Document state = Parse(skipped.state);
  ASSERT_TRUE(state.IsObject()) << skipped.state;
  EXPECT_STREQ(state["screen"].GetString(), "game");

  // The recording replayed headless, and then left to settle as the window was, reaches the
  // same hero, floor and map.
  const fs::path settled = skipping.Path() / "settled.txt";
  std::ofstream(settled) << skipped.recording << "settle\n";
  const test_support::RunResult replay =
      test_support::RunStairwise({"replay", settled.string(), "--mods", skipped.mods});
  ASSERT_EQ(replay.exitCode, 0) << replay.errors;
  const rapidjson::Document replayed = Parse(test_support::LastLineOf(replay.output));
  ASSERT_TRUE(replayed.IsObject()) << replay.output;
  for (const char* field : {"hero", "floor", "map", "flags"}) {
    EXPECT_EQ(test_support::ToJson(replayed[field]), test_support::ToJson(state[field])) << field;
  }
}

class HiddenWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(played.loaded);
    if (!played.window) GTEST_SKIP() << "SDL's dummy video driver cannot open a window: " << played.problem;
  }
  DummyVideo video;
  test_support::TempFolder folder{"hidden-window"};
  WindowedGame played{folder.Path()};
};

TEST_F(HiddenWindowTest, AStillScreenIsDrawnOnceAndAgainOnlyWhenSomethingChangesOrTheWindowAsks) {
  played.Turns(30);
  EXPECT_EQ(played.Turns(60), 0) << "the start menu stands still";
  // The pressed look of the button under a held pointer.
  played.loop->OnWindowEvent(
      {WindowEvent::Kind::PointerDown, played.CentreOf("Canvas/StartMenuPanel/StartGame_Btn"), 0, "", 0.0f});
  EXPECT_EQ(played.Turns(5), 1);
  // Uncovered, the window draws again what it shows.
  played.Post(SDL_WINDOWEVENT_EXPOSED);
  EXPECT_EQ(played.Turns(5), 1);
}

TEST_F(HiddenWindowTest, HiddenNoFrameRunsNothingIsDrawnAndTheSoundPausesUntilItIsShownAgain) {
  played.Turns(30);
  played.Click(played.CentreOf("Canvas/StartMenuPanel/StartGame_Btn"));
  played.Turns(10);  // the fade to the game is under way
  const std::int64_t frame = played.loop->Frame();
  const double time = played.GameTime();
  const std::int64_t presented = played.window->PresentedFrames();

  played.Post(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_EQ(played.loop->RunTurn(*played.window, kFrame), Turn::Hidden);
  for (int i = 0; i < 120; ++i) played.loop->RunTurn(*played.window, kFrame);
  EXPECT_TRUE(played.loop->Hidden());
  EXPECT_TRUE(platform::Services::Audio().Paused());
  EXPECT_EQ(played.loop->Frame(), frame);
  EXPECT_EQ(played.GameTime(), time) << "the fade waits for the player";
  EXPECT_EQ(played.window->PresentedFrames(), presented);

  played.Post(SDL_WINDOWEVENT_RESTORED);
  EXPECT_EQ(played.loop->RunTurn(*played.window, 5.0), Turn::Drew) << "the time away is not owed to the game";
  EXPECT_FALSE(platform::Services::Audio().Paused());
  EXPECT_EQ(played.loop->Frame(), frame);
  played.Turns(3);
  EXPECT_EQ(played.loop->Frame(), frame + 3);

  // A hidden window and a phone app sent to the background are the same.
  played.Post(SDL_WINDOWEVENT_HIDDEN);
  EXPECT_EQ(played.loop->RunTurn(*played.window, kFrame), Turn::Hidden);
  SDL_Event foreground{};
  foreground.type = SDL_APP_DIDENTERFOREGROUND;
  played.Post(SDL_WINDOWEVENT_SHOWN);
  SDL_PushEvent(&foreground);
  EXPECT_EQ(played.loop->RunTurn(*played.window, kFrame), Turn::Drew);
}

}  // namespace
