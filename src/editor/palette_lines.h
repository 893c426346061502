// PaletteLines: the palette's contents as lines — a group's name, then its elements a row at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "editor/element_catalog.h"

namespace editor {

struct PaletteLine {
  std::string group;                 // a group's name line when not empty
  std::vector<std::string> tileIDs;  // else one row of elements
};

// The groups in the palette's order, each with a name line and rows of at most `perRow` of its
// elements whose tileID or name contains `search`; groups with none left out.
std::vector<PaletteLine> PaletteLines(const ElementCatalog& catalog, std::string_view search, std::size_t perRow);

}  // namespace editor
