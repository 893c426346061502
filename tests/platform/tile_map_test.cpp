// Tests of the tile map: cells to local and world positions and back, through transforms.
#include "platform/tile_map.h"

#include <gtest/gtest.h>

#include "platform/scene.h"

namespace {

using platform::TileMap;
using platform::Vector2Int;
using platform::Vector3;

// Checks the conversions between cells and positions in both directions. A cell's index times the
// cell size gives its lower corner, half a cell more its centre, and the way back rounds down to a
// cell; the world versions also pass through the transforms of the object and its parents.
// Positions are compared per axis within 1e-5 because float products are inexact, while cells must
// match exactly.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class TileMapTest : public testing::Test {
 protected:
  platform::Scene scene;
  platform::SceneObject& grid = scene.Root().CreateChild("Grid");
  TileMap& map = *grid.AddComponent<TileMap>();
};

TEST_F(TileMapTest, CellsMapToCornersAndCentresOfLocalSpace) {
  const struct {
    Vector2Int cell;
    Vector3 corner;
    Vector3 centre;
  } cases[] = {
      {{0, 0}, {0.0f, 0.0f, 0.0f}, {0.16f, 0.16f, 0.0f}},
      {{3, 4}, {0.96f, 1.28f, 0.0f}, {1.12f, 1.44f, 0.0f}},
      {{-1, -2}, {-0.32f, -0.64f, 0.0f}, {-0.16f, -0.48f, 0.0f}},
      {{10, 10}, {3.2f, 3.2f, 0.0f}, {3.36f, 3.36f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y);
    ExpectNear(map.CellToLocal(c.cell), c.corner);
    ExpectNear(map.GetCellCenterLocal(c.cell), c.centre);
    // A fractional cell index is scaled the same way, so adding 0.5 must give the centre: 3.5 ×
    // 0.32 = 1.12.
    ExpectNear(map.CellToLocalInterpolated({c.cell.x + 0.5f, c.cell.y + 0.5f}), c.centre);
  }
}

TEST_F(TileMapTest, UnequalCellSizesScaleEachAxis) {
  map.cellSize = {1.0f, 0.5f};
  ExpectNear(map.CellToLocal({2, 3}), {2.0f, 1.5f, 0.0f});
  // 2.99 / 1 and 1.49 / 0.5 = 2.98 both round down to 2; z plays no part.
  EXPECT_EQ(map.LocalToCell({2.99f, 1.49f, 7.0f}), Vector2Int(2, 2));
}

TEST_F(TileMapTest, WorldPositionsGoThroughTheObjectAndItsParents) {
  // Parent at (1, 2); the grid 0.5 to the right of it, doubled and turned a quarter counter-clockwise:
  // local (x, y) lands at world (1 + 0.5 − 2y, 2 + 2x).
  platform::SceneObject& parent = scene.Root().CreateChild("Parent");
  parent.LocalTransform().position = {1.0f, 2.0f, 0.0f};
  // The local values are set after the move, so they hold relative to the new parent.
  grid.SetParent(parent);
  grid.LocalTransform().position = {0.5f, 0.0f, 0.0f};
  grid.LocalTransform().scale = {2.0f, 2.0f, 1.0f};
  grid.LocalTransform().rotation = 90.0f;

  ExpectNear(map.CellToWorld({1, 0}), {1.5f, 2.64f, 0.0f});
  // The centre is local (0.48, 0.16), which gives (1.5 − 0.32, 2 + 0.96).
  ExpectNear(map.GetCellCenterWorld({1, 0}), {1.18f, 2.96f, 0.0f});
  EXPECT_EQ(map.WorldToCell({1.18f, 2.96f, 5.0f}), Vector2Int(1, 0));
}

TEST_F(TileMapTest, WorldToCellFloorsTowardNegativeInfinity) {
  // Truncating toward zero would put −0.01 in cell 0 instead of −1. A point exactly on a corner,
  // −0.32, belongs to the cell that starts there.
  const struct {
    Vector3 world;
    Vector2Int cell;
  } cases[] = {
      {{0.01f, 0.01f, 0.0f}, {0, 0}},     {{-0.01f, 0.01f, 0.0f}, {-1, 0}}, {{0.31f, 0.33f, 0.0f}, {0, 1}},
      {{-0.32f, -0.33f, 0.0f}, {-1, -2}}, {{3.5f, 0.0f, 0.0f}, {10, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y);
    EXPECT_EQ(map.WorldToCell(c.world), c.cell);
  }
}

TEST_F(TileMapTest, EveryCornerAndCentreMapsBackToItsCellDespiteRounding) {
  // Offsets that floats cannot hold exactly. Corners lie on the border between cells, where a tiny
  // error downward would make a plain floor return the neighbour.
  grid.LocalTransform().position = {-1.76f, 0.1f, 0.0f};
  for (int x = -20; x <= 20; ++x) {
    for (int y = -20; y <= 20; ++y) {
      const Vector2Int cell{x, y};
      ASSERT_EQ(map.WorldToCell(map.CellToWorld(cell)), cell) << x << "," << y;
      ASSERT_EQ(map.WorldToCell(map.GetCellCenterWorld(cell)), cell) << x << "," << y;
    }
  }
}

TEST_F(TileMapTest, AZeroCellSizePutsEveryPointInCellZeroOfThatAxis) {
  map.cellSize = {0.0f, 0.32f};
  // The x axis must avoid dividing by zero, while y still works normally: 0.5 / 0.32 = 1.56, cell
  // 1.
  EXPECT_EQ(map.LocalToCell({5.0f, 0.5f, 0.0f}), Vector2Int(0, 1));
}

}  // namespace
