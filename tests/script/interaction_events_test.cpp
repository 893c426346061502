// Tests of the events that move the hero and elements, change floors, act, talk, end the game and show adverts.
#include <tuple>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/ui_button.h"
#include "support/hero_world.h"

namespace {

using hero_test::Candidate;
using hero_test::Events;
using hero_test::Record;
using platform::Vector2Int;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Battle, OpenBlock and DialogueNpc look here when they are given no Pos. It is one step up in y
// from {5,5}, where Enter() without arguments puts the hero.
constexpr Vector2Int kFront{5, 6};

class InteractionEventTest : public hero_test::HeroWorld {
 protected:
  // Registers the record and then lays it on the cell. The returned Record lets a test compare
  // against it later or put the same record on a second cell, as SpeedKillTest does.
  Record Add(model::MapElementModel record, Vector2Int cell) {
    Record added = AddElement(std::move(record));
    Put(added, cell);
    return added;
  }
  bool InputPaused() const { return input->IsPaused(); }
  // A flag that was not set and a flag set to an empty text both read as "", so tests give their
  // flags a text that is not empty.
  std::string Flag(const std::string& key) {
    const std::string* value = data->vkPlayerFlags.Find(key);
    return value == nullptr ? "" : *value;
  }
  // A list whose last event marks that the list went on.
  void RunThenMark(const std::string& text) {
    // Both events go into one list, so "next" is set only if the first event neither stopped the
    // list nor held it up. Callers that read the flag without an Advance also show that the mark
    // ran in the same call.
    parser->ParseEvents(std::vector<std::string>{text, R"({"eventType":"AddPlayerFlags","Key":"next","Str":"ran"})"});
  }
};

// ---- floors ----------------------------------------------------------------------------------

struct Stairs {
  std::int32_t layer;
  // The tile number written into the floor's data, kDown or kUp.
  std::int32_t index;
  Vector2Int cell;
};

// One floor change. The world is built from the fields before the event, and the last two say
// where the hero must arrive.
struct FloorMoveCase {
  const char* name;
  // Also taken as the lowest and highest floor visited so far, so that a change of either comes
  // from the move under test.
  std::int32_t from;
  std::vector<Stairs> stairs;
  std::vector<std::int32_t> closedFloors;  // floors that cannot be entered normally
  const char* event;
  std::int32_t layer;
  Vector2Int cell;
};

class FloorMoveTest : public InteractionEventTest, public testing::WithParamInterface<FloorMoveCase> {};

// A hero going up arrives on the down stairs of the new floor, the ones that lead back, and a hero
// going down arrives on its up stairs.
constexpr std::int32_t kDown = hero_test::kDownStairsIndex;
constexpr std::int32_t kUp = hero_test::kUpStairsIndex;

// He starts on {5,5}, so a case that expects {5,5} means that he kept his cell. Exactly one
// matching staircase decides the arrival cell; with two there is no single answer and the cell is
// kept. A Pos wins over the stairs, as in ForcedAtTheGivenCell, where the stairs at {9,9} are
// ignored for {4,4}. A plain AddLayer passes over closed floors, from 1 to 3 when 2 is closed,
// while its Switch and ForceAddLayer enter them.
INSTANTIATE_TEST_SUITE_P(
    Arrivals, FloorMoveTest,
    testing::Values(
        FloorMoveCase{"UpOntoTheOnlyDownStairs",
                      1,
                      {{2, kDown, {2, 7}}},
                      {},
                      R"({"eventType":"AddLayer","Value":"1"})",
                      2,
                      {2, 7}},
        FloorMoveCase{"TwoDownStairsKeepTheCell",
                      1,
                      {{2, kDown, {2, 7}}, {2, kDown, {8, 8}}},
                      {},
                      R"({"eventType":"AddLayer","Value":"1"})",
                      2,
                      {5, 5}},
        FloorMoveCase{
            "UpSkipsAClosedFloor", 1, {{3, kDown, {1, 1}}}, {2}, R"({"eventType":"AddLayer","Value":"1"})", 3, {1, 1}},
        FloorMoveCase{"SwitchGoesToTheClosedFloor",
                      1,
                      {},
                      {2},
                      R"({"eventType":"AddLayer","Value":"1","Switch":"true"})",
                      2,
                      {5, 5}},
        FloorMoveCase{"DownOntoTheOnlyUpStairs",
                      2,
                      {{1, kUp, {9, 9}}},
                      {},
                      R"({"eventType":"AddLayer","Value":"-1"})",
                      1,
                      {9, 9}},
        FloorMoveCase{"ForcedAtTheGivenCell",
                      2,
                      {{1, kUp, {9, 9}}},
                      {1},
                      R"({"eventType":"ForceAddLayer","Value":"-1","Pos":"4,4"})",
                      1,
                      {4, 4}},
        FloorMoveCase{"ForcedOntoTheStairsBack",
                      1,
                      {{2, kDown, {2, 7}}},
                      {2},
                      R"({"eventType":"ForceAddLayer","Value":"1"})",
                      2,
                      {2, 7}},
        FloorMoveCase{"ForcedWithTwoStairsKeepsTheCell",
                      1,
                      {{2, kDown, {2, 7}}, {2, kDown, {3, 7}}},
                      {},
                      R"({"eventType":"ForceAddLayer","Value":"1"})",
                      2,
                      {5, 5}},
        FloorMoveCase{
            "SetLayerWithoutPosKeepsTheCell", 1, {}, {}, R"({"eventType":"SetLayer","Value":"3"})", 3, {5, 5}},
        FloorMoveCase{
            "SetLayerAtTheCell", 1, {}, {}, R"({"eventType":"SetLayer","Value":"3","Pos":"3,4"})", 3, {3, 4}}),
    [](const testing::TestParamInfo<FloorMoveCase>& testCase) { return testCase.param.name; });

TEST_P(FloorMoveTest, TheHeroArrivesBehindAFadeAndTheAutomaticSlotIsWritten) {
  const FloorMoveCase& c = GetParam();
  AddFloor(3);
  for (const Stairs& stairs : c.stairs) {
    // Floor data is one flat array with 11 cells for each x, so {2,7} is entry 2 * 11 + 7 = 29.
    Floor(stairs.layer).at(static_cast<std::size_t>(stairs.cell.x * 11 + stairs.cell.y)) = stairs.index;
  }
  for (std::int32_t closed : c.closedFloors) config->layerModels.At(closed).canNormalIn = false;
  Hero().minLayer = Hero().maxLayer = c.from;
  Enter(c.from);
  Run(c.event);
  // The change waits for the screen to be covered.
  Advance(0.3);
  // After 0.3 seconds the hero must still be on the old floor, and after 0.6 on the new one, so
  // the change falls between the two.
  EXPECT_EQ(Hero().layer, c.from);
  Advance(0.3);
  EXPECT_EQ(Hero().layer, c.layer);
  EXPECT_EQ(Hero().cellPos, c.cell);
  // The cell is kept twice, in the hero's model and in his element on the map, and the move has to
  // update both.
  EXPECT_EQ(HeroElement().cellPosition, c.cell);
  const bool closed = std::ranges::find(c.closedFloors, c.layer) != c.closedFloors.end();
  // Arriving on a closed floor leaves the visited range alone: going from 1 to the closed 2 keeps
  // the highest floor at 1. Skipping a closed floor still counts the floor reached, so going from
  // 1 to 3 raises it to 3.
  EXPECT_EQ(Hero().maxLayer, closed ? c.from : std::max(c.from, c.layer));
  EXPECT_EQ(Hero().minLayer, closed ? c.from : std::min(c.from, c.layer));
  Advance(0.1);
  EXPECT_TRUE(platform::Services::Store().HasKey("HeroTestSaveData0"));
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(InteractionEventTest, AFloorChangeDoesNotHoldUpTheRestOfTheList) {
  Enter();
  RunThenMark(R"({"eventType":"SetLayer","Value":"2"})");
  // Read without an Advance: the mark has run while the hero is still on floor 1, so the list did
  // not wait for the fade.
  EXPECT_EQ(Flag("next"), "ran");
  EXPECT_EQ(Hero().layer, 1);
}

// ---- moving ----------------------------------------------------------------------------------

TEST_F(InteractionEventTest, MoveWalksTheElementInFrontUnderItsRecordingMoverWithoutWaiting) {
  const Record npc = Add(hero_test::ElementRecord("老人", 50, model::ElementType::Npc), kFront);
  Enter();
  RunThenMark(R"({"eventType":"Move","PosEnd":"5,9"})");
  EXPECT_EQ(Flag("next"), "ran");
  // The start cell is emptied as soon as the walk begins, while the input gate stays shut until
  // the walk is over.
  EXPECT_EQ(DataAt(kFront), 0);
  EXPECT_TRUE(InputPaused());
  // An ASSERT, because the checks of the target cell mean nothing if the walk has not ended within
  // the time limit.
  ASSERT_TRUE(RunUntil([this] { return !InputPaused(); }, 2.0));
  EXPECT_EQ(DataAt({5, 9}), npc->tileIndex);
  // The pointer is dereferenced on the next line, so a null one has to end the test here.
  ASSERT_NE(ElementAt({5, 9}), nullptr);
  EXPECT_EQ(ElementAt({5, 9})->model, npc);
}

TEST_F(InteractionEventTest, ActionsOnAnEmptyCellFailAloneAndTheListGoesOn) {
  Enter();
  for (const char* text :
       {R"({"eventType":"Move","Pos":"1,1","PosEnd":"5,9"})", R"({"eventType":"Battle"})",
        R"({"eventType":"PickProp"})", R"({"eventType":"OpenBlock"})", R"({"eventType":"DialogueNpc"})"}) {
    // Log and flags are emptied in each round. Otherwise the error of the round before would break
    // the count of one, and its mark would hide a list that stopped.
    platform::DiagnosticLog::Clear();
    data->vkPlayerFlags.Clear();
    RunThenMark(text);
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("no element at"))) << text;
    EXPECT_EQ(Flag("next"), "ran") << text;
  }
}

