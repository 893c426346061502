// Tests of FindPathUtl: documented paths, tie-breaks, costs, unreachable targets, callbacks.
#include "framework/find_path_utl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <queue>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "framework/cell_printer.h"

namespace QFrame {
namespace {

using Path = std::vector<Vector2Int>;

// Checks the grid path search against hand-worked routes, a maze and a plain Dijkstra search.
// Floor holds walls and cell costs and passes them to FindPath as two callbacks, one telling
// whether a cell can be entered and one giving the cost of entering it. A result lists the cells
// after the start, or has no value if the target cannot be reached. Tests compare the exact cells
// where the tie-break matters and only the cost on random floors. The assertion here requires the
// global name and the one in QFrame to be the same type.
static_assert(std::is_same_v<::FindPathUtl, QFrame::FindPathUtl>);

// An 11 × 11 floor: cells inside are walkable unless walled, and cost 1 unless weighted.
struct Floor {
  // Cells are stored as pairs because std::pair brings the ordering that std::set and std::map
  // need.
  std::set<std::pair<int, int>> walls;
  std::map<std::pair<int, int>, int> weights;

  // Rows from the top (y = 10) down; '#' is a wall, '.' a cell of cost 1.
  static Floor FromRows(const std::vector<std::string>& rows) {
    Floor floor;
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
      for (int x = 0; x < static_cast<int>(rows[row].size()); ++x) {
        // Row 0 is the top of the drawing and becomes y = 10; the last row, 10, becomes y = 0.
        if (rows[row][x] == '#') floor.walls.insert({x, 10 - row});
      }
    }
    return floor;
  }

  bool Walkable(Vector2Int cell) const {
    // The bounds belong here because FindPath is not told the size of the floor; without this test
    // a search for an unreachable target would spread far beyond it.
    return Extend::IsValidCoordinate(cell, 11) && !walls.contains({cell.x, cell.y});
  }
  int Weight(Vector2Int cell) const {
    auto found = weights.find({cell.x, cell.y});
    return found == weights.end() ? 1 : found->second;
  }
  std::optional<Path> Find(Vector2Int start, Vector2Int target) const {
    return FindPathUtl::FindPath(
        start, target, [this](Vector2Int cell) { return Walkable(cell); },
        [this](Vector2Int cell) { return Weight(cell); });
  }
  // Adds up the cells entered. A path leaves out the start, so the start's own weight is not
  // counted, just as in CheapestCost.
  int Cost(const Path& path) const {
    int cost = 0;
    for (Vector2Int cell : path) cost += Weight(cell);
    return cost;
  }
  // Cheapest cost by plain Dijkstra, or nullopt when unreachable.
  std::optional<int> CheapestCost(Vector2Int start, Vector2Int target) const {
    std::unordered_map<Vector2Int, int> best{{start, 0}};
    using Item = std::pair<int, std::pair<int, int>>;
    // std::greater makes the queue yield the lowest cost first; the coordinates identify the cell
    // and merely break ties.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    queue.push({0, {start.x, start.y}});
    while (!queue.empty()) {
      auto [cost, xy] = queue.top();
      queue.pop();
      const Vector2Int cell(xy.first, xy.second);
      // A cell is queued again whenever a cheaper route to it turns up, so older and dearer
      // entries are skipped here instead of being removed from the queue.
      if (cost > best[cell]) continue;
      // The cost is final when the target leaves the queue, which holds only while no weight is
      // negative. The test with negative weights does not use this function.
      if (cell == target) return cost;
      for (Vector2Int next : Extend::GetNeighbors(cell)) {
        if (!Walkable(next)) continue;
        const int nextCost = cost + Weight(next);
        auto known = best.find(next);
        if (known != best.end() && known->second <= nextCost) continue;
        best[next] = nextCost;
        queue.push({nextCost, {next.x, next.y}});
      }
    }
    return std::nullopt;
  }
};

// A maze with one route from (0, 0) to (10, 10), 68 steps long, and several dead ends.
const std::vector<std::string> kMaze = {
    ".......#...",  //
    ".#####.#.##",  //
    "...#...#...",  //
    "##.#.#####.",  //
    "...#.....#.",  //
    ".#######.#.",  //
    ".#...#...#.",  //
    ".#.#.#.###.",  //
    ".#.#...#...",  //
    ".#.#####.#.",  //
    ".#.......#.",  //
};

class FindPathUtlTest : public ::testing::Test {
 protected:
  // Fails unless `path` walks from `start` to `target` in single steps over walkable cells.
  static void ExpectWalk(const Floor& floor, Vector2Int start, Vector2Int target, const Path& path) {
    // back() below would be undefined on an empty path, and ASSERT leaves this function at once. A
    // path from a cell to itself is empty, so it must not be passed in.
    ASSERT_FALSE(path.empty());
    Vector2Int previous = start;
    for (Vector2Int cell : path) {
      EXPECT_TRUE(Extend::IsNeighbor(previous, cell))
          << ::testing::PrintToString(previous) << " to " << ::testing::PrintToString(cell);
      EXPECT_TRUE(floor.Walkable(cell)) << ::testing::PrintToString(cell);
      previous = cell;
    }
    EXPECT_EQ(path.back(), target);
  }

