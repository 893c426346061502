// Reading the game's records from JSON: defaults for absent fields, every fault reported, never thrown.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

#include "model/dialog_models.h"
#include "model/global_config_model.h"
#include "model/layer_model.h"
#include "model/map_element_model.h"
#include "model/monster_attributes.h"
#include "model/player_attributes.h"
#include "model/record_problem.h"
#include "model/script_config.h"

namespace model {

// Reads one record of kind `Record` from `json`. Field names are the game's own; an absent or
// null field keeps its default; enumerations are read by name or by number; sprites and clips
// are asset path strings; cells are {"x": 3, "y": 4}; a dialogue page's `Pawn` is a tileID
// (resolved later by ResolveElementRefs).
//
// Authoring conveniences: an event or condition may be the script object itself instead of
// {"args": "<text>"}; a floor may give "mapRows" and "legend" instead of "mapData" (turned into
// mapData later by ResolveLegend).
//
// Every fault is added to `problems` with `file` and its JSON path (prefixed by `path`, the
// record's own path inside the file, e.g. "[3]" for the fourth record of an array). A record
// with any fault gives nothing. Nothing is thrown on bad data.
//
// `Record` is one of: MapElementModel, LayerModel, GlobalConfigModel, DialogsModel,
// PlayerAttributes, MonsterAttributes, PropAttributes, BlockAttributes, NPCAttributes,
// EffectAttributes, DialogStruct, DialogItem, PlayerOptionModel, PlayerInfo, ConditionsAndEvents,
// EventConfig, ConditionConfig.
template <typename Record>
std::optional<Record> ReadRecord(const rapidjson::Value& json, std::string_view file,
                                 std::vector<RecordProblem>& problems, std::string_view path = {});

// The tileIndex of the element record with this tileID, or nothing when no record has it.
using TileIndexLookup = std::function<std::optional<std::int32_t>(std::string_view tileID)>;

// Turns a floor's authored drawing (`mapRows`) into `mapData`: cell (x, y) at index x * 11 + y,
// the first row being y = 10, '.' an empty cell (0) and every other character its legend
// entry's tileIndex. A floor without a drawing is left alone. A tileID unknown to `lookup` is
// reported at "legend.<character>", with the nearest of `knownTileIDs`; the floor then stays
// unresolved and the result is false.
bool ResolveLegend(LayerModel& layer, const TileIndexLookup& lookup, std::string_view file,
                   std::vector<RecordProblem>& problems, std::string_view path = {},
                   std::span<const std::string_view> knownTileIDs = {});

// The element record with this tileID, or null when there is none.
using ElementLookup = std::function<const MapElementModel*(std::string_view tileID)>;

// Points every dialogue page's `Pawn` inside the record (a monster's dialogues, a character's,
// or the mod's named dialogues) at its element record. A tileID unknown to `lookup`, the empty
// one included, is reported at the page's "….Pawn" path and left null; false when any was.
bool ResolveElementRefs(MapElementModel& element, const ElementLookup& lookup, std::string_view file,
                        std::vector<RecordProblem>& problems, std::string_view path = {});
bool ResolveElementRefs(DialogsModel& dialogs, const ElementLookup& lookup, std::string_view file,
                        std::vector<RecordProblem>& problems, std::string_view path = {});

}  // namespace model