TEST_F(InteractionEventTest, LookAtTurnsTheHeroAndRedrawsHim) {
  Enter();
  Run(R"({"eventType":"LookAt","Value":"2"})");
  // The stored direction and the picture are separate. Both are read without an Advance, so the
  // event itself has to redraw the hero.
  EXPECT_EQ(Hero().toward, 2);
  EXPECT_EQ(HeroElement().spriteRenderer->Sprite(), "Hero/8");
}

// Events started from outside a frame (a driver, a panel's direct call) act on the hero and the
// main screen of their own game, whichever runtime is the current one.
TEST_F(InteractionEventTest, EventsStartedOutsideAFrameActOnTheirOwnGameWhileANewerRuntimeIsCurrent) {
  Player& hero = Enter();
  // Takes away what entering the game may have shown, so that the last check sees the ShowLog line
  // alone.
  TakeMessages();
  // Becomes the current runtime on construction and stays so until the test ends. An event that
  // looked up the current runtime instead of its own game would act on this one.
  platform::Runtime newer;
  newer.Log().SetEcho(false);
  Run(R"({"eventType":"LookAt","Value":"2"})");
  Run(R"({"eventType":"SetPlayerPos","Pos":"2,3"})");
  Run(R"({"eventType":"ShowLog","Str":"我在这里"})");
  EXPECT_EQ(hero.spriteRenderer->Sprite(), "Hero/8");
  EXPECT_EQ(hero.cellPosition, (Vector2Int{2, 3}));
  EXPECT_THAT(TakeMessages(), ElementsAre("我在这里"));
  // An empty log here shows that no event reported anything to the wrong runtime.
  EXPECT_THAT(newer.Log().Lines(), IsEmpty());
}

