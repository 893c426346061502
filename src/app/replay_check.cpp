// Replay check: the random window player, the notes taken at each game's end and the headless replays compared to them.
#include "app/replay_check.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <rapidjson/document.h>

#include "app/game_queries.h"
#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "app/hint/hint_controller.h"
#include "app/input_recorder.h"
#include "app/play_loop.h"
#include "app/scratch_folder.h"
#include "framework/main_game_manager.h"
#include "map/map_manager.h"
#include "model/const_game_data.h"
#include "platform/camera.h"
#include "platform/canvas_group.h"
#include "platform/diagnostic_log.h"
#include "platform/random_source.h"
#include "platform/scene.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tap_router.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_text.h"
#include "ui/main_ui.h"

namespace stairwise {
namespace {

namespace fs = std::filesystem;
using Kind = platform::WindowEvent::Kind;

// The keys a player presses: arrows, command keys, confirm and back, and keys that do nothing.
constexpr std::array<const char*, 20> kKeys = {"up", "down",    "left", "right", "z",     "y",      "s",
                                               "l",  "x",       "g",    "i",     "m",     "escape", "f1",
                                               "?",  "confirm", "back", "a",     "space", "tab"};
// Frames the player waits for a settled game at most before acting anyway.
constexpr int kSettleFrames = 240;
// Menu actions before the checker starts the mod itself.
constexpr int kMenuActionsBeforeStart = 6;

// One game as it ended in the window: the recording replayed up to that frame, with a state
// line at its end, and what the window showed then.
struct PlayedGame {
  std::string script;
  std::string state;
  std::string ui;
};

// The outermost canvas above the object (whose rectangle is the screen).
const platform::Canvas* CanvasOf(const platform::SceneObject& object) {
  const platform::Canvas* canvas = nullptr;
  for (const platform::SceneObject* above = &object; above != nullptr; above = above->Parent()) {
    if (const auto* own = above->GetComponent<platform::Canvas>()) canvas = own;
  }
  return canvas;
}

// Saves show the wall-clock time they were made at, which a replay cannot repeat.
std::string WithoutSaveDates(const std::string& text) {
  static const std::regex kDate(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
  return std::regex_replace(text, kDate, "(date)");
}

// The members of two state lines that differ, the game time left out (a window spends time in
// the menu that a replay does not); empty when they agree.
std::string StateDifference(const std::string& played, const std::string& replayed) {
  rapidjson::Document expected;
  rapidjson::Document actual;
  expected.Parse(WithoutSaveDates(played).c_str());
  actual.Parse(WithoutSaveDates(replayed).c_str());
  if (expected.HasParseError() || actual.HasParseError() || !expected.IsObject() || !actual.IsObject()) {
    return "a state line that is not JSON: " + replayed;
  }
  std::string differing;
  for (auto member = expected.MemberBegin(); member != expected.MemberEnd(); ++member) {
    const std::string name = member->name.GetString();
    if (name == "time") continue;
    if (!actual.HasMember(name.c_str()) || !(actual[name.c_str()] == member->value)) {
      differing += (differing.empty() ? "" : ", ") + name;
    }
  }
  return differing;
}

// What the user interface shows: each shown text, list and button with its place on the
// screen, in sorted lines (reused lines of the message log change places among themselves
// without showing it). The floor's sprites are left out: their animations run on the game
// clock, which a replay starts later.
std::string UiSnapshot(GameScene& game) {
  std::vector<std::string> lines;
  for (const platform::Canvas* canvas : game.GetScene().FindAllComponents<platform::Canvas>()) {
    if (!canvas->Object().ActiveInHierarchy()) continue;
    std::vector<const platform::SceneObject*> stack{&canvas->Object()};
    while (!stack.empty()) {
      const platform::SceneObject* object = stack.back();
      stack.pop_back();
      const platform::ScreenRect place = canvas->BoundsOf(*object);
      const std::string at = fmt::format("{},{} {}x{}", place.min.x, place.min.y, place.size.x, place.size.y);
      if (const auto* text = object->GetEnabledComponent<platform::Text>())
        lines.push_back(fmt::format("{} \"{}\"", at, text->PlainText()));
      if (const auto* view = object->GetEnabledComponent<platform::ScrollView>())
        lines.push_back(fmt::format("{} list at {}", at, view->VerticalPosition()));
      if (const auto* button = object->GetEnabledComponent<platform::Button>())
        lines.push_back(fmt::format("{} {} {}", at, object->Name(), button->IsUsable() ? "usable" : "unusable"));
      for (std::size_t i = 0; i < object->ChildCount(); ++i) {
        const platform::SceneObject& child = object->Child(i);
        if (!child.ActiveSelf()) continue;
        // A faded-out line shows nothing, whatever it last said.
        if (const auto* group = child.GetEnabledComponent<platform::CanvasGroup>();
            group != nullptr && group->alpha <= 0.0f)
          continue;
        stack.push_back(&child);
      }
    }
  }
  std::sort(lines.begin(), lines.end());
  std::string shown;
  for (const std::string& line : lines) shown += line + "\n";
  return WithoutSaveDates(shown);
}

// The first line of `text` that `other` does not have at the same place.
std::string FirstDifference(const std::string& text, const std::string& other) {
  std::istringstream a(text);
  std::istringstream b(other);
  std::string lineA;
  std::string lineB;
  while (std::getline(a, lineA)) {
    if (!std::getline(b, lineB) || lineA != lineB) return lineA;
  }
  return "(the end)";
}

std::string LastLine(const std::string& text) {
  std::istringstream lines(text);
  std::string last;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) last = line;
  }
  return last;
}

// Plays random games in the window's loop and notes how each ended.
class WindowPlayer {
 public:
  WindowPlayer(GameScene& game, const ReplayCheckOptions& options, const fs::path& replays)
      : game_(game),
        options_(options),
        driver_(game),
        recorder_(game, replays, [this] { return static_cast<std::uint64_t>(random_.RangeInclusive(1, 1000000)); }),
        loop_(game) {
    random_.Seed(options.seed);
    loop_.SetRecorder(&recorder_);
    if (auto* hint = game_.GetScene().FindFirstComponent<HintController>(true); hint != nullptr && options.liveHints) {
      hint->Arm(options.modsFolder);
      hint_ = platform::Handle<HintController>(hint);
    }
    if (MainUI* screen = MainUI::FindIn(game_.Runtime())) {
      // The replay's log starts with its game.
      startConnection_ = screen->onStartMod.Connect([this](const std::string&) { driver_.ForgetLog(); });
    }
  }

