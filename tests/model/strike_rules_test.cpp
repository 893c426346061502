// Tests of the per-strike damage rules between the hero and a monster, with every ability that changes them.
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/monster_attributes.h"
#include "model/player_attributes.h"

namespace model {
namespace {

using M = MonsterAbilitiesType;
using P = PlayerAbilitiesType;

// Checks the arithmetic of a single strike in both directions, then the steps it is built from and
// the damage dealt before a battle. Hero and Monster build fighters from an attack, a defence and
// a list of abilities with text arguments, and the tables run many such pairs through one call.
// These two limits push sums and differences past 32 bits, where the expected results are the
// wrapped ones, so the wrapping is part of the tested behaviour.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

PlayerAttributes Hero(std::int32_t atk, std::int32_t def,
                      const std::vector<std::pair<P, std::string>>& abilities = {}) {
  PlayerAttributes hero;
  hero.hp = 1000;
  hero.atk = atk;
  hero.def = def;
  for (auto& [type, arg] : abilities) hero.AddAbilitie(type, arg);
  return hero;
}

// Abilities and arguments go into two parallel vectors, so the argument at position i belongs to
// the ability at position i. Both pushes must stay together.
MonsterAttributes Monster(std::int32_t atk, std::int32_t def,
                          const std::vector<std::pair<M, std::string>>& abilities = {}) {
  MonsterAttributes monster;
  monster.hp = 100;
  monster.atk = atk;
  monster.def = def;
  for (auto& [type, arg] : abilities) {
    monster.abilities.push_back(type);
    monster.abilitiesArgs.push_back(arg);
  }
  return monster;
}

// Serves both directions, so `expected` is the damage to whichever side the test strikes.
struct StrikeCase {
  std::string description;
  PlayerAttributes hero;
  MonsterAttributes monster;
  std::int32_t expected;
};

TEST(StrikeRulesTest, HeroStrikeAgainstMonster) {
  // The strike is attack * multiplier / 100 less the final defence, and a negative result becomes
  // 0. A weakness matching the monster's race sets the multiplier to 200 instead of adding to it:
  // 30 * 200 / 100 - 10 = 50. When the attack does not exceed the defence, BrokenArmor gives 1 if
  // attack plus argument is greater than defence. The product wraps before the division:
  // 5000000000 becomes 705032704, and a hundredth of that is 7050327.
  const StrikeCase cases[] = {
      {"attack above defence", Hero(100, 0), Monster(0, 30), 70},
      {"attack equal to defence", Hero(10, 0), Monster(0, 10), 0},
      {"attack below defence", Hero(5, 0), Monster(0, 10), 0},
      {"BrokenArmor 1 makes 10 + 1 > 10", Hero(10, 0, {{P::BrokenArmor, "1"}}), Monster(0, 10), 1},
      {"BrokenArmor 0 keeps 10 + 0 = 10", Hero(10, 0, {{P::BrokenArmor, "0"}}), Monster(0, 10), 0},
      {"BrokenArmor 5 keeps 5 + 5 = 10", Hero(5, 0, {{P::BrokenArmor, "5"}}), Monster(0, 10), 0},
      {"BrokenArmor 6 makes 5 + 6 > 10", Hero(5, 0, {{P::BrokenArmor, "6"}}), Monster(0, 10), 1},
      {"BrokenArmor sum wraps negative", Hero(10, 0, {{P::BrokenArmor, std::to_string(kMax)}}), Monster(0, 10), 0},
      {"AtkMultiplier 150", Hero(100, 0, {{P::AtkMultiplier, "150"}}), Monster(0, 0), 150},
      {"AtkMultiplier truncates 15 * 50 / 100", Hero(15, 0, {{P::AtkMultiplier, "50"}}), Monster(0, 0), 7},
      {"OrcWeakness against OrcRace doubles", Hero(100, 0, {{P::OrcWeakness, ""}}), Monster(0, 50, {{M::OrcRace, ""}}),
       150},
      {"weakness replaces AtkMultiplier 150 by 200", Hero(100, 0, {{P::AtkMultiplier, "150"}, {P::OrcWeakness, ""}}),
       Monster(0, 0, {{M::OrcRace, ""}}), 200},
      {"weakness replaces AtkMultiplier 300 by 200", Hero(100, 0, {{P::AtkMultiplier, "300"}, {P::DragonWeakness, ""}}),
       Monster(0, 0, {{M::DragonRace, ""}}), 200},
      {"DragonWeakness against DragonRace", Hero(30, 0, {{P::DragonWeakness, ""}}),
       Monster(0, 10, {{M::DragonRace, ""}}), 50},
      {"VampireWeakness against VampireRace", Hero(30, 0, {{P::VampireWeakness, ""}}),
       Monster(0, 10, {{M::VampireRace, ""}}), 50},
      {"OrcWeakness does nothing against VampireRace", Hero(30, 0, {{P::OrcWeakness, ""}}),
       Monster(0, 10, {{M::VampireRace, ""}}), 20},
      {"race without weakness", Hero(30, 0), Monster(0, 10, {{M::DragonRace, ""}}), 20},
      {"Solid raises defence 5 to 99 against attack 100", Hero(100, 0), Monster(0, 5, {{M::Solid, ""}}), 1},
      {"Solid counts AtkMultiplier: 50 * 200 / 100 - 1 = 99", Hero(50, 0, {{P::AtkMultiplier, "200"}}),
       Monster(0, 5, {{M::Solid, ""}}), 1},
      {"Solid ignores the weakness: defence 99, strike 200", Hero(100, 0, {{P::OrcWeakness, ""}}),
       Monster(0, 5, {{M::Solid, ""}, {M::OrcRace, ""}}), 101},
      {"Solid keeps a higher defence", Hero(100, 0), Monster(0, 200, {{M::Solid, ""}}), 0},
      {"product wraps at the default multiplier: 5e7 * 100", Hero(50000000, 0), Monster(0, 0), 7050327},
      {"product wraps: (2^30 + 1) * 400 = 400 mod 2^32", Hero(1073741825, 0, {{P::AtkMultiplier, "400"}}),
       Monster(0, 0), 4},
      {"difference wraps: 20 - INT32_MIN", Hero(20, 0), Monster(0, kMin), 0},
  };
  for (const StrikeCase& c : cases) {
    // The object called is the one being struck: this is the damage the monster takes from the
    // hero.
    EXPECT_EQ(c.monster.GetDanmage(c.hero), c.expected) << c.description;
  }
}

TEST(StrikeRulesTest, MonsterStrikeAgainstHero) {
  // The strike is the monster's final attack less the hero's defence, which MagicAttack counts as
  // 0. InjuryFree gives 1 to a strike that would do nothing if attack plus argument exceeds the
  // defence: 8 + 3 = 11 > 10 gives 1, 7 + 3 = 10 gives 0. The sign is judged after the
  // subtraction, so INT32_MIN - 1 wraps to a large positive strike; comparing attack with defence
  // first would give 0.
  const StrikeCase cases[] = {
      {"attack above defence", Hero(0, 20), Monster(50, 0), 30},
      {"attack equal to defence", Hero(0, 10), Monster(10, 0), 0},
      {"InjuryFree 3 makes 8 + 3 > 10", Hero(0, 10, {{P::InjuryFree, "3"}}), Monster(8, 0), 1},
      {"InjuryFree 3 keeps 7 + 3 = 10", Hero(0, 10, {{P::InjuryFree, "3"}}), Monster(7, 0), 0},
      {"InjuryFree sum wraps negative", Hero(0, 10, {{P::InjuryFree, std::to_string(kMax)}}), Monster(8, 0), 0},
      {"MagicAttack ignores defence 1000", Hero(0, 1000), Monster(5, 0, {{M::MagicAttack, ""}}), 5},
      {"MagicAttack with attack 0", Hero(0, 1000), Monster(0, 0, {{M::MagicAttack, ""}}), 0},
      {"MagicAttack 0 with InjuryFree 1: 0 + 1 > 0", Hero(0, 1000, {{P::InjuryFree, "1"}}),
       Monster(0, 0, {{M::MagicAttack, ""}}), 1},
      {"Dauntless takes the raw attack 50, not 100", Hero(50, 0, {{P::AtkMultiplier, "200"}}),
       Monster(10, 0, {{M::Dauntless, ""}}), 50},
      {"Dauntless keeps a higher attack", Hero(50, 0), Monster(80, 0, {{M::Dauntless, ""}}), 80},
      {"Dauntless with MagicAttack", Hero(50, 1000), Monster(10, 0, {{M::Dauntless, ""}, {M::MagicAttack, ""}}), 50},
      {"hero weakness changes nothing", Hero(0, 5, {{P::OrcWeakness, ""}}), Monster(20, 0, {{M::OrcRace, ""}}), 15},
      {"difference wraps: INT32_MIN - 1", Hero(0, 1), Monster(kMin, 0), kMax},
  };
  for (const StrikeCase& c : cases) {
    EXPECT_EQ(c.hero.GetDanmage(c.monster), c.expected) << c.description;
  }
}

TEST(StrikeRulesTest, FinalDefenceAndAttackAgainstHero) {
  EXPECT_EQ(Monster(10, 5).GetFinallyDEF(Hero(100, 0)), 5);
  EXPECT_EQ(Monster(10, 5, {{M::Solid, ""}}).GetFinallyDEF(Hero(100, 0)), 99);
  EXPECT_EQ(Monster(10, 5, {{M::Solid, ""}}).GetFinallyDEF(Hero(3, 0)), 5);
  EXPECT_EQ(Monster(10, 5).GetFinallyATK(Hero(100, 0)), 10);
  // Dauntless takes the larger of the two attacks, so a hero with attack 3 leaves the monster's 10
  // in place.
  EXPECT_EQ(Monster(10, 5, {{M::Dauntless, ""}}).GetFinallyATK(Hero(100, 0)), 100);
  EXPECT_EQ(Monster(10, 5, {{M::Dauntless, ""}}).GetFinallyATK(Hero(3, 0)), 10);
}

TEST(StrikeRulesTest, MultipliedAttackTruncatesTowardZero) {
  // Without AtkMultiplier the multiplier is 100, which leaves a small attack unchanged.
  EXPECT_EQ(Hero(100, 0).GetMultiplierAtk(), 100);
  EXPECT_EQ(Hero(15, 0, {{P::AtkMultiplier, "50"}}).GetMultiplierAtk(), 7);
  // -15 * 50 = -750, and -750 / 100 gives -7; rounding down would give -8.
  EXPECT_EQ(Hero(-15, 0, {{P::AtkMultiplier, "50"}}).GetMultiplierAtk(), -7);
  EXPECT_EQ(Hero(7, 0, {{P::AtkMultiplier, "-100"}}).GetMultiplierAtk(), -7);
}

TEST(StrikeRulesTest, AbilityLooksAtItsFirstPosition) {
  // Two entries of one ability are not added up: the result is 7, neither 9 nor 16.
  MonsterAttributes monster = Monster(0, 0, {{M::FixedDamage, "7"}, {M::FixedDamage, "9"}});
  EXPECT_EQ(monster.GetFixedDanmage(), 7);
  EXPECT_EQ(monster.GetAbilitiesArg(M::FixedDamage), "7");
}

TEST(StrikeRulesTest, AbsentAbilityArgumentIsAnIndexErrorAndABadOneAFormatError) {
  MonsterAttributes monster = Monster(0, 0, {{M::Combo, "x"}});
  EXPECT_THROW(monster.GetAbilitiesArg(M::FixedDamage), std::out_of_range);
  // The fallback stands in for an absent ability only. An ability that is present with unreadable
  // text, as in the next line, throws instead of using it.
  EXPECT_EQ(monster.GetAbilitiesArgInt(M::FixedDamage, 5), 5);
  EXPECT_THROW(monster.GetAbilitiesArgInt(M::Combo, 1), FormatError);

  // Adding the ability accepts the text as it is; "1.5" is no integer, and that shows up when the
  // multiplier is first computed.
  PlayerAttributes hero = Hero(0, 0, {{P::AtkMultiplier, "1.5"}});
  EXPECT_THROW(hero.GetAbilitiesArg(P::BrokenArmor), std::out_of_range);
  EXPECT_THROW(hero.GetMultiplierAtk(), FormatError);
}

TEST(StrikeRulesTest, ArgumentListShorterThanAbilitiesIsAnIndexError) {
  MonsterAttributes monster = Monster(0, 0);
  // The ability is present but has no argument at its position. This must throw, unlike a monster
  // without the ability, whose fixed damage is 0.
  monster.abilities.push_back(M::FixedDamage);
  EXPECT_THROW(monster.GetFixedDanmage(), std::out_of_range);
}

struct PercentCase {
  std::int32_t hp;
  std::int32_t percent;
  std::int32_t expected;
};

TEST(StrikeRulesTest, PercentageDamageRoundsHalfToEvenInSinglePrecision) {
  // hp * percent is computed in 32-bit integers, turned into a float, divided by 100 and rounded,
  // with halves going to the even neighbour: 25 * 10 / 100 = 2.5 gives 2, 35 * 10 / 100 = 3.5
  // gives 4. Changing the order of these steps or using double changes the last two results.
  const PercentCase cases[] = {
      {1000, 10, 100},
      {25, 10, 2},  // 2.5 → 2
      {35, 10, 4},  // 3.5 → 4
      {15, 10, 2},  // 1.5 → 2
      {45, 10, 4},  // 4.5 → 4
      {55, 10, 6},  // 5.5 → 6
      {0, 10, 0},
      {1, 49, 0},     // 0.49
      {1, 51, 1},     // 0.51
      {5, 50, 2},     // 2.5 → 2
      {-25, 10, -2},  // -2.5 → -2
      {-35, 10, -4},  // -3.5 → -4
      {999, 0, 0},
      // 20000001 * 50 = 1000000050 becomes the float 1000000064 (spacing 64 there); / 100 is
      // 10000000.64, the float 10000001. Exact arithmetic would give 10000000.5 → 10000000.
      {20000001, 50, 10000001},
      // 1e9 * 3 wraps to -1294967296 (a float exactly); / 100 = -12949672.96 → -12949673.
      {1000000000, 3, -12949673},
  };
  for (const PercentCase& c : cases) {
    MonsterAttributes monster = Monster(0, 0, {{M::PercentageDamage, std::to_string(c.percent)}});
    EXPECT_EQ(monster.GetPercentageDanmage(c.hp), c.expected) << c.hp << " × " << c.percent << '%';
  }
}

TEST(StrikeRulesTest, PreBattleDamageWithoutAbilitiesIsZero) {
  // The monster has an ability, but not one that counts before the battle, so both results are 0.
  MonsterAttributes monster = Monster(10, 10, {{M::Combo, "3"}});
  EXPECT_EQ(monster.GetFixedDanmage(), 0);
  EXPECT_EQ(monster.GetPercentageDanmage(1000), 0);
  // A negative argument is returned as it is, not raised to 0.
  EXPECT_EQ(Monster(0, 0, {{M::FixedDamage, "-40"}}).GetFixedDanmage(), -40);
}

}  // namespace
}  // namespace model
