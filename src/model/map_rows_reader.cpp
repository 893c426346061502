// Reading a floor's grid: "mapData", or the authored drawing "mapRows" with its "legend", and resolving it.
#include "model/map_rows_reader.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "model/const_game_data.h"
#include "model/record_reader.h"
#include "platform/json_scalar.h"
#include "platform/nearest_name.h"

namespace model {
namespace {

// Loads a floor's grid from JSON in two stages, reporting problems through a RecordReadContext.
// ReadFloorGrid takes either finished integers into mapData or a drawing, which ReadMapRows checks
// and parks in mapRows. ResolveLegend later turns the parked drawing into mapData, once a lookup
// from tileID to tileIndex is at hand, and drops it. Both stages go through CheckMapRows, whose
// result is views into the drawing's own row strings, so the drawing must stay alive and unchanged
// while those views are in use.
constexpr std::string_view kEmptyCell = ".";
// Scans in legend order, so the first entry wins if a character is listed twice. The result points
// into drawing.legend itself, because DrawingToMapData subtracts the vector's start from it to get
// the entry's position.
const MapLegendEntry* FindLegend(const MapRows& drawing, std::string_view character) {
  for (const MapLegendEntry& entry : drawing.legend) {
    if (entry.character == character) return &entry;
  }
  return nullptr;
}

// The drawing's characters, rows from the top; reports what keeps it from being a floor.
std::optional<std::vector<std::vector<std::string_view>>> CheckMapRows(const MapRows& drawing,
                                                                       const std::string& rowsPath,
                                                                       RecordReadContext& context) {
  const auto size = static_cast<std::size_t>(ConstGameData::mapSize);
  // A wrong row count ends the check at once, since the loop below indexes rows up to size. Later
  // problems only clear `ok`, so one pass reports all the bad rows.
  if (drawing.rows.size() != size) {
    context.Report(rowsPath, fmt::format("expected {} rows, found {}", size, drawing.rows.size()));
    return std::nullopt;
  }
  std::vector<std::vector<std::string_view>> cells;
  bool ok = true;
  for (std::size_t row = 0; row < size; ++row) {
    const std::string path = IndexPath(rowsPath, row);
    std::optional<std::vector<std::string_view>> characters = SplitCharacters(drawing.rows[row]);
    if (!characters) {
      context.Report(path, "not UTF-8 text");
      ok = false;
      continue;
    }
    if (characters->size() != size) {
      context.Report(path, fmt::format("expected {} characters, found {}", size, characters->size()));
      ok = false;
      continue;
    }
    for (std::size_t column = 0; column < size; ++column) {
      std::string_view character = (*characters)[column];
      // Each cell is reported separately: an unlisted character used in three cells gives three
      // problems. The column is counted from 0.
      if (character != kEmptyCell && FindLegend(drawing, character) == nullptr) {
        context.Report(path, fmt::format("'{}' (column {}) has no legend entry", character, column));
        ok = false;
      }
    }
    cells.push_back(std::move(*characters));
  }
  // Rows that failed were not pushed, so after a failure the positions in `cells` may no longer
  // match the drawing's rows. The list is therefore handed out only when every row passed.
  if (!ok) return std::nullopt;
  return cells;
}

// "legend": an object from one character (not '.') to a tileID.
bool ReadLegend(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
                std::vector<MapLegendEntry>& legend) {
  if (!json.IsObject()) {
    context.Report(path, platform::ExpectedJson("an object", json));
    return false;
  }
  bool ok = true;
  for (const auto& member : json.GetObject()) {
    MapLegendEntry entry;
    // The explicit length keeps a key that contains a NUL character whole.
    entry.character.assign(member.name.GetString(), member.name.GetStringLength());
    const std::string entryPath = JoinPath(path, entry.character);
    std::optional<std::vector<std::string_view>> characters = SplitCharacters(entry.character);
    // An empty key splits into zero characters and is reported here too.
    if (!characters || characters->size() != 1) {
      context.Report(entryPath, "a legend key must be one character");
      ok = false;
    } else if (entry.character == kEmptyCell) {
      context.Report(entryPath, "'.' is always an empty cell");
      ok = false;
    }
    // ReadValue stands left of && so that it runs even after a bad key, and both problems of one
    // entry are reported.
    ok = ReadValue(member.value, entryPath, context, entry.tileID) && ok;
    legend.push_back(std::move(entry));
  }
  return ok;
}

// Needs "mapRows" to be present, as its member is dereferenced unchecked; ReadFloorGrid makes sure
// of that. "legend" may be missing, which suits a drawing made only of '.'.
void ReadMapRows(const JsonObjectReader& fields, LayerModel& layer) {
  MapRows drawing;
  RecordReadContext& context = fields.Context();
  const std::size_t before = context.ProblemCount();
  const std::string rowsPath = fields.PathOf("mapRows");
  ReadValue(*fields.Member("mapRows"), rowsPath, context, drawing.rows);
  if (const rapidjson::Value* legend = fields.Member("legend")) {
    ReadLegend(*legend, fields.PathOf("legend"), context, drawing.legend);
  }
  // The results of both reads are ignored in favour of the problem count. Stopping here keeps a
  // half-read drawing from causing follow-on reports, such as missing legend entries.
  if (context.ProblemCount() != before) return;
  // Only the verdict is used here; ResolveLegend splits the rows again when it needs the cells.
  if (CheckMapRows(drawing, rowsPath, context)) layer.mapRows = std::move(drawing);
}

// The byte length of the UTF-8 sequence starting with `lead`, 0 for a byte that starts none.
std::size_t SequenceLength(unsigned char lead) {
  // Bytes 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong forms,
  // and those above 0xF4 would pass the end of Unicode, so all of them give 0.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

// Steps from lead byte to lead byte, cutting one view per code point: the bytes 61 E5 A2 99 give
// two characters, of lengths 1 and 3. A combining mark counts as a character of its own. Empty
// text gives an empty list, not a failure. The views borrow `text`.
std::optional<std::vector<std::string_view>> SplitCharacters(std::string_view text) {
  std::vector<std::string_view> characters;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
    // The length test comes before the continuation bytes are read, so a sequence cut off by the
    // end of the text fails without reading past it.
    if (length == 0 || at + length > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
      if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return std::nullopt;
    }
    characters.push_back(text.substr(at, length));
    at += length;
  }
  return characters;
}

void ReadFloorGrid(const JsonObjectReader& fields, LayerModel& layer) {
  const bool hasData = fields.Member("mapData") != nullptr;
  const bool hasRows = fields.Member("mapRows") != nullptr;
  if (hasData && hasRows) {
    fields.Context().Report(fields.PathOf("mapRows"), "a floor gives mapData or mapRows, not both");
    return;
  }
  if (hasRows) {
    ReadMapRows(fields, layer);
    return;
  }
  // This reports without returning, so mapData is still read and its own problems show up in the
  // same run. A floor with neither form passes without a report.
  if (fields.Member("legend") != nullptr) {
    fields.Context().Report(fields.PathOf("legend"), "a legend needs mapRows");
  }
  if (!hasData) return;
  const std::size_t before = fields.Context().ProblemCount();
  fields.Read("mapData", layer.mapData);
  // The entry count is checked only after a clean read, so a failed read does not also draw a
  // count message.
  if (fields.Context().ProblemCount() == before && layer.mapData.size() != ConstGameData::mapCellCount) {
    fields.Context().Report(fields.PathOf("mapData"), fmt::format("expected {} entries, found {}",
                                                                  ConstGameData::mapCellCount, layer.mapData.size()));
  }
}

namespace {

// The tileIndex of every legend entry, in legend order; nothing when any tileID is unknown.
std::optional<std::vector<std::int32_t>> LookUpLegend(const MapRows& drawing, const TileIndexLookup& lookup,
                                                      std::span<const std::string_view> knownTileIDs,
                                                      const std::string& legendPath, RecordReadContext& context) {
  std::vector<std::int32_t> indexes;
  bool ok = true;
  for (const MapLegendEntry& entry : drawing.legend) {
    // A `lookup` that tests false makes every tileID unknown.
    std::optional<std::int32_t> index = lookup ? lookup(entry.tileID) : std::nullopt;
    if (!index) {
      context.Report(
          JoinPath(legendPath, entry.character),
          fmt::format("unknown tileID \"{}\"{}", entry.tileID, platform::DidYouMean(entry.tileID, knownTileIDs)));
      ok = false;
    }
    // The 0 only holds the place, keeping `indexes` in step with the legend; it never leaves this
    // function, because `ok` is already false.
    indexes.push_back(index.value_or(0));
  }
  if (!ok) return std::nullopt;
  return indexes;
}

// Cell (x, y) at x * mapSize + y; the first row of the drawing is the top one, y = mapSize - 1.
std::vector<std::int32_t> DrawingToMapData(const MapRows& drawing,
                                           const std::vector<std::vector<std::string_view>>& cells,
                                           const std::vector<std::int32_t>& indexes) {
  const auto size = static_cast<std::size_t>(ConstGameData::mapSize);
  std::vector<std::int32_t> mapData(ConstGameData::mapCellCount, 0);
  for (std::size_t row = 0; row < size; ++row) {
    // With a size of 3, the top right character (row 0, x 2) gets y 2 and lands at 2 * 3 + 2 = 8,
    // while the bottom left one (row 2, x 0) lands at 0.
    const std::size_t y = size - 1 - row;
    for (std::size_t x = 0; x < size; ++x) {
      std::string_view character = cells[row][x];
      if (character == kEmptyCell) continue;
      // FindLegend cannot return null here, because `cells` comes from CheckMapRows on this same
      // drawing.
      const auto entry = static_cast<std::size_t>(FindLegend(drawing, character) - drawing.legend.data());
      mapData[x * size + y] = indexes[entry];
    }
  }
  return mapData;
}

}  // namespace

// Returns true at once for a floor without a drawing, so a repeated call after success does
// nothing. On failure the layer is left as it was, with its drawing still in place.
bool ResolveLegend(LayerModel& layer, const TileIndexLookup& lookup, std::string_view file,
                   std::vector<RecordProblem>& problems, std::string_view path,
                   std::span<const std::string_view> knownTileIDs) {
  if (!layer.mapRows) return true;
  RecordReadContext context(file, problems);
  std::optional<std::vector<std::vector<std::string_view>>> cells =
      CheckMapRows(*layer.mapRows, JoinPath(path, "mapRows"), context);
  if (!cells) return false;
  std::optional<std::vector<std::int32_t>> indexes =
      LookUpLegend(*layer.mapRows, lookup, knownTileIDs, JoinPath(path, "legend"), context);
  if (!indexes) return false;
  layer.mapData = DrawingToMapData(*layer.mapRows, *cells, *indexes);
  // The reset must come after the conversion, since `cells` views the strings it destroys.
  layer.mapRows.reset();
  return true;
}

}  // namespace model
