// Tests of the game scene file: it builds without problems and wires the managers it holds.
#include "app/game_scene.h"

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
