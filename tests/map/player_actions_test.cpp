// Tests of the hero's actions: fights and their rewards, items, blocks and dialogues, on a real game scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/hero_world.h"

namespace {

using hero_test::Candidate;
using hero_test::Events;
using hero_test::MonsterStats;
using hero_test::Record;
using platform::Vector2Int;
using testing::ElementsAre;
using testing::IsEmpty;

// In the floor data this cell is entry 5 * 11 + 6 = 61, the one the snapshot checks read.
constexpr Vector2Int kFront{5, 6};

class PlayerActionTest : public hero_test::HeroWorld {
 protected:
  // A monster in front of the hero, then the hero on the floor.
  MapElement& MonsterInFront(model::MapElementModel record) {
    // The record is registered and its index written to the floor before the hero enters, so the
    // element already exists when it is looked up. Doors and NPCs are placed with it too. The
    // reference is good only while the element remains on the floor.
    const Record added = AddElement(std::move(record));
    Put(added, kFront);
    Enter();
    return *ElementAt(kFront);
  }
};

// ---- whether a fight is accepted -------------------------------------------------------------

struct AcceptCase {
  const char* name;
  // Whether luck may decide a fight; it lets a fight predicted to be lost go ahead, provided that
  // the hero can hurt the monster or chance can help.
  bool dodgeCritEnable;
  MonsterStats monster;
  bool fights;
};

class BattleAcceptTest : public PlayerActionTest, public testing::WithParamInterface<AcceptCase> {};

// The hero (hp 1000, atk 10, def 10) strikes first and needs 5 strikes for hp 50: the monster
// strikes 4 times, so atk 260 costs exactly 1000.
INSTANTIATE_TEST_SUITE_P(
    Predictions, BattleAcceptTest,
    testing::Values(AcceptCase{"CostBelowHp", false, {.hp = 50, .atk = 259}, true},
                    AcceptCase{"CostEqualToHpIsRefused", false, {.hp = 50, .atk = 260}, false},
                    AcceptCase{"HopelessButChanceMayWin", true, {.hp = 50, .atk = 260}, true},
                    AcceptCase{"NeitherSideCanHurt", true, {.hp = 50, .atk = 10, .def = 10}, false},
                    AcceptCase{"HeroCannotHurtWithoutChance", false, {.hp = 50, .atk = 5, .def = 10}, false},
                    // 111,111 strikes of 29,990: a cost beyond 32 bits, which must not wrap to a cheap one.
                    AcceptCase{"CostBeyond32BitsIsRefused", false, {.hp = 1000000, .atk = 30000, .def = 1}, false}),
    [](const testing::TestParamInfo<AcceptCase>& testCase) { return testCase.param.name; });

TEST_P(BattleAcceptTest, RefusalChangesNothingAndAnAcceptedFightTakesASnapshotFirst) {
  const AcceptCase& c = GetParam();
  // Set before TryBattle, because the prediction made there decides whether the fight is accepted.
  Global().dodgeCritEnable = c.dodgeCritEnable;
  MapElement& monster = MonsterInFront(hero_test::MonsterRecord("史莱姆", 201, c.monster));
  // The flag says whether to skip the dialogue before the battle. With false, a monster that has
  // one would talk instead of fighting.
  HeroElement().TryBattle(monster, false);
  if (!c.fights) {
    // A refusal leaves no trace except the message: no snapshot, no lost hp, and the monster is
    // still in the floor data.
    EXPECT_THAT(TakeMessages(), ElementsAre(Player::kRefusedBattle));
    EXPECT_FALSE(Battling());
    EXPECT_THAT(data->autoSaveList, IsEmpty());
    EXPECT_EQ(Hero().hp, 1000);
    EXPECT_EQ(DataAt(kFront), 201);
    return;
  }
  EXPECT_TRUE(Battling());
  ASSERT_EQ(data->autoSaveList.size(), 1u);
  // The snapshot holds the state from before the fight, with full hp and the monster in its cell,
  // so that loading it lets the player choose again.
  const SaveDataModel before = data->LoadAuto(0);
  EXPECT_EQ(before.playerAttributes.hp, 1000);
  EXPECT_EQ(before.mapDatas->At("1")->at(5 * 11 + 6), 201);
  EXPECT_THAT(TakeMessages(), IsEmpty());
}

TEST_F(PlayerActionTest, AWonFightCostsThePredictionAndPaysOnItsLastStep) {
  Global().showExp = true;
  model::MapElementModel record = hero_test::MonsterRecord("史莱姆", 201, {.hp = 50, .atk = 30, .coin = 7, .exp = 3});
  // The text is filled in when the event runs, not when the record is made. The flag ends as
  // "920", which proves that the hp was already paid when the victory events ran.
  record.monsterAttributes.onVictory = Events({R"({"eventType":"AddPlayerFlags","Key":"won","Str":"[HP]"})"});
  MapElement& monster = MonsterInFront(std::move(record));
  HeroElement().TryBattle(monster, false);
  // Nothing is paid while the fight is shown.
  Advance(0.2);
  EXPECT_EQ(Hero().coin, 0);
  EXPECT_EQ(DataAt(kFront), 201);
  FinishBattle();
  // Hp 50 against attack 10 takes five strikes. The hero begins, so the monster strikes four times
  // for 30 - 10 = 20 each.
  EXPECT_EQ(Hero().hp, 1000 - 4 * 20);
  EXPECT_EQ(Hero().coin, 7);
  EXPECT_EQ(Hero().exp, 3);
  EXPECT_THAT(TakeMessages(), ElementsAre("打败史莱姆 获得金币 7 获得经验 3"));
  EXPECT_EQ(IconOf("打败史莱姆 获得金币 7 获得经验 3"), "Sprites/史莱姆");
  EXPECT_EQ(DataAt(kFront), 0);
  EXPECT_EQ(ElementAt(kFront), nullptr);
  EXPECT_FALSE(ShownAt(kFront));
  EXPECT_EQ(data->vkPlayerFlags.At("won"), "920");
}

TEST_F(PlayerActionTest, ALostFightOpensTheDieStoryAndPaysNothing) {
  // The monster would take 4 * (300 - 10) = 1160 hp, more than the hero has. Without chance
  // enabled the fight would be refused and could not be lost.
  Global().dodgeCritEnable = true;
  model::MapElementModel record = hero_test::MonsterRecord("史莱姆", 201, {.hp = 50, .atk = 300, .coin = 7});
  record.monsterAttributes.onVictory = Events({R"({"eventType":"AddPlayerFlags","Key":"won","Str":"yes"})"});
  MapElement& monster = MonsterInFront(std::move(record));
  HeroElement().TryBattle(monster, false);
  FinishBattle();
  EXPECT_LE(Hero().hp, 0);
  EXPECT_THAT(StoryShown(), ElementsAre("DieStory"));
  EXPECT_EQ(Hero().coin, 0);
  // The winner keeps its cell, and none of the rewards of a victory are given: no coins, no
  // victory events and no log line.
  EXPECT_EQ(DataAt(kFront), 201);
  EXPECT_FALSE(data->vkPlayerFlags.Contains("won"));
  EXPECT_THAT(TakeMessages(), IsEmpty());
}

TEST_F(PlayerActionTest, ABeforeBattleDialogueIsShownInsteadUnlessSkipped) {
  const Record speaker = AddElement(hero_test::ElementRecord("老人", 50, model::ElementType::Npc));
  model::MapElementModel record = hero_test::MonsterRecord("史莱姆", 201, {.hp = 10});
  record.monsterAttributes.beforeBattle.push_back(Candidate("你来了", speaker.get()));
  MapElement& monster = MonsterInFront(std::move(record));

  // The dialogue takes the place of the fight. Since nothing has been risked yet, no automatic
  // save is made either.
  HeroElement().TryBattle(monster, false);
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(DialogText(), "你来了");
  EXPECT_FALSE(Battling());
  EXPECT_THAT(data->autoSaveList, IsEmpty());

  // The dialogue is closed before the second attempt, so the check that none is shown concerns
  // that attempt alone.
  dialogs->EndDialog();
  HeroElement().TryBattle(monster, true);
  EXPECT_FALSE(DialogShown());
  EXPECT_TRUE(Battling());
  FinishBattle();
  EXPECT_EQ(DataAt(kFront), 0);
}

TEST_F(PlayerActionTest, AnAfterBattleDialogueKeepsTheMonsterAndVictoryEventsStillRun) {
  const Record speaker = AddElement(hero_test::ElementRecord("老人", 50, model::ElementType::Npc));
  model::MapElementModel record = hero_test::MonsterRecord("史莱姆", 201, {.hp = 10});
  record.monsterAttributes.afterBattle.push_back(Candidate("我输了", speaker.get()));
  record.monsterAttributes.onVictory = Events({R"({"eventType":"AddPlayerFlags","Key":"won","Str":"yes"})"});
  MapElement& monster = MonsterInFront(std::move(record));
  // SpeedKill settles the win at once without showing a battle, so its results can be checked
  // without FinishBattle.
  HeroElement().SpeedKill(monster);
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(DialogText(), "我输了");
  // A monster with something to say after its defeat stays as the same element, in the data as
  // well as on the map, while the victory events run as for any other win.
  EXPECT_EQ(ElementAt(kFront), &monster);
  EXPECT_EQ(DataAt(kFront), 201);
  EXPECT_EQ(data->vkPlayerFlags.At("won"), "yes");
}

// ---- rewards ---------------------------------------------------------------------------------

struct RewardCase {
  const char* name;
  bool lucky;
  bool showExp;
  std::int32_t coin;
  // The whole line expected in the log: the win, the coins and, when shown, the experience are
  // joined into one message.
  const char* line;
};

class RewardTest : public PlayerActionTest, public testing::WithParamInterface<RewardCase> {};

INSTANTIATE_TEST_SUITE_P(LuckyCoinAndExperience, RewardTest,
                         testing::Values(RewardCase{"Plain", false, false, 10, "打败史莱姆 获得金币 10"},
                                         RewardCase{"LuckyCoinDoubles", true, false, 20, "打败史莱姆 获得金币 20"},
                                         RewardCase{"ExperienceShown", false, true, 10,
                                                    "打败史莱姆 获得金币 10 获得经验 4"},
                                         RewardCase{"Both", true, true, 20, "打败史莱姆 获得金币 20 获得经验 4"}),
                         [](const testing::TestParamInfo<RewardCase>& testCase) { return testCase.param.name; });

TEST_P(RewardTest, CoinsAndExperienceAreAddedAndLogged) {
  const RewardCase& c = GetParam();
  Global().showExp = c.showExp;
  MapElement& monster = MonsterInFront(hero_test::MonsterRecord("史莱姆", 201, {.coin = 10, .exp = 4}));
  // The item is given once the hero is on the floor and before the kill, because the doubling
  // depends on holding it when the coins are paid.
  if (c.lucky) HeroElement().AddItem(Player::kLuckyCoin, 1);
  HeroElement().SpeedKill(monster);
  EXPECT_THAT(TakeMessages(), ElementsAre(c.line));
  EXPECT_EQ(Hero().coin, c.coin);
  // Experience is gained in every case; showExp only decides whether the log mentions it.
  EXPECT_EQ(Hero().exp, 4);
  EXPECT_EQ(DataAt(kFront), 0);
}

struct GrowCase {
  const char* name;
  const char* growDef;
  std::vector<std::string> caches;  // DEFCache after each win
  std::vector<std::int32_t> defs;   // def after each win
};

class GrowDefTest : public PlayerActionTest, public testing::WithParamInterface<GrowCase> {};

INSTANTIATE_TEST_SUITE_P(DefenceGrowth, GrowDefTest,
                         testing::Values(GrowCase{"Half", "0.5", {"0.5", "0", "0.5"}, {10, 11, 11}},
                                         GrowCase{"OnePointAtMostPerFight", "2.5", {"1.5", "3", "4.5"}, {11, 12, 13}},
                                         GrowCase{"SevenSignificantDigits", "0.33333334", {"0.3333333"}, {10}},
                                         GrowCase{"LargeGrowth", "1234.5678", {"1233.568"}, {11}},
                                         GrowCase{"Whole", "1", {"0", "0"}, {11, 12}}),
                         [](const testing::TestParamInfo<GrowCase>& testCase) { return testCase.param.name; });

// Each win adds growDef to the cache and then moves at most one whole point into def. With 2.5 the
// cache goes 2.5 - 1 = 1.5, then 4 - 1 = 3, then 5.5 - 1 = 4.5, while def rises by one each time.
// With 0.5 the first win only saves up, and the second reaches 1 and pays it out. The cache is
// kept as text with seven significant digits, so 1233.5678 is stored as "1233.568".
TEST_P(GrowDefTest, EachWinAddsTheGrowthToTheCacheAndTakesOnePoint) {
  const GrowCase& c = GetParam();
  const Record slime = AddElement(hero_test::MonsterRecord("史莱姆", 201));
  Enter();
  Hero().AddAbilitie(model::PlayerAbilitiesType::GrowDEF, c.growDef);
  for (std::size_t fight = 0; fight < c.caches.size(); ++fight) {
    // A win clears the cell, so each round puts a new monster there, at once and not animated.
    MapElement* monster = map->InsertME(slime, kFront, MapManager::ChangeType::Immediate, true);
    HeroElement().SpeedKill(*monster);
    EXPECT_EQ(Hero().GetAbilitiesArg(model::PlayerAbilitiesType::DEFCache), c.caches[fight]) << "fight " << fight;
    EXPECT_EQ(Hero().def, c.defs[fight]) << "fight " << fight;
    // Growth is found by comparing def with its value after the previous win, or with the starting
    // 10 in the first round. The log names growth only in rounds where a point was moved.
    const bool grew = c.defs[fight] != (fight == 0 ? 10 : c.defs[fight - 1]);
    EXPECT_THAT(TakeMessages(), ElementsAre(grew ? "打败史莱姆 获得金币 0 防御力成长 1" : "打败史莱姆 获得金币 0"));
  }
}

TEST_F(PlayerActionTest, WithoutGrowDefTheCacheIsLeftAlone) {
  MapElement& monster = MonsterInFront(hero_test::MonsterRecord("史莱姆", 201));
  // Only the cache is present, without the ability that feeds it, so a win must neither add to it
  // nor pay it out.
  Hero().AddAbilitie(model::PlayerAbilitiesType::DEFCache, "0.7");
  HeroElement().SpeedKill(monster);
  EXPECT_EQ(Hero().GetAbilitiesArg(model::PlayerAbilitiesType::DEFCache), "0.7");
  EXPECT_EQ(Hero().def, 10);
}

// ---- items -----------------------------------------------------------------------------------

model::MapElementModel ItemRecord(model::PropType type) {
  // The record's name and its showName differ on purpose: the inventory and the icon go by the
  // name, while the log prints the showName.
  model::MapElementModel record = hero_test::ElementRecord("钥匙", 21, model::ElementType::Prop);
  record.showName = "黄钥匙";
  record.propAttributes.propType = type;
  // The placeholder is replaced by the hero's hp at pickup, so the log reads 1000.
  record.propAttributes.pickNotice = "血量 [HP]";
  record.propAttributes.pickEvents = Events({R"({"eventType":"AddYellowKey","Value":"1"})"});
  return record;
}

struct PickCase {
  const char* name;
  model::PropType type;
  // How many the inventory holds after one pickup; 0 means that the type leaves no entry at all.
  std::int32_t counted;
};

class PickTest : public PlayerActionTest, public testing::WithParamInterface<PickCase> {};

INSTANTIATE_TEST_SUITE_P(PropTypes, PickTest,
                         testing::Values(PickCase{"Item", model::PropType::Item, 0},
                                         PickCase{"Tool", model::PropType::Tool, 1},
                                         PickCase{"Constant", model::PropType::Constant, 1},
                                         PickCase{"Equip", model::PropType::Equip, 0}),
                         [](const testing::TestParamInfo<PickCase>& testCase) { return testCase.param.name; });

TEST_P(PickTest, PickingUpPlaysLogsRunsThePickEventsCountsToolsAndConstantsAndClearsTheCell) {
  const Record key = AddElement(ItemRecord(GetParam().type));
  Put(key, {5, 5});
  Enter();
  HeroElement().PickProp(*ElementAt({5, 5}));
  EXPECT_THAT(TakeSounds(), ElementsAre(Player::kPickSound));
  EXPECT_THAT(TakeMessages(), ElementsAre("获得黄钥匙 血量 1000"));
  EXPECT_EQ(IconOf("获得黄钥匙 血量 1000"), "Sprites/钥匙");
  EXPECT_EQ(Hero().yellowKey, 1);
  EXPECT_EQ(Inventory("钥匙"), GetParam().counted);
  // The key itself must be absent for types that are not counted, not present with a count of
  // zero.
  EXPECT_EQ(Hero().inventory->Contains("钥匙"), GetParam().counted > 0);
  EXPECT_EQ(DataAt({5, 5}), 0);
  EXPECT_FALSE(ShownAt({5, 5}));

  // Received again by script, without an element: counted once more.
  HeroElement().GetProp(*key);
  // GetProp works from the record alone and has no cell to clear. It runs the pick events again,
  // so the yellow keys reach 2 for every type, while the inventory doubles only for the types that
  // are counted.
  EXPECT_EQ(Inventory("钥匙"), 2 * GetParam().counted);
  EXPECT_EQ(Hero().yellowKey, 2);
}

TEST_F(PlayerActionTest, PickEventsThatRemoveTheItemThemselvesLeaveTheNewOccupantAlone) {
  const Record wall = AddElement(hero_test::ElementRecord("墙", 1, model::ElementType::Terrain));
  // The cell is cleared after a pickup only if the item is still its occupant. Here the events
  // have already put the wall there, and clearing without that test would remove the wall.
  model::MapElementModel record = ItemRecord(model::PropType::Tool);
  // The item makes way for a wall in its own cell while it is being picked up.
  record.propAttributes.pickEvents = Events({R"({"eventType":"Insert","Pos":"-2,-2","Str":"墙","Value":"1"})"});
  const Record key = AddElement(std::move(record));
  Put(key, {5, 5});
  Enter();
  HeroElement().PickProp(*ElementAt({5, 5}));
  Advance(0.1);
  EXPECT_EQ(DataAt({5, 5}), wall->tileIndex);
  ASSERT_NE(ElementAt({5, 5}), nullptr);
  EXPECT_EQ(ElementAt({5, 5})->model, wall);
  // Losing its cell to the wall does not cost the hero the item: it is still counted once.
  EXPECT_EQ(Inventory("钥匙"), 1);
}

TEST_F(PlayerActionTest, AnItemThatPicksItselfUpStopsAtTheNestingBoundAndTheGameGoesOn) {
  model::MapElementModel record = ItemRecord(model::PropType::Item);
  // The second event picks up the same item again, so each list starts another inside itself. The
  // key is added first, which makes the number of yellow keys equal to the number of lists that
  // started.
  record.propAttributes.pickEvents =
      Events({R"({"eventType":"AddYellowKey","Value":"1"})", R"({"eventType":"PickProp"})"});
  const Record key = AddElement(std::move(record));
  Put(key, {5, 5});
  Enter();
  HeroElement().PickProp(*ElementAt({5, 5}));
  Advance(0.5);
  // Each list ran its first event before starting the next; the one past the bound did not start.
  EXPECT_EQ(Hero().yellowKey, EventParser::kMaxEventListDepth);
  EXPECT_THAT(Errors(), testing::Contains(testing::HasSubstr("the pickEvents of \"钥匙\" abandoned")));
  // The bound stops the nesting but not the pickup: the outer levels still finish, and the item
  // leaves the floor.
  EXPECT_EQ(DataAt({5, 5}), 0);
}

TEST_F(PlayerActionTest, AListenerThatRefillsAndClearsItsOwnCellStopsAtTheNestingBound) {
  const Record wall = AddElement(hero_test::ElementRecord("墙", 1, model::ElementType::Terrain));
  model::LayerModel floor;
  model::ConditionsAndEvents listener;
  listener.name = "循环";
  // The listener watches the very cell that its own events change. Cleaning the cell runs it, it
  // puts the wall back and cleans it, and that runs it again.
  listener.listenPoss = {{3, 3}};
  listener.events =
      Events({R"({"eventType":"Insert","Pos":"3,3","Str":"墙"})", R"({"eventType":"Clean","Pos":"3,3"})"});
  floor.mapChangeEvents.push_back(listener);
  AddFloor(1, floor);
  Put(wall, {3, 3});
  Enter();
  // This first clean starts the chain. The call has to return once the bound is reached instead of
  // using up the stack.
  map->CleanME({3, 3}, MapManager::ChangeType::Immediate, true);
  Advance(0.5);
  EXPECT_THAT(Errors(), testing::Contains(testing::HasSubstr("listener \"循环\" at (3, 3)")));
  EXPECT_THAT(Errors(), testing::Contains(testing::HasSubstr("64 levels deep")));
  // The game goes on: events still run.
  const Record key = AddElement(ItemRecord(model::PropType::Item));
  // A fresh event list is run after the abandoned one. If the nesting depth were not brought back
  // down on the way out, this pickup would be refused too and the hero would have no key.
  map->InsertME(key, {7, 7}, MapManager::ChangeType::Immediate, true);
  HeroElement().PickProp(*ElementAt({7, 7}));
  EXPECT_EQ(Hero().yellowKey, 1);
}

struct ReduceCase {
  const char* name;
  std::int32_t held;  // 0: not held
  std::int32_t reduce;
  std::int32_t left;  // 0: the key is gone
};

class ReduceTest : public PlayerActionTest, public testing::WithParamInterface<ReduceCase> {};

INSTANTIATE_TEST_SUITE_P(Counts, ReduceTest,
                         testing::Values(ReduceCase{"LastOneRemovesTheKey", 1, 1, 0}, ReduceCase{"SomeLeft", 3, 1, 2},
                                         ReduceCase{"MoreThanHeld", 2, 5, 0}, ReduceCase{"AbsentStaysAbsent", 0, 1, 0}),
                         [](const testing::TestParamInfo<ReduceCase>& testCase) { return testCase.param.name; });

TEST_P(ReduceTest, ReducingKeepsOnlyPositiveCounts) {
  const ReduceCase& c = GetParam();
  Enter();
  // Nothing is added for a count of 0, so that case begins with the key absent and not with an
  // entry of zero.
  if (c.held > 0) HeroElement().AddItem("炸弹", c.held);
  HeroElement().ReduceItem("炸弹", c.reduce);
  // Counts do not go below zero: 2 - 5 removes the entry as 1 - 1 does, and reducing something not
  // held creates none.
  EXPECT_EQ(Hero().inventory->Contains("炸弹"), c.left > 0);
  EXPECT_EQ(Inventory("炸弹"), c.left);
}

// ---- blocks ----------------------------------------------------------------------------------

class OpenBlockTest : public PlayerActionTest {
 protected:
  MapElement& Door() {
    model::MapElementModel record = hero_test::ElementRecord("黄门", 81, model::ElementType::Block);
    record.disappearSprites = {"Door/0", "Door/1", "Door/2", "Door/3"};
    record.blockAttributes.cannotPassNotice = "你需要一把黄钥匙";
    // The condition only asks for a key; spending it is left to the open events below. A door
    // without that event would open and cost nothing.
    record.blockAttributes.openConditions = hero_test::Conditions({R"({"eventType":"YellowKeyMoreThan","Value":"1"})"});
    record.blockAttributes.openEvents =
        Events({R"({"eventType":"AddYellowKey","Value":"-1"})", R"({"eventType":"PlaySE","Str":"Load"})"});
    // The helper puts the door in the same front cell as the monsters and enters the floor, so a
    // test can set the hero's keys afterwards.
    return MonsterInFront(std::move(record));
  }
};

TEST_F(OpenBlockTest, ConditionsThatFailShowTheNoticeOnly) {
  MapElement& door = Door();
  HeroElement().TryOpenBlock(door);
  EXPECT_THAT(TakeMessages(), ElementsAre("你需要一把黄钥匙"));
  EXPECT_THAT(TakeSounds(), IsEmpty());
  // The conditions are tested before the snapshot is made, so a failed attempt does not fill the
  // list of automatic saves.
  EXPECT_THAT(data->autoSaveList, IsEmpty());
  EXPECT_EQ(ElementAt(kFront), &door);
}

TEST_F(OpenBlockTest, OpeningSnapshotsThenAnimatesAwayRunsTheEventsAndPlaysTheDoorLast) {
  MapElement& door = Door();
  // One key is exactly enough. It is given after the door is placed, because placing it also
  // enters the floor.
  Hero().yellowKey = 1;
  HeroElement().TryOpenBlock(door);
  ASSERT_EQ(data->autoSaveList.size(), 1u);
  // The snapshot still has the key and the door (index 81 at entry 61), while the live hero has
  // spent the key. The save therefore comes before the open events.
  EXPECT_EQ(data->LoadAuto(0).playerAttributes.yellowKey, 1);
  EXPECT_EQ(data->LoadAuto(0).mapDatas->At("1")->at(5 * 11 + 6), 81);
  EXPECT_EQ(Hero().yellowKey, 0);
  // The sound from the open events comes first and the door's own sound after it.
  EXPECT_THAT(TakeSounds(), ElementsAre("Audio/SE/Load", Player::kOpenSound));
  EXPECT_THAT(TakeMessages(), IsEmpty());
  // Off the floor at once; on screen until its disappearing animation has played.
  EXPECT_EQ(DataAt(kFront), 0);
  EXPECT_EQ(ElementAt(kFront), nullptr);
  EXPECT_TRUE(ShownAt(kFront));
  // The element is already gone from the map, so only its picture can be waited for. The limit of
  // two seconds makes the test fail instead of hanging if the animation never ends.
  EXPECT_TRUE(RunUntil([this] { return !ShownAt(kFront); }, 2.0));
}

// ---- dialogues -------------------------------------------------------------------------------

class TalkTest : public PlayerActionTest {
 protected:
  MapElement& NpcInFront(std::vector<model::DialogStruct> candidates) {
    model::MapElementModel record = hero_test::ElementRecord("老人", 50, model::ElementType::Npc);
    record.npcAttributes.dialogs = std::move(candidates);
    return MonsterInFront(std::move(record));
  }
  // The speaker is a record the configuration already holds, so the dialogue tests need not
  // register one of their own.
  const model::MapElementModel* Speaker() { return config->GetElementById(MapManager::kUpStairs); }
};

TEST_F(TalkTest, TheLastCandidateWhoseConditionsHoldIsShown) {
  const std::string hasCoin = R"({"eventType":"CoinMoreThan","Value":"1"})";
  MapElement& npc =
      NpcInFront({Candidate("第一", Speaker()), Candidate("第二", Speaker()), Candidate("第三", Speaker(), {hasCoin})});
  // The third candidate needs a coin the hero does not have, so the second is the last that holds.
  // The first holds as well but is passed over: later candidates take precedence, and special
  // lines belong after the general ones.
  HeroElement().TryDialogue(npc);
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(DialogText(), "第二");
  // The first dialogue is ended before the next attempt, so that the text read below comes from
  // the new choice.
  dialogs->EndDialog();
  Hero().coin = 1;
  HeroElement().TryDialogue(npc);
  EXPECT_EQ(DialogText(), "第三");
}

TEST_F(TalkTest, NoCandidateHoldingAndNoCandidatesShowNothing) {
  // The only candidate has a condition that fails, so there is no fallback to its text.
  MapElement& npc = NpcInFront({Candidate("第一", Speaker(), {R"({"eventType":"Cannot"})"})});
  HeroElement().TryDialogue(npc);
  EXPECT_FALSE(DialogShown());
  // This one has no candidates at all. It goes to another cell because the first NPC still stands
  // in front of the hero.
  MapElement& silent = *map->InsertME(AddElement(hero_test::ElementRecord("路人", 51, model::ElementType::Npc)), {4, 5},
                                      MapManager::ChangeType::Immediate, true);
  HeroElement().TryDialogue(silent);
  EXPECT_FALSE(DialogShown());
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(TalkTest, ACandidateMayTakeItsPagesFromTheModsDialogues) {
  model::DialogStruct named = Candidate("商店", Speaker());
  named.dialogName = "商店";
  // The dialogue has to be registered under its name before the NPC refers to it.
  AddDialog(named);
  model::DialogStruct byName;
  byName.dialogName = "商店";
  // The candidate carries no pages of its own, only the name, so the text shown can come only from
  // the registered dialogue.
  byName.findDialogByBame = true;
  MapElement& npc = NpcInFront({byName});
  HeroElement().TryDialogue(npc);
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(DialogText(), "商店");
}

// ---- a fight whose monster is replaced while it is shown -------------------------------------

TEST_F(PlayerActionTest, AWinAfterTheMonsterWasReplacedPaysButLeavesTheNewOccupant) {
  const Record wall = AddElement(hero_test::ElementRecord("墙", 1, model::ElementType::Terrain));
  MapElement& monster = MonsterInFront(hero_test::MonsterRecord("史莱姆", 201, {.hp = 50, .coin = 5}));
  HeroElement().TryBattle(monster, false);
  // The wall takes the monster's cell while the fight is still being shown. After this the test no
  // longer uses its reference to the monster and looks the cell up again.
  Run(R"({"eventType":"Insert","Pos":"5,6","Str":"墙","Value":"1"})");
  FinishBattle();
  // The reward belongs to the fight and is paid although the monster has left its cell. Clearing
  // the cell depends on who stands there, so the wall remains in the data and as an element.
  EXPECT_EQ(Hero().coin, 5);
  EXPECT_EQ(DataAt(kFront), wall->tileIndex);
  ASSERT_NE(ElementAt(kFront), nullptr);
  EXPECT_EQ(ElementAt(kFront)->model, wall);
}

}  // namespace
