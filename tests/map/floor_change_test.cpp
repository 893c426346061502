// Tests of floor changes: the jump rules, arrival cells and the floor change routine with its automatic save.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "map/map_manager.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "platform/canvas_group.h"
#include "platform/services.h"
#include "map/support/map_world.h"
#include "ui/main_ui.h"

namespace {

using map_test::MapTest;
using map_test::MapWorld;
using platform::Vector2Int;

// Builds a world of floors 0 to 10 and exercises floor changes in three stages: the search for an
// enterable floor, the choice of an arrival cell, and the routine that moves the hero, rebuilds
// the floor and saves. Floor records come first, then stairs or monsters are written into a
// floor's flat cell data, and the hero is placed after that. Cell {x, y} is entry x * 11 + y, so
// {3, 4} is entry 37; nothing checks that a cell lies on the floor. Waiting steps of the routine
// advance when a test runs frames or seconds.
std::size_t IndexOf(Vector2Int cell) { return static_cast<std::size_t>(cell.x * 11 + cell.y); }

class FloorChangeTest : public MapTest {
 protected:
  // Floors 0 … 10, each enterable unless listed.
  void AddFloors(std::initializer_list<std::int32_t> closed = {}) {
    for (std::int32_t layer = 0; layer <= 10; ++layer) {
      model::LayerModel record;
      record.canNormalIn = std::find(closed.begin(), closed.end(), layer) == closed.end();
      // The layer is the y of both points, so an expected {1, 4} or {9, 4} shows which point was
      // used and from which floor.
      record.upPoint = {1, layer};
      record.downPoint = {9, layer};
      world->AddFloor(layer, record);
    }
  }
  // Writes just the attribute; no floor is rebuilt and the hero's object does not move. That is
  // enough for queries that compare floors.
  void OnFloor(std::int32_t layer) { world->HeroAttributes().layer = layer; }
  MapManager& Map() { return *world->map; }
};

// One jump: `offset` is added to `from`, the sum is clamped to the floors 0 to 10, and closed
// floors are then skipped in the direction of the jump. If that side has no open floor, the search
// turns back, and -1 means that no floor is open at all. An offset of 0 searches downwards.
struct JumpCase {
  const char* name;
  std::vector<std::int32_t> closed;
  std::int32_t from;
  std::int32_t offset;
  std::int32_t expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in place of
// the raw bytes of the struct.
void PrintTo(const JumpCase& value, std::ostream* out) { *out << value.name; }

class JumpTest : public FloorChangeTest, public testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTest, ReachesTheNearestEnterableFloor) {
  const JumpCase& jump = GetParam();
  // AddFloors takes an initializer list, which a vector cannot be turned into, so the loop is
  // repeated here, without the arrival points.
  for (std::int32_t layer = 0; layer <= 10; ++layer) {
    model::LayerModel record;
    record.canNormalIn = std::ranges::find(jump.closed, layer) == jump.closed.end();
    world->AddFloor(layer, record);
  }
  OnFloor(jump.from);
  EXPECT_EQ(Map().GetCanInLayer(jump.offset), jump.expected);
}

// OverClosedFloors: 3 + 1 = 4 is closed, 5 as well, so 6 is reached. AllAboveClosedTurnsBack: 5 +
// 2 = 7 and everything up to 10 is closed, so the search goes down from 7 and ends on 6. The names
// become parts of test names and so must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases, JumpTest,
                         testing::Values(JumpCase{"UpOne", {}, 9, 1, 10}, JumpCase{"ClampedAtTheTop", {}, 10, 1, 10},
                                         JumpCase{"OverClosedFloors", {4, 5}, 3, 1, 6},
                                         JumpCase{"DownOverClosedFloors", {4, 5}, 6, -1, 3},
                                         JumpCase{"AllAboveClosedTurnsBack", {7, 8, 9, 10}, 5, 2, 6},
                                         JumpCase{"ZeroOnAClosedFloorSearchesDown", {6}, 6, 0, 5},
                                         JumpCase{"NothingEnterable", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5, 1, -1},
                                         JumpCase{"ClampedAtTheBottom", {}, 0, -3, 0},
                                         // The sum leaves 32 bits: still clamped, never wrapped around.
                                         JumpCase{"LargestOffsetGoesToTheTop", {}, 1, 2147483647, 10},
                                         JumpCase{"SmallestOffsetGoesToTheBottom", {}, 9, -2147483647 - 1, 0},
                                         JumpCase{"LargestOffsetOverClosedTopFloors", {9, 10}, 1, 2147483647, 8}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FloorChangeTest, EnterableFloorBeyondAnIndex) {
  AddFloors({8, 9, 10});
  // The given index does not count itself: above 7 there are just the closed floors 8 to 10, while
  // above 6 there is still 7.
  EXPECT_FALSE(Map().HasNormalInAfterIndex(true, 7));
  EXPECT_TRUE(Map().HasNormalInAfterIndex(true, 6));
  EXPECT_TRUE(Map().HasNormalInAfterIndex(false, 1));
  EXPECT_FALSE(Map().HasNormalInAfterIndex(false, 0));
  // An index outside the numbering gives false here, not an exception.
  EXPECT_FALSE(Map().HasNormalInAfterIndex(true, 11));
  EXPECT_FALSE(Map().HasNormalInAfterIndex(false, -1));
  // The search takes the first enterable floor from the index onwards. Upwards from 20 there is
  // none, hence -1; downwards it passes the closed 10, 9 and 8 and stops on 7.
  EXPECT_EQ(Map().FindFarthestNormalInIndex(true, 20), -1);
  EXPECT_EQ(Map().FindFarthestNormalInIndex(false, 20), 7);
}

TEST_F(FloorChangeTest, AGapInTheNumberingFailsTheSearchWhenReached) {
  AddFloors();
  world->config->layerModels.Remove(5);
  // Floor 3 is open and the search begins with the index itself, so it ends there and never meets
  // the gap at 5.
  EXPECT_EQ(Map().FindFarthestNormalInIndex(true, 3), 3);
  model::LayerModel closed;
  closed.canNormalIn = false;
  world->config->layerModels.Set(3, closed);
  world->config->layerModels.Set(4, closed);
  // With 3 and 4 closed the search goes on to 5. The absent record must throw; it is neither
  // skipped nor taken for a closed floor.
  EXPECT_THROW(Map().FindFarthestNormalInIndex(true, 3), std::out_of_range);
}

TEST_F(FloorChangeTest, ArrivalByType) {
  AddFloors();
  world->FloorData(4)[IndexOf({2, 7})] = MapWorld::kDownStairsIndex;
  world->FloorData(4)[IndexOf({3, 1})] = MapWorld::kDownStairsIndex;
  world->FloorData(4)[IndexOf({8, 8})] = MapWorld::kUpStairsIndex;
  // Type 0 looks for down stairs and type 1 for up stairs. Entry 2 * 11 + 7 = 29 comes before 3 *
  // 11 + 1 = 34, so {2, 7} wins although its y is larger.
  EXPECT_EQ(Map().GetDefaultPos(4, 0), (Vector2Int{2, 7}));  // the first in index order
  EXPECT_EQ(Map().GetDefaultPos(4, 1), (Vector2Int{8, 8}));
  EXPECT_EQ(Map().GetDefaultPos(5, 1), (Vector2Int{-1, -1}));
  // Types 3 and 4 ignore the stairs and return the record's downPoint and upPoint.
  EXPECT_EQ(Map().GetDefaultPos(4, 3), (Vector2Int{9, 4}));
  EXPECT_EQ(Map().GetDefaultPos(4, 4), (Vector2Int{1, 4}));
  // A type without a rule gives {-1, -1}, the same value as stairs that are not found.
  EXPECT_EQ(Map().GetDefaultPos(4, 2), (Vector2Int{-1, -1}));
  EXPECT_THROW(Map().GetDefaultPos(11, 0), std::out_of_range);
}

// An arrival on floor 4. Coming from above, or staying on 4, the hero looks for the up stairs;
// coming from below, for the down stairs. A single match is the arrival cell. With two up stairs
// or no down stairs, `hold` decides: false falls back to the record's upPoint or downPoint, true
// gives {-1, -1}, which leaves the hero in his cell.
struct StairsCase {
  const char* name;
  std::int32_t heroFloor;
  std::vector<std::pair<Vector2Int, std::int32_t>> stairs;  // on floor 4
  bool hold;
  Vector2Int expected;
};

void PrintTo(const StairsCase& value, std::ostream* out) { *out << value.name; }

class StairsArrivalTest : public FloorChangeTest, public testing::WithParamInterface<StairsCase> {};

TEST_P(StairsArrivalTest, ArrivesOnTheOnlyStairsBack) {
  const StairsCase& arrival = GetParam();
  AddFloors();
  for (const auto& [cell, index] : arrival.stairs) world->FloorData(4)[IndexOf(cell)] = index;
  OnFloor(arrival.heroFloor);
  // The bool selects the overload that compares the hero's floor with the target; an integer in
  // its place would select the lookup by arrival type.
  EXPECT_EQ(Map().GetDefaultPos(4, arrival.hold), arrival.expected);
}

constexpr std::int32_t kUp = MapWorld::kUpStairsIndex;
constexpr std::int32_t kDown = MapWorld::kDownStairsIndex;

INSTANTIATE_TEST_SUITE_P(
    Cases, StairsArrivalTest,
    testing::Values(StairsCase{"DownToTheUpStairs", 5, {{{6, 6}, kUp}, {{2, 2}, kDown}}, false, {6, 6}},
                    StairsCase{"UpToTheDownStairs", 3, {{{6, 6}, kUp}, {{2, 2}, kDown}}, false, {2, 2}},
                    StairsCase{"StayingCountsAsDown", 4, {{{6, 6}, kUp}}, true, {6, 6}},
                    StairsCase{"TwoUpStairsFallBackToUpPoint", 5, {{{6, 6}, kUp}, {{7, 7}, kUp}}, false, {1, 4}},
                    StairsCase{"TwoUpStairsHeld", 5, {{{6, 6}, kUp}, {{7, 7}, kUp}}, true, {-1, -1}},
                    StairsCase{"NoDownStairsFallBackToDownPoint", 3, {}, false, {9, 4}},
                    StairsCase{"NoDownStairsHeld", 3, {}, true, {-1, -1}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FloorChangeTest, MissingStairsRecordsFailTheArrival) {
  AddFloors();
  world->config->mapElementConfigDic.Remove(MapManager::kUpStairs);
  // Arriving on 4 from 5 needs the up stairs' record, as type 1 does. Both overloads must throw
  // when it is gone, rather than report that there is no arrival cell.
  OnFloor(5);
  EXPECT_THROW(Map().GetDefaultPos(4, true), std::out_of_range);
  EXPECT_THROW(Map().GetDefaultPos(4, 1), std::out_of_range);
}

// Puts the hero on floor 2 at {5, 5} with a visited range of just that floor, so a change upwards
// or downwards moves one end of the range. Floor 7 is closed, and floor 6 holds a single monster
// that shows whether the rebuild took place.
class ChangeLayerTest : public FloorChangeTest {
 protected:
  ChangeLayerTest() {
    AddFloors({7});
    world->AddElement(map_test::MonsterRecord("slime", 201));
    world->FloorData(6)[IndexOf({1, 1})] = 201;
    world->HeroAttributes().minLayer = 2;
    world->HeroAttributes().maxLayer = 2;
    world->Enter(2, {5, 5});
  }

  // Runs the routine up to its first wait before returning, so without a fade the floor has
  // already changed when this call is over.
  void Start(std::int32_t value, Vector2Int pos, bool withFade, bool autoSave) {
    world->map->StartRoutine(world->map->ChangeLayer(value, pos, withFade, autoSave));
  }

  std::string SaveKey() const { return std::string(MapWorld::kModName) + "SaveData0"; }
  bool Saved() const { return platform::Services::Store().HasKey(SaveKey()); }
};

TEST_F(ChangeLayerTest, WithoutFadeTheFloorChangesAtOnce) {
  Start(6, {3, 4}, false, false);
  const model::PlayerAttributes& hero = world->HeroAttributes();
  EXPECT_EQ(hero.layer, 6);
  EXPECT_EQ(hero.cellPos, (Vector2Int{3, 4}));
  EXPECT_EQ(hero.maxLayer, 6);
  EXPECT_EQ(hero.minLayer, 2);
  EXPECT_EQ(world->Hero().cellPosition, (Vector2Int{3, 4}));
  // The object stands at the centre of its cell: 3 + 0.5 and 4 + 0.5.
  EXPECT_EQ(world->Hero().Object().LocalTransform().position, (platform::Vector3{3.5f, 4.5f, 0.0f}));
  // Compares addresses: the map has to work on the live floor data, not on a copy.
  EXPECT_EQ(world->map->currentMapData.get(), &world->FloorData(6));
  EXPECT_NE(world->ElementAt({1, 1}), nullptr);
  // Far longer than the single frame an automatic save waits, so a save that was not asked for
  // would have appeared.
  world->Run(0.5);
  EXPECT_FALSE(Saved());
}

TEST_F(ChangeLayerTest, NoArrivalCellKeepsTheHeroWhereHeIs) {
  // {-1, -1} stands for no arrival cell. The floor change itself still goes through, as the
  // lowered minLayer shows.
  Start(1, {-1, -1}, false, false);
  EXPECT_EQ(world->HeroAttributes().cellPos, (Vector2Int{5, 5}));
  EXPECT_EQ(world->HeroAttributes().minLayer, 1);
  EXPECT_EQ(world->Hero().cellPosition, (Vector2Int{5, 5}));
}

TEST_F(ChangeLayerTest, AFloorThatCannotBeEnteredNormallyKeepsTheRange) {
  Start(7, {0, 0}, false, false);
  EXPECT_EQ(world->HeroAttributes().layer, 7);
  EXPECT_EQ(world->HeroAttributes().maxLayer, 2);
  EXPECT_EQ(world->HeroAttributes().minLayer, 2);
}

TEST_F(ChangeLayerTest, WithFadeTheChangeWaitsHalfASecond) {
  Start(6, {3, 4}, true, false);
  // 0.45 s is just short of the wait and 0.55 s just beyond it, which brackets the half second
  // with room for the length of a frame.
  world->Run(0.45);
  EXPECT_EQ(world->HeroAttributes().layer, 2);
  world->Run(0.1);
  EXPECT_EQ(world->HeroAttributes().layer, 6);
}

TEST_F(ChangeLayerTest, TheFadeShowsOnTheMainScreenWhenThereIsOne) {
  platform::SceneObject& ui = world->scene.Root().CreateChild("MainUI");
  auto* cover = ui.CreateChild("Fade").AddComponent<platform::CanvasGroup>();
  cover->alpha = 0.0f;
  ui.AddComponent<MainUI>()->fadeCanvasGroup.Reset(cover);
  Start(6, {3, 4}, true, false);
  world->Run(0.45);
  EXPECT_EQ(world->HeroAttributes().layer, 2);
  EXPECT_TRUE(cover->blocksRaycasts);
  world->Run(0.1);
  EXPECT_EQ(world->HeroAttributes().layer, 6);
  EXPECT_GT(cover->alpha, 0.95f);  // covered when the floor changes
  world->Run(0.6);
  EXPECT_FLOAT_EQ(cover->alpha, 0.0f);
}

TEST_F(ChangeLayerTest, TheAutomaticSaveIsWrittenOneFrameAfterTheRebuild) {
  std::size_t elementsAtCapture = 0;
  // Notes how many elements the table holds at the moment the picture is taken. Floor 2 is empty
  // and floor 6 has one monster, so a count of 1 proves that the rebuild came before the capture.
  world->data->captureProvider = [&] {
    elementsAtCapture = world->map->mapElementDic.Count();
    return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'};
  };
  Start(6, {3, 4}, false, true);
  EXPECT_FALSE(Saved());
  world->scene.RunFrames(1);
  ASSERT_TRUE(Saved());
  EXPECT_EQ(elementsAtCapture, 1u);
  const SaveDataModel saved = world->data->Load(SaveKey());
  EXPECT_EQ(saved.playerAttributes.layer, 6);
  EXPECT_EQ(saved.playerAttributes.cellPos, (Vector2Int{3, 4}));
  EXPECT_TRUE(saved.photo.has_value());
}

TEST_F(ChangeLayerTest, AMissingFloorStopsTheRoutineAtTheRebuild) {
  // Adds a record but no cell data, so the routine gets as far as writing the layer and then fails
  // in the rebuild.
  world->config->layerModels.Set(12, {});
  Start(12, {1, 1}, false, true);
  EXPECT_EQ(world->HeroAttributes().layer, 12);  // set before the rebuild failed
  // One frame more than a save needs, so its absence means that the routine has ended and is not
  // merely late.
  world->scene.RunFrames(2);
  EXPECT_FALSE(Saved());
}

TEST_F(ChangeLayerTest, AWalkUnderWayGoesOnFromTheNewCell) {
  world->Hero().playerMotor->StartMove(std::vector<Vector2Int>{{5, 6}, {5, 7}}, {5, 7}, {});
  world->scene.RunFrames(1);
  Start(6, {3, 4}, false, false);
  // The floor change puts the hero on {3, 4} but does not stop his motor. The rest of the old path
  // is still walked, so he ends on {5, 7} of the new floor.
  ASSERT_TRUE(world->RunUntil([&] { return !world->Hero().playerMotor->isMoving; }));
  EXPECT_EQ(world->Hero().cellPosition, (Vector2Int{5, 7}));
}

}  // namespace
