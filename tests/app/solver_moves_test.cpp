// Tests of the solver's moves: what the hero can walk up to now, and walks that stop short of stairs.
#include "app/solver/solver_game.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using stairwise::solver::Move;
using stairwise::solver::SolverGame;
using testing::UnorderedElementsAre;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A mod "Walks" over the fixtures' Common. Floor 1, the hero at (5, 1) on the bottom line:
//   p  a potion he can walk to                       (7, 1)
//   s  a slime at the end of the corridor's branch   (5, 6), with a potion q behind it (5, 7)
//   U  up stairs on the right-hand way               (9, 4), with a potion q behind them (9, 3)
//   a potion walled in on its own                    (1, 9)
void WriteWalksMod(const fs::path& mods) {
  fs::create_directories(mods / "ModsConfig");
  fs::copy(fs::path(STAIRWISE_TEST_FIXTURES) / "ModsConfig" / "Common", mods / "ModsConfig" / "Common",
           fs::copy_options::recursive);
  const fs::path mod = mods / "ModsConfig" / "Walks";
  Write(mod / "Walks.global.json", R"({ "showExp": false, "dodgeCritEnable": false, "topUiName": "Default",
    "playerAttributes": { "hp": 1000, "atk": 100, "def": 100, "crit": 0, "dodge": 0, "level": 1, "coin": 0,
      "exp": 0, "yellowKey": 0, "blueKey": 0, "redKey": 0, "layer": 1, "cellPos": { "x": 5, "y": 1 },
      "toward": 3, "maxLayer": 1, "minLayer": 1, "abilities": [], "abilitiesArgs": [] },
    "playerInfo": { "name": "勇者" } })");
  Write(mod / "Layer" / "floor_1.layer.json", R"({ "layerIndex": 1, "layerName": "走法", "itemRatio": 1,
    "upPoint": { "x": 5, "y": 1 }, "downPoint": { "x": 5, "y": 1 },
    "mapRows": [
      "###########",
      "#q#########",
      "###########",
      "#####q#####",
      "#####s#####",
      "#.........#",
      "#.#######U#",
      "#.#######q#",
      "#.#########",
      "#......p..#",
      "###########" ],
    "legend": { "#": "石墙", "U": "上楼梯", "p": "红药水", "q": "红药水", "s": "绿色史莱姆" } })");
  Write(mod / "Layer" / "floor_2.layer.json", R"({ "layerIndex": 2, "layerName": "上面", "itemRatio": 1,
    "upPoint": { "x": 5, "y": 1 }, "downPoint": { "x": 5, "y": 1 },
    "mapRows": [
      "###########", "#.........#", "#.........#", "#.........#", "#.........#", "#.........#",
      "#.........#", "#.........#", "#.........#", "#....D....#", "###########" ],
    "legend": { "#": "石墙", "D": "下楼梯" } })");
  Write(mod / "Dialogs" / "Dialogs.dialogs.json", R"({ "dialogStructs": [] })");
  // A wall dear to walk through, as shipped walls are, so that paths go round it.
  Write(mod / "MapElement" / "walls.element.json", R"([ { "tileID": "石墙", "tileIndex": 1601, "showName": "石墙",
    "icon": "Sprites/Terrain/wall", "elementType": "Terrain", "passWeight": 100 } ])");
}

TEST(SolverMovesTest, AreTheElementsTheHeroCanWalkUpToWithoutCrossingStairsOrABlock) {
  test_support::TempFolder mods("solver-moves");
  WriteWalksMod(mods.Path());
  SolverGame game(mods.Path().string(), "Walks", 1);
  std::string problem;
  ASSERT_TRUE(game.Start(problem)) << problem;

  std::vector<std::string> moves;
  for (const Move& move : game.Moves()) moves.push_back(move.commands.front() + " " + move.target);
  // Not the potion behind the slime, the one behind the stairs (the walk would change floors on
  // the way) or the walled-in one.
  EXPECT_THAT(moves, UnorderedElementsAre("tap 7 1 红药水", "tap 5 6 绿色史莱姆", "tap 9 4 上楼梯"));
}

}  // namespace
