// The headless driver: parsing script lines, the command table and the state line.
#include "app/headless_driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "app/floor_start.h"
#include "app/game_input.h"
#include "app/game_queries.h"
#include "app/hint/hint_answer_line.h"
#include "app/hint/hint_controller.h"
#include "dialogue/dialog_panel.h"
#include "dialogue/player_option_item.h"
#include "framework/input_manager.h"
#include "framework/main_game_manager.h"
#include "map/vk_game_manager.h"
#include "map/map_manager.h"
#include "model/const_game_data.h"
#include "platform/camera.h"
#include "platform/base64.h"
#include "platform/key_value_store.h"
#include "platform/diagnostic_log.h"
#include "platform/png.h"
#include "platform/random_source.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tap_router.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_button.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "state/json_text.h"
#include "state/save_json.h"
#include "state/screen_capture.h"
#include "state/setting_manager.h"
#include "ui/keyboard_shortcuts.h"
#include "ui/main_ui.h"
#include "ui/save_panel.h"

namespace stairwise {
namespace {

// The shown dialogue page of the state line.
struct ShownDialogue {
  // Empty when the panel has no speaker text to read.
  std::string speaker;
  std::string text;
  std::vector<std::string> options;
};

// The state line, member by member in the order it is written.
struct DriverState {
  // The mod the game has loaded, or the name last given to `start` or `continue` while none is
  // loaded.
  std::string mod;
  std::string screen;
  state::JsonFixedDecimals time;
  model::PlayerAttributes hero;
  std::int32_t floor = 0;
  // One id for each of the floor's mapSize × mapSize cells, whether or not a floor is loaded.
  std::vector<std::int32_t> map;
  GameRunTimeData::PlayerFlags flags;
  // Only the lines logged since the state line before this one.
  std::vector<std::string> log;
  std::optional<ShownDialogue> dialogue;
  // No value when no panel is open; `texts` can then hold nothing but the toast.
  std::optional<std::string> panel;
  std::vector<std::string> texts;
  bool inputBlocked = false;
  bool battling = false;
  std::int32_t hints = 0;
};

}  // namespace
}  // namespace stairwise

namespace state {

// A specialisation must be declared in its template's own namespace, so `stairwise` is closed
// above and opened again below. It must also come before StateLine, where the writer first needs
// it. The strings are the member names that readers of the state line see, and the order of the
// calls is the order in the text.
template <>
struct JsonFields<stairwise::ShownDialogue> {
  // The page's type is a template parameter so that one list of fields serves both const and
  // mutable pages.
  template <typename Page, typename Field>
  static void Visit(Page& page, Field&& field) {
    field("speaker", page.speaker);
    field("text", page.text);
    field("options", page.options);
  }
};

template <>
struct JsonFields<stairwise::DriverState> {
  template <typename State, typename Field>
  static void Visit(State& shown, Field&& field) {
    field("mod", shown.mod);
    field("screen", shown.screen);
    field("time", shown.time);
    field("hero", shown.hero);
    field("floor", shown.floor);
    field("map", shown.map);
    field("flags", shown.flags);
    field("log", shown.log);
    field("dialogue", shown.dialogue);
    field("panel", shown.panel);
    field("texts", shown.texts);
    field("inputBlocked", shown.inputBlocked);
    field("battling", shown.battling);
    field("hints", shown.hints);
  }
};

}  // namespace state

namespace stairwise {
namespace {

using QFrame::MainGameManager;

// Counted on the game's clock, not the wall clock, so a slow machine does not make a script fail.
constexpr double kSettleLimitSeconds = 30.0;
// The save panel's slots: the automatic slot 0 and five on each of its pages.
constexpr int kLastSaveSlot = SavePanel::kPageCount * 5;
// One game day: a longer wait is a mistake in the script, and would run for minutes.
constexpr double kMaxWaitSeconds = 86400.0;

// Splits at any run of spaces or tabs, so a word cannot hold a space and there is no quoting. An
// empty or blank line gives no words.
std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// The whole text must be the number: "12x" stops before the end, an empty text reads nothing and
// 99999999999 does not fit an int, and all three are refused. A leading minus is accepted, so
// callers check the range themselves.
int ParseInt(const std::string& text, const char* what) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw DriverError(fmt::format("{} must be a whole number, not '{}'", what, text));
  }
  return value;
}

