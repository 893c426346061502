// MapManager: floor changes, arrival cells and the search for floors that can be entered.
#include <algorithm>
#include <limits>

#include "framework/extend_grid.h"
#include "map/hero_reference.h"
#include "map/map_manager.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "platform/scene.h"
#include "state/game_run_time_data.h"
#include "ui/main_ui.h"

namespace {

using platform::Vector2Int;

// Marks "no cell" on both sides: GetDefaultPos returns it when it has no arrival cell, and
// ChangeLayer reads it as keeping the hero's cell, so the result of one can be handed straight to
// the other.
constexpr Vector2Int kNoCell{-1, -1};
constexpr float kFadeSeconds = 0.5f;

}  // namespace

// The name is fetched first, so a floor number the mod lacks throws before the fade starts or the
// hero's state changes.
platform::Routine MapManager::ChangeLayer(std::int32_t value, Vector2Int pos, bool withFade, bool autoSave) {
  const std::string layerName = LayerAt(value).layerName;
  if (withFade) {
    if (MainUI* ui = MainUI::FindIn(GetScene().Runtime()))
      ui->StartFade(kFadeSeconds, 0.0f, kFadeSeconds, {}, layerName);
    // Waits even when no main screen was found, so the floor changes at the same moment with or
    // without a visible fade.
    co_await platform::WaitSeconds{kFadeSeconds};
  }
  model::PlayerAttributes& hero = gameRunTimeData->playerAttributes;
  // Only enterable floors widen the visited range. With a range of 0 to 5, entering floor 8 gives
  // 0 to 8, while a floor with canNormalIn false leaves it at 0 to 5.
  if (LayerAt(value).canNormalIn) {
    hero.maxLayer = std::max(hero.maxLayer, value);
    hero.minLayer = std::min(hero.minLayer, value);
  }
  if (pos != kNoCell) {
    hero.cellPos = pos;
    if (Player* player = HeroReference::Of(GetScene().Runtime()); player != nullptr && player->playerMotor) {
      player->playerMotor->UpdatePos();
    }
  }
  // Must come before the rebuild, which picks the floor array by the hero's layer; the other way
  // round the old floor would be built again.
  hero.layer = value;
  ReflasCurrentMap();
  if (!autoSave) co_return;
  // By the next frame the element objects dropped by the rebuild are gone.
  co_await platform::NextFrame{};
  if (!gameRunTimeData->recordsSaves) co_return;
  const std::string key = GameRunTimeData::SaveSlotKey(gameConfigDataManager->currentModName, 0);
  gameRunTimeData->Save(key, gameRunTimeData->GenerateSaveDataJson(true));
}

// Returns the live array itself, not a copy. A floor whose entry holds no array fails with the
// same exception type as a missing floor, so callers handle one kind of failure.
const std::vector<std::int32_t>& MapManager::FloorDataOf(std::int32_t layer) const {
  const SaveDataModel::FloorData& floor = gameRunTimeData->mapDatas.At(layer);
  if (!floor) throw std::out_of_range("the floor has no data");
  return *floor;
}

std::int32_t MapManager::StairsIndex(const char* tileID) const {
  return gameConfigDataManager->mapElementConfigDic.At(tileID)->tileIndex;
}

Vector2Int MapManager::GetDefaultPos(std::int32_t target, std::int32_t posType) const {
  switch (posType) {
    case 0:
      return QFrame::Extend::IndexOf2D(FloorDataOf(target), StairsIndex(kDownStairs));
    case 1:
      return QFrame::Extend::IndexOf2D(FloorDataOf(target), StairsIndex(kUpStairs));
    case 3:
      return LayerAt(target).downPoint;
    case 4:
      return LayerAt(target).upPoint;
    default:
      return kNoCell;
  }
}

// With the hero on floor 3, targets 3 and 2 look for up stairs and target 4 for down stairs. Two
// or more such stairs leave the way back ambiguous, so they are treated like none. The floor's
// live data must exist even when the stored point ends up being used.
Vector2Int MapManager::GetDefaultPos(std::int32_t target, bool hold) const {
  const bool goingDown = gameRunTimeData->playerAttributes.layer >= target;
  const std::int32_t stairs = StairsIndex(goingDown ? kUpStairs : kDownStairs);
  const model::LayerModel& layer = LayerAt(target);
  const Vector2Int fallback = goingDown ? layer.upPoint : layer.downPoint;
  const std::vector<std::int32_t>& floor = FloorDataOf(target);
  if (std::ranges::count(floor, stairs) == 1) return QFrame::Extend::IndexOf2D(floor, stairs);
  return hold ? kNoCell : fallback;
}

std::int32_t MapManager::GetCanInLayer(std::int32_t offset) const {
  // Computed in 64 bits: a target beyond the 32-bit range clamps to the last floor as any other.
  const std::int64_t wide = std::int64_t{gameRunTimeData->playerAttributes.layer} + offset;
  const auto target = static_cast<std::int32_t>(std::clamp<std::int64_t>(wide, std::numeric_limits<std::int32_t>::min(),
                                                                         std::numeric_limits<std::int32_t>::max()));
  // Searches onward in the direction of the jump first, then back from the same target. From floor
  // 5 with offset 2 it tries 7, 8 and up, then 7, 6, 5 and down, so the result can be the hero's
  // own floor.
  const std::int32_t found = FindFarthestNormalInIndex(offset > 0, target);
  if (found != -1) return found;
  return FindFarthestNormalInIndex(offset < 0, target);
}

std::int32_t MapManager::FindFarthestNormalInIndex(bool direction, std::int32_t target) const {
  const std::int32_t low = gameConfigDataManager->minLayerIndex;
  const std::int32_t high = gameConfigDataManager->maxLayerIndex;
  const std::int32_t step = direction ? 1 : -1;
  // With floors 0 to 20 and target 25, the search starts at 20: upward it tests that floor alone,
  // downward it goes on to 19. Each floor number it passes needs a record, since LayerAt throws
  // for a gap.
  for (std::int32_t layer = std::clamp(target, low, high); layer >= low && layer <= high; layer += step) {
    if (LayerAt(layer).canNormalIn) return layer;
  }
  return -1;
}

bool MapManager::HasNormalInAfterIndex(bool direction, std::int32_t index) const {
  const std::int32_t low = gameConfigDataManager->minLayerIndex;
  const std::int32_t high = gameConfigDataManager->maxLayerIndex;
  // Unlike FindFarthestNormalInIndex, an index outside the range is refused, not clamped, and the
  // index itself is not tested: from 20 upward in a range ending at 20 the answer is false.
  if (index < low || index > high) return false;
  const std::int32_t step = direction ? 1 : -1;
  for (std::int32_t layer = index + step; layer >= low && layer <= high; layer += step) {
    if (LayerAt(layer).canNormalIn) return true;
  }
  return false;
}