TEST_F(InteractionEventTest, SetPlayerPosPlacesTheHeroWithoutEnteringTheCell) {
  model::MapElementModel record = hero_test::ElementRecord("钥匙", 21, model::ElementType::Prop);
  record.propAttributes.propType = model::PropType::Tool;
  record.canPass = true;
  // Acts as a detector: if placing the hero counted as entering the cell, this event would take
  // the key off the floor and into the inventory.
  record.EnterEvents = Events({R"({"eventType":"PickProp"})"});
  Add(std::move(record), {2, 3});
  Enter();
  Run(R"({"eventType":"SetPlayerPos","Pos":"2,3"})");
  EXPECT_EQ(Hero().cellPos, (Vector2Int{2, 3}));
  EXPECT_EQ(HeroElement().cellPosition, (Vector2Int{2, 3}));
  // Gives an enter event that was merely delayed the time to run before the key is looked for.
  Advance(0.1);
  EXPECT_EQ(DataAt({2, 3}), 21);
  EXPECT_EQ(Inventory("钥匙"), 0);
}

TEST_F(InteractionEventTest, PlayStopDropsTheHerosPath) {
  Enter();
  // The path leads five steps down in y. Stopping after 0.05 seconds catches the first step half
  // done, so the hero comes to rest on {5,4}, neither back on {5,5} nor at the end.
  HeroElement().playerMotor->StartMove(map->GetANormalPath({5, 5}, {5, 0}), {5, 0}, {});
  Advance(0.05);
  Run(R"({"eventType":"PlayStop"})");
  Advance(0.5);
  EXPECT_FALSE(HeroElement().playerMotor->isMoving);
  // The step under way when the path was dropped is finished, and no other.
  EXPECT_EQ(Hero().cellPos, (Vector2Int{5, 4}));
}

