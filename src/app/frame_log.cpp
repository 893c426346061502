// FrameLog: a line for every turn of the window's loop, with whether a hint search was running beside it.
#include "app/frame_log.h"

#include <chrono>
#include <cstdlib>

#include <fmt/format.h>

#include "app/game_scene.h"
#include "app/hint/hint_controller.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"

namespace stairwise {
namespace {

// Seconds on the steady clock, which never steps back when the system time is changed. The reading
// has no agreed zero, so only the difference of two readings means anything.
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

}  // namespace

std::unique_ptr<FrameLog> FrameLog::FromEnvironment(GameScene& game) {
  const char* name = std::getenv("STAIRWISE_FRAME_LOG");
  if (name == nullptr || *name == '\0') return nullptr;
  std::ofstream file(name, std::ios::binary);
  if (!file) {
    platform::DiagnosticLog::ErrorFormat("cannot write the frame log {}", name);
    return nullptr;
  }
  return std::unique_ptr<FrameLog>(new FrameLog(std::move(file), game));
}

FrameLog::FrameLog(std::ofstream file, GameScene& game) : file_(std::move(file)), started_(Now()) {
  // Looked up once, when the log is made, so the scene must already be loaded by then.
  hint_ = platform::Handle<HintController>(game.GetScene().FindFirstComponent<HintController>(true));
}

void FrameLog::Add(PlayLoop::Turn turn, double seconds) {
  // These turns are left out, so a gap between two lines' first numbers can be longer than one
  // turn.
  if (turn == PlayLoop::Turn::Quit || turn == PlayLoop::Turn::Hidden) return;
  const HintController* hint = hint_.Get();
  const bool searching = hint != nullptr && hint->Searching();
  // The first number is taken at this call. A turn of 0.0042 s is written as 4.200.
  file_ << fmt::format("{:.4f} {:.3f} {} {}\n", Now() - started_, seconds * 1000.0,
                       turn == PlayLoop::Turn::Drew ? 1 : 0, searching ? 1 : 0);
}

}  // namespace stairwise
