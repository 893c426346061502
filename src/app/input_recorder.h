// InputRecorder: writes every input that reaches the game as a driver script, as the game goes.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "app/game_input.h"
#include "platform/connection.h"
#include "platform/handle.h"
#include "platform/vector.h"

class HintController;

namespace stairwise {

class GameScene;

// The recorder stands between a frame loop and the game's input: the loop hands it every tap,
// key, wheel step and drag (Tap, Key, Wheel, Drag) instead of handing them on itself, and calls
// FrameDone after every fixed step. When a game starts (the start menu's button, or
// MainUI::StartMod), the recorder picks and sets the random seed and opens a new recording in its
// folder, keeping the newest kKeptRecordings. The recording is a driver script — "seed N", the
// settings, the sound choices when one is off ("audio EFFECTS MUSIC"), the mod's saves
// ("saved MOD SLOT TEXT"), "start MOD", then "frames N" between the inputs ("tap X Y", "key
// DIR", "click NAME K", "next", "option I", "scroll X Y STEPS", "drag X Y AMOUNT") — flushed after every input, so a
// crash loses nothing before the last input. Replayed headless, it gives the same game.
//
// Inputs that cannot change the game are not written: taps on no usable button of the user
// interface, taps outside the floor, wheel steps and drags where no scroll view moves. From the
// start of a game until its screen is shown with input free (where the replay's `start` ends)
// the fade's cover takes what the player does, and nothing is handed on; a game that does not
// get there within 30 s of game time is played unrecorded. In the menu too at most one input
// a frame is handed on, so that a tap that starts a game is the last its frame handles. A driver tap, key, click or
// wheel step runs one frame itself, and its input is handled in that frame; at most one such input is handed to the
// game per frame; later inputs of that frame wait, in order, for the next (so the script says exactly what ran). A drag
// moves its scroll view at once, between frames, as `drag` does; it too waits while an input handed on before it awaits
// its frame, so that a tap is routed over the list as it was when the tap was written.
//
// A hint's answer is an input too ("hint answer …"): the recorder takes it from the hint between
// frames, in a frame no other input is handed on in, writes it and hands it in, so that the
// replay gives the same answer to the same frame.
class InputRecorder {
 public:
  static constexpr int kKeptRecordings = 20;

  // Records into `folder` (created when the first game starts). `pickSeed` gives each game's
  // seed; by default one from the clock.
  InputRecorder(GameScene& game, std::filesystem::path folder, std::function<std::uint64_t()> pickSeed = {});
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // The data folder's recordings: "replays" beside the store (--data DIR, else the user's folder).
  static std::filesystem::path ReplaysFolder(const std::optional<std::string>& dataFolder);

  // A tap at a screen point (pixels, origin bottom left): recorded, then posted to the game.
  void Tap(platform::Vector2 screenPoint);
  // An arrow key ("up", "down", "left", "right"): recorded, then posted.
  void Key(const std::string& key);
  // Wheel steps at a screen point (GameInput::Kind::Scroll): recorded, then posted.
  void Wheel(platform::Vector2 screenPoint, float steps);
  // A drag that began at a screen point (GameInput::Kind::Drag): applied, then recorded.
  void Drag(platform::Vector2 screenPoint, float amount);
  // Any of those: recorded and handed on now, or queued behind the inputs that wait for the
  // next frame.
  void Handle(const GameInput& input);
  // After every fixed step of the loop.
  void FrameDone();

  // The recording of the current (or last) game; empty before the first game.
  const std::filesystem::path& CurrentFile() const { return currentFile_; }
  bool IsRecording() const { return phase_ == Phase::Recording; }
  // Frames run since the last written command (what a `frames` line after it would say); −1
  // while that command's own frame has not run yet.
  long long FramesSinceLastInput() const { return pendingFrames_; }

 private:
  enum class Phase { Idle, Starting, Recording };

  // `how` is the driver command that begins the replay: start, or continue for the automatic slot.
  void BeginGame(const std::string& modName, const char* how = "start");
  void OpenNewFile();
  // "saved MOD SLOT TEXT" for each of the mod's save slots in the store.
  void WriteSaves(const std::string& modName);
  void DropOldRecordings();
  // Writes the frames that passed since the last input, then the command, and flushes.
  void Write(const std::string& command);
  bool MustWait(const GameInput& input) const;
  // Writes (when it can change the game) and hands on one input.
  void Run(const GameInput& input);
  void RunTap(platform::Vector2 screenPoint);
  void RunKey(const std::string& key);
  void RunWheel(platform::Vector2 screenPoint, float steps);
  void RunDrag(platform::Vector2 screenPoint, float amount);
  // The input just written and handed on is handled in the coming frame, which is its own.
  void TakeThisFrame();
  // A search's answer, once there is one and the coming frame has no input yet: written, handed in.
  void HandOnHintAnswer();
  // The driver command for a tap the user interface takes; nullopt when it takes it without
  // effect. `caught` tells whether the user interface took it at all.
  std::optional<std::string> UiCommand(platform::Vector2 screenPoint, bool& caught);
  // The floor cell under a screen point; nullopt outside the floor.
  std::optional<platform::Vector2Int> FloorCell(platform::Vector2 screenPoint);

  GameScene& game_;
  std::filesystem::path folder_;
  std::function<std::uint64_t()> pickSeed_;
  std::filesystem::path currentFile_;
  std::ofstream file_;
  Phase phase_ = Phase::Idle;
  // Frames run since the last written command; −1 right after a frame-stepping command, whose
  // own frame is the next one.
  long long pendingFrames_ = 0;
  bool frameInputThisFrame_ = false;
  // When the game being started began to start (game time).
  double startedAt_ = 0.0;
  std::deque<GameInput> deferred_;
  platform::Handle<HintController> hint_;
  // The main screen's StartMod reaches BeginGame while the recorder lives.
  platform::Connection startConnection_;
  platform::Connection continueConnection_;
};

}  // namespace stairwise