TEST_F(InteractionEventTest, StoryModeHoldsTheInputGateAndWaitingEventsUntilItEnds) {
  Enter();
  Run(R"({"eventType":"EnterStoryLine","Switch":"true"})");
  EXPECT_TRUE(InputPaused());
  // WaitMove makes the event wait while the input gate is shut. Without it the flag would be set
  // at once, as RunThenMark relies on elsewhere.
  Run(R"({"eventType":"AddPlayerFlags","Key":"waited","Str":"yes","WaitMove":"true"})");
  Advance(0.5);
  EXPECT_EQ(Flag("waited"), "");
  Run(R"({"eventType":"EnterStoryLine","Switch":"false"})");
  EXPECT_FALSE(InputPaused());
  // Story mode opens the gate immediately, but the waiting event needs time to pass before it goes
  // on.
  Advance(0.05);
  EXPECT_EQ(Flag("waited"), "yes");
}

// ---- the hero's actions ----------------------------------------------------------------------

TEST_F(InteractionEventTest, BattleFightsTheMonsterInFrontThroughTheHerosFight) {
  // Registered without being put on a cell: a speaker needs a record, not a place on the floor.
  const Record speaker = AddElement(hero_test::ElementRecord("老人", 50, model::ElementType::Npc));
  model::MapElementModel slime = hero_test::MonsterRecord("史莱姆", 201, {.hp = 10, .atk = 20, .coin = 3});
  slime.monsterAttributes.beforeBattle.push_back(Candidate("来战", speaker.get()));
  Add(std::move(slime), kFront);
  Enter();
  // With no Switch the monster's beforeBattle talk comes first and no fight starts. The second
  // event has the Switch on and goes straight to the fight, even though the talk was not clicked
  // through.
  Run(R"({"eventType":"Battle"})");
  EXPECT_TRUE(DialogShown());
  EXPECT_FALSE(Battling());
  Run(R"({"eventType":"Battle","Switch":"true"})");
  EXPECT_TRUE(Battling());
  // One entry after two Battle events, so opening the talk and starting the fight do not each add
  // their own.
  EXPECT_EQ(data->autoSaveList.size(), 1u);
  FinishBattle();
  EXPECT_EQ(Hero().coin, 3);
  EXPECT_EQ(DataAt(kFront), 0);
  EXPECT_THAT(TakeMessages(), ElementsAre("打败史莱姆 获得金币 3"));
}

TEST_F(InteractionEventTest, PickPropTakesTheItemOnTheHerosCell) {
  model::MapElementModel record = hero_test::ElementRecord("钥匙", 21, model::ElementType::Prop);
  record.propAttributes.propType = model::PropType::Tool;
  // PickProp without a Pos looks at the hero's own cell, not at the one in front of him, so the
  // key lies on {5,5}.
  Add(std::move(record), {5, 5});
  Enter();
  Run(R"({"eventType":"PickProp"})");
  EXPECT_EQ(Inventory("钥匙"), 1);
  EXPECT_EQ(DataAt({5, 5}), 0);
}

TEST_F(InteractionEventTest, GetPropGivesTheItemByItsTileID) {
  model::MapElementModel record = hero_test::ElementRecord("钥匙", 21, model::ElementType::Prop);
  record.showName = "黄钥匙";
  record.propAttributes.propType = model::PropType::Constant;
  record.propAttributes.pickEvents = Events({R"({"eventType":"AddCoin","Value":"4"})"});
  // The record is on no floor, which shows that GetProp takes the item from the records and not
  // from a cell.
  AddElement(std::move(record));
  Enter();
  // Str is matched with the record's own name, while the message below uses showName. The
  // pickEvents run as they would for an item picked up, which gives the 4 coins.
  Run(R"({"eventType":"GetProp","Str":"钥匙"})");
  EXPECT_EQ(Inventory("钥匙"), 1);
  EXPECT_EQ(Hero().coin, 4);
  EXPECT_THAT(TakeMessages(), ElementsAre("获得黄钥匙 "));
  EXPECT_THAT(TakeSounds(), ElementsAre(Player::kPickSound));
  RunThenMark(R"({"eventType":"GetProp","Str":"没有"})");
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("no element record")));
  EXPECT_EQ(Flag("next"), "ran");
}

