// Routines: the awaitables and the hand-over between nested routines.
#include "platform/routine.h"

#include "platform/game_clock.h"
#include "platform/routine_scheduler.h"

namespace platform {
namespace {

// The wait is stored on the root, not on the caller, so a chain of nested routines has a single
// wait, whichever of them is suspended.
void SetWait(Routine::Handle caller, RoutineWait wait) {
  RoutineState* root = caller.promise().root;
  if (root == nullptr) return;
  wait.beganInFrame = root->scheduler->Clock().FrameCount();
  root->wait = std::move(wait);
}

}  // namespace

// A nested routine hands control straight back to the one awaiting it, after making that one the
// innermost again. Without a continuation the chain itself has ended: it is marked done and
// control returns to whoever resumed it.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
  promise_type& promise = self.promise();
  if (promise.continuation) {
    if (promise.root != nullptr) promise.root->innermost = promise.continuation;
    return promise.continuation;
  }
  if (promise.root != nullptr) promise.root->done = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> caller) noexcept {
  promise_type& nested = handle_.promise();
  nested.continuation = caller;
  nested.root = caller.promise().root;
  // The nested routine becomes the innermost, and returning its handle starts it at once, within
  // the same resume.
  if (nested.root != nullptr) nested.root->innermost = handle_;
  return handle_;
}

void Routine::await_resume() {
  if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void WaitSeconds::await_suspend(Routine::Handle caller) const {
  RoutineState* root = caller.promise().root;
  if (root == nullptr) return;
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::Seconds;
  // The end is fixed when the wait begins: 2.5 seconds awaited at time 10 end at 12.5.
  wait.resumeAt = root->scheduler->Clock().Time() + seconds;
  SetWait(caller, std::move(wait));
}

void NextFrame::await_suspend(Routine::Handle caller) const {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::NextFrame;
  SetWait(caller, std::move(wait));
}

void WaitUntil::await_suspend(Routine::Handle caller) const {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::Condition;
  wait.condition = condition;
  SetWait(caller, std::move(wait));
}

bool RoutineHandle::IsDone() const {
  // An expired state counts as done.
  std::shared_ptr<RoutineState> state = state_.lock();
  return !state || state->done;
}

void RoutineHandle::Stop() {
  if (std::shared_ptr<RoutineState> state = state_.lock()) state->scheduler->Stop(*state);
}

void RoutineHandle::await_suspend(Routine::Handle caller) const {
  RoutineWait wait;
  wait.kind = RoutineWait::Kind::Condition;
  // The condition holds a copy of the handle, whose weak pointer does not keep the awaited
  // routine's state alive.
  wait.condition = [awaited = *this] { return awaited.IsDone(); };
  SetWait(caller, std::move(wait));
}

}  // namespace platform
