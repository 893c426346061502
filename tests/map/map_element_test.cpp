// Tests of the element objects: the factory, initialisation from the record, fades and the effects.
#include "map/map_element.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "map/vk_game_manager.h"
#include "map/map_element_kinds.h"
#include "map/me_animator.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "map/support/map_world.h"

namespace {

using map_test::ElementRecord;
using map_test::MapTest;
using map_test::MonsterRecord;
using model::ElementType;
using platform::Vector2Int;
using ChangeType = MapManager::ChangeType;

// Floor data are one flat array with x as the major index and 11 cells to each x, so (3, 4) is
// entry 3 * 11 + 4 = 37. Nothing checks the range: a y of 11 would silently name the first cell of
// the next x.
std::size_t IndexOf(Vector2Int cell) { return static_cast<std::size_t>(cell.x * 11 + cell.y); }

class MapElementTest : public MapTest {
 protected:
  // Floor 1 exists before a test body runs, so a body may write tile indices into Floor() and then
  // call Enter, which builds the elements from them.
  MapElementTest() { world->AddFloor(1); }
  // A reference to the live array, not a copy: the manager's later writes show through it, and a
  // write made before Enter decides what is built.
  std::vector<std::int32_t>& Floor() { return world->FloorData(1); }
  platform::Color ColorOf(MapElement& element) { return element.spriteRenderer->color; }
};

struct KindCase {
  ElementType type;
  // The class to test for is a template argument fixed at compile time, so the table stores a
  // pointer to the matching Is<T> instead of a type.
  bool (*isKind)(MapElement*);
  bool hasMotor;
};

// GoogleTest finds this by the argument's type, so a failing case is reported under its element
// type and not as raw bytes.
void PrintTo(const KindCase& value, std::ostream* out) { *out << model::EnumName(value.type); }

class ElementKindTest : public MapElementTest, public testing::WithParamInterface<KindCase> {};

TEST_P(ElementKindTest, TheTemplateOfTheTypeGivesTheClass) {
  const KindCase& kind = GetParam();
  // One record serves all six types, so it also carries the sprites and attributes that an effect
  // plays with; the other types must be created correctly in spite of them.
  model::MapElementModel record = ElementRecord("thing", 60, kind.type);
  record.disappearSprites = {"a", "b"};
  record.effectAttributes = {2.0f, 1};
  MapElement* element = world->factory->GenerateMapElement(world->AddElement(record), {3, 4});
  ASSERT_NE(element, nullptr);
  EXPECT_TRUE(kind.isKind(element));
  EXPECT_EQ(static_cast<bool>(element->motor), kind.hasMotor);
  EXPECT_EQ(element->cellPosition, (Vector2Int{3, 4}));
  EXPECT_EQ(element->Object().Parent(), world->elements);
  EXPECT_EQ(world->map->mapElementDic.Count(), 0u);  // created, not recorded
}

template <typename T>
bool Is(MapElement* element) {
  // The cast succeeds for the class itself and for anything derived from it. With T = MapElement
  // it therefore holds for any element, and the Terrain case rests on the absent motor as well.
  return dynamic_cast<T*>(element) != nullptr;
}

INSTANTIATE_TEST_SUITE_P(Types, ElementKindTest,
                         testing::Values(KindCase{ElementType::Terrain, &Is<MapElement>, false},
                                         KindCase{ElementType::Monster, &Is<Monster>, true},
                                         KindCase{ElementType::Prop, &Is<Prop>, false},
                                         KindCase{ElementType::Block, &Is<Block>, false},
                                         KindCase{ElementType::Npc, &Is<Npc>, true},
                                         KindCase{ElementType::Effect, &Is<Effect>, false}));

TEST_F(MapElementTest, AnUnknownTypeOrIndexCannotBeCreated) {
  // The record is valid except for its type, so the index lookup succeeds and the failure comes
  // from choosing a template. That is why it is an invalid_argument, while index 62, which has no
  // record, is an out_of_range.
  model::MapElementModel record = ElementRecord("odd", 61, static_cast<ElementType>(9));
  EXPECT_THROW(world->factory->GenerateMapElement(world->AddElement(record), {0, 0}), std::invalid_argument);
  EXPECT_THROW(world->factory->GenerateMapElement(62, {0, 0}), std::out_of_range);
  // Index 0 stands for an empty cell in the floor data, so it gives no element and is not an
  // error.
  EXPECT_EQ(world->factory->GenerateMapElement(0, {0, 0}), nullptr);
}

TEST_F(MapElementTest, InitialisationDrawsTheRecord) {
  model::MapElementModel record = ElementRecord("ghost", 63, ElementType::Npc);
  record.showAlpha = 0.5f;
  MapElement* element = world->factory->GenerateMapElement(world->AddElement(record), {1, 2});
  EXPECT_EQ(element->Object().Name(), "ghost");
  EXPECT_EQ(element->spriteRenderer->Sprite(), "Sprites/ghost");
  // The record's showAlpha becomes the alpha of an otherwise white colour.
  EXPECT_EQ(ColorOf(*element), (platform::Color{1, 1, 1, 0.5f}));
  // Elements stand at the centre of their cell. With cells of size 1, cell (1, 2) gives 1 + 0.5
  // and 2 + 0.5.
  EXPECT_EQ(element->Object().LocalTransform().position, (platform::Vector3{1.5f, 2.5f, 0.0f}));
  EXPECT_EQ(element->motor->lastPositon, (Vector2Int{1, 2}));
}

TEST_F(MapElementTest, TheRecordsFacingTurnsTheElement) {
  // Pairs of the record's toward value and the expected rotation in degrees. The 5 lies beyond the
  // values that turn the element and must leave it unturned, as 0 does.
  const std::pair<std::int32_t, float> turns[] = {{0, 0.0f}, {1, -90.0f}, {2, 90.0f}, {3, 180.0f}, {5, 0.0f}};
  for (const auto& [toward, degrees] : turns) {
    // The value is added to the index so that each record gets an index of its own, from 70 to 75,
    // and none replaces another.
    model::MapElementModel record = ElementRecord("arrow" + std::to_string(toward), 70 + toward, ElementType::Prop);
    record.toward = toward;
    MapElement* element = world->factory->GenerateMapElement(world->AddElement(record), {0, 0});
    EXPECT_FLOAT_EQ(element->Object().LocalTransform().rotation, degrees) << "toward " << toward;
  }
}

TEST_F(MapElementTest, SharedAnimationsRunInStepAndASingleSpriteDoesNotAnimate) {
  model::MapElementModel lava = ElementRecord("lava", 80, ElementType::Terrain);
  lava.animSprites = {"lava/0", "lava/1", "lava/2"};
  model::MapElementModel still = ElementRecord("still", 81, ElementType::Terrain);
  still.animSprites = {"still/0"};
  const map_test::Record lavaRecord = world->AddElement(lava);
  const map_test::Record stillRecord = world->AddElement(still);
  // This lava is built with the floor, the other one is inserted 0.3 seconds later. If each
  // animation counted from its own start, the two would show different sprites in the loop below.
  Floor()[IndexOf({1, 1})] = 80;
  world->Enter(1, {5, 5});
  world->Run(0.3);
  world->map->InsertME(lavaRecord, {2, 2}, ChangeType::Immediate, true);
  world->map->InsertME(stillRecord, {3, 3}, ChangeType::Immediate, true);
  world->scene.RunFrames(2);
  MapElement* first = world->ElementAt({1, 1});
  MapElement* second = world->ElementAt({2, 2});
  for (int i = 0; i < 40; ++i) {
    world->scene.RunFrames(1);
    const std::uint32_t frame = world->animClock->frame;
    // The sprite follows from the shared clock alone, with ten ticks for each sprite: at clock 25,
    // 25 / 10 = 2 and 2 % 3 = 2 give "lava/2", and at clock 30 the cycle is back at "lava/0".
    const std::string expected = "lava/" + std::to_string(frame / 10 % 3);
    ASSERT_EQ(first->spriteRenderer->Sprite(), expected) << "clock " << frame;
    ASSERT_EQ(second->spriteRenderer->Sprite(), expected) << "clock " << frame;
  }
  // With one animation sprite the element keeps its icon; "still/0" is not shown.
  EXPECT_EQ(world->ElementAt({3, 3})->spriteRenderer->Sprite(), "Sprites/still");
}

TEST_F(MapElementTest, AFadeInEndsOpaqueAndHoldsTheGateMeanwhile) {
  model::MapElementModel record = ElementRecord("mist", 90, ElementType::Prop);
  // An alpha below 1 tells the two possible ends apart: the fade must finish at 1 and not at the
  // record's 0.5.
  record.showAlpha = 0.5f;
  world->Enter(1, {5, 5});
  MapElement* element = world->map->InsertME(world->AddElement(record), {2, 2}, ChangeType::Fade, true);
  // The element is already transparent when InsertME returns, so no frame can show it at full
  // strength before the fade starts.
  EXPECT_EQ(ColorOf(*element).a, 0.0f);
  EXPECT_EQ(world->gate->FadingCount.Value(), 1);
  EXPECT_TRUE(world->gate->IsPaused());
  // The fade takes half a second: 0.25 seconds fall in its middle, and the further 0.3 pass its
  // end.
  world->Run(0.25);
  EXPECT_GT(ColorOf(*element).a, 0.0f);
  EXPECT_LT(ColorOf(*element).a, 1.0f);
  EXPECT_TRUE(world->gate->IsPaused());
  world->Run(0.3);
  EXPECT_EQ(ColorOf(*element), (platform::Color{1, 1, 1, 1}));
  EXPECT_EQ(world->gate->FadingCount.Value(), 0);
  EXPECT_FALSE(world->gate->IsPaused());
}

TEST_F(MapElementTest, OverlappingFadesOpenTheGateWhenTheLastEnds) {
  world->AddElement(MonsterRecord("slime", 201));
  Floor()[IndexOf({1, 1})] = 201;
  world->Enter(1, {5, 5});
  world->map->InsertME(world->config->indexToMEModelDic.At(201), {2, 2}, ChangeType::Fade, true);
  // The second fade starts 0.25 seconds after the first. At 0.55 the first is over and the second
  // has run for 0.3, so one is left; at 0.85 both are done. The gate must count fades, since a
  // plain flag would open it at 0.55.
  world->Run(0.25);
  world->map->CleanME({1, 1}, ChangeType::Fade, true);
  EXPECT_EQ(world->gate->FadingCount.Value(), 2);
  world->Run(0.3);
  EXPECT_EQ(world->gate->FadingCount.Value(), 1);
  EXPECT_TRUE(world->gate->IsPaused());
  world->Run(0.3);
  EXPECT_EQ(world->gate->FadingCount.Value(), 0);
  EXPECT_FALSE(world->gate->IsPaused());
}

TEST_F(MapElementTest, AMonstersPreviewHidesAtTheStartOfItsFadeOut) {
  world->AddElement(MonsterRecord("slime", 201));
  Floor()[IndexOf({1, 1})] = 201;
  world->Enter(1, {5, 5});
  // The preview is looked up before the removal, because a recorded removal takes the cell out of
  // the table at once while the object itself lives on until the fade ends.
  platform::SceneObject* preview = world->ElementAt({1, 1})->Object().FindDescendant("BattleCanvas");
  ASSERT_NE(preview, nullptr);
  world->map->CleanME({1, 1}, ChangeType::Fade, true);
  // No frame has run since CleanME, so the preview must be hidden within that call.
  EXPECT_FALSE(preview->ActiveSelf());
}

TEST_F(MapElementTest, AFloorRebuiltDuringAFadeLeavesTheGateOpen) {
  world->AddElement(MonsterRecord("slime", 201));
  world->Enter(1, {5, 5});
  world->map->InsertME(world->config->indexToMEModelDic.At(201), {2, 2}, ChangeType::Fade, true);
  world->Run(0.1);
  // The rebuild destroys the element in mid-fade, so the fade cannot end in the normal way. Its
  // share of the count must still be given back, or the gate would stay paused for good.
  world->map->ReflasCurrentMap();
  world->Run(0.6);
  EXPECT_EQ(world->gate->FadingCount.Value(), 0);
  EXPECT_FALSE(world->gate->IsPaused());
}

TEST_F(MapElementTest, ADoorOpenedWithItsAnimationGoesTwelveTicksLater) {
  model::MapElementModel door = ElementRecord("door", 81, ElementType::Block);
  door.disappearSprites = {"door/0", "door/1", "door/2", "door/3"};
  world->AddElement(door);
  Floor()[IndexOf({4, 4})] = 81;
  world->Enter(1, {5, 5});
  // A handle instead of a plain pointer: it turns empty when the element is destroyed, which is
  // what the wait below looks for.
  platform::Handle<MapElement> element(world->ElementAt({4, 4}));
  world->scene.RunFrames(3);
  const std::uint32_t start = world->animClock->frame;
  world->map->CleanME(*element, ChangeType::Anim, true, 3);
  EXPECT_EQ(element->animator->interval, 3u);  // the template's 4 is replaced
  ASSERT_TRUE(world->RunUntil([&] { return !element; }));
  // Four sprites of three ticks each make 12; with the template's interval of 4 it would be 16.
  EXPECT_EQ(world->animClock->frame - start, 12u);
}

TEST_F(MapElementTest, AnEffectPlaysItsSpritesOnceUnrecordedAndScaled) {
  model::MapElementModel spark = ElementRecord("spark", 95, ElementType::Effect);
  spark.disappearSprites = {"spark/0", "spark/1", "spark/2"};
  // The first value is the scale on all three axes, the second the number of ticks for which each
  // sprite is shown.
  spark.effectAttributes = {1.5f, 2};
  world->Enter(1, {5, 5});
  platform::Handle<MapElement> effect(
      world->map->InsertME(world->AddElement(spark), {4, 4}, ChangeType::Immediate, true));
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->Object().LocalTransform().scale, (platform::Vector3{1.5f, 1.5f, 1.5f}));
  // Three sprites of two ticks each: gone on the sixth tick.
  const std::uint32_t start = world->animClock->frame;
  ASSERT_TRUE(world->RunUntil([&] { return !effect; }));
  EXPECT_EQ(world->animClock->frame - start, 6u);
  // Removed unrecorded: the cell keeps its value until the floor is rebuilt.
  EXPECT_EQ(Floor()[IndexOf({4, 4})], 95);
}