  std::vector<PlayedGame> Play() {
    loop_.StepFrame();
    while (static_cast<int>(played_.size()) < options_.games) {
      if (!recorder_.IsRecording()) {
        MenuAction();
      } else if (actions_ >= options_.actionsPerGame) {
        if (!noted_) EndGame();  // else the way home is under way
      } else {
        ++actions_;
        PlayerAction();
      }
      Wait();
    }
    return std::move(played_);
  }

 private:
  bool Chance(double probability) { return random_.Value() < probability; }
  int Pick(int low, int high) { return random_.RangeInclusive(low, high); }

  void Frame() {
    const bool wasRecording = recorder_.IsRecording();
    loop_.StepFrame();
    if (!wasRecording && recorder_.IsRecording()) {
      actions_ = 0;
      noted_ = false;
      menuActions_ = 0;
    }
    // Back at the menu: the recording ended with the frame just run.
    if (wasRecording && !recorder_.IsRecording() && !noted_) Note();
  }

  void Wait() {
    const int roll = Pick(0, 99);
    if (roll < 15) return;  // the next input comes in the same frame
    int frames = roll < 55 ? Pick(1, 4) : roll < 85 ? Pick(5, 40) : kSettleFrames;
    for (int i = 0; i < frames; ++i) {
      Frame();
      if (roll >= 85 && IsSettled(game_)) break;
    }
    if (roll >= 85) AwaitHint();
  }

  // Frames as the window plays them, in real time, until the hint or check out has answered (a
  // few seconds at most).
  void AwaitHint() {
    using namespace std::chrono_literals;
    const auto started = std::chrono::steady_clock::now();
    while (hint_ && hint_->Searching() && std::chrono::steady_clock::now() - started < 3s) {
      Frame();
      std::this_thread::sleep_for(2ms);
    }
  }

