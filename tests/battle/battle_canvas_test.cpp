// Tests of the damage preview over monsters: texts, colours by predicted cost, settings and refreshes.
#include "battle/battle_canvas.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/support/battle_test_support.h"
#include "battle/support/battle_world.h"
#include "framework/message_center.h"
#include "map/map_element.h"
#include "platform/diagnostic_log.h"

namespace battle_test {
namespace {

// The hero enters beside the slime, one step apart in y, and not on its cell.
constexpr Vector2Int kHeroCell{5, 5};
constexpr Vector2Int kSlimeCell{5, 6};
// Links the two halves of Place: the monster is registered under this number, and the floor's cell
// data refers to it by the same number.
constexpr std::int32_t kSlimeIndex = 201;

// The monster of the prediction's worked example: hp 100 and def 5 against the hero's atk 30
// is four hero turns of 25; its strikes of 10 cost 30 when the hero strikes first, 40 when the
// monster does; critical ⌈100 ÷ 3⌉ + 5 − 30 = 9.
const MonsterSpec kSlime{.hp = 100, .atk = 10, .def = 5};

// Position of a cell in the floor's flat data, with x choosing the block of eleven and y the place
// inside it. Cell {5, 6} is 5 * 11 + 6 = 61 and {8, 8} is 96. A y above 10 would land in the next
// x.
std::size_t IndexOf(Vector2Int cell) { return static_cast<std::size_t>(cell.x * 11 + cell.y); }

// Shared ground for the preview tests. They follow one order: Place monsters in the floor data,
// Enter the floor, then read the preview above the slime. Later changes to the hero are followed
// by Frame before the new texts are read.
class BattleCanvasTest : public BattleTest {
 protected:
  BattleCanvasTest() { world->AddFloor(BattleWorld::kFloor); }

