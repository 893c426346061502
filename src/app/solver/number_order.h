// NumberOrder: which of the hero's numbers a mod never punishes having more of, read from its records.
#pragma once

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/solver/hero_key.h"

namespace stairwise::solver {

// Dominance sets a state aside for one with numbers at least as good; that is sound only for a
// number that no rule of the mod makes worse to have more of. A number is left unordered (two
// states are then compared for equality in it) when the mod's scripts read it in a formula
// ([HP], [ATK], [DEF], [BuyTime], or [BuyCost] other than as a price), or a monster or hero
// ability makes more of it cost more (a monster that raises its attack to the hero's, a share
// of the hero's hp outside 0–100 %, a negative attack multiplier). Scripts that read the hero's
// cell keep cells of one region apart. A text function this reading does not know makes every
// number unordered. What an item does when used is not read: the search does not use items,
// and a state where one can be used is no proof (SolverGame::UsableItemsInPlay).
struct NumberOrder {
  // By the order of HeroNumbers; true: more is never worse.
  std::array<bool, kHeroNumberCount> ordered{};
  // Whether the empty cells of one region are one state.
  bool regionsMerge = true;
  // Why numbers were left unordered, one line each ("atk: 暗黑骑士 has Dauntless").
  std::vector<std::string> reasons;
  // The element names and numbers that scripts place on a floor or give the hero (Insert,
  // GetProp, ChangeLayerData, ReplaceLayerData).
  std::set<std::string> placedByScripts;

  static NumberOrder AllOrdered();
  // Reads every JSON record under the folders (a mod and the mod it builds on).
  static NumberOrder Read(const std::vector<std::filesystem::path>& folders);
  // Reads one JSON text (a record file), adding to what is known; false when it does not parse.
  bool ReadText(std::string_view json, const std::string& source);
};

}  // namespace stairwise::solver
