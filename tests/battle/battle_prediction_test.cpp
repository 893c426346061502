// Tests of the battle prediction, CanFinishBattle, and deterministic battles costing the prediction.
#include "battle/battle_simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "battle/support/battle_test_support.h"
#include "platform/random_source.h"

namespace battle_test {
namespace {

// Serves as the value that costs saturate to and as the answer for a fight the hero cannot win.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Monster hp 100 and def 5 against hero atk 30: strikes of 25 and 10, four hero turns.
const MonsterSpec kFourTurns{.hp = 100, .atk = 10, .def = 5};
// The hp of 500 equals the live hp in the cases that use this hero, so those cases do not depend
// on which of the two is read.
const HeroSpec kAtk30{.hp = 500, .atk = 30};

// The cost is the pre-battle damage plus monster turns times strike times combo. The monster gets
// one turn fewer than the hero, or equally many when it strikes first. The critical value is the
// extra attack that would save a hero turn, for example ceil(100 / 3) - 25 = 9 for four turns.
TEST(BattlePredictionTest, PredictsCostAndCritical) {
  struct Case {
    std::string description;
    HeroSpec hero;
    MonsterSpec monster;
    bool hasSenteHalo;
    // Kept apart from the hero's own hp, because the percentage damage is taken from this value:
    // 10 % of 1000 is 100, and with 7 fixed and 30 from strikes the cost is 137.
    std::int32_t liveHeroHp;
    std::int32_t expected;
    int expectedCritical;
  };
  // With combo 2 the hero deals 50 per turn, but the critical value subtracts a single strike:
  // ceil(100 / 1) - 25 = 75. When he cannot hurt, it is the attack missing to deal 1, as in 1 - (3
  // - 10) = 8. One hero turn leaves nothing to save and gives 0. In the case with 100,000 hp the
  // cost is 99,999 x 30,000 = 2,999,970,000, which would turn negative in 32 bits and look cheap,
  // so it has to saturate.
  const Case cases[] = {
      {"hero first: three monster turns", kAtk30, kFourTurns, false, 500, 30, 9},
      {"monster first: four monster turns", kAtk30, kFourTurns, true, 500, 40, 9},
      {"combo 0 and below strike once",
       {.hp = 500, .atk = 30, .abilities = {{P::Combo, "0"}}},
       {.hp = 100, .atk = 10, .def = 5, .abilities = {{M::Combo, "-2"}}},
       false,
       500,
       30,
       9},
      {"combos: two hero turns of 50, monster turns of 30",
       {.hp = 500, .atk = 30, .abilities = {{P::Combo, "2"}}},
       {.hp = 100, .atk = 10, .def = 5, .abilities = {{M::Combo, "3"}}},
       false,
       500,
       30,
       75},
      {"pre-battle damage from the live hp, not the copy's 5",
       {.hp = 5, .atk = 30},
       {.hp = 100, .atk = 10, .def = 5, .abilities = {{M::FixedDamage, "7"}, {M::PercentageDamage, "10"}}},
       false,
       1000,
       137,
       9},
      {"a different live hp changes the percentage share",
       {.hp = 5, .atk = 30},
       {.hp = 100, .atk = 10, .def = 5, .abilities = {{M::PercentageDamage, "10"}}},
       false,
       250,
       55,
       9},
      {"the hero cannot hurt: equal attack and defence", {.atk = 5}, {.def = 5}, false, 500, kMax, 1},
      {"the hero cannot hurt: defence above attack", {.atk = 3}, {.def = 10}, true, 500, kMax, 8},
      {"the hero cannot hurt, whatever the pre-battle damage",
       {.atk = 3},
       {.def = 10, .abilities = {{M::FixedDamage, "50"}}},
       false,
       500,
       kMax,
       8},
      {"the monster falls in the first hero turn", kAtk30, {.hp = 20, .atk = 10, .def = 5}, false, 500, 0, 0},
      {"the monster falls in the first hero turn after its own",
       kAtk30,
       {.hp = 20, .atk = 10, .def = 5},
       true,
       500,
       10,
       0},
      {"turns counted in single precision: 16777217 reads as 16777216",
       {.atk = 1},
       {.hp = 16777217, .atk = 1},
       false,
       500,
       16777215,
       1},
      {"a turn count beyond int32 saturates",
       {.atk = 5, .abilities = {{P::BrokenArmor, "1"}}},
       {.hp = kMax, .atk = 1, .def = 5},
       false,
       500,
       kMax - 1,
       1},
      {"a cost beyond 32 bits saturates: the fight cannot be won",
       {.atk = 5, .abilities = {{P::BrokenArmor, "1"}}},
       {.hp = kMax, .atk = 3, .def = 5},
       true,
       500,
       kMax,
       1},
      {"100,000 hp striking for 30,000 does not look cheap to a hero of atk 2",
       {.hp = 1000, .atk = 2, .def = 0},
       {.hp = 100000, .atk = 30000, .def = 1},
       false,
       1000,
       kMax,
       1},
      {"a huge combo saturates the monster's turn",
       {.hp = 1000, .atk = 20},
       {.hp = 100, .atk = 11, .def = 10, .abilities = {{M::Combo, "2147483647"}}},
       false,
       1000,
       kMax,
       2},
      {"negative pre-battle damage lowers the cost (check reports it)",
       kAtk30,
       {.hp = 100, .atk = 10, .def = 5, .abilities = {{M::FixedDamage, "-7"}}},
       false,
       500,
       23,
       9},
  };
  for (const Case& c : cases) {
    const BattleInputs inputs{.hasSenteHalo = c.hasSenteHalo, .liveHeroHp = c.liveHeroHp};
    // Matches no expected value, so a path that forgets to write the out parameter is noticed.
    int critical = -12345;
    EXPECT_EQ(BattleSimulation::GetAllDanmage(Monster(c.monster), Hero(c.hero), critical, inputs), c.expected)
        << c.description;
    EXPECT_EQ(critical, c.expectedCritical) << c.description;
  }
}

// The turn count and the critical value are quotients rounded up in single precision, whatever
// the size of the numbers.
TEST(BattlePredictionRoundingTest, QuotientsAreRoundedUpInSinglePrecision) {
  // The values cluster around 2^23, 2^24 and 2^31. Above 2^24 a float can no longer hold every
  // integer, so 16777217 reads as 16777216 and an integer division would give different turn
  // counts.
  const std::int32_t hps[] = {1,        2,        99,        100,      101,      4095,     65537,
                              8388607,  8388609,  16777213,  16777215, 16777216, 16777217, 16777219,
                              33554431, 99999999, 123456789, kMax - 1, kMax};
  const std::int32_t strikes[] = {1, 2, 3, 7, 10, 999, 4096, 65535, 1048573, 8388607, 16777215, 16777217};
  for (std::int32_t hp : hps) {
    for (std::int32_t strike : strikes) {
      const float turnsRoundedUp = std::ceil(static_cast<float>(hp) / static_cast<float>(strike));
      // Converting a float of 2^31 or more to int32 is undefined, so the range is checked first.
      // The comparison uses 2^31 because kMax itself has no exact float value.
      const std::int32_t heroTurns = turnsRoundedUp >= 2147483648.0f ? kMax : static_cast<std::int32_t>(turnsRoundedUp);
      // Stays 0 when one hero turn is enough, which also avoids dividing by heroTurns - 1 = 0
      // below.
      std::int32_t expectedCritical = 0;
      if (heroTurns == kMax) {
        expectedCritical = 1 - strike;
      } else if (heroTurns > 1) {
        // With 100 hp and a strike of 7 the hero needs ceil(14.3) = 15 turns. For 14 turns he
        // needs ceil(100 / 14) = 8 per strike, so the critical value is 1.
        expectedCritical =
            static_cast<std::int32_t>(std::ceil(static_cast<float>(hp) / static_cast<float>(heroTurns - 1))) - strike;
      }
      // One hero strike of `strike` against defence 0, one monster strike of 1 per turn.
      int critical = 0;
      // A monster strike of 1 makes the cost equal to the number of monster turns, so the turn
      // count can be read directly from the result.
      const std::int32_t cost = BattleSimulation::GetAllDanmage(Monster({.hp = hp, .atk = 1}), Hero({.atk = strike}),
                                                                critical, BattleInputs{.liveHeroHp = 100});
      EXPECT_EQ(cost, heroTurns - 1) << hp << " / " << strike;
      EXPECT_EQ(critical, expectedCritical) << hp << " / " << strike;
    }
  }
}

// The last two cases have the numbers of the fight in which neither side hurts, 5 - 5 and 10 - 10.
// A single ability on either side is enough to change the answer, so the check has to use the
// effective strikes and not the bare attributes.
TEST(CanFinishBattleTest, TrueWhenEitherSideCanHurt) {
  struct Case {
    std::string description;
    HeroSpec hero;
    MonsterSpec monster;
    bool expected;
  };
  const Case cases[] = {
      {"both hurt", {.atk = 20, .def = 5}, {.atk = 10, .def = 5}, true},
      {"only the hero hurts", {.atk = 20, .def = 10}, {.atk = 10, .def = 5}, true},
      {"only the monster hurts", {.atk = 5, .def = 5}, {.atk = 10, .def = 5}, true},
      {"neither hurts", {.atk = 5, .def = 10}, {.atk = 10, .def = 5}, false},
      {"BrokenArmor's minimum strike",
       {.atk = 5, .def = 10, .abilities = {{P::BrokenArmor, "1"}}},
       {.atk = 10, .def = 5},
       true},
      {"MagicAttack ignores the hero's defence",
       {.atk = 5, .def = 10},
       {.atk = 10, .def = 5, .abilities = {{M::MagicAttack, ""}}},
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BattleSimulation::CanFinishBattle(Hero(c.hero), Monster(c.monster)), c.expected) << c.description;
  }
}

// With no dodges and no crits, a battle the hero survives costs it exactly the prediction.
class DeterministicBattleTest : public ::testing::Test {
 protected:
  // A fixed seed gives each test the same random draws on every run, so a failure can be repeated.
  void SetUp() override { platform::RandomSource::Seed(5); }

