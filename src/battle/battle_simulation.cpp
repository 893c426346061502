// BattleSimulation: the strike loop, its log with summaries and skip mode, and the prediction.
#include "battle/battle_simulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>

#include "framework/q_random.h"
#include "model/int32_math.h"

namespace {

using model::MonsterAbilitiesType;
using model::MonsterAttributes;
using model::PlayerAbilitiesType;
using model::PlayerAttributes;
using model::WrapAdd;
using model::WrapMul;
using model::WrapSub;

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// ⌈a ÷ b⌉ computed in single precision, b ≠ 0; a quotient beyond int32 saturates.
std::int32_t CeilDivideSingle(std::int32_t a, std::int32_t b) {
  // With 0 ≤ a < 2^24 and b ≥ 1 the single-precision quotient never rounds across an integer, so
  // exact integer division gives the same result, faster.
  if (a >= 0 && a < (1 << 24) && b >= 1) return a / b + (a % b != 0 ? 1 : 0);
  const float quotient = std::ceil(static_cast<float>(a) / static_cast<float>(b));
  if (quotient >= 2147483648.0f) return kInt32Max;
  if (quotient < -2147483648.0f) return kInt32Min;
  return static_cast<std::int32_t>(quotient);
}

// The product of the factors, held within the 32-bit range after each step (two 32-bit values
// always multiply within 64 bits).
std::int32_t SaturatingProduct(std::initializer_list<std::int32_t> factors) {
  std::int64_t product = 1;
  for (const std::int32_t factor : factors) product = std::clamp<std::int64_t>(product * factor, kInt32Min, kInt32Max);
  return static_cast<std::int32_t>(product);
}

// Strikes per turn. A count of 0 or less strikes once, in the loop and in the prediction alike,
// so that the prediction stays the cost of the deterministic battle.
std::int32_t HeroCombo(const PlayerAttributes& player) {
  return std::max(player.GetAbilitiesArgInt(PlayerAbilitiesType::Combo, 1), 1);
}

std::int32_t MonsterCombo(const MonsterAttributes& monster) {
  return std::max(monster.GetAbilitiesArgInt(MonsterAbilitiesType::Combo, 1), 1);
}

// One side's strikes, fixed for the whole battle.
struct Attack {
  std::int32_t damage;  // normal damage of one strike
  std::int32_t defenderDodge;
  std::int32_t attackerCrit;
  std::int32_t combo;
  std::int32_t* defenderHp;
  bool isPlayerGet;

  // A strike lands unless the 100 − dodge roll cannot succeed; a landed strike of non-zero damage
  // (doubled or not) removes hp.
  bool CanRemoveHp() const { return damage != 0 && WrapSub(100, defenderDodge) >= 1; }
};

// Appends single-strike entries while the log holds at most maxTurn entries and sums the rest.
class StrikeLog {
 public:
  StrikeLog(std::vector<DanmageInfo>& log, std::int32_t maxTurn) : log_(log), maxTurn_(maxTurn) {}

  void Add(const DanmageInfo& strike) {
    if (static_cast<std::int64_t>(log_.size()) <= maxTurn_) {
      log_.push_back(strike);
      return;
    }
    std::int32_t& sum = strike.isPlayerGet ? overHero_ : overMonster_;
    sum = WrapAdd(sum, strike.danmage);
  }

  void AddSummaries() {
    if (overHero_ != 0) log_.push_back({overHero_, true, HitType::hit});
    if (overMonster_ != 0) log_.push_back({overMonster_, false, HitType::hit});
  }

 private:
  std::vector<DanmageInfo>& log_;
  std::int32_t maxTurn_;
  std::int32_t overHero_ = 0;
  std::int32_t overMonster_ = 0;
};

// The skip-mode log: [monster total, hero total], both always present.
std::vector<DanmageInfo> Totals(const std::vector<DanmageInfo>& log) {
  std::int32_t toMonster = 0;
  std::int32_t toHero = 0;
  for (const DanmageInfo& entry : log) {
    std::int32_t& sum = entry.isPlayerGet ? toHero : toMonster;
    sum = WrapAdd(sum, entry.danmage);
  }
  return {{toMonster, false, HitType::hit}, {toHero, true, HitType::hit}};
}

// The attack increase that would save the hero one turn, under the plain attack − defence rule.
std::int32_t CriticalValue(const MonsterAttributes& monster, const PlayerAttributes& player, std::int32_t heroTurns) {
  const std::int32_t defenceOverAttack = WrapSub(monster.def, player.atk);
  if (heroTurns == 1) return 0;
  if (heroTurns == kInt32Max) return WrapAdd(defenceOverAttack, 1);
  return WrapAdd(CeilDivideSingle(monster.hp, WrapSub(heroTurns, 1)), defenceOverAttack);
}

}  // namespace

