// LayerModel: the record of one floor, with its listeners and the authored rows form of its grid.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/script_config.h"
#include "platform/vector.h"

namespace model {

// One floor listener: when an element is removed from one of `listenPoss` while `conditions`
// hold, `events` run.
struct ConditionsAndEvents {
  std::string name;
  std::vector<platform::Vector2Int> listenPoss;
  std::vector<ConditionConfig> conditions;
  std::vector<EventConfig> events;

  bool operator==(const ConditionsAndEvents&) const = default;
};

// One character of an authored floor drawing and the tileID it stands for.
struct MapLegendEntry {
  std::string character;  // one character, UTF-8
  std::string tileID;

  bool operator==(const MapLegendEntry&) const = default;
};

// A floor drawn as text: `rows` are the floor's rows from the top one down, one character per
// cell, '.' for an empty cell and any other character looked up in `legend`. It stays in the
// record until the tileIDs can be turned into tileIndexes (ResolveLegend), which fills `mapData`.
struct MapRows {
  std::vector<std::string> rows;
  std::vector<MapLegendEntry> legend;

  bool operator==(const MapRows&) const = default;
};

struct LayerModel {
  std::int32_t layerIndex = 0;
  std::string layerName;
  platform::Vector2Int upPoint;
  platform::Vector2Int downPoint;
  bool canNormalIn = true;
  bool banQuickShop = false;
  bool banJump = false;
  std::int32_t itemRatio = 0;
  std::string bgm;  // music clip asset path, empty for none
  std::vector<ConditionsAndEvents> mapChangeEvents;
  // mapSize × mapSize element indices, cell (x, y) at x * mapSize + y; 0 is an empty cell.
  std::vector<std::int32_t> mapData;
  // The authored drawing while it waits for ResolveLegend; absent once resolved or when the
  // floor gave mapData.
  std::optional<MapRows> mapRows;

  // The number of cells of mapData holding `id`.
  std::int32_t StaursCount(std::int32_t id) const;

  bool operator==(const LayerModel&) const = default;
};

}  // namespace model
