// LiveReload: gathering file changes, checking the mod, reading its records again, rebuilding the floor.
#include "app/live_reload.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "app/content_check.h"
#include "map/map_manager.h"
#include "model/map_element_model.h"
#include "platform/diagnostic_log.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "ui/main_ui.h"

namespace {

using platform::Vector2Int;

constexpr int kFloorSide = 11;

// What stands on a cell of a floor's cells: nothing for an empty cell (or one off the floor).
const model::MapElementModel* ElementAt(const GameConfigDataManager& config, const std::vector<std::int32_t>& cells,
                                        Vector2Int cell) {
  if (cell.x < 0 || cell.y < 0 || cell.x >= kFloorSide || cell.y >= kFloorSide) return nullptr;
  const std::int32_t index = cells[static_cast<std::size_t>(cell.x * kFloorSide + cell.y)];
  return index == 0 ? nullptr : config.GetElementByIndex(index);
}

// Whether the hero can stand on a cell: on the floor, and empty or passable.
bool IsFree(const GameConfigDataManager& config, const std::vector<std::int32_t>& cells, Vector2Int cell) {
  if (cell.x < 0 || cell.y < 0 || cell.x >= kFloorSide || cell.y >= kFloorSide) return false;
  const model::MapElementModel* there = ElementAt(config, cells, cell);
  return there == nullptr || there->canPass;
}

// The free cell nearest to `from` (by steps along rows and columns; on a tie the lower x, then
// the lower y), or nothing on a floor without one.
std::optional<Vector2Int> NearestFreeCell(const GameConfigDataManager& config, const std::vector<std::int32_t>& cells,
                                          Vector2Int from) {
  std::optional<Vector2Int> nearest;
  int nearestSteps = 0;
  for (int x = 0; x < kFloorSide; ++x) {
    for (int y = 0; y < kFloorSide; ++y) {
      const int steps = std::abs(x - from.x) + std::abs(y - from.y);
      if ((nearest && steps >= nearestSteps) || !IsFree(config, cells, {x, y})) continue;
      nearest = Vector2Int{x, y};
      nearestSteps = steps;
    }
  }
  return nearest;
}

}  // namespace

HeroPlace PlaceOnRebuiltFloor(const GameConfigDataManager& config, const std::vector<std::int32_t>& cells,
                              Vector2Int cell, Vector2Int downPoint) {
  if (cells.size() != static_cast<std::size_t>(kFloorSide * kFloorSide) || IsFree(config, cells, cell)) {
    return {cell, ""};
  }
  const model::MapElementModel* there = ElementAt(config, cells, cell);
  const std::string why = there == nullptr ? std::string("不在这一层上")
                                           : "成了" + (there->showName.empty() ? there->tileID : there->showName);
  const std::optional<Vector2Int> free =
      IsFree(config, cells, downPoint) ? std::optional(downPoint) : NearestFreeCell(config, cells, cell);
  if (!free) return {cell, fmt::format("（勇者脚下的({},{}){}，这一层也没有别的空格）", cell.x, cell.y, why)};
  return {*free, fmt::format("（勇者脚下的({},{}){}，他移到了({},{})）", cell.x, cell.y, why, free->x, free->y)};
}

void LiveReload::Watch(const std::string& modsFolder, std::vector<std::string> roots) {
  modsFolder_ = modsFolder;
  roots_ = std::move(roots);
  watch_ = std::make_unique<platform::FileWatch>(modsFolder);
}

void LiveReload::Update(float deltaTime) {
  if (!watch_) return;
  if (!watch_->TakeChanges().empty()) sinceChange_ = 0.0f;
  if (!sinceChange_) return;
  *sinceChange_ += deltaTime;
  if (*sinceChange_ < settleSeconds) return;
  sinceChange_.reset();
  ReloadNow();
}

bool LiveReload::PlaysWatchedMod() const {
  const GameConfigDataManager& config = GetManager<GameConfigDataManager>();
  if (config.currentModName.empty() || modsFolder_.empty()) return false;
  std::error_code error;
  return std::filesystem::is_directory(std::filesystem::path(modsFolder_) / "ModsConfig" / config.currentModName,
                                       error);
}

std::optional<std::string> LiveReload::ReloadNow() {
  if (!PlaysWatchedMod()) return std::nullopt;
  GameConfigDataManager& config = GetManager<GameConfigDataManager>();
  const std::string modName = config.currentModName;
  MainUI* screen = MainUI::FindIn(GetScene().Runtime());
  auto say = [screen](const std::string& text) {
    if (screen != nullptr) screen->Notify(text);  // a toast over the game as well as the log
    return text;
  };

  const stairwise::ContentCheckReport report = stairwise::CheckContent({modName}, roots_);
  if (!report.problems.empty()) {
    for (const std::string& problem : report.problems) platform::DiagnosticLog::Error("reload refused: " + problem);
    // The toast names the file from the mod's own folder: the rest of its path says nothing new.
    std::string first = report.problems.front();
    const std::string modFolder = (std::filesystem::path(modsFolder_) / "ModsConfig" / modName).generic_string() + "/";
    if (first.starts_with(modFolder)) first.erase(0, modFolder.size());
    return say(fmt::format("{} 未重新载入（{} 个问题）：{}", modName, report.problems.size(), first));
  }

  config.currentModName.clear();  // ChangeMod reads a mod again only when it is another
  config.ChangeMod(modName);
  if (onReloaded) onReloaded();
  GameRunTimeData& data = GetManager<GameRunTimeData>();
  model::PlayerAttributes& hero = data.playerAttributes;
  const model::LayerModel* floor = config.LayerModelOf(hero.layer);
  if (floor == nullptr) return say(fmt::format("{} 已重新载入，但没有第{}层了", modName, hero.layer));
  const auto cells = std::make_shared<std::vector<std::int32_t>>(floor->mapData);
  if (auto* stored = data.mapDatas.Find(hero.layer)) {
    *stored = cells;
  } else {
    data.mapDatas.Add(hero.layer, cells);
  }
  const HeroPlace place = PlaceOnRebuiltFloor(config, *cells, hero.cellPos, floor->downPoint);
  MapManager& map = GetManager<MapManager>();
  map.StartRoutine(map.ChangeLayer(hero.layer, place.cell, false, false));
  const std::string floorName = floor->layerName.empty() ? fmt::format("第{}层", hero.layer) : floor->layerName;
  return say(fmt::format("{} 已重新载入：{}{}", modName, floorName, place.note));
}
