// Reading a floor's grid: "mapData", or the authored drawing "mapRows" with its "legend".
#pragma once

#include "model/layer_model.h"
#include "model/record_json.h"

namespace model {

// Reads "mapData" (mapSize × mapSize integers) or "mapRows" + "legend" into the floor,
// reporting a wrong shape, a character without a legend entry and a floor that gives both.
void ReadFloorGrid(const JsonObjectReader& fields, LayerModel& layer);

}  // namespace model
