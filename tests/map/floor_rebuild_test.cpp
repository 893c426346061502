// Tests of rebuilding the shown floor: elements kept in place give what building every element anew gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "map/map_element.h"
#include "map/map_manager.h"
#include "map/me_animator.h"
#include "map/me_motor.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "map/support/map_world.h"
#include "platform/sprite_renderer.h"

namespace {

using map_test::ElementRecord;
using map_test::MapTest;
using map_test::MapWorld;
using map_test::MonsterRecord;
using model::ElementType;
using platform::Vector2Int;
using ChangeType = MapManager::ChangeType;

// Compares two ways of building the same floor: a rebuild that may keep element objects, and one
// made after all of them were cleaned away, which cannot. Each case changes the data or the
// elements, rebuilds, and checks by object address which cells kept their object. The visible
// state and the table's keys are then copied before the full rebuild replaces them, and the two
// results must be equal. Two further tests check that a kept element still acts as a new one
// towards handles and pickup. Cell {x, y} is entry x * 11 + y of a floor's data.
std::size_t IndexOf(Vector2Int cell) { return static_cast<std::size_t>(cell.x * 11 + cell.y); }

// These indices are what the floor data hold; each needs a record registered in the fixture, and 0
// leaves a cell empty.
constexpr std::int32_t kWall = 1;
constexpr std::int32_t kDoor = 81;
constexpr std::int32_t kSlime = 201;
constexpr std::int32_t kGem = 30;
constexpr std::int32_t kGuide = 90;

// What can be seen of one element object: enough to tell a kept element from a new one.
struct ElementView {
  std::string name;
  platform::Vector3 position;
  float rotation = 0.0f;
  platform::Vector3 scale;
  std::string sprite;
  platform::Color color;
  bool animating = false;
  std::uint32_t frame = 0;
  std::vector<std::string> frames;
  std::uint32_t interval = 0;
  // Keeps {-1, -1} for an element without a motor, so gaining or losing one shows up as a
  // difference too.
  Vector2Int moverCell{-1, -1};
  // True if the table's entry for the element's cell refers to this very element.
  bool recorded = false;

  // Compares all fields exactly, floats included; a field added above joins the comparison by
  // itself.
  bool operator==(const ElementView&) const = default;
};

// Prints a selection of the fields, so two views that look alike in a failure message may still
// differ in colour, scale, rotation or animation frames.
void PrintTo(const ElementView& view, std::ostream* out) {
  *out << view.name << " at (" << view.position.x << ", " << view.position.y << ") sprite " << view.sprite << " frame "
       << view.frame << (view.recorded ? "" : " unrecorded");
}

// Floor 1 holds one example of each kind of element plus a column of walls, and floor 2 starts
// empty. The constructor and the two accessors are public because the cases' lambdas work on the
// fixture from outside the class.
class FloorRebuildTest : public MapTest {
 public:
  FloorRebuildTest() {
    world->AddFloor(1);
    world->AddFloor(2);
    world->AddElement(ElementRecord("wall", kWall, ElementType::Terrain));
    model::MapElementModel door = ElementRecord("door", kDoor, ElementType::Block);
    // The door's direction, the gem's frames and its half alpha are traits that differ between
    // elements, so a kept object carrying a wrong one is noticed.
    door.toward = 2;
    world->AddElement(door);
    world->AddElement(MonsterRecord("slime", kSlime));
    model::MapElementModel gem = ElementRecord("gem", kGem, ElementType::Prop);
    gem.animSprites = {"gem/0", "gem/1", "gem/2"};
    gem.showAlpha = 0.5f;
    world->AddElement(gem);
    world->AddElement(ElementRecord("guide", kGuide, ElementType::Npc));
    for (int y = 0; y < 11; ++y) Floor(1)[IndexOf({0, y})] = kWall;
    Floor(1)[IndexOf({2, 2})] = kDoor;
    Floor(1)[IndexOf({3, 3})] = kSlime;
    Floor(1)[IndexOf({4, 4})] = kGem;
    Floor(1)[IndexOf({6, 6})] = kGuide;
    // Comes after the records and the cell data, because entering builds the floor's objects from
    // them.
    world->Enter(1, {8, 8});
  }

  std::vector<std::int32_t>& Floor(std::int32_t layer) { return world->FloorData(layer); }
  MapManager& Map() { return *world->map; }

