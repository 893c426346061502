// stairwise soak: random play through the headless driver, with the state's invariants checked after every action.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace stairwise {

struct SoakOptions {
  std::string modName;
  std::optional<std::string> modsFolder;
  std::int64_t actions = 1000;
  std::uint64_t seed = 1;
};

// Starts the mod headless (with a store in a fresh temporary folder) and plays `actions`
// random actions: taps on random cells, arrow keys, clicks on random usable buttons, the
// dialogue's next and options, waits, and a start from the menu whenever it shows. After
// every action it checks that
//   - the live floor data and the floor's element table agree cell by cell;
//   - the hero stands on a floor cell and on a loaded floor, with hp ≥ 0 while the game screen
//     shows with input free;
//   - input is not held for more than 30 s of game time (a dialogue or a panel waiting for the
//     player does not count);
//   - the live state written as a save and read back writes the same save again.
// Returns 0 when all held, 1 after the first broken one (named on `errors` with the action
// number and the action), 2 when the game cannot load. A summary line goes to `out`.
int RunSoak(const SoakOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace stairwise