  void Note() {
    noted_ = true;
    std::string script = ReadText(recorder_.CurrentFile());
    const long long frames = recorder_.FramesSinceLastInput();
    if (frames > 0) script += fmt::format("frames {}\n", frames);
    script += "state\n";
    played_.push_back({std::move(script), driver_.StateLine(), UiSnapshot(game_)});
  }

  static std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The game's action budget is spent: its state is noted, then it goes back to the menu.
  void EndGame() {
    // The last written input's own frame (which may hand on one more that waited).
    while (recorder_.IsRecording() && recorder_.FramesSinceLastInput() < 0) Frame();
    if (!recorder_.IsRecording()) return;  // that frame ended the game
    Note();
    if (MainUI* screen = MainUI::FindIn(game_.Runtime())) screen->Home();
  }

  void MenuAction() {
    MainUI* screen = MainUI::FindIn(game_.Runtime());
    // From the start menu only: what the player does while a game starts is dropped.
    const bool atMenu = !GameScreenShown(game_) && !game_.InputIsHeld();
    if (++menuActions_ > kMenuActionsBeforeStart && screen != nullptr && atMenu) {
      screen->StartMod(options_.modName);
      menuActions_ = 0;
      return;
    }
    PlayerAction();
  }

  void PlayerAction() {
    const int inputs = Chance(0.3) ? Pick(2, 3) : 1;
    for (int i = 0; i < inputs; ++i) OneInput();
  }

  void OneInput() {
    const int roll = Pick(0, 99);
    if (roll < 35) return TapButton();
    if (roll < 55)
      return Tap(CellPoint(Pick(0, model::ConstGameData::mapSize - 1), Pick(0, model::ConstGameData::mapSize - 1)));
    if (roll < 80) return Key(kKeys[static_cast<std::size_t>(Pick(0, static_cast<int>(kKeys.size()) - 1))]);
    if (roll < 87) return Wheel();
    if (roll < 95) return Drag();
    Tap({static_cast<float>(Pick(0, 539)), static_cast<float>(Pick(0, 959))});
  }

  void Tap(platform::Vector2 point) {
    loop_.OnWindowEvent({Kind::PointerDown, point, 0, "", 0.0f});
    loop_.OnWindowEvent({Kind::PointerUp, point, 0, "", 0.0f});
  }

  void Key(const char* key) { loop_.OnWindowEvent({Kind::Key, {}, 0, key, 0.0f}); }

  // A scroll view's middle now and then, else anywhere.
  platform::Vector2 ScrollPoint() {
    std::vector<platform::ScrollView*> views;
    game_.GetScene().Root().CollectComponents(views);
    std::erase_if(views, [](const platform::ScrollView* view) { return !view->IsActiveAndEnabled(); });
    if (!views.empty() && Chance(0.8)) {
      const platform::ScrollView* view = views[static_cast<std::size_t>(Pick(0, static_cast<int>(views.size()) - 1))];
      if (const platform::Canvas* canvas = CanvasOf(view->Object())) return canvas->BoundsOf(view->Object()).Center();
    }
    return {static_cast<float>(Pick(0, 539)), static_cast<float>(Pick(0, 959))};
  }

  void Wheel() { loop_.OnWindowEvent({Kind::Wheel, ScrollPoint(), 0, "", static_cast<float>(Pick(-3, 3))}); }

  void Drag() {
    platform::Vector2 point = ScrollPoint();
    loop_.OnWindowEvent({Kind::PointerDown, point, 0, "", 0.0f});
    for (int move = Pick(1, 3); move > 0; --move) {
      point.y += static_cast<float>(Pick(-150, 150));
      loop_.OnWindowEvent({Kind::PointerMove, point, 0, "", 0.0f});
      if (Chance(0.3)) Frame();  // a slow finger
    }
    loop_.OnWindowEvent({Kind::PointerUp, point, 0, "", 0.0f});
  }

