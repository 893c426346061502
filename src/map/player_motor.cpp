// PlayerMotor: the hero's steps, placement, sprites and passing effects.
#include "map/player_motor.h"

#include <algorithm>
#include <cstdint>

#include "battle/battle_manager.h"
#include "framework/extend_grid.h"
#include "map/map_element.h"
#include "map/map_manager.h"
#include "model/monster_attributes.h"
#include "platform/diagnostic_log.h"
#include "platform/scene_object.h"
#include "platform/sprite_renderer.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"

namespace {

// Four facings times four frames. UpdateSprite's largest index, 3 * 4 + 3 = 15, relies on it.
constexpr std::size_t kMoveSpriteCount = 16;

using Ability = model::MonsterAbilitiesType;

}  // namespace

void PlayerMotor::Init() {
  MEMotor::Init();
  LoadMoveSprites();
}

// Without an owner or a global config, the sprites loaded earlier stay in place.
void PlayerMotor::LoadMoveSprites() {
  MapElement* owner = Owner();
  if (owner == nullptr || owner->gameConfigDataManager == nullptr) return;
  const auto& global = owner->gameConfigDataManager->globalConfigModel;
  if (global) moveSprites = global->playerInfo.moveSprites;
}

void PlayerMotor::UpdatePos() {
  MapElement* owner = Owner();
  if (owner == nullptr) return;
  // The hero object outlives a game: the sprites follow the mod being played.
  LoadMoveSprites();
  const platform::Vector2Int cell = owner->gameRunTimeData->playerAttributes.cellPos;
  owner->cellPosition = cell;
  // Both cells are made equal, so no step from the old position remains.
  lastPositon = cell;
  // Must precede UpdateSprite: progress 0 selects the standing frame, while a finished step's 1
  // would make it return without drawing.
  cellMoveProcess = 0.0f;
  Object().LocalTransform().position =
      owner->map->CellToLocalPos({static_cast<float>(cell.x), static_cast<float>(cell.y)});
  UpdateSprite();
}

void PlayerMotor::UpdateSprite() {
  if (moveSprites.size() != kMoveSpriteCount) return;
  MapElement* owner = Owner();
  if (owner == nullptr || owner->gameRunTimeData == nullptr) return;
  if (cellMoveProcess >= 1.0f) return;
  // A progress of 0.6 gives frame 2; with facing 1 that is sprite 1 * 4 + 2 = 6.
  const int frame = cellMoveProcess < 0.25f ? 0 : cellMoveProcess < 0.5f ? 1 : cellMoveProcess < 0.75f ? 2 : 3;
  const std::int32_t toward = owner->gameRunTimeData->playerAttributes.toward;
  // The facing can be -1, the direction code OnArrived also tests for, and would index outside the
  // list.
  if (toward < 0 || toward > 3) return;
  if (platform::SpriteRenderer* renderer = owner->spriteRenderer.Get()) {
    renderer->SetSprite(moveSprites[static_cast<std::size_t>(toward * 4 + frame)]);
  }
}

// On entry the element already has the new cell while lastPositon still holds the old one, which
// gives the facing. The enter scripts run before the live state's cell and facing are updated;
// passing damage comes last.
void PlayerMotor::OnChangeCell() {
  MapElement* owner = Owner();
  MapManager& map = *owner->map;
  const platform::Vector2Int cell = owner->cellPosition;
  if (const MapElementEntry* entry = map.mapElementDic.Find(cell)) {
    if (MapElement* entered = entry->element.Get()) entered->OnEnter();
  }
  model::PlayerAttributes& hero = owner->gameRunTimeData->playerAttributes;
  hero.cellPos = cell;
  hero.toward = QFrame::Extend::GetNeighborDirection(lastPositon, cell);
  TryClampAndRoundDanmage();
}

void PlayerMotor::OnArrived() {
  MapElement* owner = Owner();
  const int toward = QFrame::Extend::GetNeighborDirection(owner->cellPosition, endPos);
  // No direction towards the goal, so the hero keeps the facing of the walk. Otherwise the hero
  // turns to a goal it stopped beside.
  if (toward == -1) return;
  owner->gameRunTimeData->playerAttributes.toward = toward;
  UpdateSprite();
}

// One pass over the neighbours drives off keep-away monsters, applies each sorcerer's damage at
// once and counts the pincers, whose damage follows the loop and so works on the hp that is left.
void PlayerMotor::TryClampAndRoundDanmage() {
  MapElement* owner = Owner();
  MapManager& map = *owner->map;
  model::PlayerAttributes& hero = owner->gameRunTimeData->playerAttributes;
  const platform::Vector2Int heroCell = owner->cellPosition;
  const bool immune = hero.HasAbility(model::PlayerAbilitiesType::ImmuneMagic);
  int clampCount = 0;
  for (const MapElementEntry& neighbor : map.GetAroundME(heroCell, false)) {
    if (!neighbor.model) continue;
    const model::MonsterAttributes& monster = neighbor.model->monsterAttributes;
    if (monster.HasAbility(Ability::KeepAway)) {
      if (MapElement* fleeing = neighbor.element.Get(); fleeing != nullptr && fleeing->motor) {
        const platform::Vector2Int from = fleeing->cellPosition;
        const int away = QFrame::Extend::GetNeighborDirection(heroCell, from);
        // The cell on the monster's far side: with the hero at (3,3) and the monster at (4,3), it
        // is (5,3). The monster flees only if that cell is valid and has no element in the table.
        const platform::Vector2Int behind = QFrame::Extend::GetNeighborTowardPostion(from, away);
        if (!map.mapElementDic.Contains(behind) && map.IsValidCoordinate(behind)) {
          // Stops the hero's own walk, not the monster's.
          Stop();
          fleeing->motor->StartMove(map.GetANormalPath(from, behind), behind, {});
        }
      }
    }
    // Placed after the keep-away step, so an immune hero still makes monsters flee but takes no
    // passing damage.
    if (immune) continue;
    if (monster.HasAbility(Ability::Clamp)) ++clampCount;
    if (monster.HasAbility(Ability::AroundDanmage)) {
      const std::int32_t sorcery = monster.GetAbilitiesArgInt(Ability::AroundDanmage, 0);
      // Capped to leave 1 hp: with hp 5 and an argument of 8 the hero loses 4, and a second
      // sorcerer then takes 0.
      const std::int32_t danmage = std::min(hero.hp - 1, sorcery);
      hero.hp -= danmage;
      ShowDanmage(danmage);
    }
  }
  // Two or more pincers halve the hp once, however many there are. Integer division rounds the
  // loss down: 7 loses 3 and keeps 4, and 1 loses nothing.
  if (clampCount >= 2) {
    const std::int32_t danmage = hero.hp / 2;
    hero.hp -= danmage;
    ShowDanmage(danmage);
  }
}

// Display only; the caller has already lowered the hp. Without a BattleManager just the log line
// remains.
void PlayerMotor::ShowDanmage(int danmage) {
  platform::DiagnosticLog::InfoFormat("passing damage {}", danmage);
  if (BattleManager* battle = TryGetManager<BattleManager>()) battle->GenerateDanmageText(danmage, true, HitType::hit);
}
