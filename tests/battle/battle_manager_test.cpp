// Tests of BattleManager's simulation and prediction reading their outside inputs at call time.
#include "battle/battle_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/support/battle_test_support.h"
#include "battle/support/battle_world.h"

namespace battle_test {
namespace {

using testing::ElementsAre;

// Checks that BattleManager takes its inputs (skip setting, maxTurn, floor halo, live hero HP) at
// each call instead of keeping earlier values. The fixture puts the hero on an empty test floor
// and binds the manager the world already owns, so changes made through the world or the manager
// reach the next call. Fights are compared as logs of strikes, where the flag true means the hero
// was the one hurt.
class BattleManagerTest : public BattleTest {
 protected:
  BattleManagerTest() : battle(*world->battle) {
    world->AddFloor(BattleWorld::kFloor);
    world->Enter(BattleWorld::kFloor, {5, 5});
  }

  BattleManager& battle;
};

TEST_F(BattleManagerTest, SceneConfiguresTheManager) {
  EXPECT_EQ(battle.maxTurn, 40);
  EXPECT_FALSE(battle.IsBattling);
  EXPECT_TRUE(static_cast<bool>(battle.danmageSource));
  EXPECT_EQ(battle.danmageCanvas.Get(), world->danmageCanvas);
  EXPECT_EQ(battle.battlePanel.Get(), world->panel);
  EXPECT_EQ(battle.normalColor, (platform::Color{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(battle.map, world->map);
  EXPECT_EQ(battle.gameRunTimeData, world->data);
  EXPECT_EQ(QFrame::MainGameManager::TryGet<BattleManager>(), &battle);
}

// Each hero strike does 30 − 5 = 25, so four strikes kill 100 HP and the monster gets three
// strikes of 10 in between. Setting "1" folds this into one sum per side, 4 × 25 = 100 and 3 × 10
// = 30; "2" gives the full log again.
TEST_F(BattleManagerTest, SimulationFollowsTheSkipSettingOfTheMoment) {
  const model::PlayerAttributes hero = Hero({.hp = 1000, .atk = 30});
  const model::MonsterAttributes slime = Monster({.hp = 100, .atk = 10, .def = 5});
  const Log full = {{25, false, HitType::hit}, {10, true, HitType::hit},  {25, false, HitType::hit},
                    {10, true, HitType::hit},  {25, false, HitType::hit}, {10, true, HitType::hit},
                    {25, false, HitType::hit}};
  EXPECT_EQ(battle.SimulateBattle(hero, slime), full);
  world->SetSetting(BattleManager::kSkipBattleKey, "1");
  EXPECT_THAT(battle.SimulateBattle(hero, slime),
              ElementsAre(DanmageInfo{100, false, HitType::hit}, DanmageInfo{30, true, HitType::hit}));
  world->SetSetting(BattleManager::kSkipBattleKey, "2");
  EXPECT_EQ(battle.SimulateBattle(hero, slime), full);
}

// Of the seven strikes the last four are 10, 25, 10, 25, which fold into 20 on the hero and then
// 50 on the monster, so the killing blow stays last.
TEST_F(BattleManagerTest, SimulationUsesTheManagersMaxTurn) {
  battle.maxTurn = 2;
  const Log log = battle.SimulateBattle(Hero({.hp = 1000, .atk = 30}), Monster({.hp = 100, .atk = 10, .def = 5}));
  // Three single strikes, then the hero's and the monster's sums of the other four.
  EXPECT_EQ(log, (Log{{25, false, HitType::hit},
                      {10, true, HitType::hit},
                      {25, false, HitType::hit},
                      {20, true, HitType::hit},
                      {50, false, HitType::hit}}));
}

TEST_F(BattleManagerTest, PredictionReadsTheFloorsHaloAndTheLiveHp) {
  const model::PlayerAttributes hero = Hero({.hp = 5, .atk = 30});
  model::MonsterAttributes slime =
      Monster({.hp = 100, .atk = 10, .def = 5, .abilities = {{M::PercentageDamage, "10"}}});
  world->HeroAttributes().hp = 400;
  int critical = -1;
  // 10 % of the live 400, whatever the attributes asked about hold.
  EXPECT_EQ(battle.GetAllDanmage(slime, hero, critical), 70);
  // With 9 more attack a strike does 34 and three strikes reach 102, enough for 100 HP; with 8
  // more they stop at 99 and a fourth is still needed.
  EXPECT_EQ(critical, 9);
  world->map->hasSenteHalo = true;
  // The halo lets the monster strike first, which adds one strike of 10: 40 + 4 × 10 = 80.
  EXPECT_EQ(battle.GetAllDanmage(slime, hero, critical), 80);
  const Log log = battle.SimulateBattle(Hero({.hp = 1000, .atk = 30}), slime);
  ASSERT_FALSE(log.empty());
  // Again a tenth of the live 400; a tenth of the 1000 passed in would be 100.
  EXPECT_EQ(log[0], (DanmageInfo{40, true, HitType::hit}));
  EXPECT_EQ(Strikers(Log(log.begin() + 1, log.end())), "MHMHMHMH");
}

// One side able to do damage is enough. In the last case both attacks equal the other side's
// defence, so no strike does anything and the fight could not end.
TEST_F(BattleManagerTest, CanFinishBattleWhenEitherSideCanHurt) {
  EXPECT_TRUE(battle.CanFinishBattle(Hero({.atk = 30, .def = 100}), Monster({.atk = 10, .def = 5})));
  EXPECT_TRUE(battle.CanFinishBattle(Hero({.atk = 5, .def = 0}), Monster({.atk = 10, .def = 5})));
  EXPECT_FALSE(battle.CanFinishBattle(Hero({.atk = 5, .def = 10}), Monster({.atk = 10, .def = 5})));
}

}  // namespace
}  // namespace battle_test
