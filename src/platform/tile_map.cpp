// The tile map: conversions between cells and local or world positions.
#include "platform/tile_map.h"

#include <cmath>

#include "platform/field_visitor.h"
#include "platform/scene_object.h"

namespace platform {
namespace {

// Converts between grid cells, local positions and world positions, one axis at a time. Cells
// become positions by multiplying with cellSize, positions become cells through CellIndex, and the
// world versions add the object's LocalToWorld or WorldToLocal to the local ones.
constexpr double kBoundaryTolerance = 1e-4;

std::int32_t CellIndex(float coordinate, float size) {
  if (size == 0.0f) return 0;
  // Floor, unlike truncation, puts -0.1 at size 0.32 into cell -1. The tolerance lifts a quotient
  // of 2.99995 to 3.00005, hence cell 3.
  return static_cast<std::int32_t>(std::floor(static_cast<double>(coordinate) / size + kBoundaryTolerance));
}

}  // namespace

Vector3 TileMap::CellToLocal(Vector2Int cell) const {
  return CellToLocalInterpolated({static_cast<float>(cell.x), static_cast<float>(cell.y)});
}

Vector3 TileMap::CellToLocalInterpolated(Vector2 cell) const {
  return {cell.x * cellSize.x, cell.y * cellSize.y, 0.0f};
}

Vector2Int TileMap::LocalToCell(Vector3 local) const {
  return {CellIndex(local.x, cellSize.x), CellIndex(local.y, cellSize.y)};
}

Vector3 TileMap::CellToWorld(Vector2Int cell) const { return Object().LocalToWorld(CellToLocal(cell)); }

Vector2Int TileMap::WorldToCell(Vector3 world) const { return LocalToCell(Object().WorldToLocal(world)); }

Vector3 TileMap::GetCellCenterLocal(Vector2Int cell) const {
  return CellToLocalInterpolated({cell.x + 0.5f, cell.y + 0.5f});
}

Vector3 TileMap::GetCellCenterWorld(Vector2Int cell) const { return Object().LocalToWorld(GetCellCenterLocal(cell)); }

void TileMap::DescribeFields(FieldVisitor& visitor) { visitor.Field("cellSize", cellSize); }

}  // namespace platform