TEST_F(InteractionEventTest, OpenBlockOpensTheDoorInFrontWhenItsConditionsHold) {
  model::MapElementModel door = hero_test::ElementRecord("黄门", 81, model::ElementType::Block);
  door.blockAttributes.cannotPassNotice = "锁着";
  // One key is enough for a Value of 1, in spite of the name: the door stays shut with none and
  // opens below with exactly 1.
  door.blockAttributes.openConditions = hero_test::Conditions({R"({"eventType":"YellowKeyMoreThan","Value":"1"})"});
  Add(std::move(door), kFront);
  Enter();
  Run(R"({"eventType":"OpenBlock"})");
  EXPECT_THAT(TakeMessages(), ElementsAre("锁着"));
  Hero().yellowKey = 1;
  Run(R"({"eventType":"OpenBlock"})");
  EXPECT_EQ(DataAt(kFront), 0);
  // A single sound after two attempts: the refused one was silent and gave just the notice.
  EXPECT_THAT(TakeSounds(), ElementsAre(Player::kOpenSound));
}

TEST_F(InteractionEventTest, DialogueNpcTalksToTheCharacterInFront) {
  const Record speaker = AddElement(hero_test::ElementRecord("路人", 51, model::ElementType::Npc));
  model::MapElementModel npc = hero_test::ElementRecord("老人", 50, model::ElementType::Npc);
  // The text comes from the record in front, and the speaker named in it may be a different
  // character.
  npc.npcAttributes.dialogs = {Candidate("你好", speaker.get())};
  Add(std::move(npc), kFront);
  Enter();
  Run(R"({"eventType":"DialogueNpc"})");
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(DialogText(), "你好");
}

struct SpeedKillCase {
  const char* name;
  const char* event;
  // Whether the monster on {2,2} is beaten. The elements on the other cells must survive in every
  // case.
  bool killed;
};

class SpeedKillTest : public InteractionEventTest, public testing::WithParamInterface<SpeedKillCase> {};

INSTANTIATE_TEST_SUITE_P(
    Targets, SpeedKillTest,
    testing::Values(SpeedKillCase{"AMonster", R"({"eventType":"SpeedKill","Pos":"2,2"})", true},
                    SpeedKillCase{"CannotSpeedKill", R"({"eventType":"SpeedKill","Pos":"3,3"})", false},
                    SpeedKillCase{"NotAMonster", R"({"eventType":"SpeedKill","Pos":"4,4"})", false},
                    SpeedKillCase{"EmptyCell", R"({"eventType":"SpeedKill","Pos":"7,7"})", false},
                    // Without Pos the cell is (-1,-1), outside the floor: the monster in front is safe.
                    SpeedKillCase{"NoPos", R"({"eventType":"SpeedKill"})", false}),
    [](const testing::TestParamInfo<SpeedKillCase>& testCase) { return testCase.param.name; });

TEST_P(SpeedKillTest, OnlyAKillableMonsterAtTheCellIsBeatenWithItsRewards) {
  model::MapElementModel slime = hero_test::MonsterRecord("史莱姆", 201, {.coin = 6});
  slime.monsterAttributes.onVictory = Events({R"({"eventType":"AddPlayerFlags","Key":"won","Str":"yes"})"});
  const Record killable = Add(std::move(slime), {2, 2});
  // The same record stands on a second cell. It shows that a kill clears the one cell that was
  // aimed at, and that a missing Pos does not fall back to the cell in front.
  Put(killable, kFront);
  model::MapElementModel iron = hero_test::MonsterRecord("铁史莱姆", 202, {.coin = 6});
  iron.monsterAttributes.CannotSpeedKill = true;
  Add(std::move(iron), {3, 3});
  Add(hero_test::ElementRecord("老人", 50, model::ElementType::Npc), {4, 4});
  Enter();
  Run(GetParam().event);
  // 6 coins and not 12, although the record lies on two cells. A refused target gives neither
  // coins nor the onVictory flag.
  EXPECT_EQ(Hero().coin, GetParam().killed ? 6 : 0);
  EXPECT_EQ(Flag("won"), GetParam().killed ? "yes" : "");
  EXPECT_EQ(DataAt({2, 2}), GetParam().killed ? 0 : 201);
  EXPECT_EQ(DataAt(kFront), 201);
  EXPECT_EQ(DataAt({3, 3}), 202);
  EXPECT_EQ(DataAt({4, 4}), 50);
  // A refused target is passed over silently, unlike Battle, which logs an error when its cell is
  // empty.
  EXPECT_THAT(Errors(), IsEmpty());
}