// A decimal number of seconds, digits with an optional fraction ("2", "0.5"), at most
// kMaxWaitSeconds: no sign, exponent, hexadecimal, infinity or NaN.
double ParseSeconds(const std::string& text) {
  const std::size_t point = text.find('.');
  // This test comes first because from_chars by itself would also take "-1", "inf" and "nan".
  const bool digitsOnly =
      std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
  const bool onePoint = point == std::string::npos || text.find('.', point + 1) == std::string::npos;
  // Refuses an empty text and a lone ".", which pass the two tests before it.
  const bool hasDigit = std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  double value = 0;
  if (digitsOnly && onePoint && hasDigit) {
    // Forms such as "5." and ".5" are read here; a number too large for a double comes back as an
    // error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size()) value = -1;
  } else {
    // No accepted text can give a negative value, so -1 marks an unreadable one and the range
    // check below reports both kinds of mistake with one message.
    value = -1;
  }
  if (value < 0 || value > kMaxWaitSeconds) {
    throw DriverError(fmt::format("seconds must be a number from 0 to {} in decimals, not '{}'",
                                  static_cast<int>(kMaxWaitSeconds), text));
  }
  return value;
}

// A finite decimal number ("12", "-2.5", "1e3"), read as the float the window's input carries.
float ParseNumber(const std::string& text, const char* what) {
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reads "inf" and "nan" as numbers, so they need the finite test to be refused.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    throw DriverError(fmt::format("{} must be a number, not '{}'", what, text));
  }
  return value;
}

// `start` of a mod that is not there.
class NoModError : public DriverError {
 public:
  using DriverError::DriverError;
};

// The part two rectangles share; no width or height when they share none.
platform::ScreenRect Overlap(const platform::ScreenRect& a, const platform::ScreenRect& b) {
  // The shared part starts at the larger of the two lower edges and ends at the smaller of the two
  // upper ones. Spans 0 to 100 and 60 to 160 share 60 to 100: low is 60 and the width 40.
  const platform::Vector2 low{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)};
  const platform::Vector2 high{std::min(a.Max().x, b.Max().x), std::min(a.Max().y, b.Max().y)};
  // Spans that do not meet would give a negative size; held at 0, the result stays empty however
  // many more rectangles it is cut with, and TapOn can test for that.
  return {low, {std::max(high.x - low.x, 0.0f), std::max(high.y - low.y, 0.0f)}};
}

// The message is only the usage, because RunLine puts the command's name before it: `tap 3` ends
// as "tap: usage: tap X Y".
void RequireCount(const std::vector<std::string>& arguments, std::size_t count, const char* usage) {
  if (arguments.size() != count) throw DriverError(fmt::format("usage: {}", usage));
}

}  // namespace

// Fills the table that RunLine looks commands up in; a handler gets the words after the command's
// name. The handlers and the log listener hold `this`, so the driver must stay at one address, and
// the game must be loaded before and outlive it.
HeadlessDriver::HeadlessDriver(GameScene& game) : game_(game) {
  handlers_ = {
      {"start", [this](const Arguments& a, std::ostream&) { Start(a); }},
      {"continue", [this](const Arguments& a, std::ostream&) { Continue(a); }},
      {"tap", [this](const Arguments& a, std::ostream&) { Tap(a); }},
      {"key", [this](const Arguments& a, std::ostream&) { Key(a); }},
      {"click", [this](const Arguments& a, std::ostream&) { Click(a); }},
      {"next",
       [this](const Arguments& a, std::ostream&) {
         RequireCount(a, 0, "next");
         Next();
       }},
      {"option", [this](const Arguments& a, std::ostream&) { Option(a); }},
      {"wait", [this](const Arguments& a, std::ostream&) { Wait(a); }},
      {"frames", [this](const Arguments& a, std::ostream&) { Frames(a); }},
      {"settle",
       [this](const Arguments& a, std::ostream&) {
         RequireCount(a, 0, "settle");
         Settle();
       }},
      {"state",
       [this](const Arguments& a, std::ostream& out) {
         RequireCount(a, 0, "state");
         out << StateLine() << '\n';
       }},
      {"setting", [this](const Arguments& a, std::ostream&) { Setting(a); }},
      {"seed", [this](const Arguments& a, std::ostream&) { Seed(a); }},
      {"saved", [this](const Arguments& a, std::ostream&) { Saved(a); }},
      {"audio", [this](const Arguments& a, std::ostream&) { Audio(a); }},
      {"shot", [this](const Arguments& a, std::ostream&) { Shot(a); }},
      {"scroll", [this](const Arguments& a, std::ostream&) { Scroll(a); }},
      {"drag", [this](const Arguments& a, std::ostream&) { Drag(a); }},
      {"hint", [this](const Arguments& a, std::ostream&) { Hint(a); }},
  };
  // A driver's game answers hints only when told to: see Hint.
  if (auto* hint = game_.GetScene().FindFirstComponent<HintController>(true)) hint->Script(game_.ModsFolder());
  if (MainUI* screen = MainUI::FindIn(game_.Runtime())) {
    // Lines pile up here until StateLine takes them. Anything logged before the driver was made is
    // not seen.
    logConnection_ = screen->onLog.Connect([this](const std::string& text) { logSinceState_.push_back(text); });
  }
}

