// Benchmark of FindPathUtl on an empty 11 × 11 floor and through a winding maze (budget 20 µs).
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "framework/extend_grid.h"
#include "framework/find_path_utl.h"

namespace {

using platform::Vector2Int;

// One route from (0, 0) to (10, 10), 68 steps long, with dead ends; rows from the top (y = 10).
constexpr std::array<std::string_view, 11> kMaze = {
    ".......#...", ".#####.#.##", "...#...#...", "##.#.#####.", "...#.....#.", ".#######.#.",
    ".#...#...#.", ".#.#.#.###.", ".#.#...#...", ".#.#####.#.", ".#.......#.",
};

bool InsideFloor(Vector2Int cell) { return QFrame::Extend::IsValidCoordinate(cell, 11); }

bool OpenMazeCell(Vector2Int cell) { return InsideFloor(cell) && kMaze[10 - cell.y][cell.x] == '.'; }

void BM_FindPathEmptyFloorCornerToCorner(benchmark::State& state) {
  for (auto _ : state) {
    auto path = FindPathUtl::FindPath({0, 0}, {10, 10}, InsideFloor, [](Vector2Int) { return 1; });
    benchmark::DoNotOptimize(path);
  }
}
BENCHMARK(BM_FindPathEmptyFloorCornerToCorner)->Unit(benchmark::kMicrosecond);

void BM_FindPathThroughMaze(benchmark::State& state) {
  for (auto _ : state) {
    auto path = FindPathUtl::FindPath({0, 0}, {10, 10}, OpenMazeCell, [](Vector2Int) { return 1; });
    if (!path || path->size() != 68) state.SkipWithError("unexpected maze route");
    benchmark::DoNotOptimize(path);
  }
}
BENCHMARK(BM_FindPathThroughMaze)->Unit(benchmark::kMicrosecond);

}  // namespace
