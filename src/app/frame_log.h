// FrameLog: the window's turns and their times, written to a file for the window's benchmarks.
#pragma once

#include <fstream>
#include <memory>

#include "app/play_loop.h"
#include "platform/handle.h"

class HintController;

namespace stairwise {

class GameScene;

// With STAIRWISE_FRAME_LOG=FILE in the environment, `stairwise play` writes a line for every turn
// of its loop that ran frames or drew: the seconds since the log began, the turn's own time in
// milliseconds (its events, frames and drawing, not the wait for the next refresh), 1 or 0 for
// whether it drew, and 1 or 0 for whether a hint or a check was being searched meanwhile.
class FrameLog {
 public:
  // Nothing unless the variable names a file that can be written.
  static std::unique_ptr<FrameLog> FromEnvironment(GameScene& game);

  void Add(PlayLoop::Turn turn, double seconds);

 private:
  FrameLog(std::ofstream file, GameScene& game);

  std::ofstream file_;
  platform::Handle<HintController> hint_;
  double started_ = 0.0;
};

}  // namespace stairwise
