// Benchmark of the battle prediction: one fight (budget 15 ns, a hero with abilities too) and every monster of a full
// floor (budget 20 µs).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_simulation.h"
#include "model/monster_attributes.h"
#include "model/player_attributes.h"

namespace {

using M = model::MonsterAbilitiesType;
using P = model::PlayerAbilitiesType;

model::PlayerAttributes BenchHero() {
  model::PlayerAttributes hero;
  hero.hp = 5000;
  hero.atk = 120;
  hero.def = 60;
  hero.AddAbilitie(P::OrcWeakness, "");
  hero.AddAbilitie(P::InjuryFree, "3");
  hero.AddAbilitie(P::BrokenArmor, "5");
  hero.AddAbilitie(P::AtkMultiplier, "120");
  hero.AddAbilitie(P::Combo, "2");
  return hero;
}

model::MonsterAttributes BenchMonster(std::int32_t hp, std::int32_t atk, std::int32_t def,
                                      std::vector<std::pair<M, std::string>> abilities) {
  model::MonsterAttributes monster;
  monster.hp = hp;
  monster.atk = atk;
  monster.def = def;
  for (auto& [type, arg] : abilities) {
    monster.abilities.push_back(type);
    monster.abilitiesArgs.push_back(std::move(arg));
  }
  // As a loaded record: the arguments read into numbers once.
  monster.ReadAbilityNumbers();
  return monster;
}

// Monster kinds of a late floor, from plain to three abilities with arguments.
std::vector<model::MonsterAttributes> MonsterKinds() {
  return {
      BenchMonster(800, 150, 40, {}),
      BenchMonster(1200, 180, 60, {{M::Combo, "3"}}),
      BenchMonster(900, 200, 50, {{M::FixedDamage, "100"}, {M::PercentageDamage, "10"}}),
      BenchMonster(1500, 130, 70, {{M::OrcRace, ""}, {M::Solid, ""}}),
      BenchMonster(1000, 90, 55, {{M::Dauntless, ""}, {M::MagicAttack, ""}, {M::Combo, "2"}}),
      BenchMonster(2000, 160, 80, {{M::DragonRace, ""}, {M::Halo, "Sente"}, {M::PercentageDamage, "25"}}),
      BenchMonster(700, 140, 160, {{M::AroundDanmage, "50"}, {M::Clamp, ""}}),
      BenchMonster(1100, 170, 45, {{M::VampireRace, ""}, {M::KeepAway, ""}, {M::FixedDamage, "30"}}),
  };
}

// A full floor: 121 monsters cycling through the kinds.
std::vector<model::MonsterAttributes> FullFloor() {
  const std::vector<model::MonsterAttributes> kinds = MonsterKinds();
  std::vector<model::MonsterAttributes> floor;
  for (std::size_t cell = 0; cell < 121; ++cell) floor.push_back(kinds[cell % kinds.size()]);
  return floor;
}

BattleInputs BenchInputs(const model::PlayerAttributes& hero) {
  BattleInputs inputs;
  inputs.liveHeroHp = hero.hp;
  return inputs;
}

// The prediction of one fight of the monster kind state.range(0) against the hero.
void MeasureOneFight(benchmark::State& state, const model::PlayerAttributes& hero) {
  const model::MonsterAttributes monster = MonsterKinds()[static_cast<std::size_t>(state.range(0))];
  const BattleInputs inputs = BenchInputs(hero);
  for (auto _ : state) {
    int critical = 0;
    benchmark::DoNotOptimize(BattleSimulation::GetAllDanmage(monster, hero, critical, inputs));
    benchmark::DoNotOptimize(critical);
  }
}

void BM_GetAllDanmageOneMonster(benchmark::State& state) { MeasureOneFight(state, BenchHero()); }
BENCHMARK(BM_GetAllDanmageOneMonster)->DenseRange(0, 7);

// The same fights against the hero a search sees most: no abilities of his own (budget 15 ns).
void BM_GetAllDanmagePlainHero(benchmark::State& state) {
  model::PlayerAttributes hero;
  hero.hp = 5000;
  hero.atk = 120;
  hero.def = 60;
  MeasureOneFight(state, hero);
}
BENCHMARK(BM_GetAllDanmagePlainHero)->DenseRange(0, 7);

void BM_GetAllDanmageFullFloor(benchmark::State& state) {
  const model::PlayerAttributes hero = BenchHero();
  const std::vector<model::MonsterAttributes> floor = FullFloor();
  const BattleInputs inputs = BenchInputs(hero);
  for (auto _ : state) {
    std::int64_t total = 0;
    for (const model::MonsterAttributes& monster : floor) {
      int critical = 0;
      total += BattleSimulation::GetAllDanmage(monster, hero, critical, inputs);
      total += critical;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_GetAllDanmageFullFloor)->Unit(benchmark::kMicrosecond);

// Not budgeted: the whole battle log of one fight, for comparison.
void BM_SimulateBattle(benchmark::State& state) {
  const model::PlayerAttributes hero = BenchHero();
  const model::MonsterAttributes monster = MonsterKinds()[1];
  const BattleInputs inputs = BenchInputs(hero);
  for (auto _ : state) benchmark::DoNotOptimize(BattleSimulation::SimulateBattle(hero, monster, inputs));
}
BENCHMARK(BM_SimulateBattle);

}  // namespace
