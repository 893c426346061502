// The scheduler that owns every running routine and resumes them once per frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/routine.h"

namespace platform {

class Component;
class GameClock;

// One started routine chain: the outermost routine, the innermost one currently running,
// what it waits for and who owns it.
struct RoutineState {
  RoutineScheduler* scheduler = nullptr;
  Routine outermost;
  std::coroutine_handle<> innermost;
  RoutineWait wait;
  Handle<Component> owner;
  const Component* ownerAddress = nullptr;  // to find the owner's routines while it is torn down
  std::string ownerName;
  bool running = false;
  bool stopRequested = false;
  bool done = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const GameClock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Registers the routine under its owner and runs it at once up to its first wait.
  RoutineHandle Start(Component& owner, Routine routine);
  // Resumes, in start order, every routine whose wait is over. Routines started during this
  // call wait for the next one.
  void ResumeReady();
  // Ends every routine of the owner without resuming it.
  void StopAllOf(const Component& owner);
  void Stop(RoutineState& state);

  std::size_t RunningCount() const;
  const GameClock& Clock() const { return clock_; }

 private:
  void Resume(RoutineState& state);
  bool WaitIsOver(const RoutineState& state) const;
  void Finish(RoutineState& state);
  void Compact();

  const GameClock& clock_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  bool resuming_ = false;
};

}  // namespace platform