  // Simulates with and without a first-strike floor and checks both against the prediction.
  static void ExpectCostIsPrediction(const HeroSpec& heroSpec, const MonsterSpec& monsterSpec,
                                     const std::string& description) {
    const model::PlayerAttributes hero = Hero(heroSpec);
    const model::MonsterAttributes monster = Monster(monsterSpec);
    // Both orders are needed, since the monster gets one more turn when it strikes first.
    for (bool hasSenteHalo : {false, true}) {
      const BattleInputs inputs = InputsFor(hero, hasSenteHalo);
      int critical = 0;
      const std::int32_t predicted = BattleSimulation::GetAllDanmage(monster, hero, critical, inputs);
      // The equality holds only for a fight the hero survives, because one that ends with his fall
      // stops before all the predicted damage is dealt. A failure here leaves the helper and skips
      // the remaining order, but not the caller's other cases.
      ASSERT_LT(predicted, hero.hp) << description << " must be survivable, sente " << hasSenteHalo;
      const Log log = BattleSimulation::SimulateBattle(hero, monster, inputs);
      EXPECT_EQ(LostBy(log, true), predicted) << description << ", sente " << hasSenteHalo;
      // At least, not exactly, because the last strike may exceed what is left: 50 hp under
      // strikes of 7 need eight of them, which amount to 56.
      EXPECT_GE(LostBy(log, false), monster.hp) << description << ", sente " << hasSenteHalo;
      // Confirms the premise: a single miss or crit would make the comparison with the prediction
      // meaningless.
      for (const DanmageInfo& entry : log) EXPECT_EQ(entry.hitType, HitType::hit) << description;
    }
  }
};

// In the plain case the strikes are 25 and 15, so the hero pays 3 x 15 = 45, or 60 when the
// monster starts. New cases need enough hero hp for both orders. The long fight has strikes of 2
// against 400 hp, and 200 monster turns of 2 x 7 cost 2800 of his 5000.
TEST_F(DeterministicBattleTest, CostEqualsPredictionAcrossAbilities) {
  struct Case {
    std::string description;
    HeroSpec hero;
    MonsterSpec monster;
  };
  const Case cases[] = {
      {"plain", {.hp = 1000, .atk = 30, .def = 5}, {.hp = 100, .atk = 20, .def = 5}},
      {"combos on both sides",
       {.hp = 1000, .atk = 20, .abilities = {{P::Combo, "3"}}},
       {.hp = 250, .atk = 30, .def = 10, .abilities = {{M::Combo, "2"}}}},
      {"combo 0 on both sides",
       {.hp = 1000, .atk = 20, .abilities = {{P::Combo, "0"}}},
       {.hp = 250, .atk = 30, .def = 10, .abilities = {{M::Combo, "0"}}}},
      {"Solid leaves 1 per strike, summaries needed",
       {.hp = 1000, .atk = 50, .def = 5},
       {.hp = 30, .atk = 6, .def = 5, .abilities = {{M::Solid, ""}}}},
      {"Dauntless with MagicAttack",
       {.hp = 2000, .atk = 40, .def = 100},
       {.hp = 200, .atk = 10, .def = 10, .abilities = {{M::Dauntless, ""}, {M::MagicAttack, ""}}}},
      {"weakness replaces AtkMultiplier",
       {.hp = 1000, .atk = 50, .abilities = {{P::AtkMultiplier, "150"}, {P::DragonWeakness, ""}}},
       {.hp = 500, .atk = 15, .def = 20, .abilities = {{M::DragonRace, ""}}}},
      {"InjuryFree minimum strike",
       {.hp = 1000, .atk = 20, .def = 50, .abilities = {{P::InjuryFree, "5"}}},
       {.hp = 300, .atk = 48}},
      {"BrokenArmor minimum strike",
       {.hp = 1000, .atk = 10, .def = 10, .abilities = {{P::BrokenArmor, "1"}}},
       {.hp = 45, .atk = 15, .def = 10}},
      {"pre-battle damage",
       {.hp = 1000, .atk = 25, .def = 3},
       {.hp = 120, .atk = 13, .def = 5, .abilities = {{M::FixedDamage, "40"}, {M::PercentageDamage, "15"}}}},
      {"the monster cannot hurt", {.hp = 1000, .atk = 25, .def = 30}, {.hp = 120, .atk = 13, .def = 5}},
      {"Halo and a long fight",
       {.hp = 5000, .atk = 12, .def = 2},
       {.hp = 400, .atk = 9, .def = 10, .abilities = {{M::Halo, "Sente"}, {M::Combo, "2"}}}},
  };
  for (const Case& c : cases) ExpectCostIsPrediction(c.hero, c.monster, c.description);
}

TEST_F(DeterministicBattleTest, CostEqualsPredictionOverARangeOfNumbers) {
  // The monster's defence is 10, so the attack starts at 11, the smallest that hurts, and the
  // strikes run from 1 to 31 in steps of 6.
  for (std::int32_t atk = 11; atk <= 41; atk += 6) {
    for (std::int32_t monsterHp : {1, 7, 50, 99, 263}) {
      for (int heroCombo = 1; heroCombo <= 3; ++heroCombo) {
        for (int monsterCombo = 1; monsterCombo <= 3; ++monsterCombo) {
          // The slowest fight takes 263 hero turns, and the monster answers with at most 3 x 13 =
          // 39 per turn. That is 10,257 in all, far below 100,000, so each combination meets the
          // helper's demand that the hero survives.
          const HeroSpec hero{.hp = 100000, .atk = atk, .def = 4, .abilities = {{P::Combo, std::to_string(heroCombo)}}};
          const MonsterSpec monster{
              .hp = monsterHp, .atk = 17, .def = 10, .abilities = {{M::Combo, std::to_string(monsterCombo)}}};
          // All combinations share one test, so the label carries the four loop values to show
          // which of them failed.
          ExpectCostIsPrediction(hero, monster,
                                 "atk " + std::to_string(atk) + " hp " + std::to_string(monsterHp) + " combos " +
                                     std::to_string(heroCombo) + "/" + std::to_string(monsterCombo));
        }
      }
    }
  }
}

}  // namespace
}  // namespace battle_test