namespace {

// No command needs more: the longest are the saves a recording begins with.
constexpr std::size_t kMaxScriptLineBytes = 16 * 1024 * 1024;

// One line of a script, read up to one byte past the limit so that endless input (a pipe from
// /dev/zero) is stopped there instead of filling memory.
bool ReadScriptLine(std::istream& script, std::string& line) {
  // Run passes the same string for every line, so the last line's text must go first.
  line.clear();
  for (int c = script.get(); c != std::char_traits<char>::eof(); c = script.get()) {
    // The newline is not kept. An empty line still returns true, so a blank line does not end the
    // script.
    if (c == '\n') return true;
    line.push_back(static_cast<char>(c));
    // The line leaves here one byte over the limit, which is how Run tells a line that was cut off
    // from one that just fits.
    if (line.size() > kMaxScriptLineBytes) return true;
  }
  // A last line without a newline still counts; false means the input ended with nothing left to
  // run.
  return !line.empty();
}

}  // namespace

// Runs the script until its end, giving 0, or until the first line that fails, giving 1; nothing
// after a failed line is run. Blank lines and comments count in the line number, so it matches
// what an editor shows.
int HeadlessDriver::Run(std::istream& script, std::ostream& output, std::ostream& errors) {
  // Components start in the first frame: before it the screen's buttons have no commands yet,
  // and a first `click` would change nothing.
  if (game_.GetScene().Clock().FrameCount() == 0) StepFrame();
  std::string line;
  for (int number = 1; ReadScriptLine(script, line); ++number) {
    if (line.size() > kMaxScriptLineBytes) {
      errors << "error: line " << number << ": longer than " << kMaxScriptLineBytes / (1024 * 1024)
             << " MB, which no command needs\n";
      return 1;
    }
    try {
      RunLine(line, output);
    } catch (const std::exception& error) {
      // Sends out the state lines written so far before the error, so that the two streams read in
      // order on one terminal.
      output.flush();
      errors << "error: line " << number << ": " << error.what() << '\n';
      return 1;
    }
  }
  return 0;
}

// Runs one line: cuts the comment, takes the first word as the command and hands the others to the
// editor's commands or to the table. Whatever goes wrong leaves as an exception that Run reports.
void HeadlessDriver::RunLine(const std::string& line, std::ostream& output) {
  // Without a '#', find gives npos and substr keeps the whole line. There is no escape: a '#'
  // inside an argument, even within a hero's JSON, ends the line there.
  std::vector<std::string> words = SplitWords(line.substr(0, line.find('#')));
  if (words.empty()) return;
  const std::string command = words.front();
  words.erase(words.begin());
  // The editor's commands are asked first, so a name it handles never reaches the table below.
  if (editor_.Handles(command)) {
    try {
      editor_.Run(command, words, output);
    } catch (const DriverError& error) {
      throw DriverError(fmt::format("{}: {}", command, error.what()));
    }
    return;
  }
  auto handler = handlers_.find(command);
  if (handler == handlers_.end()) throw DriverError(fmt::format("unknown command '{}'", command));
  try {
    // NoModError is a DriverError, so its catch must stay ahead of that one, or its message would
    // get the command's name in front.
    handler->second(words, output);
  } catch (const NoModError&) {
    throw;  // says all by itself
  } catch (const DriverError& error) {
    throw DriverError(fmt::format("{}: {}", command, error.what()));
  } catch (const std::exception& error) {
    // Errors that are not the driver's own come from the game's code; the word "failed" sets them
    // apart from a command that was refused.
    throw DriverError(fmt::format("{}: failed: {}", command, error.what()));
  }
}

