// InputRecorder: writes every input that reaches the game as a driver script, as the game goes.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/vector.h"

namespace stairwise {

class GameScene;

// The recorder stands between a frame loop and the game's input: the loop hands it every tap and
// key (Tap, Key) instead of posting them itself, and calls FrameDone after every fixed step. When
// a game starts (the start menu's button, or MainUI::StartMod), the recorder picks and sets the
// random seed and opens a new recording in its folder, keeping the newest kKeptRecordings. The
// recording is a driver script — "seed N", the settings, "start MOD", then "frames N" between the
// inputs ("tap X Y", "key DIR", "click NAME K", "next", "option I") — flushed after every input,
// so a crash loses nothing before the last input. Replayed headless, it gives the same game.
//
// Inputs that cannot change the game are not written: taps on no usable button of the user
// interface, taps outside the floor, anything before the game screen is shown with input free.
// A driver tap or key runs one frame itself; at most one such input is handed to the game per
// frame; later inputs of that frame wait, in order, for the next (so the script says exactly what
// ran).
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
  // After every fixed step of the loop.
  void FrameDone();

  // The recording of the current (or last) game; empty before the first game.
  const std::filesystem::path& CurrentFile() const { return currentFile_; }
  bool IsRecording() const { return phase_ == Phase::Recording; }

 private:
  enum class Phase { Idle, Starting, Recording };
  struct Deferred {
    bool isKey = false;
    platform::Vector2 point;
    std::string key;
  };

  void BeginGame(const std::string& modName);
  void OpenNewFile();
  void DropOldRecordings();
  // Writes the frames that passed since the last input, then the command, and flushes.
  void Write(const std::string& command);
  // A frame-stepping input (a floor tap or a key): written and posted now, or deferred when one
  // already ran this frame.
  void FrameInput(const Deferred& input);
  void Handle(const Deferred& input);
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
  std::deque<Deferred> deferred_;
};

}  // namespace stairwise
