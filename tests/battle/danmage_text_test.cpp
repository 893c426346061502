// Tests of the floating damage numbers: look and sound by hit type, placement, launch and lifetime.
#include "battle/battle_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "battle/support/battle_test_support.h"
#include "battle/support/battle_world.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "platform/diagnostic_log.h"
#include "platform/physics_body.h"
#include "platform/random_source.h"
#include "platform/ui/ui_text.h"

namespace battle_test {
namespace {

using testing::ElementsAre;

// Checks the damage numbers that BattleManager spawns: their text, colour and sound, where they
// appear, how they are launched and when they go. Most tests set the skip mode, spawn a number
// through Show and read it before a frame can move it. The fight tests run StartBattle as a
// routine instead and watch the world's list of numbers. Sounds are collected by the world and
// taken out with TakeEffects, so a test empties that list before the action it listens to.
constexpr double kFrame = platform::GameClock::kHeadlessFrameTime;

class DanmageTextTest : public BattleTest {
 protected:
  DanmageTextTest() {
    world->AddFloor(BattleWorld::kFloor);
    monster = world->AddMonster("slime", 201, Monster({.hp = 100, .atk = 10, .def = 5}));
    world->Enter(BattleWorld::kFloor, kHeroCell);
    world->Frame();
    // Drops the sounds of the set-up, so exact comparisons see only what a test causes.
    world->TakeEffects();
  }

  // The modes as the launch cases name them: 0 shows the fight in the panel, 1 skips it, 2 plays
  // it fast.
  void SetMode(int mode) { world->SetSetting(BattleManager::kSkipBattleKey, std::to_string(mode)); }

  // Shows one number and returns it.
  platform::SceneObject& Show(const DanmageInfo& entry) {
    const std::size_t before = world->Numbers().size();
    world->battle->GenerateDanmageText(entry);
    const auto numbers = world->Numbers();
    EXPECT_EQ(numbers.size(), before + 1);
    // The newest number is the last in the list. The reference points at the scene's object, not
    // into the local list, and holds only until the number is removed.
    return *numbers.back();
  }

