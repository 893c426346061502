// Tests of the floor grid: its hash, the element table and floor data, removals, queries and listeners.
#include "map/map_manager.h"

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/message_center.h"
#include "map/map_element.h"
#include "map/me_animator.h"
#include "map/player.h"
#include "platform/audio_backend.h"
#include "platform/services.h"
#include "platform/sprite_renderer.h"
#include "platform/tile_map.h"
#include "map/support/map_world.h"

namespace {

using map_test::ElementRecord;
using map_test::MapTest;
using map_test::MonsterRecord;
using model::ElementType;
using platform::Vector2Int;
using ChangeType = MapManager::ChangeType;
using Ability = model::MonsterAbilitiesType;
using testing::ElementsAre;

// The same layout as the floor data, x * 11 + y. Cell (2, 3) is entry 25, which some tests below
// write as a plain number.
std::size_t IndexOf(Vector2Int cell) { return static_cast<std::size_t>(cell.x * 11 + cell.y); }

// The expected hashes are written out, so a change to the calculation fails here even if it still
// tells floors apart. A null pointer is accepted and gives the same 17 as an empty array.
TEST(MapDicHashCode, FollowsTheFloorData) {
  std::vector<std::int32_t> floor(121, 0);
  EXPECT_EQ(MapManager::GetMapDicHashCode(&floor), 1020668359);
  // One changed cell, (2, 3), must be enough to change the hash, since the hash is what tells the
  // manager that the floor has changed.
  floor[25] = 7;
  EXPECT_EQ(MapManager::GetMapDicHashCode(&floor), 1334291032);
  const std::vector<std::int32_t> empty;
  EXPECT_EQ(MapManager::GetMapDicHashCode(&empty), 17);
  EXPECT_EQ(MapManager::GetMapDicHashCode(nullptr), 17);
}

class MapManagerTest : public MapTest {
 protected:
  // The three records are known before any floor is built, because a rebuild fails on an index
  // that has no record. The door alone has disappearing sprites, which the animated removals need.
  MapManagerTest() {
    slime = world->AddElement(MonsterRecord("slime", 201));
    wall = world->AddElement(ElementRecord("wall", 1, ElementType::Block));
    model::MapElementModel doorRecord = ElementRecord("door", 81, ElementType::Block);
    doorRecord.disappearSprites = {"door/0", "door/1", "door/2", "door/3"};
    door = world->AddElement(doorRecord);
    world->AddFloor(1);
  }

  MapManager& Map() { return *world->map; }
  std::vector<std::int32_t>& Floor() { return world->FloorData(1); }

  // Every recorded cell has an entry holding its value's record, and every entry a non-zero cell.
  void ExpectTableMatchesData() {
    for (std::size_t index = 0; index < 121; ++index) {
      // The reverse of IndexOf: index 25 gives x = 25 / 11 = 2 and y = 25 % 11 = 3.
      const Vector2Int cell{static_cast<std::int32_t>(index / 11), static_cast<std::int32_t>(index % 11)};
      const MapElementEntry* entry = Map().mapElementDic.Find(cell);
      if (Floor()[index] == 0) {
        EXPECT_EQ(entry, nullptr) << "cell " << cell.x << "," << cell.y;
      } else {
        // ASSERT, because the entry is dereferenced next. It leaves this helper only, so the
        // calling test goes on after the failure.
        ASSERT_NE(entry, nullptr) << "cell " << cell.x << "," << cell.y;
        EXPECT_EQ(entry->model->tileIndex, Floor()[index]);
      }
    }
  }