// ---- dialogue and story ----------------------------------------------------------------------

class DialogueEventTest : public InteractionEventTest {
 protected:
  DialogueEventTest() {
    const Record speaker = AddElement(hero_test::ElementRecord("老人", 50, model::ElementType::Npc));
    // The text holds the template [HP], filled in when the page is shown, and the page carries an
    // event that sets a flag, so that a test can tell whether that event ran.
    model::DialogStruct shop =
        Candidate("血量 [HP]", speaker.get(), {}, {R"({"eventType":"AddPlayerFlags","Key":"page","Str":"left"})"});
    // StartDialogue finds the dialogue by this name.
    shop.dialogName = "商店";
    AddDialog(shop);
    Enter();
  }
};

TEST_F(DialogueEventTest, StartDialogueShowsTheNamedDialogueAndAnUnknownNameFailsAlone) {
  Run(R"({"eventType":"StartDialogue","Str":"商店"})");
  EXPECT_TRUE(DialogShown());
  EXPECT_EQ(DialogText(), "血量 1000");
  // Closes the first dialogue, so that a panel seen after the next event could come from nowhere
  // but the unknown name.
  dialogs->EndDialog();
  RunThenMark(R"({"eventType":"StartDialogue","Str":"没有"})");
  EXPECT_FALSE(DialogShown());
  EXPECT_THAT(Errors(), testing::Not(IsEmpty()));
  EXPECT_EQ(Flag("next"), "ran");
}

TEST_F(DialogueEventTest, ReflashDialogPanelShowsTheCurrentValues) {
  Run(R"({"eventType":"StartDialogue","Str":"商店"})");
  Hero().hp = 640;
  // The template was filled in when the page was shown, so the new value stays unseen until the
  // panel is refreshed.
  EXPECT_EQ(DialogText(), "血量 1000");
  Run(R"({"eventType":"ReflashDialogPanel"})");
  EXPECT_EQ(DialogText(), "血量 640");
}

TEST_F(DialogueEventTest, EndDialogueHidesThePanelWithoutThePagesEvents) {
  Run(R"({"eventType":"StartDialogue","Str":"商店"})");
  Run(R"({"eventType":"EndDialogue"})");
  EXPECT_FALSE(DialogShown());
  // Closing by event is not the same as leaving the page: the page's own event, which would set
  // this to "left", must not run.
  EXPECT_EQ(Flag("page"), "");
}

TEST_F(InteractionEventTest, ShowStoryOpensTheStoryPanelWithTheNamedStory) {
  Enter();
  Run(R"({"eventType":"ShowStory","Str":"Ending"})");
  // The panel's entry has "Story" added to the name given in Str.
  EXPECT_THAT(StoryShown(), ElementsAre("EndingStory"));
}

// ---- end of game -----------------------------------------------------------------------------

struct EndCase {
  const char* name;
  const char* event;
  const char* line;
};

class EndGameTest : public InteractionEventTest, public testing::WithParamInterface<EndCase> {};

INSTANTIATE_TEST_SUITE_P(WinAndLose, EndGameTest,
                         testing::Values(EndCase{"FinishGame", R"({"eventType":"FinishGame"})", "恭喜你通关游戏！"},
                                         EndCase{"LoseGame", R"({"eventType":"LoseGame"})", "你死了..."}),
                         [](const testing::TestParamInfo<EndCase>& testCase) { return testCase.param.name; });

TEST_P(EndGameTest, TheGameReturnsToTheStartMenuBehindAOneSecondFade) {
  Enter();
  platform::SceneObject& menu = *scene->Root().FindPath("Canvas/StartMenu");
  platform::SceneObject& game = *scene->Root().FindPath("Canvas/Gaming");
  Run(GetParam().event);
  EXPECT_THAT(TakeMessages(), ElementsAre(GetParam().line));
  // The checks at 0.9 and 1.1 seconds lie on either side of the one second that the fade takes. Up
  // to then the game screen has to stay active.
  Advance(0.9);
  EXPECT_TRUE(game.ActiveSelf());
  Advance(0.2);
  EXPECT_FALSE(game.ActiveSelf());
  EXPECT_TRUE(menu.ActiveSelf());
}

