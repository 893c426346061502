// Test set-up of a mod without files: elements and floors put straight into the managers, and entering a floor.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "map/vk_game_manager.h"
#include "map/map_manager.h"
#include "map/me_factory.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "model/const_game_data.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"

namespace test_support {

// Makes the record reachable by its tileID and its tileIndex, as loading would.
inline GameConfigDataManager::ElementRecord AddElement(GameConfigDataManager& config, model::MapElementModel record) {
  auto shared = std::make_shared<const model::MapElementModel>(std::move(record));
  config.mapElementConfigDic.Set(shared->tileID, shared);
  config.indexToMEModelDic.Set(shared->tileIndex, shared);
  return shared;
}

// Adds floor `layer` (named "第N层" unless the record names it) with the given cells, all empty
// when none are given, and widens the mod's floor range.
inline void AddFloor(GameConfigDataManager& config, GameRunTimeData& data, std::int32_t layer,
                     model::LayerModel record = {}, std::vector<std::int32_t> floor = {}) {
  record.layerIndex = layer;
  if (record.layerName.empty()) record.layerName = fmt::format("第{}层", layer);
  config.layerModels.Set(layer, std::move(record));
  config.maxLayerIndex = std::max(config.maxLayerIndex, layer);
  config.minLayerIndex = std::min(config.minLayerIndex, layer);
  if (floor.empty()) floor.assign(model::ConstGameData::mapCellCount, 0);
  data.mapDatas.Set(layer, std::make_shared<std::vector<std::int32_t>>(std::move(floor)));
}

// Puts the hero on the floor at the cell, creating him once, and builds the floor.
inline Player& EnterFloor(GameRunTimeData& data, MEFactory& factory, MapManager& map, std::int32_t layer,
                          platform::Vector2Int cell) {
  data.playerAttributes.layer = layer;
  data.playerAttributes.cellPos = cell;
  factory.GeneratePlayer();
  map.ReflasCurrentMap();
  Player& hero = *VKGameManager::player.Get();
  hero.playerMotor->UpdatePos();
  return hero;
}

}  // namespace test_support
