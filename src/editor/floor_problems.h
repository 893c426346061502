// The editor's check of one floor: problems the author must fix and hints worth a look.
#pragma once

#include <string>
#include <vector>

#include "editor/floor_drawing.h"
#include "editor/tower_editor.h"

namespace editor {

struct FloorProblem {
  Cell cell;
  std::string text;
  bool hint = false;  // worth a look, not a fault

  bool operator==(const FloorProblem&) const = default;
};

// Checks floor `slot` as drawn now, with the other floors as they are in the editor:
// - a door whose key colour no key on this floor or below, nor the starting hero, gives;
// - stairs whose direction has no floor;
// and as hints: stairs to a floor without stairs back, cells walls close in from the floor's
// arrival cells and stairs, and doors whose two sides already connect. In the order of the cells, problems before
// hints.
std::vector<FloorProblem> CheckFloor(const TowerEditor& tower, std::size_t slot);

// The cells floor `slot`'s listeners watch, with the listener's name.
std::vector<std::pair<Cell, std::string>> ListenedCells(const TowerEditor& tower, std::size_t slot);

}  // namespace editor
