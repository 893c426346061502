// FloorDrawing: the cells of one floor as legend characters, with the legend kept to what is drawn.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/layer_model.h"
#include "platform/vector.h"

namespace editor {

using Cell = platform::Vector2Int;

inline constexpr int kFloorSize = 11;
inline constexpr std::string_view kEmptyCharacter = ".";

bool IsOnFloor(Cell cell);
// The characters of a UTF-8 text; nothing when it is not UTF-8.
std::optional<std::vector<std::string>> SplitUtf8(std::string_view text);

// Chooses the legend character of an element new to a floor: the one the mod's other floors use
// most for it, else the first character of its tileID, else the first free of a fixed list.
class LetterChooser {
 public:
  // Counts the characters each tileID is drawn with in `legends`.
  void Learn(const std::vector<model::MapLegendEntry>& legend);
  // A character for `tileID` that is not in `taken` and is not '.'.
  std::string Choose(const std::string& tileID, const std::set<std::string>& taken) const;

 private:
  std::map<std::string, std::map<std::string, int>> uses_;  // tileID → character → floors
};

// A floor's cells, each a legend character or '.', and the legend. Every edit leaves exactly
// the entries that cells use; an element keeps the character it already has on the floor, and
// entries are kept in their order, a new one going before the first entry after it.
class FloorDrawing {
 public:
  FloorDrawing();
  // The drawing of a record's rows and legend, which the record reader has checked.
  static FloorDrawing FromRows(const model::MapRows& rows);
  // The drawing of tileIDs by cell index (x * 11 + y, "" for an empty cell).
  static FloorDrawing FromTiles(const std::vector<std::string>& tiles, const LetterChooser& chooser);

  // The tileID on the cell, "" for an empty cell or a cell off the floor.
  const std::string& TileAt(Cell cell) const;
  // Puts `tileID` on the cell ("" empties it); false when it changes nothing.
  bool Paint(Cell cell, const std::string& tileID, const LetterChooser& chooser);

  // The rows from the top one (y = 10) down, as "mapRows" gives them.
  std::vector<std::string> Rows() const;
  const std::vector<model::MapLegendEntry>& Legend() const { return legend_; }
  // The tileID of every cell by cell index.
  std::vector<std::string> Tiles() const;

  bool operator==(const FloorDrawing&) const = default;

 private:
  static std::size_t IndexOf(Cell cell);
  const model::MapLegendEntry* EntryOf(std::string_view character) const;
  std::string CharacterFor(const std::string& tileID, const LetterChooser& chooser);
  void DropUnusedEntries();

  std::vector<std::string> characters_;  // by cell index
  std::vector<model::MapLegendEntry> legend_;
};

}  // namespace editor
