// The editor's live checks: the costs of a floor's monsters and the problems of one floor.
#include <algorithm>

#include <gtest/gtest.h>

#include "editor/cost_preview.h"
#include "editor/floor_problems.h"
#include "editor/support/editor_fixture.h"

namespace {

using editor::Cell;
using editor::FloorProblem;
using editor::RectangleShape;
using editor::TowerEditor;

// CheckFloor returns faults and hints in one list, told apart by the hint flag. This keeps the
// faults; Hints below keeps the rest.
std::vector<FloorProblem> Faults(const TowerEditor& tower, std::size_t slot) {
  std::vector<FloorProblem> faults = editor::CheckFloor(tower, slot);
  std::erase_if(faults, [](const FloorProblem& problem) { return problem.hint; });
  return faults;
}

std::vector<FloorProblem> Hints(const TowerEditor& tower, std::size_t slot) {
  std::vector<FloorProblem> hints = editor::CheckFloor(tower, slot);
  std::erase_if(hints, [](const FloorProblem& problem) { return !problem.hint; });
  return hints;
}

// Fields not set here keep the defaults of PlayerAttributes.
model::PlayerAttributes Hero(std::int32_t hp, std::int32_t atk, std::int32_t def) {
  model::PlayerAttributes hero;
  hero.hp = hp;
  hero.atk = atk;
  hero.def = def;
  return hero;
}

class ShippedFloors : public testing::TestWithParam<const char*> {};

// Hints do not fail a shipped floor; a fault does. ADD_FAILURE does not stop the loop, so one run
// lists every fault of the mod with its file and cell.
TEST_P(ShippedFloors, HaveNoProblems) {
  const TowerEditor tower = editor_test::OpenEditor(GetParam());
  for (std::size_t slot = 0; slot < tower.FloorCount(); ++slot) {
    for (const FloorProblem& problem : Faults(tower, slot)) {
      ADD_FAILURE() << tower.Floor(slot).file << " (" << problem.cell.x << ", " << problem.cell.y
                    << "): " << problem.text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Mods, ShippedFloors, testing::Values("Base", "Vesk24", "VeskEmber"));

TEST(FloorProblems, ADoorWithoutAKeyOnTheFloorOrBelowIsListedUntilAKeyIsPlaced) {
  TowerEditor tower = editor_test::OpenEditor("Base");
  // The lowest floor has none below it, so the key can come from this floor alone.
  const std::size_t bottom = 0;
  ASSERT_TRUE(Faults(tower, bottom).empty());
  ASSERT_TRUE(tower.Paint(bottom, {{5, 5}}, "红门"));
  const std::vector<FloorProblem> faults = Faults(tower, bottom);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].cell, (Cell{5, 5}));
  EXPECT_NE(faults[0].text.find("Red key"), std::string::npos) << faults[0].text;
  // The key lies on another cell and the door stays as painted, so the fault goes because the key
  // exists.
  ASSERT_TRUE(tower.Paint(bottom, {{5, 6}}, "红钥匙"));
  EXPECT_TRUE(Faults(tower, bottom).empty());
}

TEST(FloorProblems, StairsWithoutAPartnerAreListedUntilTheyHaveOne) {
  TowerEditor tower = editor_test::OpenEditor("Base");
  const std::size_t top = tower.AddFloor();
  ASSERT_TRUE(tower.Paint(top, {{5, 9}}, "上楼梯"));
  // The new floor is the highest, so up stairs on it have nowhere to go.
  std::vector<FloorProblem> faults = Faults(tower, top);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].text, "上楼梯 leads to no floor");
  ASSERT_TRUE(tower.Erase(top, {{5, 9}}));
  EXPECT_TRUE(Faults(tower, top).empty());

  // Down stairs on a new floor above a floor without up stairs: a one-way floor, a hint.
  const std::size_t above = tower.AddFloor();
  ASSERT_TRUE(tower.Paint(above, {{5, 1}}, "下楼梯"));
  EXPECT_TRUE(Faults(tower, above).empty());
  std::vector<FloorProblem> hints = Hints(tower, above);
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_NE(hints[0].text.find("has no stairs back"), std::string::npos) << hints[0].text;
  // One pair of stairs settles both sides: the floor above gains its way back, and these stairs, a
  // fault earlier, now have a floor to lead to.
  ASSERT_TRUE(tower.Paint(top, {{5, 9}}, "上楼梯"));
  EXPECT_TRUE(Hints(tower, above).empty());
  EXPECT_TRUE(Faults(tower, top).empty());
}

