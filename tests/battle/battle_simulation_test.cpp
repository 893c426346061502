// Tests of SimulateBattle: strike order, outcomes and their draws, the log's bound, skip mode and stalemates.
#include "battle/battle_simulation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/support/battle_test_support.h"
#include "model/number_text.h"
#include "platform/random_source.h"

namespace battle_test {
namespace {

// Runs whole fights through SimulateBattle and compares the returned log with results worked out
// by hand. Small specs are turned into a hero and a monster, BattleInputs adds the live hp, the
// first-strike flag, the entry bound and the skip setting, and the log is then checked entry by
// entry or through Strikers and LostBy. In an entry, isPlayerGet tells who lost the hp, so true
// marks a monster strike. Dodge and crit draw from the shared random source, which is seeded
// before each test and must be seeded again wherever a test replays its draws.
class SimulateBattleTest : public ::testing::Test {
 protected:
  // Gives each test the same draws whatever ran before it, since the random source is shared by
  // the whole process.
  void SetUp() override { platform::RandomSource::Seed(20240611); }

  static Log Simulate(const HeroSpec& hero, const MonsterSpec& monster, BattleInputs inputs) {
    return BattleSimulation::SimulateBattle(Hero(hero), Monster(monster), inputs);
  }

  // Takes the live hp from the hero's own spec, so copy and live hero start equal. Tests that need
  // them to differ, or need another maxTurn or skipBattle, fill BattleInputs themselves and use
  // the other overload.
  static Log Simulate(const HeroSpec& hero, const MonsterSpec& monster, bool hasSenteHalo = false) {
    return Simulate(hero, monster, InputsFor(Hero(hero), hasSenteHalo));
  }
};

TEST_F(SimulateBattleTest, OneStrikeKillEndsBeforeTheMonsterStrikes) {
  struct Case {
    std::string description;
    MonsterSpec monster;
    Log expected;
  };
  // Attack 100 against defence 0 logs the full 100, not the 50 hp the monster had left. Pre-battle
  // damage comes first and is marked as lost by the hero; 10 percent of the default 1000 hp gives
  // 100.
  const Case cases[] = {
      {"no pre-battle damage", {.hp = 50}, {{100, false, HitType::hit}}},
      {"FixedDamage",
       {.hp = 50, .abilities = {{M::FixedDamage, "7"}}},
       {{7, true, HitType::hit}, {100, false, HitType::hit}}},
      {"PercentageDamage of the live 1000 hp",
       {.hp = 50, .abilities = {{M::PercentageDamage, "10"}}},
       {{100, true, HitType::hit}, {100, false, HitType::hit}}},
      {"pre-battle damage below 1 gets no entry",
       {.hp = 50, .abilities = {{M::FixedDamage, "-3"}}},
       {{100, false, HitType::hit}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Simulate({.atk = 100}, c.monster), c.expected) << c.description;
  }
}

TEST_F(SimulateBattleTest, TurnsRunAsManyStrikesAsTheCombo) {
  struct Case {
    std::string description;
    HeroSpec hero;
    MonsterSpec monster;
    bool hasSenteHalo;
    std::string expectedStrikers;
  };
  const HeroSpec comboHero{.atk = 10, .abilities = {{P::Combo, "2"}}};
  const MonsterSpec comboMonster{.hp = 65, .atk = 1, .abilities = {{M::Combo, "3"}}};
  // With 65 hp against strikes of 10 the monster falls to the hero's seventh strike, the first of
  // his fourth turn, so the log ends in a single H. In the second case two strikes of 2 use up the
  // hero's 4 hp and the third combo strike is never made.
  const Case cases[] = {
      {"the monster falls in the middle of the hero's turn", comboHero, comboMonster, false, "HHMMMHHMMMHHMMMH"},
      {"the hero falls in the middle of the monster's turn",
       {.hp = 4, .atk = 10, .abilities = {{P::Combo, "2"}}},
       {.hp = 1000, .atk = 2, .abilities = {{M::Combo, "3"}}},
       false,
       "HHMM"},
      {"a first-strike floor starts with the monster's whole turn", comboHero, comboMonster, true,
       "MMMHHMMMHHMMMHHMMMH"},
      {"combo 0 and below strike once",
       {.atk = 10, .abilities = {{P::Combo, "0"}}},
       {.hp = 25, .atk = 1, .abilities = {{M::Combo, "-4"}}},
       false,
       "HMHMH"},
  };
  for (const Case& c : cases) {
    const Log log = Simulate(c.hero, c.monster, c.hasSenteHalo);
    EXPECT_EQ(Strikers(log), c.expectedStrikers) << c.description;
    for (const DanmageInfo& entry : log) {
      // Defence and crit are 0 on both sides in these cases, so the damage of a strike is exactly
      // the striker's attack.
      EXPECT_EQ(entry.danmage, entry.isPlayerGet ? c.monster.atk : c.hero.atk) << c.description;
      EXPECT_EQ(entry.hitType, HitType::hit) << c.description;
    }
  }
}

TEST_F(SimulateBattleTest, StrikesAgainstAnAlwaysDodgingSideMiss) {
  struct Case {
    std::string description;
    HeroSpec hero;
    MonsterSpec monster;
    bool dodgerIsHero;
  };
  // Dodge above 100 must act like 100. The certain crits given to the strikers in two cases show
  // that a dodged strike stays a Miss and is not turned into a Crit.
  const Case cases[] = {
      {"monster dodge 100", {.hp = 100, .atk = 20, .crit = 100}, {.atk = 10, .dodge = 100}, false},
      {"monster dodge 250", {.hp = 100, .atk = 20}, {.atk = 10, .dodge = 250}, false},
      {"hero dodge 100", {.atk = 20, .dodge = 100}, {.atk = 10, .crit = 100}, true},
      {"hero dodge 180", {.atk = 20, .dodge = 180}, {.atk = 10}, true},
  };
  for (const Case& c : cases) {
    const Log log = Simulate(c.hero, c.monster);
    ASSERT_FALSE(log.empty()) << c.description;
    for (const DanmageInfo& entry : log) {
      // True for strikes aimed at the dodging side. These must cost 0 hp, while strikes in the
      // other direction must never miss, as that side has dodge 0.
      if (entry.isPlayerGet == c.dodgerIsHero) {
        EXPECT_EQ(entry, (DanmageInfo{0, c.dodgerIsHero, HitType::Miss})) << c.description;
      } else {
        EXPECT_NE(entry.hitType, HitType::Miss) << c.description;
      }
    }
    // The side that never gets hit wins.
    EXPECT_EQ(LostBy(log, !c.dodgerIsHero), c.dodgerIsHero ? c.monster.hp : c.hero.hp) << c.description;
  }
}

TEST_F(SimulateBattleTest, CertainCritsDoubleEveryStrikeThatLands) {
  for (int crit : {100, 150}) {
    BattleInputs inputs = InputsFor(Hero({}));
    // High enough that no strike is folded into a summary entry, which would hide its hit type and
    // upset the two counters.
    inputs.maxTurn = 100000;
    const Log log = Simulate({.atk = 10, .crit = crit}, {.hp = 1000, .atk = 1, .dodge = 50}, inputs);
    int crits = 0;
    int misses = 0;
    for (const DanmageInfo& entry : log) {
      // Monster strikes have crit 0 and are not what this test is about.
      if (entry.isPlayerGet) continue;
      if (entry.hitType == HitType::Miss) {
        EXPECT_EQ(entry.danmage, 0);
        ++misses;
      } else {
        EXPECT_EQ(entry, (DanmageInfo{20, false, HitType::Crit})) << crit;
        ++crits;
      }
    }
    // Each landed strike does 10 doubled to 20, so 1000 hp need exactly 50 of them, however many
    // strikes are dodged in between.
    EXPECT_EQ(crits, 50) << crit;
    EXPECT_GT(misses, 0) << crit;
  }
}

TEST_F(SimulateBattleTest, StrikeOfNoDamageIsNeverCritical) {
  // The hero's attack 5 does nothing against defence 10; the monster ends the fight.
  const Log log = Simulate({.hp = 30, .atk = 5, .crit = 100}, {.atk = 10, .def = 10, .crit = 100});
  // The monster's 10 doubles to 20, so its second strike brings the hero's 30 hp below 0 and ends
  // the fight.
  EXPECT_EQ(Strikers(log), "HMHM");
  for (const DanmageInfo& entry : log) {
    const DanmageInfo expected =
        entry.isPlayerGet ? DanmageInfo{20, true, HitType::Crit} : DanmageInfo{0, false, HitType::hit};
    EXPECT_EQ(entry, expected);
  }
}

TEST_F(SimulateBattleTest, EachStrikeDrawsOnceWhenDodgedAndTwiceOtherwise) {
  constexpr std::uint64_t kSeed = 77;
  // The test records the stream that follows this seed, then seeds again and lets the battle
  // consume the same stream. The log can thus be predicted draw by draw.
  platform::RandomSource::Seed(kSeed);
  std::vector<int> draws;
  for (int i = 0; i < 1000; ++i) draws.push_back(platform::RandomSource::RangeInclusive(1, 100));

  // The monster's strikes do 0 against defence 5 but still roll for crit.
  const HeroSpec hero{.atk = 3, .def = 5, .crit = 40, .dodge = 30};
  const MonsterSpec monster{.hp = 60, .atk = 5, .crit = 50, .dodge = 20};
  BattleInputs inputs = InputsFor(Hero(hero));
  // Each strike needs an entry of its own, or the walk over the log below would lose its place in
  // the recorded draws.
  inputs.maxTurn = 1000;
  platform::RandomSource::Seed(kSeed);
  const Log log = Simulate(hero, monster, inputs);

  std::size_t next = 0;
  for (const DanmageInfo& entry : log) {
    const bool heroStrikes = !entry.isPlayerGet;
    const int dodge = heroStrikes ? monster.dodge : hero.dodge;
    const int crit = heroStrikes ? hero.crit : monster.crit;
    // Damage before crits: 3 against the monster's defence 0, and 5 against the hero's defence 5,
    // which leaves 0.
    const int damage = heroStrikes ? 3 : 0;
    HitType expected = HitType::Miss;
    // A strike lands on a draw of at most 100 minus dodge. With the monster's dodge of 20, draws 1
    // to 80 land and 81 to 100 miss, and a miss uses up no second draw.
    if (draws.at(next++) <= 100 - dodge) {
      // The draw has to stand before the damage check. With the operands swapped, a strike of 0
      // damage would skip its crit draw and all later predictions would shift by one.
      expected = draws.at(next++) <= crit && damage >= 1 ? HitType::Crit : HitType::hit;
    }
    EXPECT_EQ(entry.hitType, expected);
  }
  // Not an equality, because a final crit of 6 can take more than the hp that are left, for
  // example 63 in total from a monster with 60.
  EXPECT_GE(LostBy(log, false), monster.hp);
  // Nothing else drew: the next draw is the one after those the strikes consumed.
  EXPECT_EQ(platform::RandomSource::RangeInclusive(1, 100), draws.at(next));
}

TEST_F(SimulateBattleTest, PreBattleDamageUsesTheLiveHpAndSparesTheCopy) {
  // The copy has 50 hp: the 100 of pre-battle damage would kill it, yet it takes five strikes.
  const HeroSpec hero{.hp = 50, .atk = 1};
  BattleInputs inputs = InputsFor(Hero(hero));
  inputs.liveHeroHp = 1000;
  const Log log = Simulate(hero, {.hp = 1000, .atk = 10, .abilities = {{M::PercentageDamage, "10"}}}, inputs);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), (DanmageInfo{100, true, HitType::hit}));
  // The leading M is the pre-battle entry, not a strike. After it the hero strikes first, and the
  // fifth monster strike of 10 uses up the copy's 50 hp.
  EXPECT_EQ(Strikers(log), "MHMHMHMHMHM");
}

// A 60-strike battle: the hero (30 hp) strikes 2 and takes 1, so the 30th monster strike ends it.
TEST_F(SimulateBattleTest, StrikesBeyondMaxTurnAreSummedPerSide) {
  struct Case {
    std::string description;
    MonsterSpec monster;
    bool hasSenteHalo;
    std::int32_t maxTurn;
    std::size_t ownEntries;  // single strikes with an entry of their own
    Log expectedTail;
  };
  const MonsterSpec sixtyStrikes{.hp = 1000, .atk = 1};
  // A strike keeps its own entry while the log holds at most maxTurn entries, so maxTurn 40 gives
  // 41. Those are 21 hero and 20 monster strikes of the 60; the other 10 monster strikes sum to 10
  // and the other 9 hero strikes, at 2 each, to 18. A pre-battle entry takes one of the 41 places.
  const Case cases[] = {
      {"41 strikes, then 10 hero and 9 monster strikes summed",
       sixtyStrikes,
       false,
       40,
       41,
       {{10, true, HitType::hit}, {18, false, HitType::hit}}},
      {"a pre-battle entry leaves room for 40 strikes",
       {.hp = 1000, .atk = 1, .abilities = {{M::FixedDamage, "5"}}},
       false,
       40,
       40,
       {{10, true, HitType::hit}, {20, false, HitType::hit}}},
      {"the hero's sum of 0 gets no entry", {.hp = 60, .atk = 0}, true, 40, 41, {{20, false, HitType::hit}}},
      {"maxTurn 0 keeps only the first strike",
       sixtyStrikes,
       false,
       0,
       1,
       {{30, true, HitType::hit}, {58, false, HitType::hit}}},
      {"a short battle has no summaries", sixtyStrikes, false, 60, 60, {}},
  };
  for (const Case& c : cases) {
    const HeroSpec hero{.hp = 30, .atk = 2};
    BattleInputs inputs = InputsFor(Hero(hero), c.hasSenteHalo);
    inputs.maxTurn = c.maxTurn;
    const Log log = Simulate(hero, c.monster, inputs);
    // The one case with an ability has FixedDamage, which adds one entry ahead of the strikes.
    const std::size_t preBattle = c.monster.abilities.empty() ? 0 : 1;
    // Has to be fatal: the indexing and the tail iterators below rely on this size.
    ASSERT_EQ(log.size(), preBattle + c.ownEntries + c.expectedTail.size()) << c.description;
    for (std::size_t i = 0; i < c.ownEntries; ++i) {
      // Strikes alternate, so even indexes belong to whoever starts: the hero, or the monster when
      // hasSenteHalo is set.
      const bool heroStrikes = (i % 2 == 0) != c.hasSenteHalo;
      const DanmageInfo expected =
          heroStrikes ? DanmageInfo{2, false, HitType::hit} : DanmageInfo{c.monster.atk, true, HitType::hit};
      EXPECT_EQ(log[preBattle + i], expected) << c.description << ", strike " << i + 1;
    }
    const Log tail(log.end() - static_cast<std::ptrdiff_t>(c.expectedTail.size()), log.end());
    EXPECT_EQ(tail, c.expectedTail) << c.description;
  }
}

TEST_F(SimulateBattleTest, SkipModeLeavesOnlyTheTwoTotals) {
  struct Case {
    std::string description;
    HeroSpec hero;
    MonsterSpec monster;
    Log expected;
  };
  // The monster's loss comes first and the hero's second, the reverse of the summary entries in a
  // full log, and totals of 0 are kept. In the long battle 30 hero strikes of 2 make 60, and the
  // hero loses 30 to strikes plus 5 before the battle, 35 in all.
  const Case cases[] = {
      {"a long battle with pre-battle damage",
       {.hp = 30, .atk = 2},
       {.hp = 1000, .atk = 1, .abilities = {{M::FixedDamage, "5"}}},
       {{60, false, HitType::hit}, {35, true, HitType::hit}}},
      {"a one-strike win", {.atk = 100}, {.hp = 50}, {{100, false, HitType::hit}, {0, true, HitType::hit}}},
      {"a monster already down", {.atk = 100}, {.hp = 0}, {{0, false, HitType::hit}, {0, true, HitType::hit}}},
      {"a hero already down", {.hp = 0, .atk = 100}, {.hp = 50}, {{0, false, HitType::hit}, {0, true, HitType::hit}}},
  };
  for (const Case& c : cases) {
    BattleInputs inputs = InputsFor(Hero(c.hero));
    inputs.skipBattle = 1;
    EXPECT_EQ(Simulate(c.hero, c.monster, inputs), c.expected) << c.description;
  }
}

TEST_F(SimulateBattleTest, OtherSkipSettingsKeepTheFullLog) {
  const HeroSpec hero{.hp = 30, .atk = 2};
  const MonsterSpec monster{.hp = 1000, .atk = 1};
  const Log shown = Simulate(hero, monster);
  // 41 single strikes plus one sum per side, which also pins the maxTurn that BattleInputs has by
  // default.
  ASSERT_EQ(shown.size(), 43u);
  for (int skipBattle : {2, -1, 7}) {
    BattleInputs inputs = InputsFor(Hero(hero));
    inputs.skipBattle = skipBattle;
    EXPECT_EQ(Simulate(hero, monster, inputs), shown) << skipBattle;
  }
}

TEST_F(SimulateBattleTest, FightThatCannotProgressIsLostAfterTheStalemateBound) {
  struct Case {
    std::string description;
    HeroSpec hero;
    MonsterSpec monster;
    bool hasSenteHalo;
    std::size_t preBattle;  // entries before the strikes
  };
  // Each case blocks damage in both directions, by certain dodging, by an attack no higher than
  // the defence, or by one of each. All heroes have 70 hp, which is the amount the closing entry
  // is checked for.
  const Case cases[] = {
      {"both sides always dodge", {.hp = 70, .atk = 10, .crit = 50, .dodge = 100}, {.atk = 10, .dodge = 100}, false, 0},
      {"the monster always dodges and cannot hurt", {.hp = 70, .atk = 10}, {.atk = 0, .dodge = 120}, false, 0},
      {"the hero always dodges and cannot hurt", {.hp = 70, .atk = 1, .dodge = 100}, {.atk = 10, .def = 5}, true, 0},
      {"neither can hurt, with combos and pre-battle damage",
       {.hp = 70, .atk = 1, .def = 20, .abilities = {{P::Combo, "3"}}},
       {.atk = 10, .def = 5, .abilities = {{M::Combo, "2"}, {M::FixedDamage, "9"}}},
       false,
       1},
  };
  for (const Case& c : cases) {
    BattleInputs inputs = InputsFor(Hero(c.hero), c.hasSenteHalo);
    // Keeps the fruitless strikes as separate entries, so the log's size shows at which strike the
    // fight was given up.
    inputs.maxTurn = 5000;
    const Log log = Simulate(c.hero, c.monster, inputs);
    ASSERT_EQ(log.size(), c.preBattle + BattleSimulation::kStalemateStrikes + 1) << c.description;
    EXPECT_EQ(log.back(), (DanmageInfo{70, true, HitType::hit})) << c.description;
    EXPECT_EQ(LostBy(log, false), 0) << c.description;
    // The presentation applies the log to the live hp: the hero ends at 0 or below.
    EXPECT_LE(c.hero.hp - LostBy(log, true), 0) << c.description;

    inputs.skipBattle = 1;
    const Log totals = Simulate(c.hero, c.monster, inputs);
    ASSERT_EQ(totals.size(), 2u) << c.description;
    EXPECT_EQ(totals[0], (DanmageInfo{0, false, HitType::hit})) << c.description;
    // 70 in most cases and 79 in the one with pre-battle damage, hence a lower bound.
    EXPECT_GE(totals[1].danmage, c.hero.hp) << c.description;
  }
}

TEST_F(SimulateBattleTest, StalemateRemovesTheLargerOfCopyAndLiveHp) {
  const HeroSpec hero{.hp = 10, .atk = 10, .dodge = 100};
  BattleInputs inputs = InputsFor(Hero(hero));
  // Removing only the copy's 10 hp would leave the live hero standing with 490 after a lost fight.
  inputs.liveHeroHp = 500;
  const Log log = Simulate(hero, {.atk = 10, .dodge = 100}, inputs);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), (DanmageInfo{500, true, HitType::hit}));
}