// `start MOD --floor N [--hero JSON_OR_FILE]`: the hero's text is the rest of the line.
void HeadlessDriver::StartOnFloor(const Arguments& arguments) {
  constexpr const char* kUsage = "start MOD --floor N [--hero JSON_OR_FILE]";
  // All the words are checked before the mod is started, so a mistyped line leaves the running
  // game alone.
  if (arguments.size() < 3 || arguments[1] != "--floor") throw DriverError(fmt::format("usage: {}", kUsage));
  std::int32_t floor = 0;
  const std::string& number = arguments[2];
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), floor);
  if (error != std::errc() || end != number.data() + number.size()) {
    throw DriverError(fmt::format("--floor needs a floor number, not {}", number));
  }
  std::optional<std::string> hero;
  if (arguments.size() > 3) {
    // Four words mean a --hero with nothing after it, which is refused like a wrong option.
    if (arguments[3] != "--hero" || arguments.size() < 5) throw DriverError(fmt::format("usage: {}", kUsage));
    std::string text;
    // Puts back the text that SplitWords took apart, with one space between words: the words
    // {"hp": and 5000} become {"hp": 5000} again. A longer run of spaces in the line comes back as
    // one.
    for (std::size_t i = 4; i < arguments.size(); ++i) text += (i == 4 ? "" : " ") + arguments[i];
    hero = std::move(text);
  }
  // With a single argument Start takes its plain path and does not come back here. It returns only
  // when the game screen is shown and settled, so there is a hero to move.
  Start({arguments[0]});
  try {
    stairwise::StartOnFloor(game_.Runtime(), floor, hero);
  } catch (const FloorStartError& refused) {
    // Passed on as the driver's own error, so it reads as a refusal and not as a failure of the
    // command.
    throw DriverError(refused.what());
  }
  // The floor change goes on over the following frames. Waiting here keeps the next command from
  // acting on a hero who has not arrived.
  AdvanceUntil([this] { return IsSettled(game_); }, "arriving on the floor with input free");
}

// Every frame has the same length whatever the real time taken, so a script's game time does not
// depend on the machine's speed.
void HeadlessDriver::StepFrame() { game_.GetScene().Step(static_cast<float>(platform::GameClock::kHeadlessFrameTime)); }

// Steps frames until the condition holds. It is tested before each step, so one that already holds
// costs no frame, and one met by the very last frame still counts because the time limit is looked
// at after it.
void HeadlessDriver::AdvanceUntil(const std::function<bool()>& condition, const std::string& what) {
  const double limit = game_.GetScene().Clock().Time() + kSettleLimitSeconds;
  while (!condition()) {
    if (game_.GetScene().Clock().Time() >= limit) {
      throw DriverError(fmt::format("{} did not happen within {} s of game time", what, kSettleLimitSeconds));
    }
    StepFrame();
  }
}

void HeadlessDriver::Start(const Arguments& arguments) {
  // More than one word means the floor form, which calls back with the mod's name alone.
  if (arguments.size() > 1) return StartOnFloor(arguments);
  RequireCount(arguments, 1, "start MOD");
  MainUI* screen = MainUI::FindIn(game_.Runtime());
  if (screen == nullptr) throw DriverError("the scene has no main screen");
  const GameConfigDataManager& config = MainGameManager::GetIn<GameConfigDataManager>(game_.Runtime());
  if (config.MissingModReason(arguments[0])) throw NoModError(fmt::format("no mod \"{}\"", arguments[0]));
  // The shared mod exists and so passes the check above; it needs a refusal of its own.
  if (arguments[0] == config.baseModName) {
    throw NoModError(fmt::format("\"{}\" is the shared mod under every tower, not a tower to play", arguments[0]));
  }
  // Set only after the checks, so a refused `start` leaves the name in the state line as it was.
  modName_ = arguments[0];
  // Remembers how long the log is before the start, so AwaitGameScreen blames only errors this
  // start has caused.
  const std::size_t logged = game_.Runtime().Log().Lines().size();
  screen->StartMod(modName_);
  AwaitGameScreen(logged);
}

void HeadlessDriver::Continue(const Arguments& arguments) {
  RequireCount(arguments, 1, "continue MOD");
  MainUI* screen = MainUI::FindIn(game_.Runtime());
  if (screen == nullptr) throw DriverError("the scene has no main screen");
  const GameConfigDataManager& config = MainGameManager::GetIn<GameConfigDataManager>(game_.Runtime());
  if (config.MissingModReason(arguments[0])) throw NoModError(fmt::format("no mod \"{}\"", arguments[0]));
  modName_ = arguments[0];
  const std::size_t logged = game_.Runtime().Log().Lines().size();
  bool resumed = false;
  // The event is the only sign used here that a game was resumed, so the listener must be in place
  // before ContinueMod is called. It is declared after `resumed`, so it goes away before the flag
  // it writes to.
  const platform::Connection heard = screen->onContinueMod.Connect([&resumed](const std::string&) { resumed = true; });
  screen->ContinueMod(modName_);
  if (!resumed) throw DriverError(fmt::format("continue: the automatic slot of {} holds no game to resume", modName_));
  AwaitGameScreen(logged);
}

