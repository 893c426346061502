// Tests of tap-to-move: the path states, the hero's walk and arrival, and the two fading lines.
#include "map/map_clicker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "map/draw_line_manager.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "platform/line_renderer.h"
#include "map/support/map_world.h"

namespace {

using map_test::ElementRecord;
using map_test::MapTest;
using map_test::MonsterRecord;
using platform::Vector2Int;
using PathState = MapClicker::PathState;
using testing::ElementsAre;

// Sends taps through the clicker's pointer handler and reads the outcome in three places: path
// state and lines right after the tap, the hero's cell once his motor rests, and his attributes
// where an arrival script may have run. The map tests write elements into the floor data at x * 11
// + y, enter the floor, and tap last, since entering builds what the path search meets. The last
// test needs no map and steps the line manager alone in a bare scene.
std::size_t IndexOf(Vector2Int cell) { return static_cast<std::size_t>(cell.x * 11 + cell.y); }

class MapClickerTest : public MapTest {
 protected:
  MapClickerTest() {
    model::MapElementModel door = ElementRecord("door", 81, model::ElementType::Block);
    // The door raises the blue key count and the monster the yellow one, so the attributes tell
    // whose arrival script ran.
    door.ArrivedEvents = {{R"({"eventType":"AddBlueKey","Value":"1"})"}};
    world->AddElement(door);
    model::MapElementModel slime = MonsterRecord("slime", 201);
    slime.ArrivedEvents = {{R"({"eventType":"AddYellowKey","Value":"1"})"}};
    world->AddElement(slime);
    model::MapElementModel coin = ElementRecord("coin", 30, model::ElementType::Prop);
    coin.canPass = true;
    world->AddElement(coin);
    model::MapElementModel crate = ElementRecord("crate", 40, model::ElementType::Block);
    // A low weight makes the way through the crate cheaper than the way around it, although the
    // hero cannot enter its cell.
    crate.passWeight = 1;
    world->AddElement(crate);
    world->AddFloor(1);
  }

