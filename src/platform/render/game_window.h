// The game window: an SDL window with an accelerated renderer, letterboxing the logical screen.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/render/scene_renderer.h"
#include "platform/render/touch_pointers.h"
#include "platform/render/window_events.h"
#include "platform/vector.h"

namespace platform {

class AssetLoader;
class SceneObject;

// The name a key is posted under: "up", "down", "left", "right", "confirm" (space, enter),
// "escape", "back" (the phone's back key), "f1", "f5", "pageup", "pagedown", "?" (also shift and
// slash), "backspace", "delete" and "a" … "z" for the letters; "" for any other key. The window
// posts a letter pressed with Ctrl as "ctrl+" and the letter.
std::string KeyName(SDL_Keycode key, bool shift);
// The name a key is posted under while text input is on: Enter is "enter" (Space is text, not
// "confirm"), and the keys that type text (letters, "?") are not posted, since their text is;
// the others (arrows, Escape, Backspace, Delete, F keys, Ctrl with a letter) as KeyName says.
std::string TextInputKeyName(SDL_Keycode key, bool shift);

// A resizable, high-density aware window titled as asked, showing the logical screen scaled to
// fit and centred, with bars around it. Drawing waits for the display (vsync) when the driver
// allows. Only one window exists at a time: it owns SDL's video subsystem while it lives.
//
// A frame that would look exactly like the one on the screen is not drawn again (the scene
// renderer's draw lists are compared), unless the window system asked for a redraw (the window
// was exposed, resized, restored or its renderer reset) or skipping is switched off.
class GameWindow {
 public:
  // The window, or nothing with the reason in `error` when there is no display to open it on.
  static std::unique_ptr<GameWindow> Open(const std::string& title, Vector2Int logicalSize, const AssetLoader& assets,
                                          std::string fontFile, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Appends the events that arrived since the last call.
  void Poll(std::vector<WindowEvent>& events);
  // Text input on or off (off when the window opens): while on, typed text arrives as Text and
  // Composition events, and an input method may show its candidates near the area of
  // `min` and `size` (logical screen points, as pointer events give them).
  void StartTextInput(Vector2 min, Vector2 size);
  void StopTextInput();
  bool TextInputOn() const { return textInput_; }

  // Waits up to `milliseconds` for an event to arrive (without taking it), for a loop with nothing to do.
  static void WaitForEvent(int milliseconds);
  // Draws the scene and shows it, unless it would show the same picture again; whether it drew.
  bool Present(const SceneObject& root);

  // Whether frames that look like the one shown are skipped (on by default).
  void SetSkipUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
  // Frames drawn and shown so far.
  std::int64_t PresentedFrames() const { return presented_; }
  // Whether the window is hidden or minimised (as the last events polled said).
  bool Hidden() const { return hidden_; }
  // Whether showing a frame waits for the display's refresh; when not, the caller paces itself.
  bool WaitsForDisplay() const { return vsync_; }
  // The display's refresh rate in frames per second (60 when the display does not say).
  int RefreshRate() const;

  SceneRenderer& Renderer() { return *renderer_; }
  // Where the logical screen lies in the renderer's output, in output pixels.
  SDL_Rect Viewport() const;
  SDL_Window* Handle() const { return window_; }

 private:
  GameWindow(SDL_Window* window, SDL_Renderer* renderer, Vector2Int logicalSize);
  // A point of the window (window coordinates) as a logical screen point; nothing outside the screen.
  std::optional<Vector2> ToLogical(float windowX, float windowY, bool clamp) const;
  void Translate(const SDL_Event& event, std::vector<WindowEvent>& events);
  void TranslateWindowEvent(Uint8 kind, std::vector<WindowEvent>& events);
  void SetHidden(bool hidden, std::vector<WindowEvent>& events);

  SDL_Window* window_;
  SDL_Renderer* sdlRenderer_;
  Vector2Int logicalSize_;
  std::unique_ptr<SceneRenderer> renderer_;
  TouchPointers fingers_;
  // The mouse button held (the first pressed), none while no button is.
  std::optional<WindowEvent::Button> mouseButton_;
  bool textInput_ = false;
  bool skipUnchanged_ = true;
  bool mustDraw_ = true;
  bool hidden_ = false;
  bool vsync_ = false;
  std::int64_t presented_ = 0;
};

}  // namespace platform
