// The mod's own monsters' numbers changed in the editor: every preview follows, undo restores
// them, and saving changes only those numbers in the element file.
#include <gtest/gtest.h>

#include "editor/cost_preview.h"
#include "editor/support/editor_fixture.h"

namespace {

using editor::TowerEditor;
using editor_test::CopiedMod;

// Edits numbers of one monster through the tower editor and watches the result in two places: the
// predicted cost of its floor and the element file on disk. GuardCost and StrongHero give the
// first test a repeatable measurement, so the same hero is priced before the edit, after it and
// after undo. The saving test works on a copied mod and compares the file line by line.
constexpr const char* kGuard = "石门守卫";  // Vesk24's own monster, on floor 8

// The prediction is worked out anew on each call, so the result follows the tower's present state.
// The floor number 8 is first turned into a slot, and the cost is that of the first guard listed.
std::int32_t GuardCost(const TowerEditor& tower, const model::PlayerAttributes& hero) {
  const std::size_t slot = *tower.SlotOf(8);
  for (const editor::MonsterCost& cost : editor::PredictFloorCosts(tower, slot, hero).monsters) {
    if (cost.tileID == kGuard) return cost.cost;
  }
  return -1;
}

model::PlayerAttributes StrongHero() {
  model::PlayerAttributes hero;
  hero.hp = 100000;
  hero.atk = 100;
  hero.def = 20;
  return hero;
}

TEST(MonsterNumbers, ChangingANumberChangesThePreviewAndUndoRestoresIt) {
  TowerEditor tower = editor_test::OpenEditor("Vesk24");
  const std::int32_t before = GuardCost(tower, StrongHero());
  // Rules out the -1 that stands for no guard on the floor.
  ASSERT_GT(before, 0);
  ASSERT_TRUE(tower.SetMonsterNumber(kGuard, "atk", 120));
  EXPECT_GT(GuardCost(tower, StrongHero()), before);
  EXPECT_TRUE(tower.HasUnsavedChanges());
  ASSERT_TRUE(tower.Undo());
  EXPECT_EQ(GuardCost(tower, StrongHero()), before);
  EXPECT_FALSE(tower.HasUnsavedChanges());
}

TEST(MonsterNumbers, OnlyTheModsOwnMonstersAndKnownNumbersChange) {
  TowerEditor tower = editor_test::OpenEditor("Vesk24");
  EXPECT_FALSE(tower.SetMonsterNumber("绿色史莱姆", "hp", 1));  // Common's
  EXPECT_FALSE(tower.SetMonsterNumber(kGuard, "speed", 1));
  // Writing the value the monster already has counts as no change and is refused.
  EXPECT_FALSE(tower.SetMonsterNumber(kGuard, "hp", tower.Catalog().Find(kGuard)->record->monsterAttributes.hp));
  EXPECT_FALSE(tower.CanUndo());
}

TEST(MonsterNumbers, SavingChangesOnlyThatNumbersLine) {
  const CopiedMod mod("Vesk24");
  TowerEditor tower = mod.Open();
  const std::string file = tower.Content().elementSources.at(kGuard).file;
  const std::vector<std::string> before = editor_test::Lines(editor_test::ReadFile(file));
  ASSERT_TRUE(tower.SetMonsterNumber(kGuard, "hp", 360));
  std::string error;
  ASSERT_TRUE(tower.Save(error)) << error;
  const std::vector<std::string> after = editor_test::Lines(editor_test::ReadFile(file));
  ASSERT_EQ(after.size(), before.size());
  std::vector<std::string> changed;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] != after[i]) changed.push_back(after[i]);
  }
  // The exact line is expected, with its six-space indent and its comma.
  EXPECT_EQ(changed, std::vector<std::string>{"      \"hp\": 360,"});
  EXPECT_EQ(mod.Open().Catalog().Find(kGuard)->record->monsterAttributes.hp, 360);
}

}  // namespace
