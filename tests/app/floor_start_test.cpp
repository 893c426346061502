// Tests of the driver's `start MOD --floor N --hero ...`: the floor, the arrival, the hero's numbers and the refusals.
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "framework/main_game_manager.h"
#include "platform/diagnostic_log.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "support/temp_folder.h"

namespace {

using testing::HasSubstr;

// Runs start commands through a real driver on a loaded fixture game, then checks the hero and map
// they leave behind, or the refusal text. The game is loaded in the constructor, where a fatal
// assertion cannot be used, so the result is kept and each test asserts it before its first
// command. Each script gets its own driver but acts on the same game, so a later start in one test
// begins from what the earlier one left.
class FloorStartTest : public testing::Test {
 protected:
  FloorStartTest() : data_("floor-start"), game_(std::string(STAIRWISE_TEST_FIXTURES), data_.Path().string()) {
    platform::DiagnosticLog::SetEcho(false);
    loaded_ = game_.Load();
    game_.Runtime().Log().SetEcho(false);
  }

  // Runs the script; its exit code, with what it wrote to the error stream in `errors`.
  int Run(const std::string& script, std::string& errors) {
    stairwise::HeadlessDriver driver(game_);
    std::istringstream input(script);
    std::ostringstream output, errorStream;
    const int code = driver.Run(input, output, errorStream);
    errors = errorStream.str();
    return code;
  }

  const model::PlayerAttributes& Hero() {
    return QFrame::MainGameManager::GetIn<GameRunTimeData>(game_.Runtime()).playerAttributes;
  }
  const GameConfigDataManager& Config() {
    return QFrame::MainGameManager::GetIn<GameConfigDataManager>(game_.Runtime());
  }

  // The cell of the only element with this tileID on the floor.
  platform::Vector2Int OnlyCellOf(std::int32_t floor, const std::string& tileID) {
    // Map cells hold the element's tileIndex, not its tileID, so the name is translated before the
    // search.
    const std::int32_t index = Config().GetElementById(tileID)->tileIndex;
    const auto& cells = **QFrame::MainGameManager::GetIn<GameRunTimeData>(game_.Runtime()).mapDatas.Find(floor);
    platform::Vector2Int found{-1, -1};
    int count = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (cells[i] != index) continue;
      // Cells are stored row by row, 11 to a row, and x is the row: index 38 becomes (3, 5).
      found = {static_cast<std::int32_t>(i / 11), static_cast<std::int32_t>(i % 11)};
      ++count;
    }
    // Not fatal: with no match the caller gets (-1, -1), with several the last one, and the test
    // is already marked failed.
    EXPECT_EQ(count, 1) << tileID;
    return found;
  }

  // Declared before the game, so the folder exists when the game is given its path and is
  // destroyed after it.
  test_support::TempFolder data_;
  stairwise::GameScene game_;
  bool loaded_ = false;
};

TEST_F(FloorStartTest, TheHeroArrivesOnTheFloorsDownStairsWithTheRecordsNumbers) {
  ASSERT_TRUE(loaded_);
  std::string errors;
  ASSERT_EQ(Run("start Tiny --floor 2\n", errors), 0) << errors;
  const model::PlayerAttributes& record = Config().globalConfigModel->playerAttributes;
  EXPECT_EQ(Hero().layer, 2);
  EXPECT_EQ(Hero().cellPos, OnlyCellOf(2, "下楼梯"));
  EXPECT_EQ(Hero().hp, record.hp);
  EXPECT_EQ(Hero().yellowKey, record.yellowKey);
  EXPECT_EQ(Hero().maxLayer, 2);
}

TEST_F(FloorStartTest, TheHerosNumbersComeFromJsonOrAFileAndTheRestFromTheRecord) {
  ASSERT_TRUE(loaded_);
  std::string errors;
  ASSERT_EQ(Run(R"(start Tiny --floor 2 --hero { "hp": 4321, "yellowKey": 7, "cellPos": { "x": 5, "y": 5 } })"
                "\n",
                errors),
            0)
      << errors;
  EXPECT_EQ(Hero().hp, 4321);
  EXPECT_EQ(Hero().yellowKey, 7);
  EXPECT_EQ(Hero().atk, Config().globalConfigModel->playerAttributes.atk);
  // A cellPos in the JSON wins over the arrival on the down stairs.
  EXPECT_EQ(Hero().cellPos, (platform::Vector2Int{5, 5}));

  const std::string file = (data_.Path() / "hero.json").string();
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the driver opens the file.
  std::ofstream(file) << R"({ "atk": 99, "blueKey": 2 })";
  ASSERT_EQ(Run(fmt::format("start Tiny --floor 3 --hero {}\n", file), errors), 0) << errors;
  EXPECT_EQ(Hero().layer, 3);
  EXPECT_EQ(Hero().atk, 99);
  EXPECT_EQ(Hero().blueKey, 2);
  // The 4321 of the first start must not carry over: a member absent from the file comes from the
  // record again.
  EXPECT_EQ(Hero().hp, Config().globalConfigModel->playerAttributes.hp);
}

TEST_F(FloorStartTest, WhatCannotBeStartedIsRefusedWithWhatToGive) {
  ASSERT_TRUE(loaded_);
  struct Case {
    std::string line;
    std::string fragment;
  };
  const Case cases[] = {
      {"start Tiny --floor 9", "has no floor 9 (its floors: 1, 2, 3)"},
      {"start Tiny --floor two", "--floor needs a floor number"},
      {"start Tiny --level 2", "usage: start MOD --floor N"},
      {R"(start Tiny --floor 2 --hero {"hpp": 1})", "no member \"hpp\" (did you mean `hp`?)"},
      {R"(start Tiny --floor 2 --hero {"hp": "lots"})", "--hero: "},
      {"start Tiny --floor 2 --hero /no/such/hero.json", "neither a JSON object nor a file"},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(Run(c.line + "\n", errors), 1) << c.line;
    EXPECT_THAT(errors, HasSubstr(c.fragment)) << c.line;
  }
}

}  // namespace