  // Counted by a listener that a test registers itself; without one it stays at 0.
  int broadcasts = 0;
  map_test::Record slime, wall, door;
};

TEST_F(MapManagerTest, RebuildWorksOnTheLiveArrayAndListsElementsInIndexOrder) {
  // The cells are filled out of order on purpose. Their indices are 46, 7 and 45, and the table
  // must list them as 7, 45, 46, which are (0, 7), (4, 1) and (4, 2).
  Floor()[IndexOf({4, 2})] = 201;
  Floor()[IndexOf({0, 7})] = 1;
  Floor()[IndexOf({4, 1})] = 81;
  world->Enter(1, {5, 5});
  // The addresses are compared, not the contents: the manager must work on the array held by the
  // game data, so that its changes are kept there without being copied back.
  EXPECT_EQ(Map().currentMapData.get(), &Floor());
  EXPECT_THAT(Map().mapElementDic.Keys(), ElementsAre(Vector2Int{0, 7}, Vector2Int{4, 1}, Vector2Int{4, 2}));
  MapElement* monster = world->ElementAt({4, 2});
  ASSERT_NE(monster, nullptr);
  EXPECT_EQ(monster->Object().Parent(), world->elements);
  EXPECT_EQ(monster->Object().Name(), "slime");
  EXPECT_EQ(monster->Object().LocalTransform().position, (platform::Vector3{4.5f, 2.5f, 0.0f}));
  ExpectTableMatchesData();
}

TEST_F(MapManagerTest, RebuildDestroysTheOldElementsAtTheEndOfTheFrame) {
  Floor()[IndexOf({1, 1})] = 201;
  world->Enter(1, {5, 5});
  platform::Handle<MapElement> old(world->ElementAt({1, 1}));
  Map().ReflasCurrentMap();
  EXPECT_TRUE(old);  // still alive until the frame ends
  world->scene.RunFrames(1);
  EXPECT_FALSE(old);
  // One child remains, the element built by the second rebuild. Until the frame ended, the old one
  // was still there beside it.
  EXPECT_EQ(world->elements->ChildCount(), 1u);
  EXPECT_EQ(Map().mapElementDic.Count(), 1u);
}

TEST_F(MapManagerTest, RecordedInsertWritesTheLiveFloorAndIsBroadcastOnce) {
  world->Enter(1, {5, 5});
  QFrame::MessageCenter::AddListener(QFrame::MessageType::OnPlayerAttributesChange,
                                     QFrame::Action<model::PlayerAttributes>([this](auto) { ++broadcasts; }));
  // Entering the floor causes broadcasts of its own. They are let through first and the counter is
  // then cleared, so that what follows belongs to the insertion alone.
  world->scene.RunFrames(2);
  broadcasts = 0;
  MapElement* inserted = Map().InsertME(slime, {2, 3}, ChangeType::Immediate, true);
  EXPECT_EQ(world->FloorData(1)[25], 201);
  EXPECT_EQ(Map().mapElementDic.At({2, 3}).element.Get(), inserted);
  // Several frames, to show that the change is announced once and not again on each frame while
  // the floor stays the same.
  world->scene.RunFrames(3);
  EXPECT_EQ(broadcasts, 1);
  // The manager has taken over the new hash; if it kept the old one, it would go on seeing a
  // difference.
  EXPECT_EQ(Map().lastHash, Map().GetMapDicHashCode());
}

TEST_F(MapManagerTest, InsertIntoAnOccupiedCellFailsBeforeCreatingAnything) {
  world->Enter(1, {5, 5});
  Map().InsertME(slime, {2, 3}, ChangeType::Immediate, true);
  // The number of children is noted first, because the exception alone would not show whether an
  // element had been created and left behind.
  const std::size_t children = world->elements->ChildCount();
  EXPECT_THROW(Map().InsertME(wall, {2, 3}, ChangeType::Immediate, true), std::invalid_argument);
  EXPECT_EQ(world->elements->ChildCount(), children);
  EXPECT_EQ(Floor()[25], 201);
  // Unrecorded, the same cell only shows a second element.
  EXPECT_NE(Map().InsertME(wall, {2, 3}, ChangeType::Immediate, false), nullptr);
  EXPECT_EQ(Floor()[25], 201);
}

// How each removal kind leaves the screen, recorded and not.
struct RemovalCase {
  const char* name;
  ChangeType type;
  double secondsUntilGone;  // game time after which the object no longer exists
};

void PrintTo(const RemovalCase& value, std::ostream* out) { *out << value.name; }

// Each removal test runs once for each way of leaving the screen, on a floor that holds the door,
// the one record here with sprites for all three.
class RemovalTest : public MapManagerTest, public testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalTest, RecordedRemovalFreesTheCellAtOnceAndTheObjectOnTime) {
  const RemovalCase& removal = GetParam();
  Floor()[IndexOf({4, 4})] = 81;
  world->Enter(1, {5, 5});
  platform::Handle<MapElement> element(world->ElementAt({4, 4}));
  // Recording and showing are separate: the data and the table change within this call, whatever
  // the removal type, and only the object may stay longer.
  Map().CleanME({4, 4}, removal.type, true);
  EXPECT_EQ(Floor()[IndexOf({4, 4})], 0);
  EXPECT_FALSE(Map().mapElementDic.Contains({4, 4}));
  ExpectTableMatchesData();
  // An immediate removal destroys the object inside the call, without waiting for the end of the
  // frame, so there is no waiting time to test.
  if (removal.secondsUntilGone == 0) {
    EXPECT_FALSE(element);
    return;
  }
  EXPECT_TRUE(element);
  // The end is bracketed by 0.1 seconds on either side. A fade of 0.5 must still be visible at 0.4
  // and gone at 0.6; the animation of 0.24 must be visible at 0.14 and gone at 0.34.
  world->Run(removal.secondsUntilGone - 0.1);
  EXPECT_TRUE(element);
  world->Run(0.2);
  EXPECT_FALSE(element);
}

