// BattleSimulation: the strike-by-strike battle log of one fight and the predicted cost of a fight.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/danmage_info.h"
#include "model/monster_attributes.h"
#include "model/player_attributes.h"

// What a battle reads from outside the two fighters, read by the caller at call time.
struct BattleInputs {
  // The floor's first-strike flag: while true, the monster strikes first.
  bool hasSenteHalo = false;
  // The "SkipBattle" setting: only 1 (skip, totals only) changes the log.
  int skipBattle = 0;
  // Single-strike entries are appended while the log holds 0 … maxTurn entries; later strikes
  // are summed into the two summary entries.
  std::int32_t maxTurn = 40;
  // The live hero's hp, the base of percentage damage (not the hp of the attributes passed in).
  std::int32_t liveHeroHp = 0;
};

// Decides every fight between the hero and one monster, with no state of its own: the battle
// log, which the presentation plays back and applies to the live hero, and the prediction, which
// refuses hopeless fights and feeds the damage previews and the handbook. Randomness comes only
// from dodge and crit, through QRandom: each strike draws once (dodged) or twice (not dodged), in
// strike order, so a seeded random source replays a battle exactly. Integer arithmetic of the
// battle wraps in 32 bits; the prediction saturates, so that a hopeless fight never looks cheap.
// An ability argument that is not an integer throws model::FormatError to the caller.
//
// A fight in which no strike can ever remove hp — each side's strike either does 0 damage or is
// always dodged (the defender's dodge ≥ 100) — would never end. Such a stalemate stops after
// kStalemateStrikes strikes and is a loss for the hero: the log then ends with an extra hero entry
// {hero's remaining hp, hero, hit}, the remaining hp being the larger of the hero copy's and the
// live hp, so applying the log leaves the live hero at 0 hp or below. A fight that can make any
// progress, however unlikely each strike is to land, runs to its end.
class BattleSimulation {
 public:
  static constexpr int kStalemateStrikes = 1000;

  // The battle log of `player` against `monster`: the pre-battle entry (when ≥ 1), single strikes
  // up to the maxTurn bound, then the hero's and the monster's summaries of later strikes (each
  // only when not 0), then the stalemate entry if any. With skipBattle 1 the log is exactly
  // [monster total, hero total]. The copies' hp fall strike by strike; the pre-battle damage does
  // not lower the hero copy's hp.
  static std::vector<DanmageInfo> SimulateBattle(model::PlayerAttributes player, model::MonsterAttributes monster,
                                                 const BattleInputs& inputs);

  // The hp the fight would cost the hero, without dodges or crits, and into `critical` how much
  // more attack would save the hero one turn (0 when the monster falls in the first hero turn).
  // 2147483647 when the hero cannot hurt the monster, or when the cost is that much or more
  // (both: the fight cannot be won); critical is def − atk + 1 in the first case. A combo
  // count of 0 or less counts as 1, as in the battle. Only hasSenteHalo and liveHeroHp of
  // `inputs` are read.
  static std::int32_t GetAllDanmage(const model::MonsterAttributes& monster, const model::PlayerAttributes& player,
                                    int& critical, const BattleInputs& inputs);

  // True when at least one side's normal strike removes hp.
  static bool CanFinishBattle(const model::PlayerAttributes& player, const model::MonsterAttributes& monster);

 private:
  // Outcome of one strike of normal damage `danmage` against a defender of `dodge` by an attacker
  // of `crit`: Miss when the 100 − dodge roll fails (one draw), else a second draw decides Crit,
  // which a strike of less than 1 damage never is.
  static HitType GetHitType(int danmage, int dodge, int crit);
  // Miss → 0, Crit → twice, hit → as it is.
  static std::int32_t GetDanmageByHitType(std::int32_t damageSource, HitType hitType);
  // The hp the monster takes from the hero before the first strike: FixedDamage plus the
  // PercentageDamage share of `liveHeroHp`.
  static std::int32_t GetAbilityDanmage(const model::MonsterAttributes& monster, std::int32_t liveHeroHp);
};