  static constexpr Vector2Int kHeroCell{3, 4};
  Record monster;
};

struct LookCase {
  std::string description;
  DanmageInfo entry;
  std::string text;
  // 'n' normalColor, 'm' missColor, 'c' critColor.
  char color;
  std::string sound;
};

// GoogleTest finds this overload through the type's namespace and prints the description when a
// case fails, in place of raw bytes.
void PrintTo(const LookCase& value, std::ostream* out) { *out << value.description; }

class DanmageLookTest : public DanmageTextTest, public testing::WithParamInterface<LookCase> {};

TEST_P(DanmageLookTest, TextColourAndSoundFollowTheHitType) {
  const LookCase& c = GetParam();
  const BattleManager& battle = *world->battle;
  // The scene's three colours, distinct, so the case tells which one was taken.
  ASSERT_NE(battle.normalColor, battle.missColor);
  ASSERT_NE(battle.normalColor, battle.critColor);
  ASSERT_NE(battle.missColor, battle.critColor);
  ASSERT_NE(battle.heroHurtColor, battle.normalColor);
  SetMode(2);
  world->TakeEffects();
  platform::SceneObject& number = Show(c.entry);
  const auto* text = number.GetComponent<platform::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, c.text);
  // The letter 'h' stands for heroHurtColor. Any letter without a branch ends at missColor, which
  // is how 'm' gets there.
  const platform::Color expected = c.color == 'n'   ? battle.normalColor
                                   : c.color == 'h' ? battle.heroHurtColor
                                   : c.color == 'c' ? battle.critColor
                                                    : battle.missColor;
  EXPECT_EQ(text->color, expected);
  EXPECT_THAT(world->TakeEffects(), ElementsAre(c.sound));
}

// The last case mixes two looks: a hit of 0 has no minus sign and takes the colour of a miss, yet
// keeps the sound of a hit.
INSTANTIATE_TEST_SUITE_P(
    HitTypes, DanmageLookTest,
    testing::Values(LookCase{"a hit on the monster", {25, false, HitType::hit}, "-25", 'n', BattleManager::kHitSound},
                    LookCase{"a hit on the hero", {7, true, HitType::hit}, "-7", 'h', BattleManager::kHitSound},
                    LookCase{"a critical hit", {50, false, HitType::Crit}, "-50", 'c', BattleManager::kCritSound},
                    LookCase{"a dodged strike", {0, true, HitType::Miss}, "Miss", 'm', BattleManager::kMissSound},
                    LookCase{"a hit of no damage", {0, false, HitType::hit}, "0", 'm', BattleManager::kHitSound}));

TEST_F(DanmageTextTest, OverTheMapHeroNumbersSitOnTheHeroAndMonsterNumbersInFrontOfHim) {
  struct Case {
    int toward;
    platform::Vector3 monsterCentre;
  };
  // Cells of 1 × 1 from the origin: the centre of (x, y) is (x + 0.5, y + 0.5).
  const Case cases[] = {{0, {3.5f, 3.5f, 0}}, {1, {2.5f, 4.5f, 0}}, {2, {4.5f, 4.5f, 0}}, {3, {3.5f, 5.5f, 0}}};
  // The hero stands in cell (3, 4). Facing 1 is left, so the monster's cell is (2, 4) with its
  // centre at (2.5, 4.5); 0 is down, 2 right and 3 up.
  for (int mode : {1, 2}) {
    SetMode(mode);
    for (const Case& c : cases) {
      world->HeroAttributes().toward = c.toward;
      EXPECT_EQ(Show({4, true, HitType::hit}).WorldPosition(), (platform::Vector3{3.5f, 4.5f, 0}))
          << "mode " << mode << " toward " << c.toward;
      EXPECT_EQ(Show({4, false, HitType::hit}).WorldPosition(), c.monsterCentre)
          << "mode " << mode << " toward " << c.toward;
    }
  }
}

TEST_F(DanmageTextTest, InShowModeWithoutAFightNumbersStayOnTheMap) {
  SetMode(0);
  // Show mode alone does not move numbers to the portraits; a fight must also be running.
  ASSERT_FALSE(world->gate->IsBattling.Value());
  EXPECT_EQ(Show({4, true, HitType::hit}).WorldPosition(), (platform::Vector3{3.5f, 4.5f, 0}));
}

TEST_F(DanmageTextTest, DuringAShownFightNumbersAppearOverThePortraits) {
  SetMode(0);
  BattleManager& battle = *world->battle;
  // The first entry hurts the hero and the second the monster, so the first number to appear is
  // the hero's.
  battle.StartRoutine(battle.StartBattle({{5, true, HitType::hit}, {20, false, HitType::hit}}, monster, {}));
  // Read as each number appears, before its flight moves it.
  ASSERT_TRUE(world->RunUntil([&] { return world->Numbers().size() == 1; }));
  const platform::Vector3 heroNumber = world->Numbers().back()->WorldPosition();
  ASSERT_TRUE(world->RunUntil([&] { return world->Numbers().size() == 2; }));
  const platform::Vector3 monsterNumber = world->Numbers().back()->WorldPosition();

  // The panel's portraits lie at 300 units left and right of the screen's centre (550, 550),
  // 150 units up; the canvas shows one unit per pixel.
  const platform::Vector3 heroOnScreen = world->camera->WorldToScreenPoint(heroNumber);
  const platform::Vector3 monsterOnScreen = world->camera->WorldToScreenPoint(monsterNumber);
  // 550 − 300 = 250 for the hero, 550 + 300 = 850 for the monster, and 550 + 150 = 700 for the
  // height of both.
  EXPECT_NEAR(heroOnScreen.x, 250.0f, 0.01f);
  EXPECT_NEAR(heroOnScreen.y, 700.0f, 0.01f);
  EXPECT_NEAR(monsterOnScreen.x, 850.0f, 0.01f);
  EXPECT_NEAR(monsterOnScreen.y, 700.0f, 0.01f);
  EXPECT_FLOAT_EQ(heroNumber.z, 0.0f);
}

struct LaunchCase {
  std::string description;
  bool isPlayerGet;
  int toward;
  int mode;
  // −1: flies to the left, +1: to the right.
  int direction;
};

void PrintTo(const LaunchCase& value, std::ostream* out) { *out << value.description; }

class DanmageLaunchTest : public DanmageTextTest, public testing::WithParamInterface<LaunchCase> {};

TEST_P(DanmageLaunchTest, NumbersAreLaunchedUpAndToTheirSide) {
  const LaunchCase& c = GetParam();
  SetMode(c.mode);
  world->HeroAttributes().toward = c.toward;
  // The launch is random within a range, so one number would say little about its limits.
  for (int repeat = 0; repeat < 20; ++repeat) {
    const auto* body = Show({9, c.isPlayerGet, HitType::hit}).GetComponent<platform::PhysicsBody2D>();
    ASSERT_NE(body, nullptr);
    // The push so far is the launch alone: no fixed step has run since.
    const long side = std::lround(body->velocity.x * body->EffectiveMass());
    const long up = std::lround(body->velocity.y * body->EffectiveMass());
    // Multiplying by the direction makes one range serve both sides: a push of −75 with direction
    // −1 counts as 75, while a push to the wrong side turns negative and fails.
    EXPECT_GE(side * c.direction, 60);
    EXPECT_LT(side * c.direction, 110);
    EXPECT_GE(up, 130);
    EXPECT_LT(up, 150);
  }
}

// Facing left swaps the sides in modes 1 and 2 but not in mode 0. No fight runs in these cases, so
// the swap follows the setting and not the fight.
INSTANTIATE_TEST_SUITE_P(
    Sides, DanmageLaunchTest,
    testing::Values(LaunchCase{"fast, facing up: the hero's number flies left", true, 3, 2, -1},
                    LaunchCase{"fast, facing up: the monster's number flies right", false, 3, 2, +1},
                    LaunchCase{"fast, facing left: the hero's number flies right", true, 1, 2, +1},
                    LaunchCase{"skip, facing left: the monster's number flies left", false, 1, 1, -1},
                    LaunchCase{"show, facing left: no mirroring in the panel", true, 1, 0, -1},
                    LaunchCase{"show, facing left: the monster's number still flies right", false, 1, 0, +1}));

TEST_F(DanmageTextTest, SameSeedLaunchesTheSameWay) {
  SetMode(2);
  const auto velocityAfterSeed = [&] {
    // Seeding again before each number restarts the random sequence, so the two velocities must be
    // exactly equal.
    platform::RandomSource::Seed(77);
    return Show({9, false, HitType::hit}).GetComponent<platform::PhysicsBody2D>()->velocity;
  };
  const platform::Vector2 first = velocityAfterSeed();
  EXPECT_EQ(velocityAfterSeed(), first);
}

TEST_F(DanmageTextTest, NumberIsRemovedAfterEightTenthsOfASecond) {
  SetMode(2);
  // A handle turns false once its object is gone, where a plain reference would dangle.
  const platform::Handle<platform::SceneObject> number(&Show({9, false, HitType::hit}));
  const double shownAt = world->Time();
  ASSERT_TRUE(world->RunUntil([&] { return !number; }));
  const double life = world->Time() - shownAt;
  EXPECT_GE(life, BattleManager::kDanmageTextSeconds - 1e-6);
  // Removal can only happen on a frame, so the number may outlive its time by up to one; 1e-6
  // covers rounding in the summed clock.
  EXPECT_LE(life, BattleManager::kDanmageTextSeconds + kFrame + 1e-6);
}

// A number must not float over the closed panel, the map or a story that follows the fight.
TEST_F(DanmageTextTest, NumbersEndWithTheFightWhosePanelCloses) {
  SetMode(0);
  BattleManager& battle = *world->battle;
  bool finished = false;
  battle.StartRoutine(battle.StartBattle({{20, false, HitType::hit}}, monster, [&](bool) { finished = true; }));
  ASSERT_TRUE(world->RunUntil([&] { return world->Numbers().size() == 1; }));
  // A number lives 0.8 s, so at the close it has about 0.2 s left. Its absence one frame later
  // therefore comes from the closing panel and not from its age.
  const platform::Handle<platform::SceneObject> number(world->Numbers().front());
  // The entry's wait and the end pause close the panel 0.6 s after the number appeared.
  ASSERT_TRUE(world->RunUntil([&] { return finished; }));
  world->Frame();
  EXPECT_FALSE(world->panel->Object().ActiveSelf());
  EXPECT_FALSE(number);
}

TEST_F(DanmageTextTest, WithoutATemplateOnlyTheSoundRemains) {
  // With no object to copy, the call must still play its sound and log an error instead of
  // failing.
  world->battle->danmageSource = {};
  world->battle->GenerateDanmageText(12, false, HitType::Crit);
  EXPECT_TRUE(world->Numbers().empty());
  EXPECT_THAT(world->TakeEffects(), ElementsAre(BattleManager::kCritSound));
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "no damage number shown"));
}

