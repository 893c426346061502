// Window events: what the window backend reports, in logical screen points.
#pragma once

#include <string>

#include "platform/vector.h"

namespace platform {

// One event of the window. Points are logical screen points (the 540 × 960 screen, origin at
// the bottom left, +y up), whatever the window's size or pixel density; `pointer` tells mouse
// (0) from touch fingers (1 + finger index). Keys are named: "up", "down", "left", "right"
// (arrows), "confirm" (Space, Enter), "escape", "back" (the phone's back key), letters.
// Hidden and Shown tell when the window stops and starts being seen (minimised or restored,
// hidden or shown, an app sent to the background and brought back), once per change.
//
// While text input is on (GameWindow::StartTextInput), typed text arrives as Text events (UTF-8,
// one or more characters, an input method's whole commit at once) and the text an input method
// is still composing as Composition events (empty when it ends); see GameWindow for the keys.
struct WindowEvent {
  enum class Kind { Quit, PointerDown, PointerMove, PointerUp, Key, Wheel, Hidden, Shown, Text, Composition };
  // The mouse button of a pointer event; touches are Left.
  enum class Button { Left, Right, Middle };
  Kind kind = Kind::Quit;
  Vector2 point;
  int pointer = 0;
  std::string key;
  // Wheel notches, positive away from the user (up).
  float wheel = 0.0f;
  Button button = Button::Left;
  std::string text{};
};

}  // namespace platform