 protected:
  // The floor's element objects in child order, leaving out those destroyed at the end of the
  // frame, and the table's cells in enumeration order.
  std::vector<ElementView> Views() {
    std::vector<ElementView> views;
    for (std::size_t i = 0; i < world->elements->ChildCount(); ++i) {
      platform::SceneObject& object = world->elements->Child(i);
      // Objects on their way out stay children until the frame ends. Without this check the first
      // rebuild would list them, while the full one, which runs a frame after cleaning, would not.
      if (object.IsDestroyPending()) continue;
      // Used without a null check below: every child of the elements object must carry a
      // MapElement.
      MapElement* element = object.GetComponent<MapElement>();
      ElementView view;
      view.name = object.Name();
      view.position = object.LocalTransform().position;
      view.rotation = object.LocalTransform().rotation;
      view.scale = object.LocalTransform().scale;
      view.sprite = element->spriteRenderer->Sprite();
      view.color = element->spriteRenderer->color;
      view.animating = element->animator->isPlaying;
      view.frame = element->animator->Process.Value();
      view.frames = element->animator->sprites;
      view.interval = element->animator->interval;
      if (element->motor) view.moverCell = element->motor->lastPositon;
      // Looked up by the element's own cell. If another element holds that entry, the pointers
      // differ and the view counts as unrecorded.
      const MapElementEntry* entry = Map().mapElementDic.Find(element->cellPosition);
      view.recorded = entry != nullptr && entry->element.Get() == element;
      views.push_back(std::move(view));
    }
    return views;
  }

  // The objects of the table by cell, to see which ones a rebuild kept.
  std::map<std::size_t, const platform::SceneObject*> ObjectsByCell() {
    std::map<std::size_t, const platform::SceneObject*> objects;
    for (const auto& [cell, entry] : Map().mapElementDic) {
      // An entry whose handle is empty is left out, so its cell looks as if it had no element.
      if (const MapElement* element = entry.element.Get()) objects[IndexOf(cell)] = &element->Object();
    }
    return objects;
  }