  // Puts a monster on the floor at the cell.
  void Place(std::string tileID, std::int32_t index, const MonsterSpec& spec, Vector2Int cell) {
    // The index must be the same in both statements, and a second kind of monster needs its own,
    // as 202 next to the slime's 201.
    world->AddMonster(std::move(tileID), index, Monster(spec));
    world->FloorData(BattleWorld::kFloor)[IndexOf(cell)] = index;
  }
  // The preview is looked up anew on each call, so after a floor is rebuilt the helpers read the
  // new one. There must be a preview at the slime's cell, because the result is dereferenced
  // unchecked.
  BattleCanvas& Slime() { return *world->PreviewAt(kSlimeCell); }
  std::string DanmageText() { return Slime().Danmage->text; }
  std::string CriticalText() { return Slime().Critical->text; }
  platform::Color DanmageColor() { return Slime().Danmage->color; }
};

// One row of the cost table: the hero and monster that go in, then the two texts and the damage
// colour expected out.
struct CostCase {
  std::string description;
  HeroSpec hero;
  MonsterSpec monster;
  std::string danmage;
  platform::Color color;
  std::string critical;
};

// GoogleTest finds this overload by argument type and prints the description for a failing row,
// where it would otherwise dump the struct's bytes.
void PrintTo(const CostCase& value, std::ostream* out) { *out << value.description; }

class PreviewCostTest : public BattleCanvasTest, public testing::WithParamInterface<CostCase> {};

TEST_P(PreviewCostTest, ShowsThePredictedCostColouredAgainstTheHerosHp) {
  const CostCase& c = GetParam();
  world->HeroAttributes() = Hero(c.hero);
  // The assignment above replaces the whole attribute record, inventory included, so the inventory
  // is created after it and not before.
  world->HeroAttributes().inventory.emplace();
  Place("slime", kSlimeIndex, c.monster, kSlimeCell);
  // No frame is run before the expectations, so the preview must already be right when the floor
  // has been entered.
  world->Enter(BattleWorld::kFloor, kHeroCell);
  EXPECT_EQ(DanmageText(), c.danmage);
  EXPECT_EQ(DanmageColor(), c.color);
  EXPECT_EQ(CriticalText(), c.critical);
}

// White needs a cost below the hero's hp: 30 of 1000 is white, 30 of 30 already red. A monster of
// hp 20 and def 5 falls to one hit of 30 − 5 = 25, so it costs 0. Against a solid monster a hit
// takes 1 hp, so 20 hero turns leave 19 strikes of 10, which is 190. When the hero cannot hurt the
// monster, the critical is the attack still lacking: 5 + 1 − 5 = 1 for the slime and 10 + 1 − 5 =
// 6 for the solid one.
INSTANTIATE_TEST_SUITE_P(Costs, PreviewCostTest,
                         testing::Values(CostCase{"a fight that costs some hp is white",
                                                  {.hp = 1000, .atk = 30},
                                                  kSlime,
                                                  "30",
                                                  BattleCanvas::kCostColor,
                                                  "9"},
                                         CostCase{"a fight that costs all the hero's hp is red",
                                                  {.hp = 30, .atk = 30},
                                                  kSlime,
                                                  "30",
                                                  BattleCanvas::kLoseColor,
                                                  "9"},
                                         CostCase{"a fight that costs more than the hero has is red",
                                                  {.hp = 12, .atk = 30},
                                                  kSlime,
                                                  "30",
                                                  BattleCanvas::kLoseColor,
                                                  "9"},
                                         CostCase{"a free fight is green",
                                                  {.hp = 1000, .atk = 30},
                                                  {.hp = 100, .atk = 0, .def = 5},
                                                  "0",
                                                  BattleCanvas::kFreeColor,
                                                  "9"},
                                         CostCase{"one hero turn is free and needs no more attack",
                                                  {.hp = 1000, .atk = 30},
                                                  {.hp = 20, .atk = 10, .def = 5},
                                                  "0",
                                                  BattleCanvas::kFreeColor,
                                                  "0"},
                                         CostCase{"a monster the hero cannot hurt is ??? in red",
                                                  {.hp = 1000, .atk = 5},
                                                  kSlime,
                                                  "???",
                                                  BattleCanvas::kLoseColor,
                                                  "1"},
                                         CostCase{"a solid monster below the hero's attack has no critical",
                                                  {.hp = 1000, .atk = 30},
                                                  {.hp = 20, .atk = 10, .def = 5, .abilities = {{M::Solid, ""}}},
                                                  "190",
                                                  BattleCanvas::kCostColor,
                                                  "—"},
                                         CostCase{"a solid monster above the hero's attack keeps the gap plus one",
                                                  {.hp = 1000, .atk = 5},
                                                  {.hp = 20, .atk = 10, .def = 10, .abilities = {{M::Solid, ""}}},
                                                  "???",
                                                  BattleCanvas::kLoseColor,
                                                  "6"}));

// One row of the settings table. A null pointer leaves a setting untouched, which is a different
// input from writing False to it.
struct VisibilityCase {
  std::string description;
  const char* showDanmage;   // nullptr: not set
  const char* showCritical;  // nullptr: not set
  bool danmageShown;
  bool criticalShown;
};

void PrintTo(const VisibilityCase& value, std::ostream* out) { *out << value.description; }

// Holds the two steps that the test performs around a floor rebuild, so that the same expectation
// is checked on the existing preview and on its replacement.
class PreviewVisibilityTest : public BattleCanvasTest, public testing::WithParamInterface<VisibilityCase> {
 protected:
  void ApplySettings() {
    const VisibilityCase& c = GetParam();
    // Runs after the floor has been entered, so an existing preview has to react to the change;
    // reading the setting once at creation would not be enough.
    if (c.showDanmage != nullptr) world->SetSetting("ShowDanmage", c.showDanmage);
    if (c.showCritical != nullptr) world->SetSetting("ShowCritical", c.showCritical);
  }
  void ExpectShown(const char* when) {
    const VisibilityCase& c = GetParam();
    // ActiveSelf reads the text object's own flag. The two texts are compared separately, because
    // each has a setting of its own.
    EXPECT_EQ(Slime().Danmage->Object().ActiveSelf(), c.danmageShown) << when;
    EXPECT_EQ(Slime().Critical->Object().ActiveSelf(), c.criticalShown) << when;
  }
};

TEST_P(PreviewVisibilityTest, EachTextFollowsItsSetting) {
  Place("slime", kSlimeIndex, kSlime, kSlimeCell);
  world->Enter(BattleWorld::kFloor, kHeroCell);
  // Both texts start hidden while nothing is set. Without this baseline, the rows that expect a
  // hidden text could not tell a working setting from one that hid a visible text by chance.
  ASSERT_FALSE(Slime().Danmage->Object().ActiveSelf());
  ASSERT_FALSE(Slime().Critical->Object().ActiveSelf());
  ApplySettings();
  ExpectShown("after the settings changed");
  // A monster made later reads the settings when it is initialised.
  world->map->ReflasCurrentMap();
  // The label tells the two rounds apart in a failure message, since both use the same
  // expectations.
  ExpectShown("on a rebuilt floor");
}

// The rows cross the two settings, so a text wired to the wrong one fails in the damage only and
// critical only rows. The letter case row and the yes row mark the limits of what counts as true:
// TRUE does, yes does not.
INSTANTIATE_TEST_SUITE_P(Settings, PreviewVisibilityTest,
                         testing::Values(VisibilityCase{"neither set: both hidden", nullptr, nullptr, false, false},
                                         VisibilityCase{"damage only", "True", "False", true, false},
                                         VisibilityCase{"critical only", "False", "True", false, true},
                                         VisibilityCase{"both, in any letter case", "true", "TRUE", true, true},
                                         VisibilityCase{"a value that is not a flag hides", "yes", nullptr, false,
                                                        false}));

TEST_F(BattleCanvasTest, HeroChangesRefreshThePreviewWithTheNextBroadcast) {
  Place("slime", kSlimeIndex, kSlime, kSlimeCell);
  world->Enter(BattleWorld::kFloor, kHeroCell);
  // Lets the state after entering settle first, so that the change further down comes from the new
  // attack alone.
  world->Frame();
  ASSERT_EQ(DanmageText(), "30");
  // Two hero turns of 50: one monster turn of 10; critical ⌈100 ÷ 1⌉ + 5 − 55 = 50.
  world->HeroAttributes().atk = 55;
  // Writing the attribute does not touch the text. The old 30 must stand until the next frame,
  // which fixes the moment of the refresh as well as its result.
  EXPECT_EQ(DanmageText(), "30");
  world->Frame();
  EXPECT_EQ(DanmageText(), "10");
  EXPECT_EQ(CriticalText(), "50");
}

TEST_F(BattleCanvasTest, CostComesFromTheLiveHeroAndTheColourFromTheBroadcastHp) {
  Place("slime", kSlimeIndex, kSlime, kSlimeCell);
  world->Enter(BattleWorld::kFloor, kHeroCell);
  world->Frame();
  // This is a copy, so the live hero keeps the old atk and hp while the listeners receive
  // different ones.
  model::PlayerAttributes broadcast = world->HeroAttributes();
  broadcast.atk = 1000;
  broadcast.hp = 25;
  QFrame::MessageCenter::Broadcast(QFrame::MessageType::OnPlayerAttributesChange, broadcast);
  // With atk 1000 the slime would fall in one turn and cost 0, so an unchanged 30 shows that the
  // cost was worked out from the live hero.
  EXPECT_EQ(DanmageText(), "30");
  // The broadcast hp of 25 is below the cost of 30, hence red. The live hero has more than that:
  // the same setup is white in the next test.
  EXPECT_EQ(DanmageColor(), BattleCanvas::kLoseColor);
}

TEST_F(BattleCanvasTest, ManagersIsBattlingFlagFreezesTheColourOnly) {
  Place("slime", kSlimeIndex, kSlime, kSlimeCell);
  world->Enter(BattleWorld::kFloor, kHeroCell);
  world->Frame();
  ASSERT_EQ(DanmageColor(), BattleCanvas::kCostColor);
  // Set before the hero changes, so the coming refresh happens with the flag up.
  world->battle->IsBattling = true;
  // A cost of 10 against 5 hp would be red.
  world->HeroAttributes().hp = 5;
  world->HeroAttributes().atk = 55;
  world->Frame();
  // Text and colour part ways here: the cost moves from 30 to 10, while the colour stays as it was
  // before the flag was set.
  EXPECT_EQ(DanmageText(), "10");
  EXPECT_EQ(DanmageColor(), BattleCanvas::kCostColor);
  world->battle->IsBattling = false;
  // The previews refresh when the hero's attributes change, so clearing the flag is paired with a
  // new hp value. A cost of 10 against 4 hp then turns the text red.
  world->HeroAttributes().hp = 4;
  world->Frame();
  EXPECT_EQ(DanmageColor(), BattleCanvas::kLoseColor);
}

TEST_F(BattleCanvasTest, FloorsFirstStrikeHaloAddsAMonsterTurnToEveryPreview) {
  Place("slime", kSlimeIndex, kSlime, kSlimeCell);
  // The bearer stands away from the slime, at {8, 8}, so the effect seen on the slime's preview
  // has to come from the floor and not from a neighbouring cell.
  MonsterSpec vanguard{.hp = 500, .atk = 1, .def = 0, .abilities = {{M::Halo, "Sente"}}};
  Place("vanguard", 202, vanguard, {8, 8});
  world->Enter(BattleWorld::kFloor, kHeroCell);
  world->Frame();
  // The monster now strikes before each of the hero's four turns: 4 * 10 = 40, where the hero
  // striking first leaves 3 * 10 = 30.
  EXPECT_EQ(DanmageText(), "40");

  // Without the halo's bearer the floor loses the first strike at the next change watch.
  world->map->CleanME(*world->ElementAt({8, 8}), MapManager::ChangeType::Immediate, true, 3);
  world->Frame();
  EXPECT_EQ(DanmageText(), "30");
}

TEST_F(BattleCanvasTest, HaloWithAnotherArgumentGivesNoFirstStrike) {
  Place("slime", kSlimeIndex, kSlime, kSlimeCell);
  // Same ability and cell as the vanguard of the test above, but another argument. The cost
  // staying at 30 shows that the argument decides, not the mere presence of a halo.
  Place("guard", 202, {.hp = 500, .atk = 1, .abilities = {{M::Halo, "Other"}}}, {8, 8});
  world->Enter(BattleWorld::kFloor, kHeroCell);
  world->Frame();
  EXPECT_EQ(DanmageText(), "30");
}

TEST_F(BattleCanvasTest, FadingMonsterHidesItsPreview) {
  Place("slime", kSlimeIndex, kSlime, kSlimeCell);
  world->Enter(BattleWorld::kFloor, kHeroCell);
  // The damage text has to be visible first; it is hidden by default, and the checks after the
  // fade would then hold without any fading.
  world->SetSetting("ShowDanmage", "True");
  BattleCanvas& preview = Slime();
  // The part that gets hidden is this child, not the preview's own object, so the pointer is
  // fetched while it is still shown.
  platform::SceneObject* shown = preview.Object().FindChild("BattleCanvas");
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(shown->ActiveInHierarchy());
  // The checks follow without a frame between, so the preview must vanish as the fade starts, and
  // the reference and pointer taken above must still be alive.
  world->ElementAt(kSlimeCell)->FadeClean({});
  EXPECT_FALSE(shown->ActiveSelf());
  // The text's own flag is not what counts here: with a parent inactive, ActiveInHierarchy is
  // false whatever the setting says.
  EXPECT_FALSE(preview.Danmage->Object().ActiveInHierarchy());
}

TEST_F(BattleCanvasTest, PreviewBelongsToTheMonsterAboveIt) {
  Place("slime", kSlimeIndex, kSlime, kSlimeCell);
  world->Enter(BattleWorld::kFloor, kHeroCell);
  // Compares addresses, so a different element of the same kind would not pass.
  EXPECT_EQ(Slime().MonsterElement(), world->ElementAt(kSlimeCell));
}

TEST_F(BattleCanvasTest, DestroyedPreviewsHearNoMoreBroadcasts) {
  Place("slime", kSlimeIndex, kSlime, kSlimeCell);
  world->Enter(BattleWorld::kFloor, kHeroCell);
  // A handle and not a reference, because the preview is destroyed below and the test has to ask
  // whether it still exists.
  const platform::Handle<BattleCanvas> preview(&Slime());
  world->map->CleanME(*world->ElementAt(kSlimeCell), MapManager::ChangeType::Immediate, true, 3);
  world->Frame();
  // The frame after the removal completes the destruction. This must be settled first, or the
  // broadcasts below would reach a living preview and prove nothing.
  ASSERT_FALSE(preview);
  // Two kinds of news follow the destruction: a hero change sent with the next frame, then a
  // changed setting. A preview still subscribed to either would be called after its end.
  world->HeroAttributes().atk = 40;
  world->Frame();
  EXPECT_NO_THROW(world->SetSetting("ShowDanmage", "True"));
  EXPECT_FALSE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, ""));
}

}  // namespace
}  // namespace battle_test
