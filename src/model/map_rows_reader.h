// Reading a floor's grid: "mapData", or the authored drawing "mapRows" with its "legend".
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "model/layer_model.h"
#include "model/record_json.h"

namespace model {

// Reads "mapData" (mapSize × mapSize integers) or "mapRows" + "legend" into the floor,
// reporting a wrong shape, a character without a legend entry and a floor that gives both.
void ReadFloorGrid(const JsonObjectReader& fields, LayerModel& layer);

// The characters of a UTF-8 text, each as its bytes; nothing when the text is not UTF-8.
std::optional<std::vector<std::string_view>> SplitCharacters(std::string_view text);

}  // namespace model
