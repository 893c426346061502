// Tests of the grid helpers: directions, bounds, square flat arrays and the sequence picks.
#include "framework/extend_grid.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/cell_printer.h"
#include "platform/random_source.h"

namespace QFrame {
namespace {

using namespace Extend;

// Pins down the conventions of the grid helpers: direction codes, neighbour order, the
// column-by-column layout of flat arrays, and how ties and empty input are settled. Many tests run
// a table of cases through a helper and, in places, through its inverse, so the two cannot drift
// apart. An 11 × 11 floor whose elements equal their own index lets a value that is read back
// serve as its flat index. The two constants here are the ends of the int range, used to check
// cells far off any floor.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

class ExtendGridTest : public ::testing::Test {
 protected:
  // An 11 × 11 floor whose element i holds i.
  static std::vector<int> NumberedFloor() {
    std::vector<int> floor(121);
    for (int i = 0; i < 121; ++i) floor[i] = i;
    return floor;
  }
};

TEST_F(ExtendGridTest, ManhattanDistanceAndNeighbourTest) {
  struct Case {
    Vector2Int a, b;
    int distance;
    bool neighbor;
  };
  // (3, -2) to (-1, 1) is 4 + 3 = 7. Only a distance of exactly 1 makes a neighbour, so neither
  // the cell itself nor a diagonal, at distance 2, counts.
  const Case cases[] = {
      {{5, 5}, {5, 5}, 0, false},
      {{5, 5}, {6, 5}, 1, true},
      {{5, 5}, {5, 4}, 1, true},
      {{5, 5}, {6, 6}, 2, false},
      {{0, 0}, {10, 10}, 20, false},
      {{3, -2}, {-1, 1}, 7, false},
      // Cells far off any floor saturate instead of overflowing.
      {{kMax, 0}, {kMin, 0}, kMax, false},
      {{kMax, kMax}, {0, 0}, kMax, false},
      {{kMin, 5}, {kMin, 6}, 1, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DistenceMHD(c.a, c.b), c.distance) << ::testing::PrintToString(c.a) << ::testing::PrintToString(c.b);
    // Distance has to be the same both ways, which also runs the saturating cases with their
    // extremes swapped.
    EXPECT_EQ(DistenceMHD(c.b, c.a), c.distance);
    EXPECT_EQ(IsNeighbor(c.a, c.b), c.neighbor) << ::testing::PrintToString(c.a) << ::testing::PrintToString(c.b);
  }
}

TEST_F(ExtendGridTest, NeighboursComeLeftUpRightDownUnfiltered) {
  // Nothing is clipped to a floor: the corner (0, 0) also yields (-1, 0) and (0, -1), so a caller
  // has to test the bounds itself.
  EXPECT_EQ(GetNeighbors({0, 0}), (std::array<Vector2Int, 4>{{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}}));
  EXPECT_EQ(GetNeighbors({4, 7}), (std::array<Vector2Int, 4>{{{3, 7}, {4, 8}, {5, 7}, {4, 6}}}));
  // At the edges of the 32-bit range a step wraps to the other edge, off every floor either way.
  EXPECT_EQ(GetNeighbors({kMax, kMin}),
            (std::array<Vector2Int, 4>{{{kMax - 1, kMin}, {kMax, kMin + 1}, {kMin, kMin}, {kMax, kMax}}}));
  // Code 1 steps left from the lowest x and wraps to the highest; code 3 on the next line steps up
  // from the highest y and wraps to the lowest.
  EXPECT_EQ(GetNeighborTowardPostion({kMin, kMax}, 1), (Vector2Int{kMax, kMax}));
  EXPECT_EQ(GetNeighborTowardPostion({kMin, kMax}, 3), (Vector2Int{kMin, kMin}));
}

TEST_F(ExtendGridTest, NeighbourTowardADirectionCode) {
  struct Case {
    int toward;
    Vector2Int expected;
  };
  // Code 0 lowers y, 1 lowers x, 2 raises x and 3 raises y, which is not the order GetNeighbors
  // uses, so a code is no index into its array. Other codes give back the cell itself.
  const Case cases[] = {{0, {3, 3}}, {1, {2, 4}}, {2, {4, 4}}, {3, {3, 5}}, {7, {3, 4}}, {-1, {3, 4}}, {4, {3, 4}}};
  for (const Case& c : cases) EXPECT_EQ(GetNeighborTowardPostion({3, 4}, c.toward), c.expected) << c.toward;
}

TEST_F(ExtendGridTest, DirectionTestsVerticalDifferenceFirst) {
  struct Case {
    Vector2Int target;
    int expected;
  };
  // The y difference is tested for -1 and +1 before x is looked at, so (7, 6) gives 3 although it
  // is two columns away. A code other than -1 therefore does not prove that the cells are
  // neighbours.
  const Case cases[] = {
      {{5, 4}, 0},  {{4, 5}, 1}, {{6, 5}, 2}, {{5, 6}, 3}, {{6, 4}, 0},  // diagonal: vertical code wins
      {{4, 6}, 3},                                                       // diagonal
      {{5, 5}, -1},                                                      // same cell
      {{7, 5}, -1},                                                      // two apart
      {{7, 6}, 3},                                                       // dy = +1, dx not examined
      {{5, 3}, -1},                                                      // dy = −2, dx = 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetNeighborDirection({5, 5}, c.target), c.expected) << ::testing::PrintToString(c.target);
  }
}

TEST_F(ExtendGridTest, DirectionAndNeighbourAgreeForEveryCode) {
  for (int toward = 0; toward < 4; ++toward) {
    // One step by code, then asking for the direction back, must return the same code; this ties
    // the numbering of the two helpers together.
    const Vector2Int neighbor = GetNeighborTowardPostion({5, 5}, toward);
    EXPECT_EQ(GetNeighborDirection({5, 5}, neighbor), toward);
  }
}

TEST_F(ExtendGridTest, ValidCoordinatesInAllThreeForms) {
  struct Case {
    Vector2Int cell;
    bool valid;
  };
  const Case cases[] = {{{0, 0}, true},   {{10, 10}, true}, {{0, 11}, false}, {{11, 0}, false},
                        {{-1, 0}, false}, {{0, -1}, false}, {{10, 0}, true},  {{5, 12}, false}};
  // 121 elements make a side of 11, so the vector, span and two-dimensional forms must agree with
  // the form that is given the side.
  const std::vector<int> floor(121);
  const Array2D<int> grid(11, 11);
  for (const Case& c : cases) {
    const std::string label = ::testing::PrintToString(c.cell);
    EXPECT_EQ(IsValidCoordinate(c.cell, 11), c.valid) << label;
    EXPECT_EQ(IsValidCoordinate(c.cell, floor), c.valid) << label;
    EXPECT_EQ(IsValidCoordinate(c.cell, std::span<const int>(floor)), c.valid) << label;
    EXPECT_EQ(IsValidCoordinate(c.cell, grid), c.valid) << label;
  }
}

TEST_F(ExtendGridTest, RectangularArrayBoundsUseEachDimension) {
  const Array2D<int> wide(3, 5);
  // With 3 rows and 5 columns, x is held against the rows and y against the columns. (2, 4) is the
  // last valid cell, and a check with the two swapped would reject it.
  EXPECT_TRUE(IsValidCoordinate({2, 4}, wide));
  EXPECT_FALSE(IsValidCoordinate({3, 0}, wide));
  EXPECT_FALSE(IsValidCoordinate({0, 5}, wide));
}

TEST_F(ExtendGridTest, LengthOfSquareArrays) {
  struct Case {
    std::size_t count;
    int side;  // −1: not a square
  };
  // Counts next to a square catch a root that is not squared again to check it: cut to a whole
  // number, the root of 122 is 11, and rounded, so is the root of 120.
  const Case cases[] = {{121, 11}, {0, 0}, {1, 1}, {4, 2}, {10000, 100}, {120, -1}, {122, -1}, {2, -1}, {99, -1}};
  for (const Case& c : cases) {
    const std::vector<int> array(c.count);
    if (c.side >= 0) {
      EXPECT_EQ(Length2D(array), c.side) << c.count;
      continue;
    }
    // EXPECT_THROW would check only the type, so the message is compared by hand, and ADD_FAILURE
    // reports a call that returned normally.
    try {
      Length2D(array);
      ADD_FAILURE() << c.count << " elements accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), "The length of the array is not a perfect square.");
    }
  }
}

TEST_F(ExtendGridTest, EveryFlatHelperRejectsANonSquareArray) {
  std::vector<int> array(120);
  // Cell (0, 0) and index 0 lie inside any square that is not empty, so the exceptions here can
  // come only from the length check.
  EXPECT_THROW(Get2D(array, {0, 0}), std::invalid_argument);
  EXPECT_THROW(Set2D(array, {0, 0}, 1), std::invalid_argument);
  EXPECT_THROW(IndexTo2D(array, 0), std::invalid_argument);
  EXPECT_THROW(IndexOf2D(array, 0), std::invalid_argument);
  EXPECT_THROW(ToTwoDArray(array), std::invalid_argument);
  EXPECT_THROW(IsValidCoordinate({0, 0}, array), std::invalid_argument);
}

TEST_F(ExtendGridTest, FlatIndicesRunColumnByColumn) {
  struct Case {
    int index;
    Vector2Int cell;
  };
  // With a side of 11 the flat index is x * 11 + y: 12 is (1, 1) and 110 is (10, 0).
  const Case cases[] = {{0, {0, 0}}, {10, {0, 10}}, {11, {1, 0}}, {12, {1, 1}}, {110, {10, 0}}, {120, {10, 10}}};
  std::vector<int> floor = NumberedFloor();
  for (const Case& c : cases) {
    EXPECT_EQ(IndexTo2D(floor, c.index), c.cell) << c.index;
    EXPECT_EQ(Get2D(floor, c.cell), c.index) << c.index;
    // Each element holds its own index, so a search for that value must end at the same cell.
    EXPECT_EQ(IndexOf2D(floor, c.index), c.cell) << c.index;
  }
}

TEST_F(ExtendGridTest, SetWritesTheColumnMajorIndex) {
  std::vector<int> floor(121);
  Set2D(floor, {10, 0}, 7);
  // A span only views the vector, so this write has to show up in floor itself.
  Set2D(std::span<int>(floor), {1, 1}, 8);
  EXPECT_EQ(floor[110], 7);
  EXPECT_EQ(floor[12], 8);
  EXPECT_EQ(Get2D(std::span<const int>(floor), {10, 0}), 7);
}

TEST_F(ExtendGridTest, CellsOutsideTheSquareAreOutOfRange) {
  std::vector<int> floor = NumberedFloor();
  // (0, 11) would be flat index 11, the cell (1, 0): it must not be read or written as such.
  for (Vector2Int cell :
       {Vector2Int(0, 11), Vector2Int(11, 0), Vector2Int(-1, 0), Vector2Int(0, -1), Vector2Int(1, -1)}) {
    // (1, -1) works out to 1 * 11 - 1 = 10, an index inside the array, so each coordinate must be
    // tested before the index is formed.
    EXPECT_THROW(Get2D(floor, cell), std::out_of_range) << ::testing::PrintToString(cell);
    EXPECT_THROW(Set2D(floor, cell, -5), std::out_of_range) << ::testing::PrintToString(cell);
  }
  // None of the rejected writes of -5 may have touched an element.
  EXPECT_EQ(floor, NumberedFloor());
  std::vector<int> empty;
  // Zero elements are a valid square of side 0, so these calls fail on the range and not on the
  // length.
  EXPECT_THROW(Get2D(empty, {0, 0}), std::out_of_range);
  EXPECT_THROW(IndexTo2D(empty, 0), std::out_of_range);
}

TEST_F(ExtendGridTest, IndexOfFindsTheFirstMatchOrNone) {
  std::vector<int> floor(121);
  EXPECT_EQ(IndexOf2D(floor, 9), Vector2Int(-1, -1));
  // Index 40 is filled before index 5, but the search goes by position and so finds 5, the cell
  // (0, 5).
  floor[40] = 9;
  floor[5] = 9;
  EXPECT_EQ(IndexOf2D(floor, 9), Vector2Int(0, 5));
  EXPECT_EQ(IndexOf2D(std::vector<int>(), 9), Vector2Int(-1, -1));
}

TEST_F(ExtendGridTest, TwoDimensionalConversions) {
  const std::vector<int> floor = NumberedFloor();
  const Array2D<int> grid = ToTwoDArray(floor);
  ASSERT_EQ(grid.Rows(), 11);
  ASSERT_EQ(grid.Cols(), 11);
  EXPECT_EQ(grid[1][1], 12);
  EXPECT_EQ(grid[10][0], 110);
  EXPECT_EQ(grid[0][10], 10);
  EXPECT_EQ(Get(grid, {3, 4}), Get2D(floor, {3, 4}));
  EXPECT_EQ(ToOneDArray(grid), floor);

  Array2D<int> rectangle(2, 3);
  rectangle[0][2] = 5;
  rectangle[1][0] = 6;
  // Rows are laid end to end: [0][2] becomes index 2 and [1][0] becomes 1 * 3 + 0 = 3. Flattening
  // works for a rectangle, while the way back needs a square.
  EXPECT_EQ(ToOneDArray(rectangle), (std::vector<int>{0, 0, 5, 6, 0, 0}));
}

TEST_F(ExtendGridTest, TwoDimensionalGetSetAndClear) {
  Array2D<std::string> grid(3, 2);
  Set(grid, {2, 1}, std::string("wall"));
  EXPECT_EQ(grid[2][1], "wall");
  EXPECT_EQ(Get(grid, {2, 1}), "wall");
  EXPECT_THROW(Get(grid, {3, 0}), std::out_of_range);
  EXPECT_THROW(Set(grid, {0, 2}, std::string("x")), std::out_of_range);
  EXPECT_THROW(Get(grid, {-1, 0}), std::out_of_range);
  ClearArray(grid);
  EXPECT_EQ(Get(grid, {2, 1}), "");
  // Clearing resets the elements to their default value and keeps the 3 × 2 shape, so the grid
  // equals a newly made one.
  EXPECT_EQ(grid, Array2D<std::string>(3, 2));
}

// The picks compare key, while id tells items with equal keys apart, so a test can see which of
// them was chosen.
struct Item {
  int key;
  int id;
};

TEST_F(ExtendGridTest, DistinctByKeepsFirstOccurrencesInOrder) {
  const std::vector<Item> items = {{'a', 1}, {'b', 2}, {'a', 3}, {'c', 4}, {'b', 5}};
  std::vector<int> ids;
  for (const Item& item : DistinctBy(items, [](const Item& item) { return item.key; })) ids.push_back(item.id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 4}));
}