TEST_F(InteractionEventTest, ToJailPunishesAndMovesTheHeroWhileTheScreenIsDark) {
  Enter(1, {5, 5}, 3);
  // The penalties are 600 hit points and 90 each of attack and defence: 700 becomes 100, 50
  // becomes -40 and 100 becomes 10. Attack is not held at zero.
  Hero().hp = 700;
  Hero().atk = 50;
  Hero().def = 100;
  Run(R"({"eventType":"ToJail"})");
  EXPECT_TRUE(InputPaused());
  // Nothing may change while the screen can still be seen. At 0.4 seconds the old values stand,
  // and at 0.55 the punishment and the move have both happened.
  Advance(0.4);
  EXPECT_EQ(Hero().hp, 700);
  EXPECT_EQ(Hero().layer, 1);
  Advance(0.15);
  EXPECT_EQ(Hero().hp, 100);
  EXPECT_EQ(Hero().atk, -40);
  EXPECT_EQ(Hero().def, 10);
  EXPECT_EQ(Hero().toward, 0);
  EXPECT_EQ(Hero().layer, 2);
  EXPECT_EQ(Hero().cellPos, (Vector2Int{3, 3}));
  EXPECT_EQ(HeroElement().cellPosition, (Vector2Int{3, 3}));
  // Jail uses story mode to hold the input, so it has to end it again, or the player could not
  // move afterwards.
  EXPECT_FALSE(input->EnterStoryLine.Value());
  EXPECT_FALSE(InputPaused());
  // Without automatic save.
  Advance(0.1);
  EXPECT_FALSE(platform::Services::Store().HasKey("HeroTestSaveData0"));
}

TEST_F(InteractionEventTest, ToJailWithTooFewHitPointsLosesTheGameInsteadOfJailingADeadHero) {
  Enter(1, {5, 5}, 3);
  // 500 - 600 would leave -100, so the game is lost in the dark phase and the move to floor 2 is
  // left out.
  Hero().hp = 500;
  Run(R"({"eventType":"ToJail"})");
  Advance(0.55);
  EXPECT_THAT(TakeMessages(), ElementsAre("你死了..."));
  EXPECT_EQ(Hero().layer, 1);
  // Story mode has to end on this way out as well, or the next game would begin with its input
  // held.
  EXPECT_FALSE(input->EnterStoryLine.Value());
  // Losing starts a fade of its own, which takes another second after the dark phase.
  Advance(1.1);
  EXPECT_TRUE(scene->Root().FindPath("Canvas/StartMenu")->ActiveSelf());
}

// ---- the main screen -------------------------------------------------------------------------

TEST_F(InteractionEventTest, CallMainUIMethodCallsOnlyTheOperationsWithoutArguments) {
  Enter();
  platform::Button& undo = *scene->Root().FindPath("Canvas/Gaming/Undo_Btn")->GetComponent<platform::Button>();
  // Switched off by hand, so that the call has something to change.
  undo.interactable = false;
  Run(R"({"eventType":"CallMainUIMethod","Str":"EnableUndoBtn"})");
  EXPECT_TRUE(undo.interactable);

  Run(R"({"eventType":"ShowStory","Str":"Ending"})");
  Run(R"({"eventType":"CallMainUIMethod","Str":"ClosePanel"})");
  EXPECT_THAT(StoryShown(), IsEmpty());

  // Checked before the failing calls, since it covers the two that must succeed.
  EXPECT_THAT(Errors(), IsEmpty());
  // Names are matched with their case: "home" is unknown, while "Home" below leads back to the
  // menu.
  RunThenMark(R"({"eventType":"CallMainUIMethod","Str":"home"})");
  EXPECT_THAT(Errors(), ElementsAre("Method not found: home"));
  EXPECT_EQ(Flag("next"), "ran");
  platform::DiagnosticLog::Clear();
  // This operation exists, so the error differs from that of an unknown name, and it must not run
  // with made-up arguments.
  Run(R"({"eventType":"CallMainUIMethod","Str":"Log"})");
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("needs arguments")));
  EXPECT_THAT(TakeMessages(), IsEmpty());

  Run(R"({"eventType":"CallMainUIMethod","Str":"Home"})");
  Advance(1.1);
  EXPECT_TRUE(scene->Root().FindPath("Canvas/StartMenu")->ActiveSelf());
}

// ---- adverts ---------------------------------------------------------------------------------

