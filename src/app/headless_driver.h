// The headless driver: plays the game scene from a script of commands, one per line.
#pragma once

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/editor_driver.h"
#include "app/game_scene.h"
#include "platform/connection.h"

namespace platform {
class Button;
}

namespace stairwise {

// Runs driver commands (start, tap, key, click, next, option, scroll, drag, wait, frames,
// settle, state, setting, seed, saved, audio, shot, hint) against a loaded game scene. A line's `#` starts a comment;
// blank lines are skipped. The first failing command stops the script with "error: line N: …".
class HeadlessDriver {
 public:
  explicit HeadlessDriver(GameScene& game);

  // Runs every line; 0 when all ran, 1 after the first error (reported on `errors`).
  int Run(std::istream& script, std::ostream& output, std::ostream& errors);
  // Runs one command line; throws DriverError with the problem when it fails.
  void RunLine(const std::string& line, std::ostream& output);

  // The JSON line of `state`.
  std::string StateLine();
  // The message-log lines written since the last `state` line (or ForgetLog).
  const std::vector<std::string>& LogSinceState() const { return logSinceState_; }
  void ForgetLog() { logSinceState_.clear(); }

 private:
  using Arguments = std::vector<std::string>;
  using Handler = std::function<void(const Arguments&, std::ostream&)>;

  void Start(const Arguments& arguments);
  // `continue MOD`: the start menu's "继续", the mod's automatic slot resumed.
  void Continue(const Arguments& arguments);
  // Waits for the game screen with input free, naming the first error logged since `logged`.
  void AwaitGameScreen(std::size_t logged);
  void StartOnFloor(const Arguments& arguments);
  void Tap(const Arguments& arguments);
  void Key(const Arguments& arguments);
  void Click(const Arguments& arguments);
  // Posts a tap at the button's centre and runs the frame that routes it.
  void TapOn(const platform::Button& button);
  void Next();
  void Option(const Arguments& arguments);
  // Wheel steps and drags at a screen point, as the window hands them to the game.
  void Scroll(const Arguments& arguments);
  void Drag(const Arguments& arguments);
  // The screen point of `X Y AMOUNT`, checked to lie on a scroll view, and the amount.
  platform::Vector2 ScrollPoint(const Arguments& arguments, const char* usage, const char* amountName, float& amount);
  void Wait(const Arguments& arguments);
  void Frames(const Arguments& arguments);
  void Settle();
  void Setting(const Arguments& arguments);
  void Seed(const Arguments& arguments);
  // `saved MOD SLOT TEXT`: the mod's save slot holds the Base64 TEXT, as when a recording began.
  void Saved(const Arguments& arguments);
  // `audio EFFECTS MUSIC`: the sound effects and the music on or off.
  void Audio(const Arguments& arguments);
  void Shot(const Arguments& arguments);
  // `hint` asks for a hint (the hint button); `hint wait` waits for the search out to answer,
  // searching from the state of now; `hint answer ANSWER` is the answer a recording kept.
  void Hint(const Arguments& arguments);

  void StepFrame();
  // Advances until the condition holds; DriverError naming `what` after 30 s of game time.
  void AdvanceUntil(const std::function<bool()>& condition, const std::string& what);

  GameScene& game_;
  std::map<std::string, Handler> handlers_;
  std::vector<std::string> logSinceState_;
  // The main screen's log lines reach logSinceState_ while the driver lives.
  platform::Connection logConnection_;
  std::string modName_;
  // The floor editor's commands, from `edit MOD` on.
  EditorDriver editor_{game_};
};

class DriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace stairwise