void HeadlessDriver::AwaitGameScreen(std::size_t logged) {
  try {
    // The game screen alone is not enough: a fade or a step may still hold input when it first
    // appears.
    AdvanceUntil([this] { return GameScreenShown(game_) && IsSettled(game_); },
                 "showing the game screen with input free");
  } catch (const DriverError&) {
    // A start that never shows the game screen has usually failed on the way: say where.
    const std::vector<platform::LogLine>& lines = game_.Runtime().Log().Lines();
    // The first error since `logged` is the one reported, since later ones are often its
    // consequences. With no error logged, the timeout itself is thrown on.
    for (std::size_t i = logged; i < lines.size(); ++i) {
      if (lines[i].level != platform::LogLevel::Error) continue;
      throw DriverError(fmt::format("the game did not start: {}", lines[i].text));
    }
    throw;
  }
}

// Turns the cell into the point where the camera shows it and taps the screen there. The tap goes
// through the user interface first, so a panel lying over the cell takes it, as it would a
// player's.
void HeadlessDriver::Tap(const Arguments& arguments) {
  RequireCount(arguments, 2, "tap X Y");
  const platform::Vector2Int cell{ParseInt(arguments[0], "X"), ParseInt(arguments[1], "Y")};
  const int size = model::ConstGameData::mapSize;
  if (cell.x < 0 || cell.y < 0 || cell.x >= size || cell.y >= size) {
    throw DriverError(fmt::format("({}, {}) is outside the floor, whose cells are 0 to {}", cell.x, cell.y, size - 1));
  }
  platform::Camera* camera = platform::Camera::FindMain(game_.GetScene().Root());
  if (camera == nullptr) throw DriverError("the scene has no main camera");
  const platform::Vector3 world = MainGameManager::GetIn<MapManager>(game_.Runtime()).CellToWorldPos(cell);
  const platform::Vector3 screenPoint = camera->View().WorldToScreenPoint(world);
  game_.Taps().PostTap({screenPoint.x, screenPoint.y});
  // The posted tap waits for the next frame's input step; without this frame a following `state`
  // would still show the game before it.
  StepFrame();
}

void HeadlessDriver::Key(const Arguments& arguments) {
  RequireCount(arguments, 1, "key up|down|left|right|COMMAND");
  const std::string& direction = arguments[0];
  // Refused here so that a misspelt key stops the script instead of passing as a press that did
  // nothing.
  if (direction != "up" && direction != "down" && direction != "left" && direction != "right" &&
      !KeyboardShortcuts::IsShortcut(direction)) {
    throw DriverError(fmt::format("'{}' is not up, down, left or right, nor a command key", direction));
  }
  game_.Taps().PostKey(direction);
  StepFrame();
}

// The checks `scroll` and `drag` share. The point is returned and the amount goes out through the
// reference; both count only when nothing is thrown.
platform::Vector2 HeadlessDriver::ScrollPoint(const Arguments& arguments, const char* usage, const char* amountName,
                                              float& amount) {
  RequireCount(arguments, 3, usage);
  const platform::Vector2 point{ParseNumber(arguments[0], "X"), ParseNumber(arguments[1], "Y")};
  amount = ParseNumber(arguments[2], amountName);
  const auto* canvas = game_.GetScene().FindFirstComponent<platform::Canvas>();
  if (canvas == nullptr) throw DriverError("the scene has no user interface");
  if (!canvas->ScreenBounds().Contains(point)) {
    throw DriverError(fmt::format("({}, {}) is outside the screen of {} × {} points", arguments[0], arguments[1],
                                  canvas->pixelSize.x, canvas->pixelSize.y));
  }
  // A wheel step or drag with no scroll view under it would move nothing, and the script would go
  // on unaware.
  if (ScrollViewAt(game_.Taps(), point) == nullptr) {
    throw DriverError(fmt::format("there is no scroll view at ({}, {})", arguments[0], arguments[1]));
  }
  return point;
}

void HeadlessDriver::Scroll(const Arguments& arguments) {
  float steps = 0;
  const platform::Vector2 point = ScrollPoint(arguments, "scroll X Y STEPS", "STEPS", steps);
  HandToGame(game_.Taps(), {GameInput::Kind::Scroll, point, {}, steps});
  StepFrame();
}

