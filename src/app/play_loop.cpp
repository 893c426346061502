// The play loop: fixed frames, pointer presses turned into taps and drags, and the input hook.
#include "app/play_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/game_scene.h"
#include "app/game_queries.h"
#include "app/input_recorder.h"
#include "dialogue/dialog_panel.h"
#include "dialogue/player_option_item.h"
#include "platform/game_clock.h"
#include "platform/render/game_window.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/audio_backend.h"
#include "platform/ui/tap_router.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"

namespace stairwise {
namespace {

// How far (logical px) a pointer may move between press and release and still be a tap.
constexpr float kTapSlop = 12.0f;
// Frames run at most per drawing when the display falls behind; the rest of the backlog is dropped.
constexpr int kMaxFramesPerDrawing = 4;

template <typename T>
T* FindOnOrAbove(platform::SceneObject* object) {
  for (; object != nullptr; object = object->Parent()) {
    if (T* found = object->GetEnabledComponent<T>()) return found;
  }
  return nullptr;
}

float Distance(platform::Vector2 a, platform::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

PlayLoop::PlayLoop(GameScene& game) : game_(game) {}

void PlayLoop::Deliver(const GameInput& input) {
  if (observer_) observer_(frame_, input);
  // Space and Enter turn the shown dialogue's page, or on a page of choices pick the option the
  // arrow keys highlighted (none until one is): as a tap on its button, so it is recorded as one.
  if (input.kind == GameInput::Kind::Key && input.key == "confirm") {
    if (const platform::Button* target = ConfirmTarget()) {
      const auto* canvas = game_.GetScene().FindFirstComponent<platform::Canvas>();
      if (canvas != nullptr) Deliver({GameInput::Kind::Tap, canvas->BoundsOf(target->Object()).Center(), "", 0.0f});
    }
    return;
  }
  GameInput given = input;
  // The phone's back key does what Escape does: the open panel's back button, or the help, the
  // ability panel or a finished advert first.
  if (given.kind == GameInput::Kind::Key && given.key == "back") given.key = "escape";
  if (recorder_ != nullptr) {
    recorder_->Handle(given);
  } else {
    HandToGame(game_.Taps(), given);
  }
}

const platform::Button* PlayLoop::ConfirmTarget() const {
  DialogPanel* panel = ShownDialogPanel(game_.GetScene());
  if (panel == nullptr) return nullptr;
  const platform::Button* target = nullptr;
  if (panel->ShowsChoice()) {
    if (const PlayerOptionItem* option = panel->HighlightedOption()) target = option->S_Button.Get();
  } else {
    target = panel->nextBtn.Get();
  }
  return target != nullptr && target->IsUsable() ? target : nullptr;
}

void PlayLoop::StepFrame() {
  game_.GetScene().Step(static_cast<float>(platform::GameClock::kHeadlessFrameTime));
  ++frame_;
  if (recorder_ != nullptr) recorder_->FrameDone();
}

bool PlayLoop::OnWindowEvent(const platform::WindowEvent& event) {
  using Kind = platform::WindowEvent::Kind;
  const bool pointer =
      event.kind == Kind::PointerDown || event.kind == Kind::PointerMove || event.kind == Kind::PointerUp;
  // The game is played with one button (or a finger): the mouse's others do nothing.
  if (pointer && event.button != platform::WindowEvent::Button::Left) return true;
  switch (event.kind) {
    case Kind::Quit:
      return false;
    case Kind::PointerDown:
      PressAt(event.point, event.pointer);
      break;
    case Kind::PointerMove:
      MoveTo(event.point, event.pointer);
      break;
    case Kind::PointerUp:
      ReleaseAt(event.point, event.pointer);
      break;
    case Kind::Key:
      Deliver({GameInput::Kind::Key, {}, event.key, 0.0f});
      break;
    // A notch up shows what lies above: toward the start of the list.
    case Kind::Wheel:
      Deliver({GameInput::Kind::Scroll, event.point, "", -event.wheel});
      break;
    case Kind::Hidden:
    case Kind::Shown:
      SetHidden(event.kind == Kind::Hidden);
      break;
    case Kind::Text:
    case Kind::Composition:
      break;  // the game has no text fields (the window never starts text input for it)
  }
  return true;
}

void PlayLoop::SetHidden(bool hidden) {
  hidden_ = hidden;
  // A press held when the window went away is let go of without a tap.
  press_.reset();
  pressedButton_.Reset();
  // The real time spent hidden is not owed to the game.
  owed_ = 0.0;
  platform::Services::Audio().SetPaused(hidden);
}

void PlayLoop::PressAt(platform::Vector2 point, int pointer) {
  if (press_) return;  // a second finger is ignored while the first is down
  press_ = Press{pointer, point, point, false};
  pressedButton_.Reset(FindOnOrAbove<platform::Button>(game_.Taps().HitTest(point)));
}

void PlayLoop::MoveTo(platform::Vector2 point, int pointer) {
  if (!press_ || press_->pointer != pointer) return;
  if (!press_->dragging && Distance(point, press_->start) > kTapSlop) {
    press_->dragging = true;
    pressedButton_.Reset();
  }
  if (press_->dragging && point.y != press_->last.y) {
    Deliver({GameInput::Kind::Drag, press_->start, "", point.y - press_->last.y});
  }
  press_->last = point;
}

void PlayLoop::ReleaseAt(platform::Vector2 point, int pointer) {
  if (!press_ || press_->pointer != pointer) return;
  MoveTo(point, pointer);
  const Press released = *press_;
  press_.reset();
  pressedButton_.Reset();
  if (!released.dragging) Deliver({GameInput::Kind::Tap, released.start, "", 0.0f});
}

PlayLoop::Turn PlayLoop::RunTurn(platform::GameWindow& window, double elapsedSeconds) {
  constexpr double kFrame = platform::GameClock::kHeadlessFrameTime;
  if (!started_) {
    started_ = true;
    StepFrame();  // the scene starts before anything is shown
  }
  events_.clear();
  window.Poll(events_);
  const bool wasHidden = hidden_;
  for (const platform::WindowEvent& event : events_) {
    if (!OnWindowEvent(event)) return Turn::Quit;
  }
  platform::Services::Audio().Update();
  if (hidden_) return Turn::Hidden;
  // The time the window was away is not owed to the game.
  if (!wasHidden) owed_ += std::clamp(elapsedSeconds, 0.0, 0.25);
  int frames = 0;
  while (owed_ >= kFrame && frames < kMaxFramesPerDrawing) {
    StepFrame();
    owed_ -= kFrame;
    ++frames;
  }
  if (frames == kMaxFramesPerDrawing) owed_ = std::min(owed_, kFrame);
  window.Renderer().SetPressedButton(PressedButton());
  if (!window.Present(game_.GetScene().Root())) return Turn::Skipped;
  if (!shown_) {
    shown_ = true;
    if (onFirstPresent) onFirstPresent();
  }
  return Turn::Drew;
}

int PlayLoop::Run(platform::GameWindow& window) {
  using Clock = std::chrono::steady_clock;
#ifdef __EMSCRIPTEN__
  // The browser calls back once per animation frame, which paces the loop. This call does not
  // return: the stack is unwound to the browser without destructors, so nothing it needs may
  // live on it.
  struct Browser {
    PlayLoop* loop;
    platform::GameWindow* window;
    Clock::time_point previous;
  };
  static Browser browser;
  browser = {this, &window, Clock::now()};
  emscripten_set_main_loop_arg(
      [](void* data) {
        auto* state = static_cast<Browser*>(data);
        const auto now = Clock::now();
        const Turn turn =
            state->loop->RunTurn(*state->window, std::chrono::duration<double>(now - state->previous).count());
        state->previous = now;
        if (turn == Turn::Quit) emscripten_cancel_main_loop();
      },
      &browser, 0, true);
  return 0;
#else
  const auto refresh =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / window.RefreshRate()));
  auto previous = Clock::now();
  auto nextRefresh = previous;
  for (;;) {
    const auto now = Clock::now();
    const Turn turn = RunTurn(window, std::chrono::duration<double>(now - previous).count());
    previous = now;
    if (onTurn) onTurn(turn, std::chrono::duration<double>(Clock::now() - now).count());
    if (turn == Turn::Quit) return 0;
    if (turn == Turn::Hidden) {
      // Nothing to do until the window comes back or is closed.
      platform::GameWindow::WaitForEvent(250);
      previous = nextRefresh = Clock::now();
      continue;
    }
    // A drawn frame waited for the display already when it waits for vsync; otherwise (no
    // vsync, or nothing drawn) the loop sleeps until the next refresh is due, never spinning.
    nextRefresh += refresh;
    if (turn == Turn::Drew && window.WaitsForDisplay()) {
      nextRefresh = Clock::now();
      continue;
    }
    const auto after = Clock::now();
    if (nextRefresh < after) nextRefresh = after;
    std::this_thread::sleep_until(nextRefresh);
  }
#endif
}

}  // namespace stairwise