class WatchVideoTest : public InteractionEventTest {
 protected:
  WatchVideoTest() {
    Add(hero_test::ElementRecord("精灵", 60, model::ElementType::Npc), kFront);
    Enter();
  }
  // Two events and an empty part between them.
  static constexpr const char* kReward =
      R"({"eventType":"WatchVideo","Switch":"true","Str":")"
      R"({\"eventType\":\"AddCoin\",\"Value\":\"5\"}||{\"eventType\":\"AddPlayerFlags\",\"Key\":\"hp\",\"Str\":\"[HP]\"}"})";
};

TEST_F(WatchVideoTest, AGrantedRewardRunsTheListedEventsAndTheSpeakerFadesAway) {
  Hero().hp = 700;
  Run(kReward);
  EXPECT_EQ(video->shows, 1);
  // The list is split at the bars and its empty part is skipped, so both events around it run.
  // They do so within Run, because the fake video finishes at once unless holdShows is set.
  EXPECT_EQ(Hero().coin, 5);
  // Templates of the listed events are expanded when the reward runs them.
  EXPECT_EQ(Flag("hp"), "700");
  EXPECT_THAT(TakeMessages(), ElementsAre("观看广告成功,获得奖励"));
  // The floor data loses the speaker at once, while his picture stays until the fade is over. Code
  // that asks whether he is there has to choose between the two.
  EXPECT_EQ(DataAt(kFront), 0);
  EXPECT_TRUE(ShownAt(kFront));
  Advance(0.6);
  EXPECT_FALSE(ShownAt(kFront));
}

TEST_F(WatchVideoTest, AWithheldRewardRunsNothingAndKeepsTheSpeaker) {
  for (NoRewardReason reason :
       {NoRewardReason::NotVerified, NoRewardReason::Skipped, NoRewardReason::Closed, NoRewardReason::VideoError}) {
    video->outcome = reason;
    Run(kReward);
    // As long as the granted reward needs to fade the speaker out, so a fade started by mistake
    // would be visible by now.
    Advance(0.6);
    EXPECT_EQ(Hero().coin, 0);
    EXPECT_EQ(DataAt(kFront), 60);
    EXPECT_TRUE(ShownAt(kFront));
  }
  // Four outcomes leave two messages, so two of them pass without a word.
  EXPECT_THAT(TakeMessages(), ElementsAre("观看广告失败", "视频播放出错"));
}

TEST_F(WatchVideoTest, WithoutAnAdvertTheRequestIsDroppedAndALoadStarts) {
  video->hasAdvert = false;
  // Loads may already have been made during the setup, so the check compares with this number
  // instead of a fixed one.
  const int loads = video->loads;
  Run(kReward);
  EXPECT_EQ(video->shows, 0);
  EXPECT_EQ(video->loads, loads + 1);
  EXPECT_THAT(Errors(), ElementsAre(ADVideoManager::kNoAdvertLoaded));
  EXPECT_EQ(Hero().coin, 0);
}

TEST_F(WatchVideoTest, OnlyTheLatestRequestsRewardRunsWithoutASpeakerWhenTheSwitchIsOff) {
  // Keeps the video open until Finish(), so that a second request can arrive while the first is
  // still waiting.
  video->holdShows = true;
  Run(R"({"eventType":"WatchVideo","Str":"{\"eventType\":\"AddCoin\",\"Value\":\"1\"}"})");
  Run(R"({"eventType":"WatchVideo","Str":"{\"eventType\":\"AddCoin\",\"Value\":\"10\"}"})");
  video->Finish();
  // The second request replaces the first: 10 coins, not 1 and not 11.
  EXPECT_EQ(Hero().coin, 10);
  EXPECT_EQ(DataAt(kFront), 60);
}

TEST_F(WatchVideoTest, AStaleRewardStillRunsButLeavesASpeakerThatIsGone) {
  video->holdShows = true;
  Run(kReward);
  // Takes the speaker off his cell while the video is still open. The wall is then put in his
  // place.
  Run(R"({"eventType":"Clean","Value":"1"})");
  const Record wall = AddElement(hero_test::ElementRecord("墙", 1, model::ElementType::Terrain));
  Run(R"({"eventType":"Insert","Str":"墙","Value":"1"})");
  video->Finish();
  EXPECT_EQ(Hero().coin, 5);
  // The reward must remove the speaker it was asked for and not whatever now stands on his cell,
  // or the wall would vanish.
  EXPECT_EQ(DataAt(kFront), wall->tileIndex);
  EXPECT_THAT(Errors(), IsEmpty());
}

}  // namespace
