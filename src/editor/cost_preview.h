// The predicted cost of every monster of a floor for the hero the author says arrives there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/floor_drawing.h"
#include "editor/tower_editor.h"
#include "model/player_attributes.h"

namespace editor {

struct MonsterCost {
  Cell cell;
  std::string tileID;
  // The hp the fight costs, as the game predicts it; 2147483647 when it cannot be won.
  std::int32_t cost = 0;
  // The critical number as the game shows it ("—" when the hero's attack does not count).
  std::string critical;
  bool beatable = false;  // the cost is below the hero's hp
};

struct FloorCosts {
  std::vector<MonsterCost> monsters;  // by cell, column by column from the left
  // The sum of the costs of the monsters that can be beaten; `unbeatable` counts the others.
  std::int64_t total = 0;
  int unbeatable = 0;
};

// The costs of the floor's monsters for `hero`, each as the game predicts it on that floor (a
// monster with the first-strike halo makes every monster of the floor strike first). A monster
// whose abilities do not read counts as unbeatable.
FloorCosts PredictFloorCosts(const TowerEditor& tower, std::size_t slot, const model::PlayerAttributes& hero);

}  // namespace editor
