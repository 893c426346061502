// The play loop: fixed frames, pointer presses turned into taps and drags, and the input hook.
#include "app/play_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/game_scene.h"
#include "app/game_queries.h"
#include "app/input_recorder.h"
#include "dialogue/dialog_panel.h"
#include "platform/game_clock.h"
#include "platform/render/game_window.h"
#include "platform/scene.h"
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
  // Space and Enter turn the shown dialogue's page.
  if (input.kind == GameInput::Kind::Key && input.key == "confirm") {
    DialogPanel* panel = ShownDialogPanel(game_.GetScene());
    if (panel != nullptr && panel->nextBtn && panel->nextBtn->IsUsable()) {
      const auto* canvas = game_.GetScene().FindFirstComponent<platform::Canvas>();
      if (canvas != nullptr)
        Deliver({GameInput::Kind::Tap, canvas->BoundsOf(panel->nextBtn->Object()).Center(), "", 0.0f});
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

void PlayLoop::StepFrame() {
  game_.GetScene().Step(static_cast<float>(platform::GameClock::kHeadlessFrameTime));
  ++frame_;
  if (recorder_ != nullptr) recorder_->FrameDone();
}

bool PlayLoop::OnWindowEvent(const platform::WindowEvent& event) {
  using Kind = platform::WindowEvent::Kind;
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
  }
  return true;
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

bool PlayLoop::Tick(platform::GameWindow& window, Pacing& pacing) {
  constexpr double kFrame = platform::GameClock::kHeadlessFrameTime;
  pacing.events.clear();
  window.Poll(pacing.events);
  for (const platform::WindowEvent& event : pacing.events) {
    if (!OnWindowEvent(event)) return false;
  }
  const auto now = Pacing::Clock::now();
  pacing.owed += std::min(std::chrono::duration<double>(now - pacing.previous).count(), 0.25);
  pacing.previous = now;
  pacing.framesRun = 0;
  while (pacing.owed >= kFrame && pacing.framesRun < kMaxFramesPerDrawing) {
    StepFrame();
    pacing.owed -= kFrame;
    ++pacing.framesRun;
  }
  if (pacing.framesRun == kMaxFramesPerDrawing) pacing.owed = std::min(pacing.owed, kFrame);
  window.Renderer().SetPressedButton(PressedButton());
  window.Present(game_.GetScene().Root());
  if (!pacing.shown) {
    pacing.shown = true;
    if (onFirstPresent) onFirstPresent();
  }
  return true;
}

int PlayLoop::Run(platform::GameWindow& window) {
#ifdef __EMSCRIPTEN__
  static Pacing pacing;  // outlives this call's stack, which the browser takes back
#else
  Pacing pacing;
#endif
  pacing.events.reserve(64);
  StepFrame();  // the scene starts before anything is shown
  pacing.previous = Pacing::Clock::now();
#ifdef __EMSCRIPTEN__
  // The browser calls back once per animation frame. This call does not return: the stack is
  // unwound to the browser without destructors, so the loop and window must not live on it.
  struct Browser {
    PlayLoop* loop;
    platform::GameWindow* window;
    Pacing* pacing;
  };
  static Browser browser;
  browser = {this, &window, &pacing};
  emscripten_set_main_loop_arg(
      [](void* data) {
        auto* state = static_cast<Browser*>(data);
        if (!state->loop->Tick(*state->window, *state->pacing)) emscripten_cancel_main_loop();
      },
      &browser, 0, true);
  return 0;
#else
  for (;;) {
    if (!Tick(window, pacing)) return 0;
    // Without vsync the loop would spin; a millisecond's rest costs no frame.
    if (pacing.framesRun == 0) SDL_Delay(1);
  }
#endif
}

}  // namespace stairwise