  // A tap on a point of a random usable button where that button takes it (else its middle).
  void TapButton() {
    std::vector<platform::Button*> buttons;
    game_.GetScene().Root().CollectComponents(buttons);
    std::erase_if(buttons, [this](const platform::Button* button) {
      const std::string& name = button->Object().Name();
      // Going home ends the game: only now and then, or no game would last.
      return !button->IsUsable() || (name == "Home_Btn" && !Chance(0.1));
    });
    if (buttons.empty()) return;
    const platform::Button* button = buttons[static_cast<std::size_t>(Pick(0, static_cast<int>(buttons.size()) - 1))];
    const platform::Canvas* canvas = CanvasOf(button->Object());
    if (canvas == nullptr) return;
    const platform::ScreenRect bounds = canvas->BoundsOf(button->Object());
    platform::Vector2 point = bounds.Center();
    for (int attempt = 0; attempt < 4; ++attempt) {
      const platform::Vector2 tried{bounds.min.x + bounds.size.x * random_.Value(),
                                    bounds.min.y + bounds.size.y * random_.Value()};
      if (TakesTap(*button, tried)) {
        point = tried;
        break;
      }
    }
    Tap(point);
  }

  bool TakesTap(const platform::Button& button, platform::Vector2 point) {
    for (platform::SceneObject* hit = game_.Taps().HitTest(point); hit != nullptr; hit = hit->Parent()) {
      if (const platform::Button* found = hit->GetEnabledComponent<platform::Button>()) return found == &button;
    }
    return false;
  }

  platform::Vector2 CellPoint(int x, int y) {
    const platform::Camera* camera = platform::Camera::FindMain(game_.GetScene().Root());
    MapManager* map = QFrame::MainGameManager::TryGetIn<MapManager>(game_.Runtime());
    if (camera == nullptr || map == nullptr) return {270, 480};
    const platform::Vector3 screen = camera->WorldToScreenPoint(map->CellToWorldPos({x, y}));
    return {screen.x, screen.y};
  }

  GameScene& game_;
  const ReplayCheckOptions& options_;
  platform::RandomGenerator random_;
  HeadlessDriver driver_;
  InputRecorder recorder_;
  PlayLoop loop_;
  platform::Connection startConnection_;
  platform::Handle<HintController> hint_;
  std::vector<PlayedGame> played_;
  int actions_ = 0;
  int menuActions_ = 0;
  bool noted_ = false;
};

// Replays one game headless in a fresh store; "" when it ends as the window's did, else how it differs.
std::string ReplayDifference(const ReplayCheckOptions& options, const PlayedGame& played) {
  const ScratchFolder data("replay-check");
  GameScene game(options.modsFolder, data.Path());
  if (!game.Load()) return "the replay's game does not load";
  HeadlessDriver driver(game);
  std::istringstream script(played.script);
  std::ostringstream output;
  std::ostringstream errors;
  if (driver.Run(script, output, errors) != 0) return "the replay stopped: " + errors.str();
  const std::string replayed = LastLine(output.str());
  if (const std::string differing = StateDifference(played.state, replayed); !differing.empty()) {
    return fmt::format("the replay's state differs in {}\nplayed:   {}\nreplayed: {}", differing, played.state,
                       replayed);
  }
  if (const std::string shown = UiSnapshot(game); shown != played.ui) {
    return fmt::format("the replay shows another screen\nplayed:   {}\nreplayed: {}", FirstDifference(played.ui, shown),
                       FirstDifference(shown, played.ui));
  }
  return "";
}

}  // namespace

int RunReplayCheck(const ReplayCheckOptions& options, std::ostream& out, std::ostream& errors) {
  platform::DiagnosticLog::SetEcho(false);
  const ScratchFolder data("replay-window");
  if (data.Path().empty()) {
    errors << "replay check: cannot make a scratch folder\n";
    return 2;
  }
  std::vector<PlayedGame> played;
  {
    GameScene game(options.modsFolder, data.Path());
    if (!game.Load()) return 2;
    WindowPlayer player(game, options, fs::path(data.Path()) / "replays");
    played = player.Play();
  }
  for (std::size_t i = 0; i < played.size(); ++i) {
    if (const std::string difference = ReplayDifference(options, played[i]); !difference.empty()) {
      errors << fmt::format("replay check: game {} of {} (seed {}): {}\nrecording:\n{}", i + 1, played.size(),
                            options.seed, difference, played[i].script);
      return 1;
    }
  }
  out << fmt::format("replay check: {} games of {} actions on {} (seed {}) replayed to the same state\n", played.size(),
                     options.actionsPerGame, options.modName, options.seed);
  return 0;
}

}  // namespace stairwise