TEST_P(RemovalTest, UnrecordedRemovalLeavesTableWeightNeighboursAndData) {
  const RemovalCase& removal = GetParam();
  Floor()[IndexOf({4, 4})] = 81;
  world->Enter(1, {5, 5});
  // A copy, since Floor() refers to the live array and would otherwise be compared with itself.
  const std::vector<std::int32_t> before = Floor();
  Map().CleanME({4, 4}, removal.type, false);
  // One second is longer than the slowest kind, so all three have left the screen by now.
  world->Run(1.0);
  // The table entry is still there, but its element handle is empty. ElementAt gives null in both
  // cases, so the checks below ask the manager directly.
  EXPECT_EQ(world->ElementAt({4, 4}), nullptr);  // gone from the screen
  EXPECT_EQ(Floor(), before);
  EXPECT_EQ(Map().GetWeight({4, 4}), door->passWeight);
  ASSERT_EQ(Map().GetAroundME({4, 5}, false).size(), 1u);
  EXPECT_EQ(Map().GetAroundME({4, 5}, false)[0].model, door);
  // The cell still counts as occupied, although nothing is shown in it.
  EXPECT_THROW(Map().InsertME(slime, {4, 4}, ChangeType::Immediate, true), std::invalid_argument);
  // Removing it recorded afterwards clears what was left.
  Map().CleanME({4, 4}, ChangeType::Immediate, true);
  ExpectTableMatchesData();
}

