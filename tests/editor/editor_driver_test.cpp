// The headless driver's editor commands: edits list the problems they make, costs follow the hero.
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "framework/main_game_manager.h"
#include "state/game_run_time_data.h"
#include "editor/support/editor_fixture.h"
#include "support/temp_folder.h"

namespace {

// Feeds editor commands as text to one driver that lives as long as the test. The open mod, the
// chosen floor and the undo steps therefore carry over from one Run to the next, which is why only
// the first script of a test needs `edit`.
class EditorDriverTest : public testing::Test {
 protected:
  // A failed load is fatal here, and GoogleTest then skips the test body, so no test meets a null
  // driver.
  void SetUp() override {
    ASSERT_TRUE(game.Load());
    driver = std::make_unique<stairwise::HeadlessDriver>(game);
  }

  // Runs the lines and reads the last state line.
  rapidjson::Document Run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, errors;
    EXPECT_EQ(driver->Run(in, out, errors), 0) << errors.str();
    std::string last;
    std::istringstream lines(out.str());
    // Each line overwrites the one before, so a script should end with `state`. Without output
    // `last` stays empty, the parse fails and the result is not an object, so indexing it by name
    // would hit an assertion in rapidjson.
    for (std::string line; std::getline(lines, line);) last = line;
    rapidjson::Document state;
    state.Parse(last.c_str());
    return state;
  }

  // Counts the problems that are not hints: with three listed and one of them a hint the result is
  // 2.
  int Faults(const rapidjson::Document& state) {
    int faults = 0;
    for (const auto& problem : state["problems"].GetArray()) faults += problem["hint"].GetBool() ? 0 : 1;
    return faults;
  }

  // The order of these members matters: the game is built from the mod's root and the data folder,
  // and the driver works on the game. Destruction runs the other way, so the driver goes first and
  // the folders last.
  editor_test::CopiedMod mod{"Base"};
  test_support::TempFolder dataFolder{"editor-driver"};
  stairwise::GameScene game{mod.Roots().front(), dataFolder.Path().string()};
  std::unique_ptr<stairwise::HeadlessDriver> driver;
};

TEST_F(EditorDriverTest, ADoorWithoutAKeyIsListedAndTheKeyClearsIt) {
  rapidjson::Document state = Run("edit Base\nfloor 1\npaint 5 5 红门\nstate\n");
  ASSERT_TRUE(state.IsObject());
  EXPECT_EQ(Faults(state), 1);
  EXPECT_EQ(state["problems"][0]["x"].GetInt(), 5);
  EXPECT_TRUE(state["unsaved"].GetBool());
  // Runs on the same driver, so the door from the first script is still there. The undo after it
  // takes back the key alone, which leaves the door without one and brings the count back to 1.
  state = Run("paint 5 6 红钥匙\nstate\n");
  EXPECT_EQ(Faults(state), 0);
  state = Run("undo\nstate\n");
  EXPECT_EQ(Faults(state), 1);
}

TEST_F(EditorDriverTest, StairsWithoutAFloorAreListedAndErasingClearsThem) {
  rapidjson::Document state = Run("edit Base\nfloor 50\npaint 1 1 上楼梯\nstate\n");
  // At least one rather than exactly one, as a stair may raise several problems; the zero after
  // erasing shows that all of them came from it.
  ASSERT_GE(Faults(state), 1);
  state = Run("erase 1 1\nstate\n");
  EXPECT_EQ(Faults(state), 0);
}

TEST_F(EditorDriverTest, AMonstersCostFollowsTheHeroTheAuthorGives) {
  rapidjson::Document state = Run("edit Base\nfloor 1\nhero 1000 10 10\npaint 5 5 绿色史莱姆\nstate\n");
  bool found = false;
  for (const auto& cost : state["costs"].GetArray()) {
    if (cost["x"].GetInt() != 5 || cost["y"].GetInt() != 5) continue;
    // Without this flag the test would pass when no cost is listed for (5, 5), because the loop
    // would then check nothing.
    found = true;
    EXPECT_EQ(cost["cost"].GetInt(), 24);
    EXPECT_STREQ(cost["critical"].GetString(), "3");
  }
  EXPECT_TRUE(found);
}

TEST_F(EditorDriverTest, SaveWritesTheRowsThatStateShows) {
  rapidjson::Document state = Run("edit Base\nfloor 2\npaint 1 3 石墙\nsave\nstate\n");
  EXPECT_FALSE(state["unsaved"].GetBool());
  // Rows are listed from the top while y counts from the bottom. On a board of 11 rows y = 3 is
  // row 10 - 3 = 7, and the wall painted at x = 1 is that row's second character.
  EXPECT_STREQ(state["rows"][7].GetString(), "###.杰#..y1#");
  // The new name contains a space, so the command has to take the rest of the line and not just
  // its next word.
  state = Run("rename 第二层 新\nstate\n");
  EXPECT_STREQ(state["name"].GetString(), "第二层 新");
  EXPECT_TRUE(state["unsaved"].GetBool());
}

TEST_F(EditorDriverTest, AMonstersNewNumbersReachItsCostAtOnce) {
  const auto guardCost = [](const rapidjson::Document& state) {
    for (const auto& cost : state["costs"].GetArray()) {
      if (std::string(cost["tileID"].GetString()) == "石门守卫") return cost["cost"].GetInt();
    }
    return -1;
  };
  rapidjson::Document state = Run("edit Vesk24\nfloor 8\nhero 100000 100 20\nstate\n");
  const int before = guardCost(state);
  // Also rules out the -1 that guardCost returns when the floor has no such monster; the
  // comparison below would mean nothing with it.
  ASSERT_GT(before, 0);
  state = Run("monster 石门守卫 atk 120\nstate\n");
  EXPECT_GT(guardCost(state), before);
  EXPECT_TRUE(state["unsaved"].GetBool());
}