void HeadlessDriver::Drag(const Arguments& arguments) {
  float amount = 0;
  const platform::Vector2 point = ScrollPoint(arguments, "drag X Y AMOUNT", "AMOUNT", amount);
  // A drag moves its scroll view at once, so unlike `scroll` it needs no frame of its own.
  HandToGame(game_.Taps(), {GameInput::Kind::Drag, point, {}, amount});
}

void HeadlessDriver::TapOn(const platform::Button& button) {
  // A real tap at the button's centre: whatever lies on top there (a pause panel, the fade
  // cover) takes it as it would take the player's, and an error in the command is logged by
  // the tap routing while the run goes on.
  const platform::Canvas* canvas = nullptr;
  for (const platform::SceneObject* above = &button.Object(); above != nullptr; above = above->Parent()) {
    // The walk goes on to the root without stopping, so the last canvas found, the outermost one,
    // is kept.
    if (const auto* own = above->GetComponent<platform::Canvas>()) canvas = own;
  }
  if (canvas == nullptr) throw DriverError(fmt::format("'{}' is not on the screen", button.Object().Name()));
  // In a scrolled list only the part inside the viewports takes taps: the tap goes to its centre.
  platform::ScreenRect shown = canvas->BoundsOf(button.Object());
  for (const platform::SceneObject* above = button.Object().Parent(); above != nullptr; above = above->Parent()) {
    // Each enabled scroll view above the button cuts the visible part further, so lists within
    // lists work too. A button from 80 to 120 in a viewport from 0 to 100 keeps 80 to 100 and is
    // tapped at 90, not at its own centre of 100 on the viewport's edge.
    if (above->GetEnabledComponent<platform::ScrollView>() != nullptr) shown = Overlap(shown, canvas->BoundsOf(*above));
  }
  if (shown.size.x <= 0 || shown.size.y <= 0) {
    throw DriverError(fmt::format("'{}' is scrolled out of view", button.Object().Name()));
  }
  game_.Taps().PostTap(shown.Center());
  StepFrame();
}

void HeadlessDriver::Hint(const Arguments& arguments) {
  constexpr const char* kUsage = "usage: hint | hint wait | hint answer ANSWER";
  HintController* hint = game_.GetScene().FindFirstComponent<HintController>(true);
  if (hint == nullptr || hint->CurrentMode() == HintController::Mode::Off)
    throw DriverError("this game gives no hints");
  // A bare `hint` presses the hint button like any other, so it fails when the button is hidden or
  // unusable.
  if (arguments.empty()) return Click({"Hint_Btn"});
  std::optional<hint::HintAnswer> answer;
  if (arguments[0] == "wait") {
    if (arguments.size() != 1) throw DriverError(kUsage);
#ifdef __EMSCRIPTEN__
    throw DriverError("wait: this build has no threads to search on (a recording's answers replay all the same)");
#else
    answer = hint->WaitForAnswer();
#endif
  } else if (arguments[0] == "answer") {
    std::string problem;
    // Everything after the word `answer` belongs to the answer. This path needs no search threads,
    // so recorded answers also replay in builds without them.
    answer = hint::ReadAnswerWords({arguments.begin() + 1, arguments.end()}, problem);
    if (!answer) throw DriverError(problem);
  } else {
    throw DriverError(kUsage);
  }
  // The answer reaches the game like an input: it is handled in a frame of its own.
  if (!answer || !hint->GiveAnswer(std::move(*answer))) throw DriverError("no hint or check is being searched");
  StepFrame();
}

void HeadlessDriver::Click(const Arguments& arguments) {
  if (arguments.size() != 1 && arguments.size() != 2) throw DriverError("usage: click NAME [K]");
  const int wanted = arguments.size() == 2 ? ParseInt(arguments[1], "K") : 0;
  if (wanted < 0) throw DriverError(fmt::format("K must be 0 or more, not {}", wanted));
  // Only buttons that can be used now are counted, so the same K may mean another button once one
  // is hidden or disabled.
  const std::vector<platform::Button*> buttons = ClickableButtons(game_.GetScene(), arguments[0]);
  if (buttons.empty()) throw DriverError(fmt::format("no active, usable button named '{}'", arguments[0]));
  if (wanted >= static_cast<int>(buttons.size())) {
    const std::size_t count = buttons.size();
    throw DriverError(fmt::format("there {} {} active, usable button{} named '{}'; there is no button {}",
                                  count == 1 ? "is" : "are", count, count == 1 ? "" : "s", arguments[0], wanted));
  }
  TapOn(*buttons[static_cast<std::size_t>(wanted)]);
}

