// Routines: C++20 coroutines that wait on the game clock, run by the scene's scheduler.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

class RoutineScheduler;
struct RoutineState;

// What a suspended routine waits for. The scheduler tests it once per frame; a wait never ends
// in the frame in which it began.
struct RoutineWait {
  enum class Kind { None, Seconds, NextFrame, Condition };
  Kind kind = Kind::None;
  double resumeAt = 0.0;            // Seconds: game time at which the wait is over
  std::function<bool()> condition;  // Condition: tested once per frame
  long long beganInFrame = 0;
};

// A routine: a move-only owner of a coroutine frame. Write one as a function returning Routine
// that uses co_await on the waits below. Pass arguments by value: a routine may outlive the
// caller's locals, and capturing lambdas must not be coroutines.
//
// A routine is started by Component::StartRoutine, which runs it at once up to its first wait.
// co_await on another Routine runs that one inline (its waits are the caller's waits) and
// resumes the caller when it ends; an exception thrown inside it reaches the caller there.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineState* root = nullptr;          // the scheduled chain this frame belongs to
    std::coroutine_handle<> continuation;  // the routine that awaits this one, if any
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool IsValid() const { return static_cast<bool>(handle_); }
  bool IsDone() const { return !handle_ || handle_.done(); }

  // Awaiting a routine runs it inline as a nested step of the awaiting one.
  bool await_ready() const noexcept { return IsDone(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> caller) noexcept;
  void await_resume();

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle handle) : handle_(handle) {}
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Waits a number of seconds of game time.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle caller) const;
  void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle caller) const;
  void await_resume() const noexcept {}
};

// Waits until the condition holds; it is tested once per frame, from the next frame on.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle caller) const;
  void await_resume() const noexcept {}
};

// A weak reference to a started routine: tells whether it is over, stops it, and can be awaited
// (the awaiting routine resumes in the first frame after the awaited one ended).
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}

  // True when the routine ran to its end, failed or was stopped (or the handle is empty).
  bool IsDone() const;
  // Ends the routine without resuming it. Safe to call from inside the routine itself:
  // it then ends at its next wait.
  void Stop();

  bool await_ready() const noexcept { return IsDone(); }
  void await_suspend(Routine::Handle caller) const;
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<RoutineState> state_;
};

}  // namespace platform