std::vector<DanmageInfo> BattleSimulation::SimulateBattle(PlayerAttributes player, MonsterAttributes monster,
                                                          const BattleInputs& inputs) {
  std::vector<DanmageInfo> log;
  const std::int32_t preBattle = GetAbilityDanmage(monster, inputs.liveHeroHp);
  if (preBattle >= 1) log.push_back({preBattle, true, HitType::hit});

  const std::array<Attack, 2> attacks{{
      {monster.GetDanmage(player), monster.dodge, player.crit, HeroCombo(player), &monster.hp, false},
      {player.GetDanmage(monster), player.dodge, monster.crit, MonsterCombo(monster), &player.hp, true},
  }};
  const bool stalemate = !attacks[0].CanRemoveHp() && !attacks[1].CanRemoveHp();

  StrikeLog strikeLog(log, inputs.maxTurn);
  std::size_t side = inputs.hasSenteHalo ? 1 : 0;
  std::int32_t strikesLeftInTurn = attacks[side].combo;
  std::int64_t strikes = 0;
  while (player.hp >= 1 && monster.hp >= 1 && !(stalemate && strikes == kStalemateStrikes)) {
    const Attack& attack = attacks[side];
    const HitType outcome = GetHitType(attack.damage, attack.defenderDodge, attack.attackerCrit);
    const std::int32_t removed = GetDanmageByHitType(attack.damage, outcome);
    *attack.defenderHp = WrapSub(*attack.defenderHp, removed);
    strikeLog.Add({removed, attack.isPlayerGet, outcome});
    ++strikes;
    if (--strikesLeftInTurn == 0) {
      side = 1 - side;
      strikesLeftInTurn = attacks[side].combo;
    }
  }
  strikeLog.AddSummaries();
  // Both still standing: the stalemate bound ended the loop, and the hero loses.
  if (player.hp >= 1 && monster.hp >= 1) log.push_back({std::max(player.hp, inputs.liveHeroHp), true, HitType::hit});

  if (inputs.skipBattle == 1) return Totals(log);
  return log;
}

std::int32_t BattleSimulation::GetAllDanmage(const MonsterAttributes& monster, const PlayerAttributes& player,
                                             int& critical, const BattleInputs& inputs) {
  const std::int32_t toMonster = monster.GetDanmage(player);
  const std::int32_t toHero = player.GetDanmage(monster);
  const std::int32_t preBattle = GetAbilityDanmage(monster, inputs.liveHeroHp);
  const std::int32_t monsterCombo = MonsterCombo(monster);
  const std::int32_t heroTurnDamage = SaturatingProduct({toMonster, HeroCombo(player)});
  if (heroTurnDamage < 1) {
    critical = WrapAdd(WrapSub(monster.def, player.atk), 1);
    return kInt32Max;
  }
  const std::int32_t heroTurns = CeilDivideSingle(monster.hp, heroTurnDamage);
  // The hero's last turn ends the fight, so the monster gets one turn fewer unless it starts.
  const std::int32_t monsterTurns = inputs.hasSenteHalo ? heroTurns : WrapSub(heroTurns, 1);
  critical = CriticalValue(monster, player, heroTurns);
  // Saturated, not wrapped: a cost beyond 32 bits is a fight that cannot be won, never a cheap one.
  const std::int64_t cost = std::int64_t{preBattle} + SaturatingProduct({toHero, monsterCombo, monsterTurns});
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(cost, kInt32Min, kInt32Max));
}

bool BattleSimulation::CanFinishBattle(const PlayerAttributes& player, const MonsterAttributes& monster) {
  return monster.GetDanmage(player) != 0 || player.GetDanmage(monster) != 0;
}

HitType BattleSimulation::GetHitType(int danmage, int dodge, int crit) {
  using QFrame::QUtility::QRandom;
  if (!QRandom::ProbabilityDo(WrapSub(100, dodge))) return HitType::Miss;
  // Drawn even for a strike that cannot be critical, so every landed strike consumes two draws.
  const bool critical = QRandom::ProbabilityDo(crit);
  return critical && danmage >= 1 ? HitType::Crit : HitType::hit;
}

std::int32_t BattleSimulation::GetDanmageByHitType(std::int32_t damageSource, HitType hitType) {
  switch (hitType) {
    case HitType::Miss:
      return 0;
    case HitType::Crit:
      return WrapMul(damageSource, 2);
    case HitType::hit:
      break;
  }
  return damageSource;
}

std::int32_t BattleSimulation::GetAbilityDanmage(const MonsterAttributes& monster, std::int32_t liveHeroHp) {
  return WrapAdd(monster.GetFixedDanmage(), monster.GetPercentageDanmage(liveHeroHp));
}
