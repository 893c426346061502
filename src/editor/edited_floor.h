// EditedFloor: one floor record file as the editor holds it, and reading and writing that file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/floor_drawing.h"
#include "editor/record_text.h"
#include "model/layer_model.h"

namespace editor {

// The tileID of a tileIndex, for floors that give "mapData"; nothing for an unknown index.
using TileIdLookup = std::function<std::optional<std::string>(std::int32_t tileIndex)>;

// A floor record: its file, the JSON as read (every member the editor does not manage is
// written back from it unchanged) and the parts the editor changes: the number, the name and
// the drawing. The drawing is written as "mapRows" and "legend"; a floor read from "mapData"
// has it replaced by them at the same place.
struct EditedFloor {
  std::string file;  // the record file, as a path of the file system
  // Which entry of its file's array of records the floor was read from (−1 for a file of one
  // record); it stays the floor's mark in that file while entries are deleted and saved.
  int place = -1;
  JsonNode json;
  model::LayerModel record;  // as read; its grid is the drawing's once the floor is written
  std::int32_t layerIndex = 0;
  std::string layerName;
  FloorDrawing drawing;

  // The record with the editor's parts put in, and as a file's text.
  JsonNode Record() const;
  std::string Text() const { return FormatRecordJson(Record()); }
  // The cell the hero arrives on from the floor below and above.
  Cell DownPoint() const { return record.downPoint; }
  Cell UpPoint() const { return record.upPoint; }

  bool operator==(const EditedFloor&) const = default;
};

// Reads a floor record's text (a file's, or an entry of a file's array at `place`); nothing and
// `error` set when it is not one floor record (not JSON, an array, a field the reader refuses,
// a tileIndex without element).
std::optional<EditedFloor> ReadEditedFloor(const std::string& file, const std::string& text,
                                           const TileIdLookup& tileIdOf, const LetterChooser& chooser,
                                           std::string& error, int place = -1);

// A new floor record: number, name, arrival points at the middle of the bottom row, empty.
EditedFloor NewEditedFloor(const std::string& file, std::int32_t layerIndex, const std::string& layerName);

}  // namespace editor