namespace {

// The texts shown under the panel, in hierarchy order, without their markup.
std::vector<std::string> ShownTexts(const platform::SceneObject& panel) {
  std::vector<platform::Text*> texts;
  panel.CollectComponents(texts);
  std::vector<std::string> shown;
  for (const platform::Text* text : texts) {
    // The collection also brings texts that are hidden or switched off; these are dropped here.
    if (text->IsActiveAndEnabled()) shown.push_back(text->PlainText());
  }
  return shown;
}

// The floor's cells as tile ids; all zeros while no whole floor is loaded.
std::vector<std::int32_t> FloorCells(const MapManager& map) {
  const auto cells = static_cast<std::size_t>(model::ConstGameData::mapSize * model::ConstGameData::mapSize);
  // A missing map, or one of another size, gives zeros instead, so the state line's map has the
  // same length at all times.
  if (map.currentMapData && map.currentMapData->size() == cells) return *map.currentMapData;
  return std::vector<std::int32_t>(cells, 0);
}

// The shown dialogue page; nullopt without one.
std::optional<ShownDialogue> DialogueOf(const DialogPanel* dialogue) {
  if (dialogue == nullptr) return std::nullopt;
  ShownDialogue page;
  page.speaker = dialogue->speakerName ? dialogue->speakerName->text : std::string();
  page.text = dialogue->textContent ? dialogue->textContent->text : std::string();
  for (const PlayerOptionItem* option : ShownOptions(*dialogue)) {
    // Pushed even without a text, so that the places still match those `option I` counts.
    page.options.push_back(option->S_OptionText ? option->S_OptionText->text : std::string());
  }
  return page;
}

}  // namespace

// Taps the dialogue's own next button on the screen, so anything lying over it takes the tap.
// Without a usable button it throws, so a script cannot run on past a dialogue it failed to turn.
void HeadlessDriver::Next() {
  DialogPanel* panel = ShownDialogPanel(game_.GetScene());
  if (panel == nullptr) throw DriverError("no dialogue is shown");
  platform::Button* next = panel->nextBtn.Get();
  if (next == nullptr || !next->IsUsable()) throw DriverError("the dialogue's next button is not usable");
  TapOn(*next);
}

void HeadlessDriver::Option(const Arguments& arguments) {
  RequireCount(arguments, 1, "option I");
  const int index = ParseInt(arguments[0], "I");
  DialogPanel* panel = ShownDialogPanel(game_.GetScene());
  if (panel == nullptr) throw DriverError("no dialogue is shown");
  const std::vector<PlayerOptionItem*> options = ShownOptions(*panel);
  if (index < 0 || index >= static_cast<int>(options.size())) {
    throw DriverError(fmt::format("the page has {} options; there is no option {}", options.size(), index));
  }
  platform::Button* button = options[static_cast<std::size_t>(index)]->S_Button.Get();
  // An unusable option keeps its place in the count but cannot be chosen.
  if (button == nullptr || !button->IsUsable()) throw DriverError(fmt::format("option {} is not usable", index));
  TapOn(*button);
}

void HeadlessDriver::Wait(const Arguments& arguments) {
  RequireCount(arguments, 1, "wait SECONDS");
  game_.GetScene().Advance(ParseSeconds(arguments[0]));
}

void HeadlessDriver::Frames(const Arguments& arguments) {
  RequireCount(arguments, 1, "frames N");
  const int count = ParseInt(arguments[0], "N");
  // The bound of `wait`: a day of frames.
  constexpr int kMaxFrames = static_cast<int>(kMaxWaitSeconds * 60);
  // The limit comes to 86400 × 60 = 5184000 frames. A count of 0 is allowed and steps none.
  if (count < 0 || count > kMaxFrames) {
    throw DriverError(fmt::format("N must be from 0 to {} (a day of frames), not {}", kMaxFrames, count));
  }
  for (int frame = 0; frame < count; ++frame) StepFrame();
}

void HeadlessDriver::Settle() {
  // Returns without stepping a frame when the game is settled already.
  AdvanceUntil([this] { return IsSettled(game_); }, "settling (hero still, input free, no fade)");
}

void HeadlessDriver::Setting(const Arguments& arguments) {
  RequireCount(arguments, 2, "setting KEY VALUE");
  GameSettingItem item;
  // The value is handed on as the text it was written in; the driver does not check it.
  item.value = arguments[1];
  MainGameManager::GetIn<SettingManager>(game_.Runtime()).ChangeSetting(arguments[0], item);
}

