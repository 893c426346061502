// The play loop: fixed game frames of 1/60 s, and the one place where the player's input reaches the game.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/game_input.h"
#include "platform/handle.h"
#include "platform/render/window_events.h"

namespace platform {
class Button;
class GameWindow;
}  // namespace platform

namespace stairwise {

class GameScene;
class InputRecorder;

// Drives a game scene the way the window plays it. Game time advances only in frames of
// exactly 1/60 s (StepFrame), however often the display shows them, so the same inputs
// delivered before the same frames give the same game. Window events are turned into
// GameInput here (a press and release without much movement is a tap; a press that moves is a
// drag; keys; wheel notches) and every GameInput goes through Deliver, which is where a
// recorder hooks in (SetRecorder, SetInputObserver) and where a replay feeds its inputs. The
// "confirm" key (Space, Enter) is delivered as a tap on the dialogue's next button, or on a page
// of choices on the option the arrow keys highlighted (nothing when none is), so a recording
// sees it.
class PlayLoop {
 public:
  // Called for every delivered input with the number of the frame that will handle it.
  using InputObserver = std::function<void(std::int64_t frame, const GameInput& input)>;

  explicit PlayLoop(GameScene& game);

  // Hands one input to the game: taps, keys and wheel steps are handled at the start of the
  // next frame (the tap routing), "confirm", "back" and drags at once.
  void Deliver(const GameInput& input);
  void SetInputObserver(InputObserver observer) { observer_ = std::move(observer); }
  // Taps, keys, wheel steps and drags go through the recorder (which writes and hands them on)
  // and it hears of every frame; nullptr hands them on directly. The recorder must outlive the loop's use of it.
  void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }

  // Runs one game frame of 1/60 s.
  void StepFrame();
  // Frames run so far.
  std::int64_t Frame() const { return frame_; }

  // Turns a raw window event into inputs (and the press state of the button under the pointer).
  // False for a request to quit.
  bool OnWindowEvent(const platform::WindowEvent& event);
  // The button held down now, for the pressed look.
  const platform::Button* PressedButton() const { return pressedButton_.Get(); }

  // What one turn of the window's loop did.
  enum class Turn { Quit, Drew, Skipped, Hidden };
  // One turn: the window's events, then the frames `elapsedSeconds` of real time ask for (at
  // most a few), then the frame drawn unless it looks as the one shown. While the window is
  // hidden no frame runs and nothing is drawn, and the sound is paused: nothing goes on unseen.
  Turn RunTurn(platform::GameWindow& window, double elapsedSeconds);
  // Plays in the window until it is closed, a turn per display refresh: paced by the display
  // when it waits for it, otherwise by sleeping until the next refresh is due; hidden, it sleeps
  // until an event comes. Returns the exit code 0. In a browser the page's animation frames
  // drive the same turns and the call does not return.
  int Run(platform::GameWindow& window);
  // Called once after the first frame was shown.
  std::function<void()> onFirstPresent;
  // Called after every turn of Run with what it did and how long it took (seconds), for
  // measuring the frame time in the window.
  std::function<void(Turn turn, double seconds)> onTurn;
  // Whether the window was hidden by the last events it reported.
  bool Hidden() const { return hidden_; }

 private:
  void PressAt(platform::Vector2 point, int pointer);
  void MoveTo(platform::Vector2 point, int pointer);
  void ReleaseAt(platform::Vector2 point, int pointer);

  void SetHidden(bool hidden);
  // The button "confirm" presses now, or nullptr.
  const platform::Button* ConfirmTarget() const;

  GameScene& game_;
  InputObserver observer_;
  bool hidden_ = false;
  bool started_ = false;
  bool shown_ = false;
  // Real time not yet turned into frames, in seconds.
  double owed_ = 0.0;
  InputRecorder* recorder_ = nullptr;
  std::int64_t frame_ = 0;
  // The pointer held down: where it went down, where it is, whether it became a drag.
  struct Press {
    int pointer = 0;
    platform::Vector2 start;
    platform::Vector2 last;
    bool dragging = false;
  };
  std::optional<Press> press_;
  std::vector<platform::WindowEvent> events_;
  platform::Handle<platform::Button> pressedButton_;
};

}  // namespace stairwise
