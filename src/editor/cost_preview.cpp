// The predicted cost of a floor's monsters, through the game's own battle prediction.
#include "editor/cost_preview.h"

#include <limits>

#include "battle/battle_manager.h"
#include "battle/battle_simulation.h"
#include "model/number_text.h"

namespace editor {
namespace {

using MonsterAbilitiesType = model::MonsterAttributes::MonsterAbilitiesType;

// Predicts what each monster drawn on a floor would cost the hero in hp and adds up the fights the
// hero would survive. PredictFloorCosts first gathers the monsters and then simulates each fight,
// because a single monster with the first-strike halo changes the inputs for all of them,
// including those found before it.
bool HasFirstStrikeHalo(const model::MonsterAttributes& monster) {
  return monster.HasAbility(MonsterAbilitiesType::Halo) &&
         monster.GetAbilitiesArg(MonsterAbilitiesType::Halo) == "Sente";
}

}  // namespace

FloorCosts PredictFloorCosts(const TowerEditor& tower, std::size_t slot, const model::PlayerAttributes& hero) {
  const FloorDrawing& drawing = tower.Floor(slot).drawing;
  std::vector<std::pair<Cell, const model::MapElementModel*>> monsters;
  BattleInputs inputs;
  inputs.liveHeroHp = hero.hp;
  for (int x = 0; x < kFloorSize; ++x) {
    for (int y = 0; y < kFloorSize; ++y) {
      const CatalogElement* element = tower.Catalog().Find(drawing.TileAt({x, y}));
      if (element == nullptr || element->record->elementType != model::ElementType::Monster) continue;
      monsters.emplace_back(Cell{x, y}, element->record.get());
      if (HasFirstStrikeHalo(element->record->monsterAttributes)) inputs.hasSenteHalo = true;
    }
  }
  FloorCosts costs;
  for (const auto& [cell, record] : monsters) {
    // Starts as unbeatable at the highest cost, so that a FormatError from either call below
    // leaves an entry that is still listed but not added to the total.
    MonsterCost cost{cell, record->tileID, std::numeric_limits<std::int32_t>::max(), "", false};
    try {
      int critical = 0;
      cost.cost = BattleSimulation::GetAllDanmage(record->monsterAttributes, hero, critical, inputs);
      cost.critical = BattleManager::CriticalText(record->monsterAttributes, hero, critical);
      // A cost equal to the hero's hp is not beatable. Each fight starts from the same hp: with
      // 100 hp, two monsters costing 60 are both beatable and the total is 120.
      cost.beatable = cost.cost < hero.hp;
    } catch (const model::FormatError&) {
      cost.critical = "?";
    }
    if (cost.beatable) {
      costs.total += cost.cost;
    } else {
      ++costs.unbeatable;
    }
    costs.monsters.push_back(std::move(cost));
  }
  return costs;
}

}  // namespace editor