TEST_F(MapElementTest, ArrivalAndEnterRunTheirOwnScripts) {
  model::MapElementModel fountain = ElementRecord("fountain", 96, ElementType::Npc);
  fountain.ArrivedEvents = {{R"({"eventType":"AddHP","Value":"7"})"}};
  fountain.EnterEvents = {{R"({"eventType":"AddATK","Value":"2"})"}};
  world->Enter(1, {5, 5});
  MapElement* element = world->map->InsertME(world->AddElement(fountain), {4, 4}, ChangeType::Immediate, true);
  element->OnArrived();
  world->scene.RunFrames(1);
  EXPECT_EQ(world->HeroAttributes().hp, 1007);
  // Attack is still the starting 10, which shows that arriving did not run the enter script as
  // well. Health went from 1000 to 1007.
  EXPECT_EQ(world->HeroAttributes().atk, 10);
  element->OnEnter();
  world->scene.RunFrames(1);
  EXPECT_EQ(world->HeroAttributes().atk, 12);
}

TEST_F(MapElementTest, TheHeroIsCreatedOnceUnderTheFloorManager) {
  world->factory->GeneratePlayer();
  Player* hero = VKGameManager::player.Get();
  ASSERT_NE(hero, nullptr);
  world->factory->GeneratePlayer();
  EXPECT_EQ(VKGameManager::player.Get(), hero);
  EXPECT_EQ(world->scene.FindAllComponents<Player>().size(), 1u);
  EXPECT_EQ(hero->Object().Parent(), &world->map->Object());
  // The hero does not come from an element record, so code that goes through elements cannot count
  // on a model here.
  EXPECT_EQ(hero->model, nullptr);
  EXPECT_EQ(hero->spriteRenderer->Sprite(), "Hero/icon");
  ASSERT_TRUE(hero->playerMotor);
  // The count comes from the sixteen names that MapWorld puts into the global configuration.
  EXPECT_EQ(hero->playerMotor->moveSprites.size(), 16u);
  // A rebuild leaves him alone.
  world->Enter(1, {5, 5});
  // Destruction takes effect at the end of a frame, so one frame must pass before the hero can be
  // said to have survived the rebuild.
  world->scene.RunFrames(1);
  EXPECT_EQ(VKGameManager::player.Get(), hero);
}

// The factory sets the hero of its own runtime, and reads its templates from that runtime's
// assets, whichever runtime is the current one.
TEST_F(MapElementTest, TheHeroIsThatOfTheFactorysRuntimeWhileANewerRuntimeIsCurrent) {
  // Creating a runtime makes it the current one, so from here on the world's own runtime has to be
  // named explicitly.
  platform::Runtime newer;
  newer.Log().SetEcho(false);
  world->factory->GeneratePlayer();
  Player* hero = HeroReference::Of(world->scene.Runtime());
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->spriteRenderer->Sprite(), "Hero/icon");
  EXPECT_EQ(HeroReference::Of(newer), nullptr);
  world->factory->GeneratePlayer();
  EXPECT_EQ(world->scene.FindAllComponents<Player>().size(), 1u);
  // VKGameManager::player reads the current runtime.
  EXPECT_EQ(VKGameManager::player.Get(), nullptr);
  // The scope makes the world's runtime current again until the test ends, and the same lookup
  // that gave null now finds the hero.
  const platform::Runtime::Scope current(world->scene.Runtime());
  EXPECT_EQ(VKGameManager::player.Get(), hero);
}

}  // namespace
