// Replay check: random games played through the window's loop, each recording replayed headless to the same state.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace stairwise {

struct ReplayCheckOptions {
  std::optional<std::string> modsFolder;
  // The mod a game starts when the start menu's own buttons did not start one.
  std::string modName;
  // Games played one after another in one game process, as a player plays in one window.
  int games = 4;
  // Player actions per game (a tap, a key, a wheel step, a drag, or several in one frame).
  int actionsPerGame = 40;
  std::uint64_t seed = 1;
  // The window's game searches for hints as the player's does, on worker threads, and the player
  // now and then waits for an answer in real time: each answer reaches the game at a frame only
  // the recording knows.
  bool liveHints = false;
};

// Plays `games` games in one game scene through the play loop with the recorder attached, each
// from the start menu, with random window input: taps on usable buttons, cells and anywhere,
// command and arrow keys, confirm and back, wheel steps, drags, and several inputs in one frame,
// at random moments between frames. At each game's end (its action budget, or the menu shown
// again) it notes the state line and the screen. Then it replays every recording headless, in a
// fresh store, up to the same frame, and checks the replay ends in the same state (every member
// of the state line but the game time) and shows the same screen. Returns 0 when every replay
// matched, 1 after the first divergence (named on `errors` with the recording), 2 when the game
// cannot load. A summary line goes to `out`.
int RunReplayCheck(const ReplayCheckOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace stairwise