TEST_F(ExtendGridTest, DistinctByIsLazyAndRestartsOnEachPass) {
  std::vector<int> values = {1, 1, 2};
  int keyCalls = 0;
  auto distinct = DistinctBy(values, [&keyCalls](int value) {
    ++keyCalls;
    return value;
  });
  // No key has been computed yet: the work starts with the first pass, not with the call to
  // DistinctBy.
  EXPECT_EQ(keyCalls, 0);
  values.push_back(3);  // seen, because the source is read during the pass
  std::vector<int> firstPass;
  for (int value : distinct) firstPass.push_back(value);
  // Each pass has to start with no keys remembered; if those of the first were kept, this one
  // would yield nothing.
  std::vector<int> secondPass;
  for (int value : distinct) secondPass.push_back(value);
  EXPECT_EQ(firstPass, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(secondPass, firstPass);
}

TEST_F(ExtendGridTest, DistinctByWorksWithKeysThatOnlyCompareEqual) {
  // Key has equality but neither a hash nor an ordering, so neither a hash set nor a sorted set of
  // seen keys would work for it without further help.
  struct Key {
    int value;
    bool operator==(const Key&) const = default;
  };
  const std::vector<int> values = {4, 5, 4, 6, 5};
  std::vector<int> kept;
  for (int value : DistinctBy(values, [](int value) { return Key{value}; })) kept.push_back(value);
  EXPECT_EQ(kept, (std::vector<int>{4, 5, 6}));
}

TEST_F(ExtendGridTest, MinimumPicksTheEarliestSmallestKey) {
  struct Case {
    std::vector<int> keys;
    int index;
  };
  // Ties go to the lowest position: the keys 3, 1, 1, 2 give 1, not 2.
  const Case cases[] = {{{3, 1, 1, 2}, 1}, {{5}, 0}, {{2, 2, 2}, 0}, {{4, 3, 2, 1}, 3}, {{-1, 0, -1}, 0}};
  for (const Case& c : cases) {
    std::vector<Item> items;
    // The position is stored as the id, so one expected number checks both MinIndex, which returns
    // a position, and MinBy, which returns the element.
    for (std::size_t i = 0; i < c.keys.size(); ++i) items.push_back({c.keys[i], static_cast<int>(i)});
    EXPECT_EQ(MinIndex(c.keys, [](int key) { return key; }), c.index) << ::testing::PrintToString(c.keys);
    EXPECT_EQ(MinBy(items, [](const Item& item) { return item.key; }).id, c.index) << ::testing::PrintToString(c.keys);
  }
}

TEST_F(ExtendGridTest, MinimumOverFloatKeys) {
  const std::vector<float> alphas = {0.5f, 0.25f, 0.75f, 0.25f};
  EXPECT_EQ(MinIndex(alphas, [](float alpha) { return alpha; }), 1);
  EXPECT_EQ(MinBy(alphas, [](float alpha) { return alpha; }), 0.25f);
}

TEST_F(ExtendGridTest, PicksOnEmptySequencesFail) {
  const std::vector<int> empty;
  // An empty sequence has no element to give back, so it is an error and not a default value or
  // -1.
  EXPECT_THROW(MinBy(empty, [](int key) { return key; }), std::out_of_range);
  EXPECT_THROW(MinIndex(empty, [](int key) { return key; }), std::out_of_range);
  EXPECT_THROW(RandomElement(empty), std::out_of_range);
}

TEST_F(ExtendGridTest, RandomElementDrawsEveryElementAndRepeatsWithASeed) {
  const std::vector<int> values = {10, 20, 30, 40};
  // A fair pick would hardly ever miss one of four values in 400 draws, and the fixed seed makes
  // the draws repeatable.
  platform::RandomSource::Seed(1234);
  std::vector<int> draws;
  for (int i = 0; i < 400; ++i) draws.push_back(RandomElement(values));
  EXPECT_EQ(std::set<int>(draws.begin(), draws.end()), std::set<int>(values.begin(), values.end()));
  platform::RandomSource::Seed(1234);
  // After seeding again, the draws must match one by one. ASSERT stops at the first difference, as
  // a sequence that is out of step would otherwise report hundreds.
  for (int i = 0; i < 400; ++i) ASSERT_EQ(RandomElement(values), draws[i]) << i;
  EXPECT_EQ(RandomElement(std::vector<int>{7}), 7);
}

}  // namespace
}  // namespace QFrame