  struct Case {
    const char* name;
    Vector2Int start;
    Vector2Int target;
    Path expected;
  };

  static void ExpectPaths(const Floor& floor, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const std::optional<Path> path = floor.Find(c.start, c.target);
      // Stops before the dereference on the next line if there is no path. It leaves only this
      // function, so the calling test goes on.
      ASSERT_TRUE(path.has_value()) << c.name;
      EXPECT_EQ(*path, c.expected) << c.name;
    }
  }
};

// With every cell at cost 1, several shortest routes join cells that differ on both axes, and the
// expected lists fix which one is returned. From a cell to itself the path exists but is empty,
// which is not the same as no path.
TEST_F(FindPathUtlTest, EmptyFloorPathsFollowTheTieBreak) {
  ExpectPaths(Floor{},
              {
                  {"same cell", {5, 5}, {5, 5}, {}},
                  {"up before right", {5, 5}, {7, 7}, {{5, 6}, {5, 7}, {6, 7}, {7, 7}}},
                  {"left before down", {5, 5}, {3, 3}, {{4, 5}, {3, 5}, {3, 4}, {3, 3}}},
                  {"right before down", {5, 5}, {7, 3}, {{6, 5}, {7, 5}, {7, 4}, {7, 3}}},
                  {"straight line", {5, 5}, {8, 5}, {{6, 5}, {7, 5}, {8, 5}}},
                  {"left before up", {1, 0}, {0, 1}, {{0, 0}, {0, 1}}},
                  {"straight down", {5, 5}, {5, 2}, {{5, 4}, {5, 3}, {5, 2}}},
                  {"corner to corner: the reused slot keeps the up neighbour first",
                   {0, 0},
                   {10, 10},
                   {{0, 1},  {0, 2},  {0, 3},  {0, 4},  {0, 5},  {0, 6},  {0, 7},  {0, 8},  {0, 9},  {0, 10},
                    {1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10}, {8, 10}, {9, 10}, {10, 10}}},
              });
}

TEST_F(FindPathUtlTest, CostlyCellIsWalkedAround) {
  Floor floor;
  floor.weights[{6, 5}] = 100;
  // Straight on would cost 100 + 1 = 101, while the four cells of the detour cost 4.
  ExpectPaths(floor, {{"around (6, 5)", {5, 5}, {7, 5}, {{5, 6}, {6, 6}, {7, 6}, {7, 5}}}});
}

TEST_F(FindPathUtlTest, CostsHeldWithinTheIntRangeNeverWrapAround) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  Floor dear;
  // Through (6, 5) would cost kMax + 1, which wrapped would be the cheapest route of all.
  dear.weights[{6, 5}] = kMax;
  // The cells above and below are dear as well, which pushes the route out to y = 7, where six
  // cells of cost 1 are enough.
  dear.weights[{6, 6}] = kMax;
  dear.weights[{6, 4}] = kMax;
  ExpectPaths(dear, {{"around the dear cells", {5, 5}, {7, 5}, {{5, 6}, {5, 7}, {6, 7}, {7, 7}, {7, 6}, {7, 5}}}});

  Floor cheap;
  cheap.weights[{6, 5}] = kMin;
  // Entering both cells adds kMin twice, which is below the int range; the straight route has to
  // come out all the same.
  cheap.weights[{7, 5}] = kMin;
  const std::optional<Path> path = cheap.Find({5, 5}, {8, 5});
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, (Path{{6, 5}, {7, 5}, {8, 5}}));
}

TEST_F(FindPathUtlTest, TiesAmongDetoursDependOnLastFreedSlotReuse) {
  Floor blockedCorner;
  // Both cells that touch start and target are walled, so the two steps become six. Going round by
  // the left and the top takes six as well, so the expected route depends on the order in which
  // equal candidates are taken.
  blockedCorner.walls = {{2, 4}, {3, 3}};
  ExpectPaths(blockedCorner, {{"down and round", {2, 3}, {3, 4}, {{2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4}, {3, 4}}}});

  Floor scattered;
  // The target is closed from below and from the right, so the nine steps of the direct distance
  // become eleven, whether it is entered from the left or from the top.
  scattered.walls = {{4, 8}, {5, 9}, {7, 8}};
  ExpectPaths(scattered, {{"west then north",
                           {9, 5},
                           {4, 9},
                           {{8, 5}, {7, 5}, {6, 5}, {5, 5}, {4, 5}, {4, 6}, {4, 7}, {3, 7}, {3, 8}, {3, 9}, {4, 9}}}});
}

