// PaletteLines: grouping and breaking the catalog's elements into the palette's lines.
#include "editor/palette_lines.h"

namespace editor {

// Flattens the catalog into a single list: for each group in turn, a line with its name, then
// lines of tileIDs. perRow must be at least 1, as it is a divisor.
std::vector<PaletteLine> PaletteLines(const ElementCatalog& catalog, std::string_view search, std::size_t perRow) {
  std::vector<PaletteLine> lines;
  for (const PaletteGroup group : {PaletteGroup::Terrain, PaletteGroup::Stairs, PaletteGroup::DoorsAndKeys,
                                   PaletteGroup::Items, PaletteGroup::Monsters, PaletteGroup::Characters}) {
    const std::vector<const CatalogElement*> elements = catalog.Group(group, search);
    if (elements.empty()) continue;
    lines.push_back({std::string(PaletteGroupName(group)), {}});
    for (std::size_t i = 0; i < elements.size(); ++i) {
      // With perRow 4, indices 0, 4 and 8 each open a row.
      if (i % perRow == 0) lines.push_back({});
      lines.back().tileIDs.push_back(elements[i]->record->tileID);
    }
  }
  return lines;
}

}  // namespace editor
