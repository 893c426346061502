// The routine scheduler: starts, resumes and ends routines on the game clock.
#include "platform/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/component.h"
#include "platform/diagnostic_log.h"
#include "platform/game_clock.h"
#include "platform/scene_object.h"

namespace platform {
namespace {

// Runs coroutine routines for components, with one shared state record per started chain. Start
// registers a record and drives it to its first wait; ResumeReady, which the scene calls once per
// frame, tests the waits and resumes the chains whose wait is over. Coroutines are entered through
// Resume, and Finish ends a chain and destroys its frames. Records marked done stay in the list
// until Compact drops them at the end of ResumeReady.
std::string DescribeError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (const auto& state : routines_) state->outermost = Routine();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  auto state = std::make_shared<RoutineState>();
  // An empty or already finished routine yields a handle that reads as done, and nothing is
  // registered.
  if (!routine.IsValid() || routine.IsDone()) {
    state->done = true;
    return RoutineHandle(state);
  }
  state->scheduler = this;
  state->owner = Handle<Component>(&owner);
  state->ownerAddress = &owner;
  state->ownerName = owner.Object().Name();
  state->outermost = std::move(routine);
  state->innermost = state->outermost.handle_;
  state->outermost.handle_.promise().root = state.get();
  // The state joins the list before its first run, so a StopAllOf called from inside that run
  // finds it.
  routines_.push_back(state);
  Resume(*state);
  return RoutineHandle(state);
}

void RoutineScheduler::Resume(RoutineState& state) {
  // While this is set, Stop only records a request, because a coroutine must not be destroyed
  // while it executes. The request is honoured below, once resume() has returned.
  state.running = true;
  state.wait = RoutineWait();
  state.innermost.resume();
  state.running = false;
  if (state.done) {
    // The error lives in the coroutine's promise, so it is read before Finish destroys the frame.
    const std::exception_ptr& error = state.outermost.handle_.promise().error;
    if (error) {
      DiagnosticLog::ErrorFormat("A routine of '{}' ended with an error: {}", state.ownerName, DescribeError(error));
    }
    Finish(state);
  } else if (state.stopRequested) {
    Finish(state);
  }
}

bool RoutineScheduler::WaitIsOver(const RoutineState& state) const {
  const RoutineWait& wait = state.wait;
  // A wait lasts at least until the next frame: one begun in frame 7 is not tested before frame 8,
  // even for zero seconds.
  if (clock_.FrameCount() <= wait.beganInFrame) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::Seconds:
      // Frame times add up in floating point; the tolerance keeps a 1 s wait at 60 frames.
      return clock_.Time() + 1e-9 >= wait.resumeAt;
    case RoutineWait::Kind::Condition:
      return !wait.condition || wait.condition();
    case RoutineWait::Kind::NextFrame:
    case RoutineWait::Kind::None:
      return true;
  }
  return true;
}

void RoutineScheduler::ResumeReady() {
  resuming_ = true;
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A resumed routine may start others, which can reallocate the list; hence the index and the
    // shared_ptr copy. Nothing is erased before Compact, so the indexes stay valid.
    std::shared_ptr<RoutineState> state = routines_[i];
    if (state->done) continue;
    if (!state->owner) {
      Finish(*state);
      continue;
    }
    bool over = false;
    try {
      over = WaitIsOver(*state);
    } catch (const std::exception& exception) {
      DiagnosticLog::ErrorFormat("A routine of '{}' ended: its wait condition failed: {}", state->ownerName,
                                 exception.what());
      Finish(*state);
      continue;
    }
    if (over) Resume(*state);
  }
  resuming_ = false;
  Compact();
}

void RoutineScheduler::StopAllOf(const Component& owner) {
  // Stopping may destroy frames whose destructors start or stop routines: walk by index.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    std::shared_ptr<RoutineState> state = routines_[i];
    if (state->ownerAddress == &owner && !state->done) Stop(*state);
  }
}

void RoutineScheduler::Stop(RoutineState& state) {
  if (state.done) return;
  if (state.running) {
    state.stopRequested = true;
    return;
  }
  Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
  // Marked first, so that a destructor in the frames that calls Stop on this state returns at
  // once.
  state.done = true;
  state.wait = RoutineWait();
  Routine ended = std::move(state.outermost);
  // `ended` destroys the coroutine frames here, after the state already reads as done.
}

void RoutineScheduler::Compact() {
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& state) { return state->done; });
}

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& state) { return !state->done; }));
}

}  // namespace platform
