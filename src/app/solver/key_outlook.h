// KeyOutlook: how many keys of each colour the doors on the way up the next floors will take.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/player_attributes.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"

namespace stairwise::solver {

// Keys by colour: yellow, blue, red.
using KeyCounts = std::array<std::int32_t, 3>;

// Reads every element record once: which tiles are doors and what key each takes, which are keys
// and what they give, which cells a walk can cross. Then, for a live state, looks at the floor the
// hero is on and the next few above it: on each, the doors that the cheapest way from where the
// hero arrives (his cell on his own floor, the down stairs on the others) to the up stairs must
// open, less the keys lying on that floor that he can reach without opening a door. What a route
// up those floors cannot do without, and the hero does not hold, is the shortfall: a search that
// spends its last key on a side room sees it before the floor that needs the key.
class KeyOutlook {
 public:
  // `floorsAhead`: the hero's floor and this many floors above it.
  KeyOutlook(const GameConfigDataManager::ElementsByIndex& elements, int floorsAhead);

  KeyCounts Shortfall(const GameRunTimeData::MapDatas& floors, const model::PlayerAttributes& hero) const;

 private:
  struct Tile {
    enum class Kind : std::uint8_t { Open, Wall, Door, UpStairs, DownStairs };
    Kind kind = Kind::Wall;
    KeyCounts opens{};  // the keys a door takes
    KeyCounts gives{};  // the keys picking it up gives
  };
  struct FloorNeed {
    KeyCounts free{};    // keys reachable from the arrival without opening a door
    KeyCounts doors{};   // keys the cheapest way to the up stairs opens doors with
    bool known = false;  // false when the floor has no way up from its arrival
  };

  const Tile& TileAt(std::int32_t tileIndex) const;
  // The need of one floor's cells, walking from `start` (a cell index), or from its down stairs
  // when `start` is negative.
  FloorNeed Need(const std::vector<std::int32_t>& cells, int start) const;

  // The needs of floors walked from their down stairs, by the floor's cells (most floors of a
  // state are those of the state it came from).
  const FloorNeed& NeedFromStairs(const std::vector<std::int32_t>& cells) const;

  std::unordered_map<std::int32_t, Tile> tiles_;
  struct CachedNeed {
    std::vector<std::int32_t> cells;
    FloorNeed need;
  };
  mutable std::unordered_map<std::uint64_t, CachedNeed> fromStairs_;
  Tile wall_;
  int floorsAhead_;
};

}  // namespace stairwise::solver
