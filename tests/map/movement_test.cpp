// Tests of the movers: walking, stopping, the hero's sprites and live cell, passing damage and fleeing monsters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/input_manager.h"
#include "map/map_manager.h"
#include "map/me_motor.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "map/record_motor.h"
#include "platform/sprite_renderer.h"
#include "map/support/map_world.h"

namespace {

using map_test::ElementRecord;
using map_test::MapTest;
using map_test::MapWorld;
using map_test::MonsterRecord;
using platform::Vector2Int;
using Ability = model::MonsterAbilitiesType;
using testing::ElementsAre;

// Floor data is stored column by column with 11 cells to a column, so (4, 3) is entry 4 * 11 + 3 =
// 47 and the next entry is the cell with y one higher.
std::size_t IndexOf(Vector2Int cell) { return static_cast<std::size_t>(cell.x * 11 + cell.y); }

// A hero mover that journals its hooks.
class JournalingMotor : public PlayerMotor {
 public:
  std::vector<std::string> journal;

 protected:
  // The base hook runs first and the cell is read afterwards, so the journal holds the position as
  // the base class leaves it.
  void OnChangeCell() override {
    PlayerMotor::OnChangeCell();
    journal.push_back("cell " + std::to_string(Owner()->cellPosition.x) + "," +
                      std::to_string(Owner()->cellPosition.y));
  }
  void OnArrived() override {
    PlayerMotor::OnArrived();
    journal.push_back("arrived");
  }
};

class MovementTest : public MapTest {
 protected:
  // Every floor test can use index 1 as a wall, because the element is registered here before the
  // floor data refers to it.
  MovementTest() {
    world->AddFloor(1);
    world->AddElement(ElementRecord("wall", 1, model::ElementType::Block));
  }
  PlayerMotor& HeroMotor() { return *world->Hero().playerMotor; }
  std::vector<std::int32_t>& Floor() { return world->FloorData(1); }
  void Walk(std::vector<Vector2Int> path, Vector2Int goal, QFrame::Action<> callBack = {}) {
    HeroMotor().StartMove(std::move(path), goal, std::move(callBack));
  }
  // Both conditions are needed: the walk may be over while the last step is still gliding to its
  // cell. The result is false if that has not happened within the limit, so callers assert it.
  bool WalkEnds(double limit = 5.0) {
    return world->RunUntil([&] { return !HeroMotor().isMoving && !HeroMotor().IsStepping(); }, limit);
  }
};

TEST_F(MovementTest, ThreeCellsTakeAThirdOfASecondWithOneArrivalAndTheCallbackAfterIt) {
  world->Enter(1, {2, 2});
  // Swap the hero's mover for one that journals, as a template would carry it.
  platform::SceneObject& heroObject = world->Hero().Object();
  // The old mover is destroyed at once, which leaves both of the hero's references, motor and
  // playerMotor, without a target. They are pointed at the same new component before Init, so that
  // code using either one drives the journaling mover.
  world->scene.DestroyImmediate(*world->Hero().playerMotor);
  auto* motor = heroObject.AddComponent<JournalingMotor>();
  world->Hero().motor.Reset(motor);
  world->Hero().playerMotor.Reset(motor);
  motor->Init();
  const double start = world->scene.Clock().Time();
  // Zero means "not arrived yet": the callback stores the scene time, which is above zero by then,
  // and the wait below ends on that.
  double arrivedAt = 0;
  motor->StartMove(std::vector<Vector2Int>{{3, 2}, {4, 2}, {4, 3}}, {4, 3}, [&] {
    motor->journal.push_back("callback");
    arrivedAt = world->scene.Clock().Time();
  });
  ASSERT_TRUE(world->RunUntil([&] { return arrivedAt > 0; }));
  EXPECT_THAT(motor->journal, ElementsAre("cell 3,2", "cell 4,2", "cell 4,3", "arrived", "callback"));
  // Three steps of 0.1 s make 0.3 s. Frames last 1/60 s, so the tolerance allows two and a half
  // frames, about 0.042 s, for starting and ending on frame boundaries.
  EXPECT_NEAR(arrivedAt - start, 0.3, 2.5 / 60);
  EXPECT_EQ(world->HeroAttributes().cellPos, (Vector2Int{4, 3}));
  // An object stands in the middle of its cell, so cell (4, 3) is at 4.5, 3.5.
  EXPECT_EQ(heroObject.LocalTransform().position, (platform::Vector3{4.5f, 3.5f, 0.0f}));
}

TEST_F(MovementTest, TheLiveCellAndFacingChangeAtTheStartOfEachStep) {
  world->Enter(1, {2, 2});
  // The path turns once: down to (2, 1), which is facing 0, then left to (1, 1), which is facing
  // 1.
  Walk({{2, 1}, {1, 1}}, {1, 1});
  world->scene.RunFrames(1);
  EXPECT_EQ(world->HeroAttributes().cellPos, (Vector2Int{2, 1}));
  EXPECT_EQ(world->HeroAttributes().toward, 0);
  // After one frame the hero already counts as being in the new cell although its picture is still
  // on the way. Code that needs the logical place must read the cell, not the transform.
  EXPECT_NE(world->Hero().Object().LocalTransform().position, (platform::Vector3{2.5f, 1.5f, 0.0f}));
  ASSERT_TRUE(WalkEnds());
  EXPECT_EQ(world->HeroAttributes().toward, 1);
}

TEST_F(MovementTest, AnEmptyPathArrivesNextFrameFacingTheGoal) {
  world->Enter(1, {2, 2});
  int arrivals = 0;
  Walk({}, {2, 3}, [&] { ++arrivals; });
  // The callback does not run inside StartMove, even with nothing to walk. A caller can finish its
  // own work before the arrival.
  EXPECT_EQ(arrivals, 0);
  world->scene.RunFrames(1);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(world->HeroAttributes().toward, 3);
  // Each facing owns four sprites, so facing 3 (up) begins at 3 * 4 = 12.
  EXPECT_EQ(world->Hero().spriteRenderer->Sprite(), "Hero/12");
  // No path at all differs from an empty one: it means the goal cannot be reached, so there is
  // neither an arrival nor a callback, and the count stays at 1.
  HeroMotor().StartMove(std::nullopt, {2, 1}, [&] { ++arrivals; });
  world->scene.RunFrames(2);
  EXPECT_EQ(arrivals, 1);
}

TEST_F(MovementTest, StopLetsTheStepReachItsCellWithoutArrival) {
  world->Enter(1, {2, 2});
  int arrivals = 0;
  Walk({{3, 2}, {4, 2}}, {4, 2}, [&] { ++arrivals; });
  // Two frames are about 0.033 s, so Stop comes in the middle of the first 0.1 s step. That step
  // is completed to the centre of (3, 2), and the rest of the path is dropped.
  world->scene.RunFrames(2);
  HeroMotor().Stop();
  world->Run(0.5);
  EXPECT_EQ(arrivals, 0);
  EXPECT_EQ(world->Hero().cellPosition, (Vector2Int{3, 2}));
  EXPECT_EQ(world->Hero().Object().LocalTransform().position, (platform::Vector3{3.5f, 2.5f, 0.0f}));
}

TEST_F(MovementTest, ANewWalkReplacesThePathAfterTheCurrentStep) {
  world->Enter(1, {2, 2});
  Walk({{3, 2}, {4, 2}, {5, 2}}, {5, 2});
  world->scene.RunFrames(2);
  // The new path starts next to (3, 2), the cell the current step is heading for, not next to
  // where the hero started. It takes over from there, and (4, 2) and (5, 2) are never entered.
  Walk({{3, 3}}, {3, 3});
  ASSERT_TRUE(WalkEnds());
  EXPECT_EQ(world->Hero().cellPosition, (Vector2Int{3, 3}));
}

TEST_F(MovementTest, WalkingSpritesFollowFacingAndStepProgress) {
  world->Enter(1, {2, 2});
  EXPECT_EQ(world->Hero().spriteRenderer->Sprite(), "Hero/0");  // facing down, standing
  Walk({{3, 2}}, {3, 2});
  std::vector<std::string> shown;
  // Twelve frames are 0.2 s, enough for the 0.1 s step and some standing afterwards. Repeats are
  // collapsed, so the list shows the order of sprites and not how long each one lasted. Facing
  // right is 2, so the sprites run from 2 * 4 = 8 to 11 and return to 8 when the hero stands.
  for (int frame = 0; frame < 12; ++frame) {
    world->scene.RunFrames(1);
    const std::string& sprite = world->Hero().spriteRenderer->Sprite();
    if (shown.empty() || shown.back() != sprite) shown.push_back(sprite);
  }
  EXPECT_THAT(shown, ElementsAre("Hero/8", "Hero/9", "Hero/10", "Hero/11", "Hero/8"));
}

TEST_F(MovementTest, PlacingTheHeroRunsNoEnterScriptsAndNoPassingDamage) {
  world->AddElement(MonsterRecord("sorcerer", 220, {Ability::AroundDanmage}, {"30"}));
  // The sorcerer is directly left of (5, 5), so walking into that cell would cost 30 hp. Placing
  // the hero there must leave all 1000.
  Floor()[IndexOf({4, 5})] = 220;
  world->Enter(1, {0, 0});
  // The attributes are the source here: the test changes only the stored cell, and UpdatePos
  // brings the element's cell, lastPositon and the transform into line with it.
  world->HeroAttributes().cellPos = {5, 5};
  HeroMotor().UpdatePos();
  EXPECT_EQ(world->HeroAttributes().hp, 1000);
  EXPECT_EQ(world->Hero().cellPosition, (Vector2Int{5, 5}));
  EXPECT_EQ(HeroMotor().lastPositon, (Vector2Int{5, 5}));
  EXPECT_EQ(world->Hero().Object().LocalTransform().position, (platform::Vector3{5.5f, 5.5f, 0.0f}));
}

TEST_F(MovementTest, SteppingOntoAnElementRunsItsEnterScripts) {
  model::MapElementModel coin = ElementRecord("coin", 30, model::ElementType::Prop);
  // The coin has to be passable, or the hero could not step onto its cell and set off the enter
  // events.
  coin.canPass = true;
  coin.EnterEvents = {{R"({"eventType":"AddCoin","Value":"3"})"}};
  world->AddElement(coin);
  Floor()[IndexOf({3, 2})] = 30;
  world->Enter(1, {2, 2});
  Walk({{3, 2}}, {3, 2});
  ASSERT_TRUE(WalkEnds());
  EXPECT_EQ(world->HeroAttributes().coin, 3);
}

// Passing effects of one step into (5, 5) from (6, 5), with monsters on the given cells.
struct PassingCase {
  const char* name;
  std::int32_t hp;
  std::vector<std::pair<Vector2Int, std::int32_t>> monsters;
  bool immune;
  // Amounts shown to the player, in the order they were applied; an empty list means that no
  // effect was shown.
  std::vector<int> shown;
  std::int32_t hpAfter;
};

void PrintTo(const PassingCase& value, std::ostream* out) { *out << value.name; }

class PassingDanmageTest : public MovementTest, public testing::WithParamInterface<PassingCase> {
 protected:
  PassingDanmageTest() {
    world->AddElement(MonsterRecord("sorcerer30", 230, {Ability::AroundDanmage}, {"30"}));
    world->AddElement(MonsterRecord("sorcerer80", 280, {Ability::AroundDanmage}, {"80"}));
    world->AddElement(MonsterRecord("pincer", 240, {Ability::Clamp}, {""}));
    // The arguments run parallel to the abilities: Clamp takes the empty one and AroundDanmage
    // takes the 10.
    world->AddElement(MonsterRecord("both", 250, {Ability::Clamp, Ability::AroundDanmage}, {"", "10"}));
    world->AddElement(ElementRecord("bare", 260, model::ElementType::Prop));
  }
};

TEST_P(PassingDanmageTest, AppliesSorceryThenPincers) {
  const PassingCase& passing = GetParam();
  for (const auto& [cell, index] : passing.monsters) Floor()[IndexOf(cell)] = index;
  world->Enter(1, {6, 5});
  world->HeroAttributes().hp = passing.hp;
  // Abilities and their arguments are parallel lists, so both are set, with one entry each.
  if (passing.immune) world->HeroAttributes().abilities = {model::PlayerAbilitiesType::ImmuneMagic};
  if (passing.immune) world->HeroAttributes().abilitiesArgs = {""};
  // Taking the amounts also clears them. This call throws away whatever earlier work left behind,
  // so the check below sees the effects of this one step alone.
  MapWorld::TakePassingDanmage();
  Walk({{5, 5}}, {5, 5});
  ASSERT_TRUE(WalkEnds());
  EXPECT_EQ(MapWorld::TakePassingDanmage(), passing.shown);
  EXPECT_EQ(world->HeroAttributes().hp, passing.hpAfter);
}

// Sorcery never takes the last point: from 100 hp, 30 leaves 70, and the 80 is cut to 69, leaving
// 1. At 1 hp the amount is 0, yet it is still shown. Pincers need two opposite or adjacent
// monsters and take half, rounded down: 101 / 2 = 50, leaving 51. Halving comes after sorcery, so
// 100 - 10 = 90 loses 45. A third pincer does not halve again.
INSTANTIATE_TEST_SUITE_P(
    Cases, PassingDanmageTest,
    testing::Values(
        PassingCase{"SorcerersLeftAndAbove", 100, {{{4, 5}, 230}, {{5, 6}, 280}}, false, {30, 69}, 1},
        PassingCase{"SorceryAtOneHpShowsZero", 1, {{{4, 5}, 230}}, false, {0}, 1},
        PassingCase{"TwoPincersHalve", 101, {{{4, 5}, 240}, {{5, 6}, 240}}, false, {50}, 51},
        PassingCase{"OnePincerDoesNothing", 101, {{{4, 5}, 240}}, false, {}, 101},
        PassingCase{"ThreePincersHalveOnce", 101, {{{4, 5}, 240}, {{5, 6}, 240}, {{5, 4}, 240}}, false, {50}, 51},
        PassingCase{"HalvingAfterSorcery", 100, {{{4, 5}, 250}, {{5, 6}, 240}}, false, {10, 45}, 45},
        PassingCase{"ImmuneTakesNothing", 100, {{{4, 5}, 240}, {{5, 6}, 240}, {{5, 4}, 230}}, true, {}, 100},
        PassingCase{"ElementsWithoutAbilities", 100, {{{4, 5}, 260}, {{5, 6}, 1}}, false, {}, 100}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

class FleeTest : public MovementTest {
 protected:
  FleeTest() { world->AddElement(MonsterRecord("coward", 270, {Ability::KeepAway}, {""})); }
};

// The step to (4, 5) brings the hero next to the monster at (4, 4), which runs straight away from
// it to (4, 3). The hero's remaining path is given up.
TEST_F(FleeTest, AKeepAwayMonsterFleesAndStopsTheHero) {
  Floor()[IndexOf({4, 4})] = 270;
  world->Enter(1, {4, 6});
  // Immunity to magic is granted here to show that it does not keep the monster from fleeing or
  // the hero from being stopped.
  world->HeroAttributes().abilities = {model::PlayerAbilitiesType::ImmuneMagic};
  world->HeroAttributes().abilitiesArgs = {""};
  Walk({{4, 5}, {5, 5}, {6, 5}}, {6, 5});
  world->scene.RunFrames(1);
  // While it walks, neither its old cell nor its new one is in the data, and the gate is shut.
  EXPECT_EQ(Floor()[IndexOf({4, 4})], 0);
  EXPECT_EQ(Floor()[IndexOf({4, 3})], 0);
  EXPECT_FALSE(world->map->mapElementDic.Contains({4, 4}));
  // The count of moving pawns is what keeps the gate paused. A mover that raised it and did not
  // lower it again would leave the game locked.
  EXPECT_EQ(world->gate->MovingPawnCount.Value(), 1);
  EXPECT_TRUE(world->gate->IsPaused());
  ASSERT_TRUE(WalkEnds());
  // The hero's step may end before the monster's, so the scene runs on until the monster has been
  // written back at its new cell.
  world->Run(0.3);
  EXPECT_EQ(world->Hero().cellPosition, (Vector2Int{4, 5}));
  EXPECT_EQ(Floor()[IndexOf({4, 3})], 270);
  EXPECT_EQ(world->map->mapElementDic.At({4, 3}).element->Object().Name(), "coward");
  EXPECT_EQ(world->gate->MovingPawnCount.Value(), 0);
  EXPECT_FALSE(world->gate->IsPaused());
}

struct BlockedFleeCase {
  const char* name;
  Vector2Int monster;
  Vector2Int heroStart;
  Vector2Int heroStep;
  std::vector<Vector2Int> walls;
};

void PrintTo(const BlockedFleeCase& value, std::ostream* out) { *out << value.name; }

class BlockedFleeTest : public FleeTest, public testing::WithParamInterface<BlockedFleeCase> {};

TEST_P(BlockedFleeTest, StaysAndTheHeroWalksOn) {
  const BlockedFleeCase& flee = GetParam();
  Floor()[IndexOf(flee.monster)] = 270;
  for (Vector2Int wall : flee.walls) Floor()[IndexOf(wall)] = 1;
  world->Enter(1, flee.heroStart);
  // One more cell in the same direction: from (3, 5) through (4, 5) the walk goes on to (5, 5).
  // Reaching it proves that a monster which cannot flee does not stop the hero.
  const Vector2Int beyond{flee.heroStep.x + (flee.heroStep.x - flee.heroStart.x),
                          flee.heroStep.y + (flee.heroStep.y - flee.heroStart.y)};
  Walk({flee.heroStep, beyond}, beyond);
  ASSERT_TRUE(WalkEnds());
  EXPECT_EQ(world->Hero().cellPosition, beyond);
  EXPECT_EQ(Floor()[IndexOf(flee.monster)], 270);
  EXPECT_EQ(world->gate->MovingPawnCount.Value(), 0);
}

// In the first case a wall stands behind the monster. In the second the cell behind it is (4, -1),
// outside the floor. Its index would be 4 * 11 - 1 = 43, which is inside the data but belongs to
// (3, 10), so the bounds have to be tested on the cell and not on the index.
INSTANTIATE_TEST_SUITE_P(Cases, BlockedFleeTest,
                         testing::Values(BlockedFleeCase{"WallBehind", {4, 4}, {3, 5}, {4, 5}, {{4, 3}}},
                                         BlockedFleeCase{"EdgeBehind", {4, 0}, {3, 1}, {4, 1}, {}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FleeTest, ARecordingMoverWithoutAPathLeavesTheFloorAlone) {
  Floor()[IndexOf({4, 4})] = 270;
  world->Enter(1, {0, 0});
  MapElement* monster = world->ElementAt({4, 4});
  // Without a path the mover must not take the monster off the floor or raise the gate's count,
  // since no arrival would follow to undo either.
  monster->motor->StartMove(std::nullopt, {4, 3}, {});
  world->scene.RunFrames(2);
  EXPECT_EQ(Floor()[IndexOf({4, 4})], 270);
  EXPECT_EQ(world->gate->MovingPawnCount.Value(), 0);
}

TEST_F(FleeTest, ARecordingMoverGivenTwoWalksIsTakenOffAndPutBackOnce) {
  Floor()[IndexOf({4, 4})] = 270;
  world->Enter(1, {0, 0});
  MapElement* monster = world->ElementAt({4, 4});
  monster->motor->StartMove(world->map->GetANormalPath({4, 4}, {4, 2}), {4, 2}, {});
  world->scene.RunFrames(2);
  // The second path starts from the monster's present cell, because the first walk has already
  // moved it. The mover is still off the floor, so it must not count itself a second time; a count
  // of 2 would never fall back to 0 after a single arrival.
  monster->motor->StartMove(world->map->GetANormalPath(monster->cellPosition, {6, 3}), {6, 3}, {});
  EXPECT_EQ(world->gate->MovingPawnCount.Value(), 1);
  ASSERT_TRUE(world->RunUntil([&] { return world->gate->MovingPawnCount.Value() == 0; }));
  EXPECT_EQ(std::ranges::count(Floor(), 270), 1);
  EXPECT_EQ(Floor()[IndexOf({6, 3})], 270);
}

TEST_F(FleeTest, ARecordingMoverStoppedOnTheWayIsPutBackWhereItStopped) {
  Floor()[IndexOf({4, 4})] = 270;
  world->Enter(1, {0, 0});
  MapElement* monster = world->ElementAt({4, 4});
  monster->motor->StartMove(world->map->GetANormalPath({4, 4}, {4, 1}), {4, 1}, {});
  // Two frames fall within the first step, towards (4, 3). Stopping lets that step finish, and the
  // monster is recorded there, not at its start or its goal. The gate is released even though the
  // walk did not arrive.
  world->scene.RunFrames(2);
  monster->motor->Stop();
  world->Run(0.3);
  EXPECT_EQ(Floor()[IndexOf({4, 3})], 270);
  EXPECT_EQ(world->gate->MovingPawnCount.Value(), 0);
}

TEST_F(FleeTest, AFloorChangeDuringAWalkReleasesTheGateAndWritesNothingBack) {
  world->AddFloor(2);
  Floor()[IndexOf({4, 4})] = 270;
  world->Enter(1, {0, 0});
  MapElement* monster = world->ElementAt({4, 4});
  monster->motor->StartMove(world->map->GetANormalPath({4, 4}, {4, 1}), {4, 1}, {});
  world->scene.RunFrames(2);
  // The hero's layer is changed first, since refreshing the map shows the floor that the
  // attributes name. The walking monster goes away with the old floor; writing it back afterwards
  // would put it into the data of floor 2.
  world->HeroAttributes().layer = 2;
  world->map->ReflasCurrentMap();
  world->Run(0.5);
  EXPECT_EQ(world->gate->MovingPawnCount.Value(), 0);
  EXPECT_EQ(std::ranges::count(world->FloorData(2), 270), 0);
  EXPECT_EQ(std::ranges::count(Floor(), 270), 0);  // it was walking, off the data
}

}  // namespace
