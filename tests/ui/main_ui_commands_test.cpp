// Tests of the main screen's commands on a running Trial game: panels, the jump's rules, settings, undo's limit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/canvas_group.h"

#include "state/setting_manager.h"
#include "support/mod_setup.h"
#include "support/trial_game.h"
#include "ui/jump_panel.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;

// Drives the main screen's buttons and keys on a running Trial game and checks the open panel, the
// log lines and the hero's data afterwards. Tests write straight into the live configuration and
// hero data through Global() and Hero(), then send commands with Run() or LogOf() and read the
// outcome from the state document or the components. JumpPanelTest builds on the same helpers,
// lifts the staircase rule and sets which floors exist and have been reached. An open panel covers
// the buttons beneath it, so tests close it before they press those.
class MainUICommandsTest : public ui_test::TrialGame {
 protected:
  // Appends "state" to the commands, which therefore must end in a newline, and returns the log of
  // that last state. Lines read by an earlier call do not come back: the settings test expects
  // exactly one line from each single click.
  std::vector<std::string> LogOf(const std::string& commands) {
    std::vector<std::string> lines;
    const std::vector<rapidjson::Document> states = Run(commands + "state\n");
    for (const auto& line : states.back()["log"].GetArray()) lines.emplace_back(line.GetString());
    return lines;
  }
  std::string PanelName() {
    const rapidjson::Document state = State();
    // GetString() may not be called on a JSON null, so the case of no open panel is turned into an
    // empty name first.
    return state["panel"].IsNull() ? "" : state["panel"].GetString();
  }
  model::PlayerAttributes& Hero() { return Data().playerAttributes; }
  model::GlobalConfigModel& Global() { return *Config().globalConfigModel; }
};

TEST_F(MainUICommandsTest, EachCommandButtonOpensItsPanelAndTheBackButtonClosesIt) {
  // The hero starts away from the stairs, where Jump_Btn would otherwise refuse and open no panel.
  Global().jumpNeedNotStairs = true;
  const std::pair<const char*, const char*> commands[] = {
      {"Save_Btn", "save_Panel"}, {"Load_Btn", "save_Panel"},           {"HandBook_Btn", "handBook_Panel"},
      {"Jump_Btn", "jump_Panel"}, {"Inventory_Btn", "inventory_Panel"}, {"Setting_Btn", "setting_Panel"}};
  for (const auto& [button, panel] : commands) {
    SCOPED_TRACE(button);
    Run(std::string("click ") + button + "\n");
    EXPECT_EQ(PanelName(), panel) << button;
    // The panel covers the game screen: its buttons' taps and the arrow keys do nothing.
    Run("key up\nclick Undo_Btn\nsettle\n");
    // Still on the starting cell, so the arrow key did not reach the hero.
    EXPECT_EQ(Hero().cellPos, (platform::Vector2Int{3, 1})) << button;
    Run("click BackToGame_Btn\n");
    EXPECT_EQ(PanelName(), "") << button;
  }
}

TEST_F(MainUICommandsTest, OnlyThePanelOpenedLastIsRememberedAndClosed) {
  // Activated directly and not through its button, so the screen does not remember it and the back
  // button closes only the settings.
  Screen().inventory_Panel->SetActive(true);  // opened by other means
  Run("click Setting_Btn\nclick BackToGame_Btn\n");
  EXPECT_FALSE(Screen().setting_Panel->ActiveSelf());
  EXPECT_TRUE(Screen().inventory_Panel->ActiveSelf());
}