  void Tap(Vector2Int cell) { world->clicker->OnPointerClick(world->ScreenPointOf(cell)); }
  // Waits for both flags, as the motor may still be finishing a step when one of them is already
  // clear. False means that the hero did not come to rest in the time allowed.
  bool WalkEnds() {
    PlayerMotor& motor = *world->Hero().playerMotor;
    return world->RunUntil([&] { return !motor.isMoving && !motor.IsStepping(); });
  }
  // Turns the drawn points back into cells, so the tests do not depend on where in a cell a line
  // runs.
  std::vector<Vector2Int> CellsOf(const platform::LineRenderer& line) {
    std::vector<Vector2Int> cells;
    for (const platform::Vector3& point : line.Points()) cells.push_back(world->map->WorldToCell(point));
    return cells;
  }
  std::vector<std::int32_t>& Floor() { return world->FloorData(1); }
  platform::LineRenderer& Moving() { return *world->lines->movingLine; }
  platform::LineRenderer& Obstacle() { return *world->lines->obstacleLine; }
};

TEST_F(MapClickerTest, AFreeWalkGoesToTheTappedCellAlongTheDrawnRoute) {
  Floor()[IndexOf({3, 2})] = 30;  // walked through
  world->Enter(1, {2, 2});
  Tap({4, 2});
  EXPECT_EQ(world->clicker->pathState, PathState::pass);
  EXPECT_THAT(CellsOf(Moving()), ElementsAre(Vector2Int{2, 2}, Vector2Int{3, 2}, Vector2Int{4, 2}));
  // Full alpha right after the tap; fading starts with the frames that follow.
  EXPECT_EQ(Moving().materialColor.a, 1.0f);
  EXPECT_TRUE(Obstacle().Points().empty());
  ASSERT_TRUE(WalkEnds());
  EXPECT_EQ(world->Hero().cellPosition, (Vector2Int{4, 2}));
}

TEST_F(MapClickerTest, TappingAMonsterNextToTheHeroTurnsHimAndRunsItsArrival) {
  Floor()[IndexOf({2, 3})] = 201;
  world->Enter(1, {2, 2});
  Tap({2, 3});
  EXPECT_EQ(world->clicker->pathState, PathState::approach);
  EXPECT_THAT(CellsOf(Moving()), ElementsAre(Vector2Int{2, 2}, Vector2Int{2, 3}));
  // The tap itself runs no script; the arrival comes with the next frame.
  EXPECT_EQ(world->HeroAttributes().yellowKey, 0);
  world->scene.RunFrames(1);
  EXPECT_EQ(world->HeroAttributes().yellowKey, 1);
  EXPECT_EQ(world->HeroAttributes().toward, 3);
  EXPECT_EQ(world->Hero().cellPosition, (Vector2Int{2, 2}));
}

TEST_F(MapClickerTest, TappingBehindADoorWalksUpToItAndDrawsTheRest) {
  Floor()[IndexOf({4, 2})] = 81;
  world->Enter(1, {2, 2});
  Tap({6, 2});
  EXPECT_EQ(world->clicker->pathState, PathState::obstacle);
  // The first line ends on {3, 2}, where the hero will stop, and the second starts there, so
  // together they show the whole route.
  EXPECT_THAT(CellsOf(Moving()), ElementsAre(Vector2Int{2, 2}, Vector2Int{3, 2}));
  EXPECT_THAT(CellsOf(Obstacle()), ElementsAre(Vector2Int{3, 2}, Vector2Int{4, 2}, Vector2Int{5, 2}, Vector2Int{6, 2}));
  ASSERT_TRUE(WalkEnds());
  // Gives an arrival script time to run after the walk, so a blue key count of 0 means that none
  // was started.
  world->scene.RunFrames(2);
  EXPECT_EQ(world->Hero().cellPosition, (Vector2Int{3, 2}));
  EXPECT_EQ(world->HeroAttributes().toward, 2);
  EXPECT_EQ(world->HeroAttributes().blueKey, 0);  // an obstacle's arrival scripts do not run
}

TEST_F(MapClickerTest, TheCheapestPathIsBlockedEvenWhenADetourExists) {
  // Straight through the crate takes two steps, around it four. The search prefers the cheaper
  // route even though it is blocked, so the tap counts as an obstacle.
  Floor()[IndexOf({3, 2})] = 40;
  world->Enter(1, {2, 2});
  Tap({4, 2});
  EXPECT_EQ(world->clicker->pathState, PathState::obstacle);
  // The crate is right next to the hero: there is no free part to draw, and he just turns towards
  // it.
  EXPECT_TRUE(Moving().Points().empty());
  EXPECT_THAT(CellsOf(Obstacle()), ElementsAre(Vector2Int{2, 2}, Vector2Int{3, 2}, Vector2Int{4, 2}));
  ASSERT_TRUE(WalkEnds());
  EXPECT_EQ(world->Hero().cellPosition, (Vector2Int{2, 2}));
  EXPECT_EQ(world->HeroAttributes().toward, 2);
}

TEST_F(MapClickerTest, TappingTheHerosOwnCellIsAPassWithNothingToDo) {
  // A monster in the hero's own cell would raise the yellow key count if the tap were treated as
  // an arrival.
  Floor()[IndexOf({2, 2})] = 201;
  world->Enter(1, {2, 2});
  Tap({2, 2});
  EXPECT_EQ(world->clicker->pathState, PathState::pass);
  EXPECT_TRUE(Moving().Points().empty());
  EXPECT_TRUE(Obstacle().Points().empty());
  world->scene.RunFrames(2);
  EXPECT_EQ(world->HeroAttributes().yellowKey, 0);
}

TEST_F(MapClickerTest, TappingOutsideTheFloorLeavesTheLinesFading) {
  world->Enter(1, {2, 2});
  Tap({5, 2});
  world->Run(0.25);
  const float faded = Moving().materialColor.a;
  // Alpha falls by 2 per second: 1 - 2 * 0.25 = 0.5, with a tolerance for whole frames.
  EXPECT_NEAR(faded, 0.5f, 0.05f);
  const std::vector<platform::Vector3> points = Moving().Points();
  // Lies left of the floor. The tap resets the state but must neither redraw the lines nor restore
  // their alpha.
  world->clicker->OnPointerClick({-50.0f, 300.0f});
  EXPECT_EQ(world->clicker->pathState, PathState::none);
  EXPECT_EQ(Moving().Points(), points);
  world->Run(0.3);
  EXPECT_EQ(Moving().materialColor.a, 0.0f);
}

TEST_F(MapClickerTest, ATapDuringAWalkReplacesThePathAfterTheStep) {
  world->Enter(1, {2, 2});
  Tap({6, 2});
  // Two frames leave the hero in the middle of his first step, from {2, 2} to {3, 2}.
  world->scene.RunFrames(2);
  Tap({3, 5});
  EXPECT_EQ(CellsOf(Moving()).front(), (Vector2Int{3, 2}));  // from the cell being stepped into
  ASSERT_TRUE(WalkEnds());
  EXPECT_EQ(world->Hero().cellPosition, (Vector2Int{3, 5}));
}

TEST(DrawLineManagerTest, AlphaSettersKeepTheColourAndFadingStopsAtZero) {
  platform::Scene scene;
  auto* manager = scene.Root().CreateChild("Lines").AddComponent<DrawLineManager>();
  auto* moving = scene.Root().CreateChild("Moving").AddComponent<platform::LineRenderer>();
  manager->movingLine.Reset(moving);
  manager->speed = 4.0f;
  moving->materialColor = {0.2f, 0.4f, 0.6f, 0.0f};
  manager->SetMovingLineLineAlpha(1.0f);
  manager->SetObstacleLineLineAlpha(1.0f);  // no line: nothing
  EXPECT_EQ(moving->materialColor, (platform::Color{0.2f, 0.4f, 0.6f, 1.0f}));
  // 1 - 4 * 0.1 = 0.6. The next step would take off another 2, so the alpha has to stop at exactly
  // 0.
  scene.Step(0.1f);
  EXPECT_NEAR(moving->materialColor.a, 0.6f, 1e-5);
  scene.Step(0.5f);
  EXPECT_EQ(moving->materialColor.a, 0.0f);
}

}  // namespace