TEST_F(FindPathUtlTest, EqualCostRouteKeepsTheFirstParent) {
  // (3, 5) is first reached from (3, 6) and again, at the same cost, from (4, 5).
  Floor floor;
  // Both routes cost 1 + 3 = 4. A later parent would have to be cheaper to replace the first one,
  // and an equal cost is not enough.
  floor.weights[{3, 5}] = 3;
  ExpectPaths(floor, {{"first parent kept", {4, 6}, {3, 5}, {{3, 6}, {3, 5}}}});
}

TEST_F(FindPathUtlTest, ZeroCostMisleadsTheEstimateAndTheFirstRouteStays) {
  // Through (6, 3) the route costs 2, but the search reaches the target over cost 3 first.
  Floor floor;
  // An estimate taken from distance stays within the true cost only while each step costs at least
  // 1. A free cell breaks that, and the cheapest route is no longer assured: 1 + 0 + 1 = 2 is
  // missed and 1 + 1 + 1 = 3 is returned.
  floor.weights[{6, 3}] = 0;
  const std::optional<Path> path = floor.Find({4, 3}, {6, 4});
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(*path, (Path{{4, 4}, {5, 4}, {6, 4}}));
  EXPECT_EQ(floor.Cost(*path), 3);
  EXPECT_EQ(floor.CheapestCost({4, 3}, {6, 4}), 2);
}

TEST_F(FindPathUtlTest, ClosedNodeIsNotReopened) {
  // (6, 6) costs nothing, so (5, 6) is expanded before the cheaper route to it through (6, 6)
  // is known; the result keeps going north from (6, 6) instead of turning back west.
  Floor floor;
  floor.weights[{6, 6}] = 0;
  floor.weights[{5, 8}] = 2;
  // From (6, 6) both ways on give the same total, 1 + 0 + 1 + 1 + 2 = 5, through (6, 7) or through
  // (5, 6). Which one is returned shows how the already expanded (5, 6) is treated.
  ExpectPaths(floor, {{"no reopening", {6, 4}, {5, 8}, {{6, 5}, {6, 6}, {6, 7}, {6, 8}, {5, 8}}}});
}

TEST_F(FindPathUtlTest, MazeRouteIsTheOnlyOne) {
  const Floor maze = Floor::FromRows(kMaze);
  const std::optional<Path> path = maze.Find({0, 0}, {10, 10});
  ASSERT_TRUE(path.has_value());
  ExpectWalk(maze, {0, 0}, {10, 10}, *path);
  EXPECT_EQ(static_cast<int>(path->size()), 68);
  // Each open cell costs 1, so the cheapest cost and the number of cells on the path have to be
  // the same.
  EXPECT_EQ(maze.CheapestCost({0, 0}, {10, 10}), 68);
  const std::optional<Path> back = maze.Find({10, 10}, {0, 0});
  ASSERT_TRUE(back.has_value());
  // Either direction leaves out its start and counts its target, so both paths have the same
  // length.
  EXPECT_EQ(back->size(), path->size());
}

TEST_F(FindPathUtlTest, UnreachableTargetsGiveNone) {
  Floor walledIn;
  // There are no diagonal steps, so a wall on each of the four sides is enough to close in (8, 8).
  walledIn.walls = {{7, 8}, {8, 9}, {9, 8}, {8, 7}};
  Floor startEnclosed;
  // In the corner two walls are enough, because the other two neighbours are off the floor.
  startEnclosed.walls = {{0, 1}, {1, 0}};
  Floor wallTarget;
  wallTarget.walls = {{3, 3}};
  struct UnreachableCase {
    const char* name;
    const Floor* floor;
    Vector2Int start;
    Vector2Int target;
  };
  const Floor empty;
  const UnreachableCase cases[] = {
      {"outside the floor", &empty, {5, 5}, {11, 5}},    {"below the floor", &empty, {0, 0}, {0, -1}},
      {"walled in", &walledIn, {0, 0}, {8, 8}},          {"start enclosed", &startEnclosed, {0, 0}, {5, 5}},
      {"target is a wall", &wallTarget, {5, 5}, {3, 3}},
  };
  for (const UnreachableCase& c : cases) EXPECT_FALSE(c.floor->Find(c.start, c.target).has_value()) << c.name;
}

