// Builders of heroes, monsters and battle inputs for the battle tests, and log helpers.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_simulation.h"
#include "battle/danmage_info.h"
#include "model/enum_names.h"
#include "model/monster_attributes.h"
#include "model/player_attributes.h"

inline void PrintTo(const DanmageInfo& entry, std::ostream* out) {
  *out << "{" << entry.danmage << ", " << (entry.isPlayerGet ? "hero" : "monster") << ", "
       << model::EnumName(entry.hitType) << "}";
}

namespace battle_test {

using M = model::MonsterAbilitiesType;
using P = model::PlayerAbilitiesType;
using Log = std::vector<DanmageInfo>;

struct HeroSpec {
  std::int32_t hp = 1000;
  std::int32_t atk = 10;
  std::int32_t def = 0;
  std::int32_t crit = 0;
  std::int32_t dodge = 0;
  std::vector<std::pair<P, std::string>> abilities = {};
};

struct MonsterSpec {
  std::int32_t hp = 100;
  std::int32_t atk = 10;
  std::int32_t def = 0;
  std::int32_t crit = 0;
  std::int32_t dodge = 0;
  std::vector<std::pair<M, std::string>> abilities = {};
};

inline model::PlayerAttributes Hero(const HeroSpec& spec) {
  model::PlayerAttributes hero;
  hero.hp = spec.hp;
  hero.atk = spec.atk;
  hero.def = spec.def;
  hero.crit = spec.crit;
  hero.dodge = spec.dodge;
  for (const auto& [type, arg] : spec.abilities) hero.AddAbilitie(type, arg);
  return hero;
}

inline model::MonsterAttributes Monster(const MonsterSpec& spec) {
  model::MonsterAttributes monster;
  monster.hp = spec.hp;
  monster.atk = spec.atk;
  monster.def = spec.def;
  monster.crit = spec.crit;
  monster.dodge = spec.dodge;
  for (const auto& [type, arg] : spec.abilities) {
    monster.abilities.push_back(type);
    monster.abilitiesArgs.push_back(arg);
  }
  return monster;
}

// Inputs of a battle whose live hero is `hero`.
inline BattleInputs InputsFor(const model::PlayerAttributes& hero, bool hasSenteHalo = false) {
  BattleInputs inputs;
  inputs.hasSenteHalo = hasSenteHalo;
  inputs.liveHeroHp = hero.hp;
  return inputs;
}

// Who struck, entry by entry: 'H' when the hero struck (the monster lost the hp), 'M' when the
// monster did.
inline std::string Strikers(const Log& log) {
  std::string strikers;
  for (const DanmageInfo& entry : log) strikers += entry.isPlayerGet ? 'M' : 'H';
  return strikers;
}

// The hp the log removes from the hero (heroSide) or from the monster.
inline std::int64_t LostBy(const Log& log, bool heroSide) {
  std::int64_t sum = 0;
  for (const DanmageInfo& entry : log) {
    if (entry.isPlayerGet == heroSide) sum += entry.danmage;
  }
  return sum;
}

}  // namespace battle_test