TEST_F(DanmageTextTest, PassingDamageShowsItsNumberOnTheHeroEvenInShowMode) {
  model::MonsterAttributes sorcerer = Monster({.hp = 50, .atk = 20});
  sorcerer.abilities = {model::MonsterAbilitiesType::AroundDanmage};
  sorcerer.abilitiesArgs = {"30"};
  world->AddMonster("sorcerer", 230, sorcerer);
  // Row 4, column 5 of a floor 11 cells wide: next to (5, 5), where the hero is about to step, but
  // only diagonal to his start at (6, 5).
  world->FloorData(BattleWorld::kFloor)[4 * 11 + 5] = 230;
  // Entering again after the change lets the floor be set up with the sorcerer on it.
  world->Enter(BattleWorld::kFloor, {6, 5});
  world->Frame();
  SetMode(0);
  world->TakeEffects();

  PlayerMotor& motor = *world->Hero().playerMotor;
  motor.StartMove(std::vector<Vector2Int>{{5, 5}}, {5, 5}, {});
  ASSERT_TRUE(world->RunUntil([&] { return !world->Numbers().empty(); }, 2.0));
  const platform::SceneObject& number = *world->Numbers().front();
  EXPECT_EQ(number.GetComponent<platform::Text>()->text, "-30");
  EXPECT_EQ(number.GetComponent<platform::Text>()->color, world->battle->heroHurtColor);
  // The centre of cell (5, 5), which the hero has just entered, although mode 0 is set: no fight
  // is running, so the number belongs on the map.
  EXPECT_EQ(number.WorldPosition(), (platform::Vector3{5.5f, 5.5f, 0}));
  EXPECT_THAT(world->TakeEffects(), ElementsAre(BattleManager::kHitSound));
  EXPECT_EQ(world->HeroAttributes().hp, 970);
}

}  // namespace
}  // namespace battle_test
