// Tests of the game queries: each answers for the game it is asked about, also with another game alive.
#include "app/game_queries.h"

#include <sstream>

#include <gtest/gtest.h>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "platform/diagnostic_log.h"
#include "platform/ui/ui_button.h"
#include "support/temp_folder.h"

namespace {

using stairwise::ClickableButtons;
using stairwise::GameScene;
using stairwise::GameScreenShown;
using stairwise::IsSettled;

class GameQueriesTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::DiagnosticLog::SetEcho(false);
    ASSERT_TRUE(played.Load());
    // Made last, so its runtime is the newest alive: the one a lookup without a game would find.
    ASSERT_TRUE(other.Load());
  }

  test_support::TempFolder playedData{"queries"};
  test_support::TempFolder otherData{"queries"};
  GameScene played{std::string(STAIRWISE_TEST_FIXTURES), playedData.Path().string()};
  GameScene other{std::string(STAIRWISE_TEST_FIXTURES), otherData.Path().string()};
};

TEST_F(GameQueriesTest, ADriverStartsItsOwnGameWhileANewerOneStaysOnTheMenu) {
  stairwise::HeadlessDriver driver(played);
  std::istringstream script("start Tiny\nsettle\n");
  std::ostringstream output;
  std::ostringstream errors;
  ASSERT_EQ(driver.Run(script, output, errors), 0) << errors.str();
  EXPECT_TRUE(GameScreenShown(played));
  EXPECT_TRUE(IsSettled(played));
  EXPECT_FALSE(GameScreenShown(other));
}

TEST_F(GameQueriesTest, ClickableButtonsAreTheUsableOnesOfThatNameInTheGivenScene) {
  const std::vector<platform::Button*> menu = ClickableButtons(played.GetScene(), "StartGame_Btn");
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ(&menu.front()->GetScene(), &played.GetScene());
  menu.front()->interactable = false;
  EXPECT_TRUE(ClickableButtons(played.GetScene(), "StartGame_Btn").empty());
  EXPECT_EQ(ClickableButtons(other.GetScene(), "StartGame_Btn").size(), 1u);
  EXPECT_TRUE(ClickableButtons(played.GetScene(), "No_Such_Btn").empty());
}

}  // namespace