TEST_F(SimulateBattleTest, LongRunWithoutDamageDoesNotEndAFightThatCanProgress) {
  // 1500 harmless monster strikes, then the hero's one-strike kill.
  const HeroSpec hero{.atk = 100};
  // The monster must go first, as otherwise the hero's opening strike would end the fight before
  // the harmless run starts.
  BattleInputs inputs = InputsFor(Hero(hero), true);
  inputs.maxTurn = 100000;
  const Log log = Simulate(hero, {.hp = 100, .atk = 0, .abilities = {{M::Combo, "1500"}}}, inputs);
  ASSERT_EQ(log.size(), 1501u);
  EXPECT_EQ(log.back(), (DanmageInfo{100, false, HitType::hit}));
  EXPECT_EQ(LostBy(log, true), 0);
}

TEST_F(SimulateBattleTest, StrikesThatRarelyLandStillEndTheFight) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    platform::RandomSource::Seed(seed);
    // One strike in a hundred lands for 1 hp and three are needed, so the fight usually takes
    // hundreds of strikes. LostBy also counts the summary entries, so the default maxTurn does not
    // disturb the sums.
    const Log log = Simulate({.atk = 1}, {.hp = 3, .atk = 0, .dodge = 99});
    EXPECT_EQ(LostBy(log, false), 3) << seed;
    EXPECT_EQ(LostBy(log, true), 0) << seed;
  }
}

TEST_F(SimulateBattleTest, UnreadableAbilityArgumentReachesTheCaller) {
  struct Case {
    std::string description;
    HeroSpec hero;
    MonsterSpec monster;
  };
  const Case cases[] = {
      {"monster Combo", {}, {.abilities = {{M::Combo, "three"}}}},
      {"hero Combo", {.abilities = {{P::Combo, "2x"}}}, {}},
      {"FixedDamage", {}, {.abilities = {{M::FixedDamage, "1.5"}}}},
      {"PercentageDamage", {}, {.abilities = {{M::PercentageDamage, ""}}}},
  };
  for (const Case& c : cases) {
    // The error must leave the simulation as an exception, not be replaced by a default value,
    // whichever side's argument is unreadable.
    EXPECT_THROW(Simulate(c.hero, c.monster), model::FormatError) << c.description;
    int critical = 0;
    // GetAllDanmage is a second way into the same arguments and must fail alike. It takes the
    // monster before the hero, the other way round from Simulate.
    EXPECT_THROW(BattleSimulation::GetAllDanmage(Monster(c.monster), Hero(c.hero), critical, InputsFor(Hero(c.hero))),
                 model::FormatError)
        << c.description;
  }
}

}  // namespace
}  // namespace battle_test
