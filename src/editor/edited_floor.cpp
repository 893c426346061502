// EditedFloor: reading a floor record file into the editor and writing it back in the same layout.
#include "editor/edited_floor.h"

#include <rapidjson/document.h>

#include "model/record_reader.h"
#include "platform/json_reading.h"

namespace editor {
namespace {

JsonNode RowsNode(const FloorDrawing& drawing) {
  std::vector<JsonNode> rows;
  for (std::string& row : drawing.Rows()) rows.push_back(JsonNode::String(std::move(row)));
  return JsonNode::Array(std::move(rows));
}

// Turns the drawing's legend into an object with the map character as the member name, so an entry
// of character "a" and tileID "wall" is written as "a": "wall".
JsonNode LegendNode(const FloorDrawing& drawing) {
  JsonNode legend = JsonNode::Object();
  for (const model::MapLegendEntry& entry : drawing.Legend()) {
    legend.members.emplace_back(entry.character, JsonNode::String(entry.tileID));
  }
  return legend;
}

JsonNode CellNode(Cell cell) {
  JsonNode node = JsonNode::Object();
  node.members.emplace_back("x", JsonNode::Number(cell.x));
  node.members.emplace_back("y", JsonNode::Number(cell.y));
  return node;
}

// The drawing of a floor that gives "mapData", each index turned into its tileID.
std::optional<FloorDrawing> DrawingOfData(const std::vector<std::int32_t>& data, const TileIdLookup& tileIdOf,
                                          const LetterChooser& chooser, std::string& error) {
  // The strings start empty, and index 0 leaves its string so: data of 0, 5 gives an empty first
  // tile and the tileID of element 5 as the second. The order of the data is kept.
  std::vector<std::string> tiles(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == 0) continue;
    // Calling an empty std::function would throw, so a missing lookup is treated like an unknown
    // index. One such index refuses the whole floor, since a tile left out here would be lost when
    // the floor is written.
    std::optional<std::string> tileID = tileIdOf ? tileIdOf(data[i]) : std::nullopt;
    if (!tileID) {
      error = "mapData holds " + std::to_string(data[i]) + ", which no element has";
      return std::nullopt;
    }
    tiles[i] = *tileID;
  }
  return FloorDrawing::FromTiles(tiles, chooser);
}

}  // namespace

JsonNode EditedFloor::Record() const {
  // Works on a copy, so the members as read stay the base for the next call and Record can be
  // called again after further edits.
  JsonNode out = json;
  // A member the file left out stays out while it keeps its default.
  if (layerIndex != record.layerIndex || out.Find("layerIndex") != nullptr) {
    out.Set("layerIndex", JsonNode::Number(layerIndex));
  }
  if (layerName != record.layerName || out.Find("layerName") != nullptr) {
    out.Set("layerName", JsonNode::String(layerName), "layerIndex");
  }
  // A file that holds both members goes to the other branch, matching ReadEditedFloor, which also
  // prefers the rows. So does a new floor, which has neither yet.
  const bool fromData = out.Find("mapData") != nullptr && out.Find("mapRows") == nullptr;
  if (fromData) {
    // The rows take the place of the data.
    for (auto& member : out.members) {
      // Assigning over the pair keeps its position in the object, where removing and appending it
      // would move the rows to the end.
      if (member.first == "mapData") member = {"mapRows", RowsNode(drawing)};
    }
  } else {
    out.Set("mapRows", RowsNode(drawing));
  }
  out.Set("legend", LegendNode(drawing), "mapRows");
  return out;
}

std::optional<EditedFloor> ReadEditedFloor(const std::string& file, const std::string& text,
                                           const TileIdLookup& tileIdOf, const LetterChooser& chooser,
                                           std::string& error, int place) {
  // The checked read first: it refuses nesting too deep for the tree's parser.
  rapidjson::Document document;
  platform::JsonReadError readError;
  // The text is parsed twice: into this document, from which the typed record is read, and into
  // the JsonNode tree, which keeps the members for writing back. The flag makes rapidjson refuse
  // strings with invalid encoding.
  if (!platform::ReadJson<rapidjson::kParseValidateEncodingFlag>(text, document, readError)) {
    error = readError.message;
    return std::nullopt;
  }
  std::optional<JsonNode> json = ParseRecordJson(text, error);
  if (!json) return std::nullopt;
  if (json->kind != JsonNode::Kind::Object) {
    error = "not a floor record";
    return std::nullopt;
  }
  std::vector<model::RecordProblem> problems;
  std::optional<model::LayerModel> record = model::ReadRecord<model::LayerModel>(document, file, problems);
  // The error carries the first problem alone, as "path: problem", even when the reader found
  // several.
  if (!record) {
    error = problems.empty() ? "not a floor record" : problems.front().path + ": " + problems.front().problem;
    return std::nullopt;
  }
  EditedFloor floor;
  floor.file = file;
  floor.place = place;
  floor.json = std::move(*json);
  floor.layerIndex = record->layerIndex;
  floor.layerName = record->layerName;
  // Rows are used as they stand. Data needs the element lookup and the chooser for its letters, so
  // only that branch can fail here.
  if (record->mapRows) {
    floor.drawing = FloorDrawing::FromRows(*record->mapRows);
  } else {
    std::optional<FloorDrawing> drawing = DrawingOfData(record->mapData, tileIdOf, chooser, error);
    if (!drawing) return std::nullopt;
    floor.drawing = std::move(*drawing);
  }
  // Moved last, because the number, the name and the grid are all taken from the record above.
  floor.record = std::move(*record);
  return floor;
}

// The number and name go into the fields, the record and the JSON alike, so that Record sees no
// difference until the author changes one. The drawing's rows and legend are missing from the JSON
// until Record adds them.
EditedFloor NewEditedFloor(const std::string& file, std::int32_t layerIndex, const std::string& layerName) {
  EditedFloor floor;
  floor.file = file;
  floor.layerIndex = layerIndex;
  floor.layerName = layerName;
  floor.record.layerIndex = layerIndex;
  floor.record.layerName = layerName;
  // Row 0 is the bottom one. The division is a whole-number one, so a width of 11 would give x =
  // 5. Both arrival points share this cell at first.
  const Cell arrival{kFloorSize / 2, 0};
  floor.record.upPoint = arrival;
  floor.record.downPoint = arrival;
  floor.json = JsonNode::Object();
  floor.json.members.emplace_back("layerIndex", JsonNode::Number(layerIndex));
  floor.json.members.emplace_back("layerName", JsonNode::String(layerName));
  floor.json.members.emplace_back("upPoint", CellNode(arrival));
  floor.json.members.emplace_back("downPoint", CellNode(arrival));
  return floor;
}

}  // namespace editor