TEST_F(MainUICommandsTest, TheJumpNeedsAStaircaseUnlessTheModSaysNotAndNeverOnABannedFloor) {
  // A null log means that the jump is allowed and logs nothing; an empty panel name means that it
  // was refused and nothing opened.
  struct Case {
    bool banJump, needNotStairs, atStairs;
    const char* log;
    const char* panel;
  };
  // The last two cases show that a ban outweighs both permissions: standing at the stairs and the
  // mod's needing none.
  const Case cases[] = {
      {false, false, false, "需要站在楼梯旁使用", ""}, {false, true, false, nullptr, "jump_Panel"},
      {false, false, true, nullptr, "jump_Panel"},     {true, false, true, "当前楼层不能使用", ""},
      {true, true, false, "当前楼层不能使用", ""},
  };
  for (const Case& c : cases) {
    // LayerModelOf() gives a const model, but the game must see the change. The flag is set in
    // every case, so a ban does not carry over into the next one.
    const_cast<model::LayerModel*>(Config().LayerModelOf(1))->banJump = c.banJump;
    Global().jumpNeedNotStairs = c.needNotStairs;
    // Next to the up staircase at (5, 9), or where the hero starts.
    Hero().cellPos = c.atStairs ? platform::Vector2Int{5, 8} : platform::Vector2Int{3, 1};
    const std::vector<std::string> log = LogOf("click Jump_Btn\n");
    if (c.log != nullptr) {
      EXPECT_THAT(log, ElementsAre(c.log));
    } else {
      EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(PanelName(), c.panel);
    // Closes the panel of the cases that opened it; left open, it would cover Jump_Btn in the next
    // case.
    Run("key escape\n");
  }
}

TEST_F(MainUICommandsTest, TheBattleSettingsToggleAndCycleWithTheirLogLines) {
  EXPECT_THAT(LogOf("click Setting_Btn\nclick ShowDanmage_Btn\n"), ElementsAre("伤害显示：开"));
  EXPECT_EQ(QFrame::MainGameManager::Get<SettingManager>().GetSettingBool("ShowDanmage", false), true);
  EXPECT_THAT(LogOf("click ShowDanmage_Btn\n"), ElementsAre("伤害显示：关"));
  // Three clicks go once round the cycle and end at the state it started from, 展示.
  EXPECT_THAT(LogOf("click SkipBattle_Btn\nclick SkipBattle_Btn\nclick SkipBattle_Btn\n"),
              ElementsAre("战斗过程：跳过", "战斗过程：快速", "战斗过程：展示"));
  EXPECT_THAT(LogOf("click ShowCritical_Btn\n"), ElementsAre("临界显示：开"));
  // The music button of the command row lies under the panel: the panel's own is the second.
  Run("click Sound_Btn\nclick BGM_Btn 1\n");
  EXPECT_THAT(Texts(), Contains("游戏音效：关"));
  EXPECT_THAT(Texts(), Contains("背景音乐：关"));
  // The status strip's music button shows the muted music too.
  const platform::Text& musicIcon = Component<platform::Text>("Canvas/GameScreen/StatusStrip/BGM_Btn/Label");
  EXPECT_EQ(musicIcon.text, "×");
  // Without an index the click goes to the first BGM_Btn, which is covered by the panel, so the
  // music stays off.
  Run("click BGM_Btn\n");
  EXPECT_THAT(Texts(), Contains("背景音乐：关"));
  Run("click BGM_Btn 1\n");
  EXPECT_THAT(Texts(), Contains("背景音乐：开"));
  EXPECT_EQ(musicIcon.text, "♪");
}

TEST_F(MainUICommandsTest, TheBattleSettingButtonsSayTheStateTheSettingIsIn) {
  Run("click Setting_Btn\n");
  EXPECT_THAT(Texts(), IsSupersetOf({"伤害显示：关", "临界显示：关", "战斗过程：展示"}));
  Run("click ShowDanmage_Btn\nclick SkipBattle_Btn\nclick SkipBattle_Btn\n");
  EXPECT_THAT(Texts(), IsSupersetOf({"伤害显示：开", "临界显示：关", "战斗过程：快速"}));
  // A script may store a setting too: the buttons follow it.
  Run("setting ShowCritical True\nsetting SkipBattle 1\n");
  // The value 1 reads as 跳过, the first stop of the button's cycle. The damage display was not set
  // by the script and keeps its state.
  EXPECT_THAT(Texts(), IsSupersetOf({"伤害显示：开", "临界显示：开", "战斗过程：跳过"}));
}

TEST_F(MainUICommandsTest, FifteenUndosDisableTheUndoButtonAndEnableUndoBtnKeepsItUsable) {
  platform::Button& undo = ButtonNamed("Undo_Btn");
  // Presses count even though the test makes no move to take back. The fourteenth leaves the
  // button usable, the fifteenth disables it.
  for (int i = 1; i <= 14; ++i) Run("click Undo_Btn\n");
  EXPECT_TRUE(undo.IsUsable());
  Run("click Undo_Btn\n");
  EXPECT_FALSE(undo.IsUsable());
  EXPECT_EQ(Screen().undoTime, 15);
  Screen().EnableUndoBtn();
  for (int i = 0; i < 3; ++i) Run("click Undo_Btn\n");
  EXPECT_TRUE(undo.IsUsable());
  // EnableUndoBtn() does not reset the count: it goes on from 15 to 18, and passing the limit no
  // longer disables the button.
  EXPECT_EQ(Screen().undoTime, 18);
}

TEST_F(MainUICommandsTest, ASettingsBroadcastOnlyEverEnablesButtons) {
  platform::Button& shop = ButtonNamed("Shop_Btn");
  shop.interactable = false;
  // False leaves the button as it is, whether disabled as here or enabled as at the end; only True
  // changes it.
  Run("setting Shop False\n");
  EXPECT_FALSE(shop.interactable);
  Run("setting Shop True\n");
  EXPECT_TRUE(shop.interactable);
  Run("setting Shop False\n");
  EXPECT_TRUE(shop.interactable);
}

TEST_F(MainUICommandsTest, TheShopButtonRefusesUntilTheQuickShopsStartConditionsHold) {
  model::DialogStruct& shop = Config().dialogsModel->At("快速商店");
  // Each start condition is a JSON text; this one asks for the player flag 神坛, which the hero does
  // not have yet.
  shop.startConditions = {{R"({"eventType": "ContainsPlayerFlags", "Str": "神坛"})"}};
  Global().hasShopBtn = true;
  // The screen is already running, so it is given the configuration again after hasShopBtn has
  // changed.
  Screen().InitByConfig(Global());
  EXPECT_THAT(LogOf("click Shop_Btn\n"), ElementsAre("快速商店还没有开放"));
  EXPECT_TRUE(State()["dialogue"].IsNull());
  // The flag fulfils the condition, so the same click now opens the shop's dialogue.
  Data().vkPlayerFlags.Set("神坛", "1");
  Run("click Shop_Btn\n");
  EXPECT_FALSE(State()["dialogue"].IsNull());
}

TEST_F(MainUICommandsTest, InAModThatHasTheHandbookItemTheHandbookButtonRefusesUntilItIsCarried) {
  model::MapElementModel record;
  record.tileID = record.showName = "怪物图鉴";
  record.tileIndex = 5001;
  record.elementType = model::ElementType::Prop;
  // With this record in its configuration the mod counts as having the handbook item, and the
  // button starts to ask for it.
  test_support::AddElement(Config(), record);
  Hero().hp += 1;  // a change, broadcast the next frame
  // The wait lets the broadcast reach the button before x, the handbook's key, is pressed.
  const auto states = Run("wait 0.05\nkey x\nstate\n");
  // Dimmed, yet it takes the key and says what is missing instead of opening.
  EXPECT_LT(ButtonNamed("HandBook_Btn").Object().GetComponent<platform::CanvasGroup>()->alpha, 1.0f);
  EXPECT_EQ(PanelName(), "");
  EXPECT_EQ(std::string(states.back()["log"][0].GetString()), "需要道具「怪物图鉴」");
  EXPECT_TRUE(ButtonNamed("Jump_Btn").IsUsable());  // Trial has no jump item
  Hero().inventory->Set("怪物图鉴", 1);
  Run("wait 0.05\nclick HandBook_Btn\n");
  EXPECT_EQ(PanelName(), "handBook_Panel");
}

// ---- the floor jump panel ----------------------------------------------------------------------

class JumpPanelTest : public MainUICommandsTest {
 protected:
  void SetUp() override {
    // The base class comes first: it sets up the game whose configuration the next line changes.
    MainUICommandsTest::SetUp();
    Global().jumpNeedNotStairs = true;
  }
  // Floors up to `highest`, the hero on `layer` having reached `reached`.
  void Reach(std::int32_t layer, std::int32_t reached, std::int32_t highest) {
    // Adds floors from 5 on only, so a `highest` of 4 adds none and leaves Trial's own floors as
    // they are.
    for (std::int32_t floor = 5; floor <= highest; ++floor) test_support::AddFloor(Config(), Data(), floor);
    Hero().layer = layer;
    Hero().maxLayer = reached;
  }
};

TEST_F(JumpPanelTest, FarUpIsTenFloorsOrAsFarAsReached) {
  struct Case {
    std::int32_t reached, expected;
  };
  // From floor 3, ten up is 13. With 20 reached the hero gets there; with 7 reached the jump stops
  // at 7. Reach() puts the hero back on floor 3 for the second case.
  for (const Case& c : {Case{20, 13}, Case{7, 7}}) {
    Reach(3, c.reached, 20);
    Run("click Jump_Btn\nclick up2\nsettle\nclick BackToGame_Btn\n");
    EXPECT_EQ(Hero().layer, c.expected) << c.reached;
  }
}

TEST_F(JumpPanelTest, OnTheHighestFloorReachedBothUpButtonsAreHiddenAndTheFloorNameIsShown) {
  Run("click Jump_Btn\n");
  EXPECT_FALSE(ButtonNamed("up1").Object().ActiveSelf());
  EXPECT_FALSE(ButtonNamed("up2").Object().ActiveSelf());
  // The hero is still on the first floor, so there is nothing to go down to either.
  EXPECT_FALSE(ButtonNamed("down1").Object().ActiveSelf());
  EXPECT_THAT(Texts(), Contains("试炼一层"));
}

TEST_F(JumpPanelTest, UpToAFloorWithTwoDownStaircasesArrivesAtItsDownPointAndTheButtonsFollow) {
  Reach(2, 3, 4);
  Run("click Jump_Btn\nclick up1\nsettle\n");
  EXPECT_EQ(Hero().layer, 3);
  EXPECT_EQ(Hero().cellPos, (platform::Vector2Int{6, 6}));
  EXPECT_THAT(Texts(), Contains("试炼三层"));
  // The panel stays open after the jump and its buttons follow the new floor: 3 is the highest
  // reached, so up goes, and down is offered.
  EXPECT_FALSE(ButtonNamed("up1").Object().ActiveSelf());
  EXPECT_TRUE(ButtonNamed("down1").Object().ActiveSelf());
  // The automatic slot is written a frame later, also with the panel still open.
  Run("wait 0.1\n");
  // Read back from the saved slot and not from the running game, so this proves that the jump was
  // saved.
  EXPECT_EQ(Data().Load("TrialSaveData0").playerAttributes.layer, 3);
}

}  // namespace