  // What a rebuild that builds every element anew gives for the live state as it is now.
  std::vector<ElementView> ViewsOfAFullRebuild() {
    Map().CleanME();
    // Lets the cleaned objects really go, so that the rebuild finds nothing it could keep.
    world->scene.RunFrames(1);
    Map().ReflasCurrentMap();
    return Views();
  }
};

// A change before the rebuild, and the cells whose objects the rebuild is expected to keep.
struct RebuildCase {
  const char* name;
  // Runs on the finished floor 1, before the objects are noted.
  std::function<void(FloorRebuildTest&, MapWorld&)> change;
  std::vector<Vector2Int> rebuiltCells;  // of the cells that had an element before
  // Switches the hero to floor 2 before the rebuild.
  bool floorTwo = false;
};

void PrintTo(const RebuildCase& value, std::ostream* out) { *out << value.name; }

class FloorRebuildCaseTest : public FloorRebuildTest, public testing::WithParamInterface<RebuildCase> {};

TEST_P(FloorRebuildCaseTest, KeepsWhatStaysAndEndsAsAFullRebuild) {
  const RebuildCase& rebuild = GetParam();
  world->scene.RunFrames(25);  // the shared animation is past its first frames
  rebuild.change(*this, *world);
  // Taken after the change, so a cell that the change itself took out of the table is not
  // compared. AnUnrecordedRemoval therefore expects no rebuilt cell, although {3, 3} gets a new
  // monster from the data.
  const std::map<std::size_t, const platform::SceneObject*> before = ObjectsByCell();
  // Sets the layer directly, without the floor change routine, so that nothing but the rebuild is
  // tested.
  if (rebuild.floorTwo) world->HeroAttributes().layer = 2;
  Map().ReflasCurrentMap();

  std::vector<std::size_t> rebuilt;
  const std::map<std::size_t, const platform::SceneObject*> after = ObjectsByCell();
  for (const auto& [index, object] : before) {
    const auto now = after.find(index);
    // A cell without an element now and a cell with a different object both count as rebuilt.
    // Replaced objects live until the frame ends, so a new one cannot turn up at an old address.
    if (now == after.end() || now->second != object) rebuilt.push_back(index);
  }
  std::vector<std::size_t> expected;
  for (Vector2Int cell : rebuild.rebuiltCells) expected.push_back(IndexOf(cell));
  EXPECT_THAT(rebuilt, testing::UnorderedElementsAreArray(expected));

  // Views and keys are copied here, since the full rebuild two lines below replaces the objects
  // and the table.
  const std::vector<ElementView> kept = Views();
  const std::vector<Vector2Int> keys = Map().mapElementDic.Keys();
  EXPECT_EQ(kept, ViewsOfAFullRebuild());
  // Compares the order as well: the table must enumerate its cells as it does after a full
  // rebuild.
  EXPECT_EQ(keys, Map().mapElementDic.Keys());
  world->scene.RunFrames(1);
  // Once the frame has ended, each remaining child must belong to one table entry; a leftover
  // object would make the counts differ.
  EXPECT_EQ(world->elements->ChildCount(), Map().mapElementDic.Count());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FloorRebuildCaseTest,
    testing::Values(
        RebuildCase{"NothingChanged", [](FloorRebuildTest&, MapWorld&) {}, {}},
        RebuildCase{"AMonsterGone",
                    [](FloorRebuildTest& test, MapWorld&) {
                      test.Floor(1)[IndexOf({3, 3})] = 0;
                    },
                    {{3, 3}}},
        RebuildCase{"ADoorBecameAWall",
                    [](FloorRebuildTest& test, MapWorld&) {
                      test.Floor(1)[IndexOf({2, 2})] = kWall;
                    },
                    {{2, 2}}},
        RebuildCase{"AnItemAppeared",
                    [](FloorRebuildTest& test, MapWorld&) {
                      // The cell was empty before, so a new object there is not a rebuilt one and
                      // the expected list stays empty.
                      test.Floor(1)[IndexOf({1, 5})] = kGem;
                    },
                    {}},
        RebuildCase{"AnElementFadingIn",
                    [](FloorRebuildTest& test, MapWorld& world) {
                      test.Map().InsertME(world.config->indexToMEModelDic.At(kSlime), {7, 1}, ChangeType::Fade, true);
                      // Leaves the fade unfinished. The data already hold the monster, but its
                      // half-faded object must be replaced by one that looks finished.
                      world.Run(0.1);
                    },
                    {{7, 1}}},
        RebuildCase{"ADoorOpening",
                    [](FloorRebuildTest& test, MapWorld&) {
                      // Unrecorded: the data keep the door while its animation runs.
                      MapElement& door = *test.Map().mapElementDic.At({2, 2}).element;
                      door.animator->SetAnim({"door/0", "door/1"}, false, false);
                      test.Map().CleanME(door, ChangeType::Anim, false, 3);
                    },
                    {{2, 2}}},
        RebuildCase{"AWalkedCharacter",
                    [](FloorRebuildTest& test, MapWorld& world) {
                      MapElement& guide = *test.Map().mapElementDic.At({6, 6}).element;
                      guide.motor->StartMove(test.Map().GetANormalPath({6, 6}, {6, 4}), {6, 4}, {});
                      // The table files the guide under his new cell during the walk. Waiting for
                      // that makes {6, 4}, and not {6, 6}, the cell that is compared, and the two
                      // frames below let the walk settle.
                      world.RunUntil([&] { return test.Map().mapElementDic.Contains({6, 4}); });
                      world.scene.RunFrames(2);
                    },
                    {{6, 4}}},
        RebuildCase{
            "AnUnrecordedInsert",
            [](FloorRebuildTest& test, MapWorld& world) {
              // Neither the data nor the table know this monster, so no cell is listed, yet its
              // object must be gone after the rebuild.
              test.Map().InsertME(world.config->indexToMEModelDic.At(kSlime), {9, 9}, ChangeType::Immediate, false);
            },
            {}},
        RebuildCase{"AnUnrecordedRemoval",
                    [](FloorRebuildTest& test, MapWorld&) {
                      test.Map().CleanME({3, 3}, ChangeType::Immediate, false);
                    },
                    {}},
        RebuildCase{"AnotherFloorWithTheSameWalls",
                    [](FloorRebuildTest& test, MapWorld&) {
                      // The walls stand in the same cells on both floors and are kept. {3, 3}
                      // turns from a monster into a gem, and the door, gem and guide have no
                      // counterpart on floor 2, which gives the four rebuilt cells.
                      for (int y = 0; y < 11; ++y) test.Floor(2)[IndexOf({0, y})] = kWall;
                      test.Floor(2)[IndexOf({3, 3})] = kGem;
                    },
                    {{2, 2}, {3, 3}, {4, 4}, {6, 6}},
                    true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FloorRebuildTest, AKeptElementIsNewToOldHandlesFromTheEndOfTheFrame) {
  platform::Handle<MapElement> old(world->ElementAt({3, 3}));
  Map().ReflasCurrentMap();
  platform::Handle<MapElement> fresh = Map().mapElementDic.At({3, 3}).element;
  // Until the frame ends both handles reach the same object.
  EXPECT_EQ(&fresh->Object(), &old->Object());  // kept
  world->scene.RunFrames(1);
  // The old handle goes dead although the object lives on, just as if the element had been
  // replaced. Code that holds a handle across a rebuild has to fetch it from the table again.
  EXPECT_FALSE(old);
  EXPECT_TRUE(fresh);
}

TEST_F(FloorRebuildTest, AKeptItemIsPickedUpAsANewOneWouldBe) {
  model::MapElementModel coin = ElementRecord("coin", 31, ElementType::Prop);
  coin.canPass = true;
  coin.EnterEvents = {{R"({"eventType":"AddCoin","Value":"3"})"}};
  world->AddElement(coin);
  Floor(1)[IndexOf({8, 6})] = 31;
  Map().ReflasCurrentMap();
  world->scene.RunFrames(1);
  // The first rebuild created the coin; the second must keep it. The assertion below makes sure
  // that the pickup really happens on a kept object.
  const platform::SceneObject* shown = &world->ElementAt({8, 6})->Object();
  Map().ReflasCurrentMap();
  ASSERT_EQ(&world->ElementAt({8, 6})->Object(), shown);

  PlayerMotor& motor = *world->Hero().playerMotor;
  // The path leaves out the hero's own cell {8, 8} and starts with the first cell to step into.
  motor.StartMove(MapManager::Path{{8, 7}, {8, 6}}, {8, 6}, {});
  ASSERT_TRUE(world->RunUntil([&] { return !motor.isMoving && !motor.IsStepping(); }));
  EXPECT_EQ(world->HeroAttributes().coin, 3);
}

// With reuse across cells (the solver's game): a floor change moves the old floor's idle
// elements of the same records, a character with a mover included, to the cells the new floor
// has them in; only records the old floor lacked, or more of a record than it had, are built anew.
TEST_F(FloorRebuildTest, ElementsReusedInOtherCellsEndAsAFullRebuild) {
  Map().reusesElementsAcrossCells = true;
  world->scene.RunFrames(25);  // the shared animation is past its first frames
  std::vector<const platform::SceneObject*> before;
  for (const auto& [cell, entry] : Map().mapElementDic) before.push_back(&entry.element->Object());
  for (int y = 0; y < 11; ++y) Floor(2)[IndexOf({10, y})] = kWall;
  Floor(2)[IndexOf({9, 0})] = kWall;  // one wall more than floor 1 has
  Floor(2)[IndexOf({5, 5})] = kSlime;
  Floor(2)[IndexOf({7, 2})] = kGem;
  Floor(2)[IndexOf({1, 8})] = kGuide;
  world->HeroAttributes().layer = 2;
  Map().ReflasCurrentMap();

  std::size_t reused = 0;
  for (const auto& [cell, entry] : Map().mapElementDic) {
    if (std::ranges::find(before, &entry.element->Object()) != before.end()) ++reused;
  }
  EXPECT_EQ(reused, 14u);  // eleven walls, the slime, the gem and the guide; the door has no place
  const std::vector<ElementView> kept = Views();
  const std::vector<Vector2Int> keys = Map().mapElementDic.Keys();
  EXPECT_EQ(kept, ViewsOfAFullRebuild());
  EXPECT_EQ(keys, Map().mapElementDic.Keys());
  world->scene.RunFrames(1);
  EXPECT_EQ(world->elements->ChildCount(), Map().mapElementDic.Count());
}

// The player's game builds another floor's elements anew wherever they stand elsewhere.
TEST_F(FloorRebuildTest, WithoutReuseAcrossCellsAnotherFloorIsBuiltAnew) {
  std::vector<const platform::SceneObject*> before;
  for (const auto& [cell, entry] : Map().mapElementDic) before.push_back(&entry.element->Object());
  Floor(2)[IndexOf({5, 5})] = kSlime;
  world->HeroAttributes().layer = 2;
  Map().ReflasCurrentMap();
  ASSERT_EQ(Map().mapElementDic.Count(), 1u);
  EXPECT_EQ(std::ranges::find(before, &Map().mapElementDic.At({5, 5}).element->Object()), before.end());
}

}  // namespace
