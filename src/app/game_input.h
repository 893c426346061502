// Game input: one thing the player did, in the form the game receives it, and handing it to the game.
#pragma once

#include <string>

#include "platform/vector.h"

namespace platform {
class ScrollView;
class TapRouter;
}  // namespace platform

namespace stairwise {

// What the play loop hands to the game. Points are logical screen points (540 × 960, origin at
// the bottom left), so a recording replays the same whatever the window's size.
//   Tap    a tap at `point`: the UI first, else the floor cell under it
//   Key    `key`: "up", "down", "left", "right" step the hero; "confirm" is the dialogue's next
//          button; "back" closes the open panel
//   Scroll `amount` wheel steps at `point` (positive toward the end of the list)
//   Drag   the scroll view under `point` moves by `amount` layout units (positive: the content
//          moves up, revealing what lies below)
struct GameInput {
  enum class Kind { Tap, Key, Scroll, Drag };
  Kind kind = Kind::Tap;
  platform::Vector2 point;
  std::string key;
  float amount = 0.0f;

  bool operator==(const GameInput&) const = default;
};

// Hands the input to the game as the window does (the driver's commands do the same): taps, keys
// and wheel steps are posted for the next frame's input step, a drag moves its scroll view at once.
void HandToGame(platform::TapRouter& taps, const GameInput& input);

// The scroll view a wheel step or a drag at the point moves: the nearest one on or above the
// user interface element under it; nullptr when there is none.
platform::ScrollView* ScrollViewAt(const platform::TapRouter& taps, platform::Vector2 screenPoint);

// A drag that began at the point: the scroll view there moves at once by `amount` layout units
// (positive: the content moves up, revealing what lies below). False when no scroll view lies
// there.
bool DragScrollView(const platform::TapRouter& taps, platform::Vector2 screenPoint, float amount);

}  // namespace stairwise