// The limits are those of a non-negative 32-bit integer. 4294967296 is 2^32, which would become 0
// if it were narrowed before the check, so the refusal has to come from the full value.
TEST_F(EditorDriverTest, ANumberTheEditorsFieldRefusesIsRefusedWithItsReason) {
  const struct {
    const char* command;
    const char* reason;
  } refused[] = {
      {"monster 石门守卫 hp -5", "石门守卫 hp takes 0 to 2147483647"},
      {"monster 石门守卫 def 4294967296", "石门守卫 def takes 0 to 2147483647"},
      {"hero 1000 -1 10", "the hero's atk takes 0 to 2147483647"},
      {"monster 石门守卫 atk 12x", "\"12x\" is not a whole number"},
  };
  for (const auto& entry : refused) {
    std::istringstream in(std::string("edit Vesk24\n") + entry.command + "\n");
    std::ostringstream out, errors;
    EXPECT_NE(driver->Run(in, out, errors), 0) << entry.command;
    EXPECT_NE(errors.str().find(entry.reason), std::string::npos) << entry.command << ": " << errors.str();
  }
}

TEST_F(EditorDriverTest, TheArrivingHeroCanComeFromASaveSlot) {
  auto& data = QFrame::MainGameManager::GetIn<GameRunTimeData>(game.Runtime());
  SaveDataModel record;
  record.playerAttributes.hp = 777;
  record.playerAttributes.atk = 12;
  record.playerAttributes.def = 11;
  record.playerAttributes.layer = 1;
  data.SetData(record);
  // The key joins the mod's name and the slot number, so `hero slot 3` finds this record while
  // Base is open. SetData comes first because the JSON is generated from the data the game holds.
  // Slot 4 is left unwritten for the failing case below.
  data.Save(GameRunTimeData::SaveSlotKey("Base", 3), data.GenerateSaveDataJson(false));
  rapidjson::Document state = Run("edit Base\nhero slot 3\nstate\n");
  EXPECT_EQ(state["hero"]["hp"].GetInt(), 777);
  EXPECT_EQ(state["hero"]["atk"].GetInt(), 12);
  EXPECT_EQ(state["hero"]["def"].GetInt(), 11);
  std::istringstream empty("hero slot 4\n");
  std::ostringstream out, errors;
  EXPECT_EQ(driver->Run(empty, out, errors), 1);
  EXPECT_NE(errors.str().find("holds no hero"), std::string::npos) << errors.str();
}

TEST_F(EditorDriverTest, TheCellsListenersWatchAreListedWithTheirListener) {
  rapidjson::Document state = Run("edit Base\nfloor 4\nstate\n");
  ASSERT_TRUE(state["listened"].IsArray());
  ASSERT_FALSE(state["listened"].Empty());
  EXPECT_GT(std::string(state["listened"][0]["listener"].GetString()).size(), 0u);
  // Floor 2 has no watched cells, so an empty list shows that it is made anew for the floor chosen
  // and not kept from floor 4.
  state = Run("floor 2\nstate\n");
  EXPECT_TRUE(state["listened"].Empty());
}

TEST_F(EditorDriverTest, RectangleFillUndoAndRedoShowInTheRows) {
  rapidjson::Document state = Run("edit Base\nfloor 1\nstate\n");
  // Copied into a string because `state` is assigned again below, which frees the text that
  // GetString points to.
  const std::string top = state["rows"][0].GetString();
  state = Run("rect 0 0 10 10 蓝宝石\nstate\n");
  EXPECT_STREQ(state["rows"][0].GetString(), state["rows"][10].GetString());
  EXPECT_NE(state["rows"][0].GetString(), top);
  state = Run("undo\nstate\n");
  EXPECT_EQ(state["rows"][0].GetString(), top);
  state = Run("redo\nstate\n");
  EXPECT_NE(state["rows"][0].GetString(), top);
}

TEST_F(EditorDriverTest, BadArgumentsAreErrorsNamingTheCommand) {
  const char* scripts[] = {"edit Base\npaint 11 0 石墙\n", "edit Base\npaint 1 1 nothing\n", "edit Base\nhero 1 2\n",
                           "edit Base\nfloor 999\n", "edit Base\nundo\n"};
  for (const char* script : scripts) {
    std::istringstream in(script);
    std::ostringstream out, errors;
    EXPECT_EQ(driver->Run(in, out, errors), 1) << script;
    EXPECT_NE(errors.str().find("error: line 2: "), std::string::npos) << errors.str();
  }
}

TEST_F(EditorDriverTest, EditorCommandsNeedAnOpenMod) {
  std::istringstream in("paint 1 1 石墙\n");
  std::ostringstream out, errors;
  EXPECT_EQ(driver->Run(in, out, errors), 1);
  std::istringstream missing("edit NoSuchMod\n");
  // `errors` still holds the first script's message, but only this script names NoSuchMod, so the
  // search below can match nothing older.
  EXPECT_EQ(driver->Run(missing, out, errors), 1);
  EXPECT_NE(errors.str().find("NoSuchMod"), std::string::npos);
}

}  // namespace