TEST(FloorProblems, ClosedInCellsAndDoorsWhoseSidesConnectAreHints) {
  TowerEditor tower = editor_test::OpenEditor("Base");
  const std::size_t slot = tower.AddFloor();
  EXPECT_TRUE(Hints(tower, slot).empty());
  ASSERT_TRUE(tower.Rectangle(slot, {3, 3}, {7, 7}, "石墙", RectangleShape::Outline));
  // The outline from (3, 3) to (7, 7) is 5 by 5, which closes in 3 by 3 cells, and each of the 9
  // gets its own hint.
  EXPECT_EQ(Hints(tower, slot).size(), 9u);
  // A door in the middle of the bottom wall opens the room, so the 9 hints go. It gets none
  // itself, because it is the one link between inside and outside.
  ASSERT_TRUE(tower.Paint(slot, {{5, 3}}, "黄门"));
  EXPECT_TRUE(Hints(tower, slot).empty());
  // This door stands in the open, where one can walk round it, so its two sides connect without
  // it.
  ASSERT_TRUE(tower.Paint(slot, {{1, 1}}, "黄门"));
  const std::vector<FloorProblem> hints = Hints(tower, slot);
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0].cell, (Cell{1, 1}));
}

TEST(CostPreview, AMonstersCostIsTheFightsPredictedHpLoss) {
  TowerEditor tower = editor_test::OpenEditor("Base");
  const std::size_t slot = tower.AddFloor();
  ASSERT_TRUE(tower.Paint(slot, {{2, 2}, {4, 4}}, "绿色史莱姆"));
  // Slime 35 hp, 18 atk, 1 def: 9 a strike takes 4 strikes, the slime answers 3 times for 8.
  const editor::FloorCosts costs = editor::PredictFloorCosts(tower, slot, Hero(1000, 10, 10));
  ASSERT_EQ(costs.monsters.size(), 2u);
  EXPECT_EQ(costs.monsters[0].cost, 24);
  // The critical is the extra attack that saves a strike. Three strikes must take 35 hp, so 12
  // each: attack 13 against defence 1, which is 3 more than the hero's 10. With 2 more, 3 x 11 =
  // 33 falls short.
  EXPECT_EQ(costs.monsters[0].critical, "3");
  EXPECT_TRUE(costs.monsters[0].beatable);
  // Both slimes count at the same 24, as the hero's numbers are the same for each fight.
  EXPECT_EQ(costs.total, 48);
  EXPECT_EQ(costs.unbeatable, 0);
}

TEST(CostPreview, AFightTheHeroCannotWinIsCountedApart) {
  TowerEditor tower = editor_test::OpenEditor("Base");
  const std::size_t slot = tower.AddFloor();
  ASSERT_TRUE(tower.Paint(slot, {{2, 2}}, "绿色史莱姆"));
  // The fight costs 24 and the hero has 20 hp. It is counted as unbeatable and its cost stays out
  // of the total.
  const editor::FloorCosts weak = editor::PredictFloorCosts(tower, slot, Hero(20, 10, 10));
  EXPECT_FALSE(weak.monsters.at(0).beatable);
  EXPECT_EQ(weak.total, 0);
  EXPECT_EQ(weak.unbeatable, 1);
  // Attack 1 against defence 1 does no damage, so no number of strikes would win. The cost is then
  // the largest 32-bit signed value in place of a real loss.
  const editor::FloorCosts harmless = editor::PredictFloorCosts(tower, slot, Hero(100, 1, 10));
  EXPECT_EQ(harmless.monsters.at(0).cost, 2147483647);
}

TEST(ListenedCells, NameTheListenerOfEachCell) {
  const TowerEditor tower = editor_test::OpenEditor("Base");
  const std::size_t slot = *tower.SlotOf(4);
  const auto cells = editor::ListenedCells(tower, slot);
  // This has to stop the test on an empty list, because the next line reads the first entry. Each
  // entry pairs a cell with the listener's name.
  ASSERT_FALSE(cells.empty());
  EXPECT_FALSE(cells[0].second.empty());
}

}  // namespace
