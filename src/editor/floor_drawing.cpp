// FloorDrawing: painting cells with legend characters and keeping the legend minimal and stable.
#include "editor/floor_drawing.h"

#include <algorithm>

#include "model/map_rows_reader.h"

namespace editor {
namespace {

// Characters tried for an element whose tileID gives none.
constexpr std::string_view kSpareCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789#@$%&*+-=?!~^:;<>/|_";

// TileAt returns a reference, so its "no tile" answer needs a string that outlives the call.
const std::string kNoTile;

}  // namespace

bool IsOnFloor(Cell cell) { return cell.x >= 0 && cell.y >= 0 && cell.x < kFloorSize && cell.y < kFloorSize; }

// The views are copied into strings of their own, so the result does not depend on how long `text`
// lives.
std::optional<std::vector<std::string>> SplitUtf8(std::string_view text) {
  const std::optional<std::vector<std::string_view>> characters = model::SplitCharacters(text);
  if (!characters) return std::nullopt;
  return std::vector<std::string>(characters->begin(), characters->end());
}

// Counts add up over calls, so each floor's legend should be learned once; learning one twice
// doubles its weight.
void LetterChooser::Learn(const std::vector<model::MapLegendEntry>& legend) {
  for (const model::MapLegendEntry& entry : legend) ++uses_[entry.tileID][entry.character];
}

std::string LetterChooser::Choose(const std::string& tileID, const std::set<std::string>& taken) const {
  const auto free = [&](const std::string& character) {
    return character != kEmptyCharacter && !character.empty() && !taken.contains(character);
  };
  if (const auto known = uses_.find(tileID); known != uses_.end()) {
    std::vector<std::pair<int, std::string>> byUse;
    // Counts are negated so that an ascending sort puts the most used first: 3 uses of "a" and 5
    // of "b" sort as (-5, b), (-3, a). Equal counts fall back to byte order, which keeps the
    // choice repeatable.
    for (const auto& [character, count] : known->second) byUse.emplace_back(-count, character);
    std::sort(byUse.begin(), byUse.end());
    for (const auto& [count, character] : byUse) {
      if (free(character)) return character;
    }
  }
  // Every character of the tileID gets a try, not just the first: for "wall" with "w" taken, the
  // answer is "a". A tileID that is not UTF-8 goes straight to the spare characters.
  if (const auto own = SplitUtf8(tileID)) {
    for (const std::string& character : *own) {
      if (character != " " && free(character)) return character;
    }
  }
  for (const char spare : kSpareCharacters) {
    if (free(std::string(1, spare))) return std::string(1, spare);
  }
  // More elements on one floor than spare characters: take code points from a private range.
  for (char32_t code = 0xE000;; ++code) {
    // Encodes the code point as three UTF-8 bytes: 0xE000 becomes EE 80 80, and the next one EE 80
    // 81.
    std::string character;
    character += static_cast<char>(0xE0 | (code >> 12));
    character += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    character += static_cast<char>(0x80 | (code & 0x3F));
    if (free(character)) return character;
  }
}

FloorDrawing::FloorDrawing() : characters_(static_cast<std::size_t>(kFloorSize * kFloorSize), "."), legend_() {}

FloorDrawing FloorDrawing::FromRows(const model::MapRows& rows) {
  FloorDrawing drawing;
  drawing.legend_ = rows.legend;
  for (int row = 0; row < kFloorSize && row < static_cast<int>(rows.rows.size()); ++row) {
    const std::vector<std::string> characters =
        SplitUtf8(rows.rows[static_cast<std::size_t>(row)]).value_or(std::vector<std::string>{});
    for (int x = 0; x < kFloorSize && x < static_cast<int>(characters.size()); ++x) {
      // Row 0 is the top of the floor, so it lands on y = 10 and row 10 on y = 0. Cells that a
      // short or unreadable row does not cover keep the constructor's ".", and surplus rows or
      // characters are ignored.
      drawing.characters_[IndexOf({x, kFloorSize - 1 - row})] = characters[static_cast<std::size_t>(x)];
    }
  }
  return drawing;
}

FloorDrawing FloorDrawing::FromTiles(const std::vector<std::string>& tiles, const LetterChooser& chooser) {
  FloorDrawing drawing;
  // Cells are painted column by column from the bottom, and this order decides which element picks
  // its character first when two want the same one.
  for (int x = 0; x < kFloorSize; ++x) {
    for (int y = 0; y < kFloorSize; ++y) {
      const std::size_t index = IndexOf({x, y});
      if (index < tiles.size()) drawing.Paint({x, y}, tiles[index], chooser);
    }
  }
  return drawing;
}

// Cells run up each column: (2, 3) is 2 * 11 + 3 = 25. The cell must be on the floor, since (0,
// 11) would give 11, the index of (1, 0).
std::size_t FloorDrawing::IndexOf(Cell cell) { return static_cast<std::size_t>(cell.x * kFloorSize + cell.y); }

const model::MapLegendEntry* FloorDrawing::EntryOf(std::string_view character) const {
  for (const model::MapLegendEntry& entry : legend_) {
    if (entry.character == character) return &entry;
  }
  return nullptr;
}

// The reference may point into the legend, so it holds only until the next edit of the drawing.
const std::string& FloorDrawing::TileAt(Cell cell) const {
  if (!IsOnFloor(cell)) return kNoTile;
  const model::MapLegendEntry* entry = EntryOf(characters_[IndexOf(cell)]);
  return entry != nullptr ? entry->tileID : kNoTile;
}

bool FloorDrawing::Paint(Cell cell, const std::string& tileID, const LetterChooser& chooser) {
  if (!IsOnFloor(cell) || TileAt(cell) == tileID) return false;
  // The old character is still in the legend while the new one is chosen, so a new element does
  // not take over the letter of the one it replaces. Unused entries are dropped only after the
  // cell is set; before that, the new entry would itself count as unused.
  characters_[IndexOf(cell)] = tileID.empty() ? std::string(kEmptyCharacter) : CharacterFor(tileID, chooser);
  DropUnusedEntries();
  return true;
}

std::string FloorDrawing::CharacterFor(const std::string& tileID, const LetterChooser& chooser) {
  for (const model::MapLegendEntry& entry : legend_) {
    if (entry.tileID == tileID) return entry.character;
  }
  std::set<std::string> taken;
  for (const model::MapLegendEntry& entry : legend_) taken.insert(entry.character);
  std::string character = chooser.Choose(tileID, taken);
  // Only the new entry is placed by byte order, the others keep theirs: "c" goes between "b" and
  // "d", or at the end when no entry is greater.
  const auto after = std::find_if(legend_.begin(), legend_.end(),
                                  [&](const model::MapLegendEntry& entry) { return entry.character > character; });
  legend_.insert(after, model::MapLegendEntry{character, tileID});
  return character;
}

void FloorDrawing::DropUnusedEntries() {
  std::erase_if(legend_, [&](const model::MapLegendEntry& entry) {
    return std::find(characters_.begin(), characters_.end(), entry.character) == characters_.end();
  });
}

std::vector<std::string> FloorDrawing::Rows() const {
  std::vector<std::string> rows;
  // Writes y = 10 first, the reverse of the flip in FromRows, so a full set of rows comes back in
  // the same order.
  for (int y = kFloorSize - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < kFloorSize; ++x) row += characters_[IndexOf({x, y})];
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> FloorDrawing::Tiles() const {
  std::vector<std::string> tiles(characters_.size());
  for (int x = 0; x < kFloorSize; ++x) {
    for (int y = 0; y < kFloorSize; ++y) tiles[IndexOf({x, y})] = TileAt({x, y});
  }
  return tiles;
}

}  // namespace editor
