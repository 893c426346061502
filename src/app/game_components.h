// The game's component types, registered under the names scene files use.
#pragma once

namespace stairwise {

// Registers every component type of the game with the component registry; safe to call again.
void RegisterGameComponents();

}  // namespace stairwise
