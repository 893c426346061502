// Tests of the driver's clicks as real taps: the K-th button, gates that swallow them, errors the game survives, and
// `texts`.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialogue/dialog_manager.h"
#include "framework/input_manager.h"
#include "ui/support/trial_game.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class DriverClicksTest : public ui_test::TrialGame {
 protected:
  // Runs a script expected to fail; returns its error text.
  std::string ErrorOf(const std::string& script) {
    std::istringstream input(script);
    std::ostringstream output, errors;
    EXPECT_EQ(driver->Run(input, output, errors), 1) << script;
    return errors.str();
  }
  // A dialogue of one page whose only option runs `events`.
  void ShowOption(const std::string& events) {
    model::DialogItem page;
    page.Pawn.tileID = "商人";
    page.Pawn.model = Config().GetElementById("商人");
    page.content = "试一试";
    page.hasOption = true;
    model::PlayerOptionModel option;
    option.name = "试";
    option.selectEvents.push_back({events});
    page.playerOptions.push_back(option);
    QFrame::MainGameManager::Get<DialogManager>().StartDialog(std::vector<model::DialogItem>{page});
  }
};

TEST_F(DriverClicksTest, ClickKTakesTheKthActiveUsableButtonOfTheNameInHierarchyOrder) {
  Run("click Save_Btn\nclick next_Btn\n");
  Run("click SaveItem 4\n");
  EXPECT_TRUE(platform::Services::Store().HasKey("TrialSaveData9"));
  Run("click SaveItem\n");  // the first: the automatic slot, refused
  EXPECT_FALSE(platform::Services::Store().HasKey("TrialSaveData0"));
  EXPECT_THAT(ErrorOf("click SaveItem 6\n"),
              HasSubstr("click: there are 6 active, usable buttons named 'SaveItem'; there is no button 6"));
  EXPECT_THAT(ErrorOf("click SaveItem -1\n"), HasSubstr("click: K must be 0 or more"));
  EXPECT_THAT(ErrorOf("click SaveItem x\n"), HasSubstr("click: K must be a whole number"));
  EXPECT_THAT(ErrorOf("click SaveItem 1 2\n"), HasSubstr("click: usage: click NAME [K]"));
}

TEST_F(DriverClicksTest, AClickThePauseOrTheFadeSwallowsIsSwallowedAsATapWouldBe) {
  // During the fight's playback the pause panel covers the screen: no undo mid-fight.
  Run("tap 2 4\nsettle\ntap 2 5\nwait 0.3\n");
  ASSERT_TRUE(QFrame::MainGameManager::Get<InputManager>().IsBattling.Value());
  Run("click Undo_Btn\n");
  Run("settle\n");
  EXPECT_EQ(Data().playerAttributes.hp, 476);
  EXPECT_EQ(Data().mapDatas.At(1)->at(2 * 11 + 5), 0);
  EXPECT_EQ(Data().autoSaveCount, 1);
  // Behind the fade of going home, nothing is opened.
  Run("click Home_Btn\nclick HomeConfirm_Btn\nclick Save_Btn\n");
  EXPECT_FALSE(Screen().save_Panel->ActiveSelf());
}

TEST_F(DriverClicksTest, AnOptionWhoseEventFailsIsLoggedAndTheRunGoesOn) {
  platform::DiagnosticLog::Clear();
  ShowOption(R"({"eventType":"ShowLog","Str":"[Bad]"})");
  const auto states = Run("option 0\nstate\n");
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "Bad"));
  // The run went on to the state line: the click was abandoned, the page is still shown.
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(std::string(states.back()["dialogue"]["text"].GetString()), "试一试");
}

TEST_F(DriverClicksTest, TextsAreThoseShownUnderTheOpenPanelWithoutMarkupAndEmptyWithoutOne) {
  EXPECT_TRUE(State()["texts"].GetArray().Empty());
  Run("click Setting_Btn\n");
  ButtonNamed("ShowDanmage_Btn").Object().FindChild("Label")->GetComponent<platform::Text>()->text =
      "<color=red>伤害</color>显示";
  ButtonNamed("SkipBattle_Btn").Object().SetActive(false);
  EXPECT_THAT(Texts(),
              ElementsAre("设置", "游戏音效：开", "背景音乐：开", "伤害显示", "临界显示：关", "自动警告：开", "返回"));
}

}  // namespace