// The door's disappearing animation: 4 sprites, 3 ticks each, ticks every 0.02 s.
INSTANTIATE_TEST_SUITE_P(Kinds, RemovalTest,
                         testing::Values(RemovalCase{"Immediate", ChangeType::Immediate, 0},
                                         RemovalCase{"Fade", ChangeType::Fade, 0.5},
                                         RemovalCase{"Anim", ChangeType::Anim, 12 * 0.02}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MapManagerTest, AnimRemovalWithoutSpritesToPlayGoesAtOnce) {
  model::MapElementModel looping = ElementRecord("torch", 40, ElementType::Terrain);
  // These sprites loop while the element stands and are no disappearing animation. The slime has
  // neither kind. In both cases an animated removal has nothing to play and must not wait for an
  // end that would not come.
  looping.animSprites = {"torch/0", "torch/1"};
  world->AddElement(looping);
  Floor()[IndexOf({1, 1})] = 40;
  Floor()[IndexOf({2, 2})] = 201;
  world->Enter(1, {5, 5});
  platform::Handle<MapElement> torch(world->ElementAt({1, 1}));
  platform::Handle<MapElement> monster(world->ElementAt({2, 2}));
  Map().CleanME({1, 1}, ChangeType::Anim, true);
  Map().CleanME({2, 2}, ChangeType::Anim, true);
  EXPECT_FALSE(torch);
  EXPECT_FALSE(monster);
}

TEST_F(MapManagerTest, RemovingAnEmptyCellDoesNothing) {
  world->Enter(1, {5, 5});
  const std::vector<std::int32_t> before = Floor();
  Map().CleanME({3, 3}, ChangeType::Fade, true);
  EXPECT_EQ(Floor(), before);
  // A fade was asked for, but with no element to fade the count must stay at 0, or the gate would
  // be left paused.
  EXPECT_EQ(world->gate->FadingCount.Value(), 0);
}

TEST_F(MapManagerTest, RemoveAllKeepsTheFloorData) {
  Floor()[IndexOf({1, 1})] = 201;
  Floor()[IndexOf({2, 2})] = 1;
  world->Enter(1, {5, 5});
  const std::vector<std::int32_t> before = Floor();
  // Without arguments CleanME empties the table and destroys the objects but leaves the data, so
  // the floor can be built again from them.
  Map().CleanME();
  world->scene.RunFrames(1);
  EXPECT_TRUE(Map().mapElementDic.Empty());
  EXPECT_EQ(world->elements->ChildCount(), 0u);
  EXPECT_EQ(Floor(), before);
  // The hero is a child of the map object and not of the element parent, so clearing the elements
  // does not reach him.
  EXPECT_TRUE(world->Hero().IsAlive());
}

TEST_F(MapManagerTest, NeighbourhoodIsLeftUpRightDownThenSelf) {
  model::MapElementModel a = ElementRecord("a", 11, ElementType::Prop);
  model::MapElementModel b = ElementRecord("b", 12, ElementType::Prop);
  model::MapElementModel c = ElementRecord("c", 13, ElementType::Prop);
  model::MapElementModel d = ElementRecord("d", 14, ElementType::Prop);
  for (const auto* record : {&a, &b, &c, &d}) world->AddElement(*record);
  Floor()[IndexOf({4, 5})] = 11;  // left of (5, 5)
  Floor()[IndexOf({5, 6})] = 12;  // up
  Floor()[IndexOf({6, 5})] = 13;  // right
  Floor()[IndexOf({5, 4})] = 14;  // down
  Floor()[IndexOf({5, 5})] = 201;
  // These two cells test the corner. Left of and below (0, 0) lies outside the grid and is
  // skipped, and the cell to its right is empty, so only the one above it and the corner itself
  // are returned.
  Floor()[IndexOf({0, 1})] = 12;
  Floor()[IndexOf({0, 0})] = 11;
  // The hero enters far from the cells in question.
  world->Enter(1, {9, 9});
  const auto ids = [](const std::vector<MapElementEntry>& entries) {
    std::vector<std::string> names;
    for (const MapElementEntry& entry : entries) names.push_back(entry.model->tileID);
    return names;
  };
  EXPECT_THAT(ids(Map().GetAroundME({5, 5}, false)), ElementsAre("a", "b", "c", "d"));
  EXPECT_THAT(ids(Map().GetAroundME({5, 5}, true)), ElementsAre("a", "b", "c", "d", "slime"));
  EXPECT_THAT(ids(Map().GetAroundME({0, 0}, true)), ElementsAre("b", "a"));
  // An empty neighbourhood gives an empty list, even when the cell itself is asked for.
  EXPECT_TRUE(Map().GetAroundME({10, 10}, true).empty());
}

TEST_F(MapManagerTest, AdjacencyToStairsCountsOnlyElementsStillShown) {
  Floor()[IndexOf({3, 4})] = map_test::MapWorld::kUpStairsIndex;
  world->Enter(1, {9, 9});
  const std::vector<std::string> stairs{MapManager::kUpStairs, MapManager::kDownStairs};
  EXPECT_TRUE(Map().IsAdjacentToId({3, 5}, stairs));
  // The cell itself counts too: standing on the stairs is being next to them.
  EXPECT_TRUE(Map().IsAdjacentToId({3, 4}, stairs));
  // Cell (4, 5) touches (3, 4) only at a corner, and diagonals do not count.
  EXPECT_FALSE(Map().IsAdjacentToId({4, 5}, stairs));
  // Unrecorded, so the entry stays in the table and GetAroundME would still return it. This query
  // also asks whether the element exists, and so the answer changes.
  Map().CleanME({3, 4}, ChangeType::Immediate, false);
  EXPECT_FALSE(Map().IsAdjacentToId({3, 5}, stairs));
}

TEST_F(MapManagerTest, MonsterListIsDistinctInTableOrder) {
  world->AddElement(MonsterRecord("bat", 202));
  // In index order the floor holds bat, slime, bat and wall. The second bat is dropped as a
  // repeat, the wall because it is no monster.
  Floor()[IndexOf({0, 3})] = 202;
  Floor()[IndexOf({1, 1})] = 201;
  Floor()[IndexOf({2, 2})] = 202;
  Floor()[IndexOf({3, 3})] = 1;
  world->Enter(1, {9, 9});
  std::vector<std::string> ids;
  for (const auto& record : Map().GetCurrentMonsterList()) ids.push_back(record->tileID);
  EXPECT_THAT(ids, ElementsAre("bat", "slime"));
  // A removal frees a slot that the next insertion takes: the order follows the slots.
  Map().CleanME({0, 3}, ChangeType::Immediate, true);
  // The new slime takes the slot that the bat at (0, 3) left, so the table now reads slime, slime,
  // bat, wall.
  Map().InsertME(slime, {9, 0}, ChangeType::Immediate, true);
  ids.clear();
  for (const auto& record : Map().GetCurrentMonsterList()) ids.push_back(record->tileID);
  EXPECT_THAT(ids, ElementsAre("slime", "bat"));
}

TEST_F(MapManagerTest, PathsAvoidDearCellsButCrossEveryElement) {
  model::MapElementModel heavy = ElementRecord("heavy", 50, ElementType::Block);
  heavy.passWeight = 100;
  world->AddElement(heavy);
  Floor()[IndexOf({6, 5})] = 50;
  world->Enter(1, {5, 5});
  EXPECT_EQ(Map().GetWeight({6, 5}), 100);
  EXPECT_EQ(Map().GetWeight({6, 6}), 1);
  // Going straight through (6, 5) would cost 100 + 1 = 101, the way round takes four cells of
  // weight 1 and costs 4. The path leaves out the start and ends with the target.
  EXPECT_THAT(Map().GetANormalPath({5, 5}, {7, 5}).value(),
              ElementsAre(Vector2Int{5, 6}, Vector2Int{6, 6}, Vector2Int{7, 6}, Vector2Int{7, 5}));
  // A dear cell can still be the target: weights steer a path but do not close a cell.
  EXPECT_THAT(Map().GetANormalPath({5, 5}, {6, 5}).value(), ElementsAre(Vector2Int{6, 5}));
  // x runs from 0 to 10, so 11 is outside the grid and there is no path at all, not an empty one.
  EXPECT_FALSE(Map().GetANormalPath({5, 5}, {11, 5}).has_value());
}

// A blocking element left at passWeight 0 would be the cheapest way through and stop the hero
// on it; it costs as much as a wall instead. One that can be passed keeps its 0.
TEST_F(MapManagerTest, ABlockingElementWithoutAPassWeightCostsAsMuchAsAWall) {
  model::MapElementModel blocking = ElementRecord("unweighted", 51, ElementType::Monster);
  // Taken literally, the 0 would make the way through (6, 5) cost 0 + 1 = 1, against 4 for the way
  // round.
  blocking.passWeight = 0;
  model::MapElementModel free = ElementRecord("carpet", 52, ElementType::Terrain);
  free.canPass = true;
  free.passWeight = 0;
  world->AddElement(blocking);
  world->AddElement(free);
  Floor()[IndexOf({6, 5})] = 51;
  // The carpet keeps its 0 but lies too far out to draw the path: the way over (6, 7) takes six
  // cells and costs 5, one more than the way over (6, 6).
  Floor()[IndexOf({6, 7})] = 52;
  world->Enter(1, {5, 5});
  EXPECT_EQ(Map().GetWeight({6, 5}), MapManager::kBlockingPassWeight);
  EXPECT_EQ(Map().GetWeight({6, 7}), 0);
  EXPECT_THAT(Map().GetANormalPath({5, 5}, {7, 5}).value(),
              ElementsAre(Vector2Int{5, 6}, Vector2Int{6, 6}, Vector2Int{7, 6}, Vector2Int{7, 5}));
}

TEST_F(MapManagerTest, CellConversionsGoThroughTheTileMap) {
  world->tilemap->cellSize = {0.5f, 0.5f};
  world->tilemap->Object().LocalTransform().position = {1.0f, 2.0f, 0.0f};
  // The cell's centre is scaled by the cell size and then moved by the tile map: (2 + 0.5) * 0.5 +
  // 1 = 2.25 and (3 + 0.5) * 0.5 + 2 = 3.75.
  EXPECT_EQ(Map().CellToWorldPos({2, 3}), (platform::Vector3{2.25f, 3.75f, 0.0f}));
  // The local position leaves out the tile map's own place, and the cell may be fractional: (2.5 +
  // 0.5) * 0.5 = 1.5.
  EXPECT_EQ(Map().CellToLocalPos({2.5f, 3.0f}), (platform::Vector3{1.5f, 1.75f, 0.0f}));
  // The way back takes off the offset, divides and rounds down: (2.3 - 1) / 0.5 = 2.6 gives 2,
  // (3.7 - 2) / 0.5 = 3.4 gives 3. The z of 9 plays no part.
  EXPECT_EQ(Map().WorldToCell({2.3f, 3.7f, 9.0f}), (Vector2Int{2, 3}));
  EXPECT_TRUE(Map().IsValidCoordinate({10, 0}));
  EXPECT_FALSE(Map().IsValidCoordinate({-1, 0}));
}

TEST_F(MapManagerTest, HaloFollowsTheFloorOneFrameLater) {
  // Both monsters have the Halo ability and differ in its argument, so the test shows that the
  // ability by itself does not set the flag.
  world->AddElement(MonsterRecord("lord", 210, {Ability::Halo}, {"Sente"}));
  world->AddElement(MonsterRecord("squire", 211, {Ability::Halo}, {"Other"}));
  world->Enter(1, {5, 5});
  world->scene.RunFrames(1);
  EXPECT_FALSE(Map().hasSenteHalo);
  Map().InsertME(world->config->indexToMEModelDic.At(211), {1, 1}, ChangeType::Immediate, true);
  world->scene.RunFrames(1);
  EXPECT_FALSE(Map().hasSenteHalo);
  Map().InsertME(world->config->indexToMEModelDic.At(210), {2, 2}, ChangeType::Immediate, true);
  // Still false straight after the insertion: the flag is worked out when the next frame notices
  // the changed floor, so code that reads it in the same frame gets the old value.
  EXPECT_FALSE(Map().hasSenteHalo);
  world->scene.RunFrames(1);
  EXPECT_TRUE(Map().hasSenteHalo);
  Map().CleanME({2, 2}, ChangeType::Immediate, true);
  world->scene.RunFrames(1);
  EXPECT_FALSE(Map().hasSenteHalo);
}

TEST_F(MapManagerTest, FloorMusicStartsOnceForAFloorAndItsTwin) {
  model::LayerModel twin;
  twin.bgm = "Audio/BGM/floor";
  world->AddFloor(2, twin);
  world->AddFloor(3, twin);
  // The music is looked up among the assets, so a file must exist under the clip's name. Its
  // content does not matter to the silent backend, which records requests.
  map_test::TempFolder assets;
  std::filesystem::create_directories(assets.Path() / "Audio/BGM");
  std::ofstream(assets.Path() / "Audio/BGM/floor.wav") << "RIFF";
  platform::Services::SetAssets(platform::AssetLoader({assets.Path().string()}));
  // The cast relies on MapTest having installed a SilentAudioBackend before the test body runs.
  auto& audio = static_cast<platform::SilentAudioBackend&>(platform::Services::Audio());
  world->Enter(2, {5, 5});
  // The layer is changed directly and the floor rebuilt, which takes the hero to the twin floor
  // without any other effect of a floor change.
  world->data->playerAttributes.layer = 3;
  Map().ReflasCurrentMap();
  EXPECT_EQ(audio.MusicClip(), "Audio/BGM/floor");
  // Stops and sound effects are left out of the count. Two floors with the same clip must give one
  // start, so the music goes on without a break.
  EXPECT_EQ(std::ranges::count_if(audio.Requests(),
                                  [](const platform::AudioRequest& request) {
                                    return request.channel == platform::AudioChannel::Music &&
                                           request.action == platform::AudioAction::Play;
                                  }),
            1);
}

TEST_F(MapManagerTest, MissingFloorOrElementIndexFailsTheRebuild) {
  // Layer 9 has no floor data. The second half then uses a floor that exists but names an element
  // index without a record; both must fail loudly instead of showing a partial floor.
  world->data->playerAttributes.layer = 9;
  EXPECT_THROW(Map().ReflasCurrentMap(), std::out_of_range);
  Floor()[0] = 999;
  world->data->playerAttributes.layer = 1;
  EXPECT_THROW(Map().ReflasCurrentMap(), std::out_of_range);
}

class FloorListenerTest : public MapManagerTest {
 protected:
  // The three listeners differ in one respect each: "heal" has no condition and hears two cells,
  // "never" hears the monster's cell but has a condition that does not hold, and "elsewhere" hears
  // another cell. The amounts 5, 1000 and an attack point tell in the result which of them ran.
  FloorListenerTest() {
    model::LayerModel floor;
    model::ConditionsAndEvents heal;
    heal.name = "heal";
    heal.listenPoss = {{4, 4}, {6, 6}};
    heal.events = {{R"({"eventType":"AddHP","Value":"5"})"}};
    model::ConditionsAndEvents never;
    never.name = "never";
    never.listenPoss = {{4, 4}};
    never.conditions = {{R"({"eventType":"Cannot"})"}};
    never.events = {{R"({"eventType":"AddHP","Value":"1000"})"}};
    model::ConditionsAndEvents elsewhere;
    elsewhere.name = "elsewhere";
    elsewhere.listenPoss = {{6, 6}};
    elsewhere.events = {{R"({"eventType":"AddATK","Value":"1"})"}};
    floor.mapChangeEvents = {heal, never, elsewhere};
    world->AddFloor(2, floor);
    world->FloorData(2)[IndexOf({4, 4})] = 201;
    // The hero enters at (0, 0), away from the cells that are listened to.
    world->Enter(2, {0, 0});
  }
};

TEST_F(FloorListenerTest, ListenersAreSelectedByCellInRecordOrder) {
  std::vector<std::string> names;
  // Both listeners name (6, 6), and they come in the order in which the floor record lists them.
  for (const auto* listener : Map().ListenersAt({6, 6})) names.push_back(listener->name);
  EXPECT_THAT(names, ElementsAre("heal", "elsewhere"));
  EXPECT_TRUE(Map().ListenersAt({5, 5}).empty());
}

TEST_F(FloorListenerTest, RecordedRemovalRunsTheListenersWhoseConditionsHold) {
  const std::int32_t hp = world->HeroAttributes().hp;
  Map().CleanME({4, 4}, ChangeType::Fade, true);
  world->scene.RunFrames(1);  // the fade is still running
  // Exactly 5 more: had "never" run as well, it would be 1005. The unchanged attack below shows
  // that "elsewhere" did not run for this cell.
  EXPECT_EQ(world->HeroAttributes().hp, hp + 5);
  EXPECT_EQ(world->HeroAttributes().atk, 10);
}

TEST_F(FloorListenerTest, InsertionAndUnrecordedRemovalRunNoListener) {
  const std::int32_t hp = world->HeroAttributes().hp;
  // This takes the monster off the screen but leaves its value in the data, so for the listeners
  // nothing has been removed yet.
  Map().CleanME({4, 4}, ChangeType::Immediate, false);
  Map().CleanME({4, 4}, ChangeType::Immediate, true);  // the data are cleared here: once
  Map().InsertME(slime, {4, 4}, ChangeType::Immediate, true);
  world->scene.RunFrames(2);
  // Three changes to the cell, but a single heal, from the recorded removal. The insertion
  // afterwards adds nothing.
  EXPECT_EQ(world->HeroAttributes().hp, hp + 5);
}

TEST_F(FloorListenerTest, AFloorWithoutRecordFailsTheRemovalAfterTheData) {
  // The record with the listeners goes, while the floor's cells are kept in the game data and can
  // still be read below.
  world->config->layerModels.Remove(2);
  EXPECT_THROW(Map().CleanME({4, 4}, ChangeType::Immediate, true), std::out_of_range);
  // The cell is cleared before the listeners are looked up, so the exception does not undo the
  // removal.
  EXPECT_EQ(world->FloorData(2)[IndexOf({4, 4})], 0);
}

}  // namespace