TEST_F(FindPathUtlTest, UnreachableSearchWeighsEveryReachableCell) {
  Floor walledIn;
  walledIn.walls = {{7, 8}, {8, 9}, {9, 8}, {8, 7}};
  // A set, because one cell may be weighed from several neighbours, and what counts is which cells
  // were weighed, not how often.
  std::set<std::pair<int, int>> weighed;
  const auto path = FindPathUtl::FindPath(
      {0, 0}, {8, 8}, [&](Vector2Int cell) { return walledIn.Walkable(cell); },
      [&](Vector2Int cell) {
        weighed.insert({cell.x, cell.y});
        return 1;
      });
  EXPECT_FALSE(path.has_value());
  // This makes 115 cells. The target itself is walkable, but no reachable cell borders it, so its
  // weight is not asked for.
  EXPECT_EQ(weighed.size(), 121u - 4u - 1u - 1u);  // walls, the enclosed target, the start
  EXPECT_FALSE(weighed.contains({0, 0}));
}

TEST_F(FindPathUtlTest, StartIsNeverTestedOrWeighedAndNeedNotBeWalkable) {
  const Vector2Int start(4, 4);
  std::vector<Vector2Int> tested;
  std::vector<Vector2Int> weighed;
  const auto path = FindPathUtl::FindPath(
      start, Vector2Int(6, 4),
      [&](Vector2Int cell) {
        tested.push_back(cell);
        // The start is declared not walkable, yet a path is still expected, so a search that
        // tested its own start would fail here.
        return cell != start && Extend::IsValidCoordinate(cell, 11);
      },
      [&](Vector2Int cell) {
        weighed.push_back(cell);
        return 1;
      });
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(*path, (Path{{5, 4}, {6, 4}}));
  for (Vector2Int cell : tested) EXPECT_NE(cell, start);
  for (Vector2Int cell : weighed) EXPECT_NE(cell, start);
  // The target, unlike the start, is weighed, since it is a cell that the path enters.
  EXPECT_NE(std::find(weighed.begin(), weighed.end(), Vector2Int(6, 4)), weighed.end());
}

TEST_F(FindPathUtlTest, RandomFloorsGiveCheapestValidRepeatablePaths) {
  // The fixed seed makes the engine's output the same on each run. How the distributions turn it
  // into numbers is left to the standard library, so the floors can differ between platforms.
  std::mt19937 random(20240611);
  for (int round = 0; round < 300; ++round) {
    Floor floor;
    std::uniform_int_distribution<int> coordinate(0, 10);
    // Weights start at 1 because a free cell can lead the search to a route that is not the
    // cheapest, as the zero-cost test shows.
    std::uniform_int_distribution<int> weight(1, 9);
    const int walls = std::uniform_int_distribution<int>(0, 40)(random);
    // Draws may repeat, so there can be fewer walls than drawn. A wall may also land on the start,
    // which neither search tests, or on the target, which then cannot be reached unless it is the
    // start.
    for (int i = 0; i < walls; ++i) floor.walls.insert({coordinate(random), coordinate(random)});
    for (int i = 0; i < 20; ++i) floor.weights[{coordinate(random), coordinate(random)}] = weight(random);
    const Vector2Int start(coordinate(random), coordinate(random));
    const Vector2Int target(coordinate(random), coordinate(random));
    SCOPED_TRACE("round " + std::to_string(round));

    const std::optional<Path> path = floor.Find(start, target);
    const std::optional<int> cheapest = floor.CheapestCost(start, target);
    ASSERT_EQ(path.has_value(), cheapest.has_value());
    if (!path) continue;
    // Compares the cost and not the cells, because several routes may share the lowest cost and
    // the reference does not follow the same tie-break.
    EXPECT_EQ(floor.Cost(*path), *cheapest);
    // From a cell to itself the path is empty, which ExpectWalk would reject.
    if (start != target) ExpectWalk(floor, start, target, *path);
    // The same search must give the same cells again, which would fail if a tie were settled by
    // something left over from an earlier call.
    EXPECT_EQ(floor.Find(start, target), path);
  }
}

TEST_F(FindPathUtlTest, CallbackErrorsReachTheCaller) {
  // The first lambda only throws, so without its stated result type it would be deduced to return
  // void and could not serve as a test.
  EXPECT_THROW(FindPathUtl::FindPath(
                   {0, 0}, {3, 3}, [](Vector2Int) -> bool { throw std::runtime_error("walkable"); },
                   [](Vector2Int) { return 1; }),
               std::runtime_error);
  // Stored std::function objects are passed this time, so FindPath has to accept them as well as
  // plain lambdas.
  const std::function<bool(Vector2Int)> walkable = [](Vector2Int cell) { return Extend::IsValidCoordinate(cell, 11); };
  const std::function<int(Vector2Int)> weight = [](Vector2Int cell) -> int {
    // (2, 0) lies on the straight way to (3, 0), so the error is raised in the middle of a search
    // and not on its first step.
    if (cell == Vector2Int(2, 0)) throw std::invalid_argument("weight");
    return 1;
  };
  EXPECT_THROW(FindPathUtl::FindPath({0, 0}, {3, 0}, walkable, weight), std::invalid_argument);
}

}  // namespace
}  // namespace QFrame
