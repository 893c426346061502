// Tests of the battle panel: opening with a monster, the hero column and the mod's dodge and crit rows.
#include "battle/battle_panel.h"

#include <gtest/gtest.h>

#include "battle/support/battle_test_support.h"
#include "battle/support/battle_world.h"
#include "framework/message_center.h"

namespace battle_test {
namespace {

// Checks what the battle panel writes into its hero and monster columns and how it lays out its
// rows. Opening fills both columns, a broadcast of attributes rewrites the hero's, and each frame
// redraws the two HP numbers from monsterHPValue and the live hero. InitByConfig shows or hides
// the dodge and crit rows and resizes the panel to match. The hero is given an attack multiplier,
// so plain and multiplied attack can be told apart.
class BattlePanelTest : public BattleTest {
 protected:
  BattlePanelTest() : panel(*world->panel) {
    world->AddFloor(BattleWorld::kFloor);
    world->Enter(BattleWorld::kFloor, {5, 5});
    world->HeroAttributes() =
        Hero({.hp = 500, .atk = 50, .def = 20, .crit = 6, .dodge = 4, .abilities = {{P::AtkMultiplier, "150"}}});
    // Assigning the whole attributes above replaced the inventory as well, so a fresh one is put
    // in afterwards.
    world->HeroAttributes().inventory.emplace();
  }

  BattlePanel& panel;
};

TEST_F(BattlePanelTest, OpeningFillsBothColumnsAgainstTheLiveHero) {
  // Solid raises the defence to just below the hero's multiplied attack (75 − 1), Dauntless the
  // attack to the hero's plain attack.
  const Record bat = world->AddMonster(
      "bat", 205,
      Monster(
          {.hp = 300, .atk = 40, .def = 12, .crit = 9, .dodge = 7, .abilities = {{M::Solid, ""}, {M::Dauntless, ""}}}));
  ASSERT_FALSE(panel.Object().ActiveSelf());
  panel.OpenPanel(*bat);
  EXPECT_TRUE(panel.Object().ActiveSelf());
  EXPECT_EQ(panel.monsterHPValue, 300);
  EXPECT_EQ(panel.monsterIcon->Sprite(), "Sprites/Monsters/bat");
  EXPECT_EQ(panel.monsterName->text, "怪物bat");
  EXPECT_EQ(panel.monsterHP->text, "300");
  EXPECT_EQ(panel.monsterATK->text, "50");
  EXPECT_EQ(panel.monsterDEF->text, "74");
  EXPECT_EQ(panel.monsterDodge->text, "7");
  EXPECT_EQ(panel.monsterCrit->text, "9");
  EXPECT_EQ(panel.playerHP->text, "500");
  // The plain attack of 50 at 150 % gives 75, while the monster's Dauntless attack above copies
  // the plain 50.
  EXPECT_EQ(panel.playerATK->text, "75");
  EXPECT_EQ(panel.playerDEF->text, "20");
  EXPECT_EQ(panel.playerDodge->text, "4");
  EXPECT_EQ(panel.playerCrit->text, "6");
  EXPECT_EQ(panel.playerIcon->Sprite(), "Sprites/Player");
}

TEST_F(BattlePanelTest, HeroColumnFollowsTheBroadcastAttributes) {
  panel.OpenPanel(*world->AddMonster("slime", 201, Monster({})));
  model::PlayerAttributes broadcast = Hero({.hp = 321, .atk = 10, .def = 3, .crit = 2, .dodge = 1});
  // No frame runs between the broadcast and the checks: the next one would write the live hero's
  // 500 over the broadcast 321.
  QFrame::MessageCenter::Broadcast(QFrame::MessageType::OnPlayerAttributesChange, broadcast);
  EXPECT_EQ(panel.playerHP->text, "321");
  EXPECT_EQ(panel.playerATK->text, "10");
  EXPECT_EQ(panel.playerDEF->text, "3");
  EXPECT_EQ(panel.playerDodge->text, "1");
  EXPECT_EQ(panel.playerCrit->text, "2");
}

TEST_F(BattlePanelTest, ShownPanelRewritesBothHpNumbersEveryFrame) {
  panel.OpenPanel(*world->AddMonster("slime", 201, Monster({.hp = 100})));
  world->Frame();
  // Neither change is announced to the panel; the single frame that follows has to pick up both.
  panel.monsterHPValue = 64;
  world->HeroAttributes().hp = 99;
  world->Frame();
  EXPECT_EQ(panel.monsterHP->text, "64");
  EXPECT_EQ(panel.playerHP->text, "99");
  // Below 0 the fight's arithmetic may go on; what is drawn stops at 0.
  panel.monsterHPValue = -12;
  world->HeroAttributes().hp = -3;
  world->Frame();
  EXPECT_EQ(panel.monsterHP->text, "0");
  EXPECT_EQ(panel.playerHP->text, "0");
}

TEST_F(BattlePanelTest, WithoutDodgeAndCritRowsThePanelLosesTheirHeightAndKeepsItsTopEdge) {
  platform::RectGeometry& rect = panel.Object().Rect();
  const float sceneHeight = rect.size.y;
  // Height changes around the pivot, so losing 72 units moves the top edge down by (1 − pivot.y) ×
  // 72 unless the position makes up for it. With a pivot of 0.5 the panel has to move up by 36.
  const float top = rect.position.y + (1.0f - rect.pivot.y) * rect.size.y;
  // Going back to false shows that the height is worked out from the scene's full height: 72 is
  // taken off once, not again at each call.
  for (bool enabled : {false, true, false}) {
    model::GlobalConfigModel config;
    config.dodgeCritEnable = enabled;
    panel.InitByConfig(config);
    EXPECT_FLOAT_EQ(rect.size.y, enabled ? sceneHeight : sceneHeight - 72.0f) << enabled;
    EXPECT_FLOAT_EQ(rect.position.y + (1.0f - rect.pivot.y) * rect.size.y, top) << enabled;
  }
}

TEST_F(BattlePanelTest, DodgeAndCritRowsAreShownExactlyWhenTheModHasThem) {
  for (bool enabled : {true, false, true}) {
    model::GlobalConfigModel config;
    config.dodgeCritEnable = enabled;
    panel.InitByConfig(config);
    for (const auto* text :
         {panel.playerCrit.Get(), panel.playerDodge.Get(), panel.monsterCrit.Get(), panel.monsterDodge.Get()}) {
      // The row, which is the text's parent, is switched and the text itself stays active, so
      // showing the row again is enough to bring the number back.
      EXPECT_EQ(text->Object().Parent()->ActiveSelf(), enabled) << text->Object().Parent()->Path();
      EXPECT_TRUE(text->Object().ActiveSelf());
    }
    EXPECT_EQ(panel.dodgeIcon->ActiveSelf(), enabled);
    EXPECT_EQ(panel.critIcon->ActiveSelf(), enabled);
    // The rows every mod has stay.
    EXPECT_TRUE(panel.playerHP->Object().Parent()->ActiveSelf());
  }
}

}  // namespace
}  // namespace battle_test
