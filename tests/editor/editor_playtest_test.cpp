// The play-test: the game runs the edited floor with the editor's hero, unsaved edits included,
// and a fight there costs what the editor's preview said.
#include <sstream>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/editor_playtest.h"
#include "app/headless_driver.h"
#include "editor/cost_preview.h"
#include "editor/support/editor_fixture.h"

namespace {

using editor::Cell;

// Runs a script and parses the last line it printed. The driver is new on every call, but what
// happened stays in `game`, so a later script goes on where the earlier one stopped.
rapidjson::Document LastState(stairwise::GameScene& game, const std::string& script) {
  stairwise::HeadlessDriver driver(game);
  std::istringstream in(script);
  std::ostringstream out, errors;
  EXPECT_EQ(driver.Run(in, out, errors), 0) << errors.str();
  std::string last;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) last = line;
  rapidjson::Document state;
  state.Parse(last.c_str());
  return state;
}

// Starts from the mod's own hero and replaces three numbers, so everything else he carries is as
// the tower defines it.
model::PlayerAttributes Hero(const editor::TowerEditor& tower) {
  model::PlayerAttributes hero = tower.Content().startHero;
  hero.hp = 1000;
  hero.atk = 10;
  hero.def = 10;
  return hero;
}

TEST(EditorPlayTest, TheHeroStartsOnTheChosenCellAndAFightCostsThePreview) {
  const editor_test::CopiedMod mod("Base");
  editor::TowerEditor tower = mod.Open();
  // SlotOf turns a floor's number into its position in the tower, which is what the editor's calls
  // take.
  const std::size_t slot = *tower.SlotOf(2);
  ASSERT_TRUE(tower.Paint(slot, {{1, 3}}, "绿色史莱姆"));  // unsaved
  const model::PlayerAttributes hero = Hero(tower);
  const editor::FloorCosts costs = editor::PredictFloorCosts(tower, slot, hero);
  // Stays -1 when the preview lists no monster on the cell, and the assertion below stops the test
  // then.
  std::int32_t preview = -1;
  for (const editor::MonsterCost& cost : costs.monsters) {
    if (cost.cell == Cell{1, 3}) preview = cost.cost;
  }
  ASSERT_GT(preview, 0);

  std::string error;
  std::unique_ptr<stairwise::EditorPlayTest> test =
      stairwise::EditorPlayTest::Start(tower, slot, hero, Cell{1, 2}, mod.Roots(), editor_test::kSharedMod, error);
  ASSERT_TRUE(test) << error;
  EXPECT_EQ(test->StartCell(), (Cell{1, 2}));
  rapidjson::Document state = LastState(test->Game(), "state\n");
  ASSERT_TRUE(state.IsObject());
  EXPECT_EQ(state["floor"].GetInt(), 2);
  EXPECT_EQ(state["hero"]["cellPos"]["x"].GetInt(), 1);
  EXPECT_EQ(state["hero"]["cellPos"]["y"].GetInt(), 2);
  // One step up leads from (1, 2) to the monster on (1, 3). The hero began with 1000 hp, so what
  // is left must be 1000 less the preview.
  state = LastState(test->Game(), "key up\nsettle\nstate\n");
  EXPECT_EQ(state["hero"]["hp"].GetInt(), 1000 - preview);
  // The mod's own file still holds the floor as saved.
  EXPECT_TRUE(tower.HasUnsavedChanges());
  // Opens the mod's folder a second time, so this reads the files and not the edited tower in
  // memory.
  EXPECT_EQ(mod.Open().Pick(slot, {1, 3}), "");
}

TEST(EditorPlayTest, AnOccupiedCellStartsTheHeroAtTheFloorsArrivalCell) {
  const editor_test::CopiedMod mod("Base");
  const editor::TowerEditor tower = mod.Open();
  const std::size_t slot = *tower.SlotOf(2);
  std::string error;
  // Asking for the taken cell (0, 0) is no failure: the play-test starts all the same, and
  // StartCell tells where the hero really went.
  std::unique_ptr<stairwise::EditorPlayTest> test = stairwise::EditorPlayTest::Start(
      tower, slot, Hero(tower), Cell{0, 0}, mod.Roots(), editor_test::kSharedMod, error);
  ASSERT_TRUE(test) << error;
  EXPECT_EQ(test->StartCell(), tower.Floor(slot).DownPoint());
}

}  // namespace
