// LiveReload: gathering file changes, checking the mod, reading its records again, rebuilding the floor.
#include "app/live_reload.h"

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
    return say(fmt::format("{} 未重新载入（{} 个问题）：{}", modName, report.problems.size(), report.problems.front()));
  }

  config.currentModName.clear();  // ChangeMod reads a mod again only when it is another
  config.ChangeMod(modName);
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
  MapManager& map = GetManager<MapManager>();
  platform::Vector2Int arrival = hero.cellPos;
  const std::size_t index = static_cast<std::size_t>(arrival.x * 11 + arrival.y);
  const std::int32_t standing = index < cells->size() ? (*cells)[index] : 0;
  const model::MapElementModel* there = standing == 0 ? nullptr : config.GetElementByIndex(standing);
  if (there != nullptr && !there->canPass) arrival = map.GetDefaultPos(hero.layer, 3);
  map.StartRoutine(map.ChangeLayer(hero.layer, arrival, false, false));
  return say(fmt::format("{} 已重新载入：{}", modName,
                         floor->layerName.empty() ? fmt::format("第{}层", hero.layer) : floor->layerName));
}
