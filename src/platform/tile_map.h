// The tile map: a grid of equal cells laid over its object's local space, for cell and position conversions.
#pragma once

#include "platform/component.h"
#include "platform/vector.h"

namespace platform {

// A coordinate grid. Cell (x, y) covers the local rectangle from (x, y) × cellSize to
// (x + 1, y + 1) × cellSize, +x to the right and +y upward; local positions are in the space of
// the tile map's object, world positions go through that object's transform (and its
// parents'). The grid holds no tiles: it only converts. The third axis of positions is 0 on
// the way out and ignored on the way in.
class TileMap : public Component {
 public:
  // The width and height of one cell in local units.
  Vector2 cellSize{0.32f, 0.32f};

  // The local position of the cell's lower-left corner.
  Vector3 CellToLocal(Vector2Int cell) const;
  // The local position of a fractional cell: (1.5, 2.5) is the centre of cell (1, 2).
  Vector3 CellToLocalInterpolated(Vector2 cell) const;
  // The cell containing a local point (floor division by the cell size). Points within a
  // ten-thousandth of a cell below a boundary count as on it, so that a cell's own corner maps
  // back to that cell despite float rounding. A zero cell size gives cell 0 on that axis.
  Vector2Int LocalToCell(Vector3 local) const;

  // The world position of the cell's lower-left corner.
  Vector3 CellToWorld(Vector2Int cell) const;
  Vector2Int WorldToCell(Vector3 world) const;
  Vector3 GetCellCenterLocal(Vector2Int cell) const;
  Vector3 GetCellCenterWorld(Vector2Int cell) const;

  void DescribeFields(FieldVisitor& visitor) override;
};

}  // namespace platform
