// Game input: one thing the player did, in the form the game receives it.
#pragma once

#include <string>

#include "platform/vector.h"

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

}  // namespace stairwise
