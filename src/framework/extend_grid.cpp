// Grid helpers: neighbours, direction codes and the square flat-array arithmetic.
#include "framework/extend_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace QFrame::Extend {

namespace {

// A coordinate one step away; a cell at the edge of the 32-bit range wraps to the other edge,
// which no floor contains either.
int Step(int coordinate, int by) {
  // Unsigned addition wraps by definition where signed overflow would be undefined: a `by` of −1
  // becomes the largest unsigned value, and adding it subtracts one.
  return static_cast<int>(static_cast<unsigned>(coordinate) + static_cast<unsigned>(by));
}

}  // namespace

int DistenceMHD(Vector2Int a, Vector2Int b) {
  // In 64 bits, saturated: cells far outside any floor must not overflow.
  const std::int64_t distance = std::llabs(std::int64_t{a.x} - b.x) + std::llabs(std::int64_t{a.y} - b.y);
  return static_cast<int>(std::min<std::int64_t>(distance, std::numeric_limits<int>::max()));
}

// FindPath opens cells in this order, so changing it can change which of several equally cheap
// paths wins. Positions here are not direction codes: index 0 is left, code 0 is down.
std::array<Vector2Int, 4> GetNeighbors(Vector2Int cell) {
  return {Vector2Int(Step(cell.x, -1), cell.y), Vector2Int(cell.x, Step(cell.y, 1)),
          Vector2Int(Step(cell.x, 1), cell.y), Vector2Int(cell.x, Step(cell.y, -1))};
}

// The same cell gives 0 and a diagonal one 2, so neither counts.
bool IsNeighbor(Vector2Int start, Vector2Int target) { return DistenceMHD(start, target) == 1; }

Vector2Int GetNeighborTowardPostion(Vector2Int cell, int toward) {
  switch (toward) {
    case 0:
      return {cell.x, Step(cell.y, -1)};
    case 1:
      return {Step(cell.x, -1), cell.y};
    case 2:
      return {Step(cell.x, 1), cell.y};
    case 3:
      return {cell.x, Step(cell.y, 1)};
    default:
      return cell;
  }
}

int GetNeighborDirection(Vector2Int start, Vector2Int target) {
  const int dy = target.y - start.y;
  const int dx = target.x - start.x;
  // Each test looks at one axis only, so distance is not checked: from (2, 2), the target (7, 1)
  // gives 0. Use IsNeighbor where adjacency matters.
  if (dy == -1) return 0;
  if (dy == 1) return 3;
  if (dx == 1) return 2;
  if (dx == -1) return 1;
  return -1;
}

bool IsValidCoordinate(Vector2Int cell, int length) {
  return cell.x >= 0 && cell.x < length && cell.y >= 0 && cell.y < length;
}

int SquareSide(std::size_t count) {
  const int side = static_cast<int>(std::sqrt(static_cast<float>(count)));
  // Squaring the truncated root exposes a count that is no square: 121 gives 11 and passes, 120
  // gives 10 and throws. Zero passes with side 0.
  if (static_cast<std::size_t>(side) * static_cast<std::size_t>(side) != count) {
    throw std::invalid_argument("The length of the array is not a perfect square.");
  }
  return side;
}

std::size_t SquareIndex(Vector2Int cell, int side) {
  // With side 11, (2, 3) maps to 25. Without this test (0, 11) would map to 11, which belongs to
  // (1, 0).
  if (!IsValidCoordinate(cell, side)) throw std::out_of_range("Index was outside the bounds of the array.");
  return static_cast<std::size_t>(cell.x) * static_cast<std::size_t>(side) + static_cast<std::size_t>(cell.y);
}

Vector2Int SquareCell(std::ptrdiff_t index, int side) {
  // Guards the division below, which undoes SquareIndex: 25 with side 11 gives (2, 3).
  if (side == 0) throw std::out_of_range("Index was outside the bounds of the array.");
  return {static_cast<std::int32_t>(index / side), static_cast<std::int32_t>(index % side)};
}

}  // namespace QFrame::Extend
