// Tests of the game scene file: it builds without problems and wires the managers it holds.
#include "app/game_scene.h"

#include <fstream>

#include <gtest/gtest.h>

#include "framework/input_manager.h"
#include "framework/main_game_manager.h"
#include "platform/diagnostic_log.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "support/temp_folder.h"
#include "ui/main_ui.h"

namespace {

TEST(GameSceneTest, BuildsWithoutProblemsAndFindsEveryManager) {
  platform::DiagnosticLog::SetEcho(false);
  test_support::TempFolder data("game-scene");
  stairwise::GameScene game(std::nullopt, data.Path().string());
  ASSERT_TRUE(game.Load());
  for (const auto& problem : game.Problems()) ADD_FAILURE() << problem.ToString();

  EXPECT_EQ(QFrame::MainGameManager::Get<GameConfigDataManager>().baseModName, "Common");
  EXPECT_EQ(QFrame::MainGameManager::Get<GameConfigDataManager>().currentModName, "");
  auto& gate = QFrame::MainGameManager::Get<InputManager>();
  ASSERT_NE(gate.pause_Panel.Get(), nullptr);
  EXPECT_FALSE(gate.IsPaused());
  gate.IsBattling.SetValue(true);
  EXPECT_TRUE(gate.IsPaused());
  gate.IsBattling.SetValue(false);
  EXPECT_NE(MainUI::Find(), nullptr);
  game.GetScene().Advance(0.5);
  EXPECT_EQ(game.GetScene().Clock().TargetFrameRate(), 60);
}

}  // namespace

namespace {

TEST(GameSceneTest, AnUnreadableStoreIsKeptAsideAndTheGameStartsWithAFreshOne) {
  platform::DiagnosticLog::SetEcho(false);
  test_support::TempFolder data("unreadable-store");
  const std::filesystem::path file = data.Path() / "store.sqlite3";
  std::ofstream(file) << "these bytes are not a database, but somebody's saves may be in them";
  stairwise::GameScene game(std::nullopt, data.Path().string());
  ASSERT_TRUE(game.Load());
  EXPECT_TRUE(std::filesystem::exists(file));
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
    if (entry.path().filename().string().starts_with("store.sqlite3.unreadable-")) kept.push_back(entry.path());
  }
  ASSERT_EQ(kept.size(), 1u);
  std::ifstream keptFile(kept.front());
  std::string content((std::istreambuf_iterator<char>(keptFile)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "these bytes are not a database, but somebody's saves may be in them");
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "cannot be read"));
}

}  // namespace