void HeadlessDriver::Seed(const Arguments& arguments) {
  RequireCount(arguments, 1, "seed N");
  unsigned long long seed = 0;
  const std::string& text = arguments[0];
  // Read as an unsigned number, so the full range of a seed fits, which ParseInt would not allow;
  // from_chars takes no minus sign for such a type, so "-1" is refused.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (error != std::errc() || end != text.data() + text.size())
    throw DriverError(fmt::format("'{}' is not a seed", text));
  game_.Runtime().Random().Seed(seed);
}

void HeadlessDriver::Saved(const Arguments& arguments) {
  RequireCount(arguments, 3, "saved MOD SLOT TEXT");
  const int slot = ParseInt(arguments[1], "SLOT");
  if (slot < 0 || slot > kLastSaveSlot)
    throw DriverError(fmt::format("SLOT must be 0 to {}, not {}", kLastSaveSlot, slot));
  // Base64 has neither spaces nor '#', so a whole save passes through the line's splitting as one
  // word.
  const std::optional<std::vector<std::uint8_t>> text = platform::Base64Decode(arguments[2]);
  if (!text) throw DriverError("TEXT must be Base64");
  // Written straight to the store under the key the game uses for that slot, in place of what was
  // there.
  game_.Runtime().Store().SetString(GameRunTimeData::SaveSlotKey(arguments[0], slot),
                                    std::string(text->begin(), text->end()));
}

void HeadlessDriver::Audio(const Arguments& arguments) {
  RequireCount(arguments, 2, "audio on|off on|off");
  const auto onOff = [](const std::string& word, const char* what) {
    if (word != "on" && word != "off") throw DriverError(fmt::format("{} must be on or off, not '{}'", what, word));
    return word == "on";
  };
  // Both words are checked before anything is set, so a bad second word leaves the sound as it
  // was.
  const bool effects = onOff(arguments[0], "the sound effects");
  const bool music = onOff(arguments[1], "the music");
  MainUI* screen = MainUI::FindIn(game_.Runtime());
  if (screen == nullptr) throw DriverError("the scene has no main screen");
  screen->SetAudio(effects, music);
}

void HeadlessDriver::Shot(const Arguments& arguments) {
  RequireCount(arguments, 1, "shot FILE");
  std::vector<std::uint8_t> png = platform::EncodePng(game_.Screenshot());
  // Checked before the file is opened, so a failed capture does not empty a picture already there.
  if (png.empty()) throw DriverError("the screen could not be captured");
  std::ofstream file(arguments[0], std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // The stream keeps its failure, so this one test catches a file that could not be opened as well
  // as a failed write.
  if (!file) throw DriverError(fmt::format("cannot write '{}'", arguments[0]));
}

// Gathers the state from the managers and the screen and writes it as one line of JSON. Asking is
// not without effect: it empties the gathered log.
std::string HeadlessDriver::StateLine() {
  platform::Runtime& runtime = game_.Runtime();
  GameRunTimeData& data = MainGameManager::GetIn<GameRunTimeData>(runtime);
  MainUI* screen = MainUI::FindIn(runtime);
  platform::SceneObject* panel = screen != nullptr ? screen->OpenPanel() : nullptr;
  // The mod the game loaded, also when a menu button (not `start`) began it.
  const std::string& loaded = MainGameManager::GetIn<GameConfigDataManager>(runtime).currentModName;
  DriverState shown;
  shown.mod = loaded.empty() ? modName_ : loaded;
  shown.screen = GameScreenShown(game_) ? "game" : "menu";
  shown.time = {game_.GetScene().Clock().Time(), 3};
  shown.hero = data.playerAttributes;
  shown.floor = data.playerAttributes.layer;
  shown.map = FloorCells(MainGameManager::GetIn<MapManager>(runtime));
  shown.flags = data.vkPlayerFlags;
  // Takes the lines and leaves an empty list, so a second `state` straight after the first shows
  // no log.
  shown.log = std::exchange(logSinceState_, {});
  shown.dialogue = DialogueOf(ShownDialogPanel(game_.GetScene()));
  if (panel != nullptr) {
    shown.panel = panel->Name();
    shown.texts = ShownTexts(*panel);
  }
  // The toast shows above every panel and dialogue: what it says is on the screen too.
  if (screen != nullptr) {
    // Added after the panel's texts, and also when no panel is open.
    if (std::string notice = screen->ToastText(); !notice.empty()) shown.texts.push_back(std::move(notice));
  }
  shown.inputBlocked = game_.InputIsHeld();
  shown.battling = MainGameManager::GetIn<InputManager>(runtime).IsBattling.Value();
  shown.hints = data.hintsUsed;
  state::JsonTextWriter writer;
  writer.Write(shown);
  return writer.Text();
}

}  // namespace stairwise
