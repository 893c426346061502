// MonsterAttributes: the monster's strike rules, pre-battle damage and ability texts.
#include "model/monster_attributes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "model/ability_list.h"
#include "model/int32_math.h"
#include "model/player_attributes.h"

namespace model {
namespace {

// Display name and introduction of each ability, by enumeration value. An introduction that
// takes the argument is prefix + arg + suffix.
struct AbilityText {
  std::string_view showName;
  std::string_view introductionPrefix;
  std::string_view introductionSuffix;
  // When false, the argument and the suffix are both left out of the introduction.
  bool introductionTakesArg;
};

// The row number is the enumeration value, so the order must follow MonsterAbilitiesType; a row
// inserted in the middle would shift the texts of the abilities after it. Combo's name is empty
// because GetAbilitiesTypeShowName builds it from the argument.
constexpr std::array<AbilityText, 13> kAbilityTexts{{
    {"固伤", "战斗开始前，固定造成", "点伤害", true},                                 // FixedDamage
    {"汲取", "战斗开始前，扣除玩家百分之", "生命", true},                             // PercentageDamage
    {"巫术", "攻击路过的玩家，造成", "点伤害", true},                                 // AroundDanmage
    {"夹击", "当从两个夹击单位中间路过时，生命值减半", "", false},                    // Clamp
    {"龙族", "龙族单位，可能有特点的弱点", "", false},                                // DragonRace
    {"兽人", "兽人族单位，可能有特定的弱点", "", false},                              // OrcRace
    {"吸血鬼", "吸血鬼单位，可能有特定的弱点", "", false},                            // VampireRace
    {"光环", "当前楼层的所有怪物将会先手攻击", "", false},                            // Halo
    {"逃跑", "尝试远离玩家", "", false},                                              // KeepAway
    {"魔攻", "攻击无视玩家防御", "", false},                                          // MagicAttack
    {"", "一回合攻击", "次", true},                                                   // Combo
    {"坚固", "若玩家攻击力高于怪物防御力，怪物防御力增加至玩家攻击力-1", "", false},  // Solid
    {"无畏", "若玩家攻击力高于怪物攻击力，怪物攻击力增加至玩家攻击力", "", false},    // Dauntless
}};

const AbilityText* FindAbilityText(MonsterAbilitiesType type) {
  const std::int32_t value = EnumValue(type);
  // Values can lie outside the enumeration's names; -1 or 13 gives null, which the callers turn
  // into an empty text.
  if (value < 0 || static_cast<std::size_t>(value) >= kAbilityTexts.size()) return nullptr;
  return &kAbilityTexts[static_cast<std::size_t>(value)];
}

// Nearest integer, ties to the even one, of a value well inside the 32-bit range.
std::int32_t RoundHalfToEven(float value) {
  const float whole = std::floor(value);
  const float fraction = value - whole;  // exact in binary floating point
  std::int32_t result = static_cast<std::int32_t>(whole);
  // 12.5 stays 12 and 17.5 becomes 18. The test is != 0 because an odd negative number leaves -1:
  // -2.5 has floor -3 and fraction 0.5, and goes up to -2.
  if (fraction > 0.5f || (fraction == 0.5f && result % 2 != 0)) ++result;
  return result;
}

// One matching pair of race and weakness is enough; further matches add nothing, since GetDanmage
// only asks yes or no.
bool HasWeaknessAgainst(const MonsterAttributes& monster, const PlayerAttributes& player) {
  using M = MonsterAbilitiesType;
  using P = PlayerAbilitiesType;
  return (monster.HasAbility(M::OrcRace) && player.HasAbility(P::OrcWeakness)) ||
         (monster.HasAbility(M::VampireRace) && player.HasAbility(P::VampireWeakness)) ||
         (monster.HasAbility(M::DragonRace) && player.HasAbility(P::DragonWeakness));
}

}  // namespace

namespace {

std::uint32_t AbilityBit(MonsterAbilitiesType type) {
  const std::int32_t value = EnumValue(type);
  // Combo, value 10, gives 1 << 10. The range test keeps the shift defined, and 0 marks a value
  // that has no bit.
  return value >= 0 && value < 32 ? std::uint32_t{1} << value : 0;
}

}  // namespace

void MonsterAttributes::ReadAbilityNumbers() {
  // Filled from scratch and assigned at the end, so a repeated call leaves no bits from the
  // previous lists.
  AbilityNumbers numbers;
  for (std::size_t i = 0; i < abilities.size(); ++i) {
    const std::uint32_t bit = AbilityBit(abilities[i]);
    // With FixedDamage listed twice and arguments "5" and "9", the second is skipped and 5 is
    // kept.
    if (bit == 0 || (numbers.present & bit) != 0) continue;  // the first position counts
    numbers.present |= bit;
    std::int32_t* target = nullptr;
    if (abilities[i] == MonsterAbilitiesType::FixedDamage) target = &numbers.fixedDamage;
    if (abilities[i] == MonsterAbilitiesType::PercentageDamage) target = &numbers.percentageDamage;
    if (abilities[i] == MonsterAbilitiesType::Combo) target = &numbers.combo;
    // Arguments of the other abilities are not parsed, so a text there that is no number does no
    // harm.
    if (target == nullptr) continue;
    try {
      *target = ParseInt32(abilitiesArgs.at(i));
    } catch (const std::exception&) {
      // Also reached when abilitiesArgs is shorter than abilities, as at() throws. The failure is
      // only remembered here, so loading goes on and the error appears when GetAbilitiesArgInt is
      // asked for the number.
      numbers.unreadable |= bit;
    }
  }
  numbers.read = true;
  abilityNumbers = numbers;
}

bool MonsterAttributes::HasAbility(MonsterAbilitiesType type) const {
  // Once read, the bits answer alone; a change to `abilities` stays unseen until
  // ReadAbilityNumbers runs again.
  if (abilityNumbers.read) return (abilityNumbers.present & AbilityBit(type)) != 0;
  return ContainsAbility(abilities, type);
}

const std::string& MonsterAttributes::GetAbilitiesArg(MonsterAbilitiesType type) const {
  // Goes to the lists even after ReadAbilityNumbers, which keeps numbers but no texts.
  return AbilityArg(abilities, abilitiesArgs, type);
}

std::int32_t MonsterAttributes::GetAbilitiesArgInt(MonsterAbilitiesType type, std::int32_t defaultValue) const {
  const AbilityNumbers& numbers = abilityNumbers;
  const std::uint32_t bit = AbilityBit(type);
  const bool cached = type == MonsterAbilitiesType::FixedDamage || type == MonsterAbilitiesType::PercentageDamage ||
                      type == MonsterAbilitiesType::Combo;
  // An unreadable argument takes the list path too, so the lookup fails there with its usual error
  // instead of returning the preset left in the cache.
  if (!numbers.read || !cached || (numbers.unreadable & bit) != 0) {
    return AbilityArgInt(abilities, abilitiesArgs, type, defaultValue);
  }
  // Needed because the cached fields have presets of their own: without Combo, numbers.combo is 1,
  // whatever default the caller passed.
  if ((numbers.present & bit) == 0) return defaultValue;
  if (type == MonsterAbilitiesType::FixedDamage) return numbers.fixedDamage;
  if (type == MonsterAbilitiesType::PercentageDamage) return numbers.percentageDamage;
  return numbers.combo;
}

std::int32_t MonsterAttributes::GetFinallyDEF(const PlayerAttributes& player) const {
  if (!HasAbility(MonsterAbilitiesType::Solid)) return def;
  // The player's multiplier counts here, a weakness does not.
  const std::int32_t justBelowAttack = WrapSub(player.GetMultiplierAtk(), 1);
  // Solid only ever raises the defence: if GetMultiplierAtk() gives 75, a def of 40 becomes 74 and
  // a def of 80 stays.
  return std::max(def, justBelowAttack);
}

std::int32_t MonsterAttributes::GetFinallyATK(const PlayerAttributes& player) const {
  if (!HasAbility(MonsterAbilitiesType::Dauntless)) return atk;
  // Unlike Solid, this takes the player's plain atk, without multiplier and without subtracting 1:
  // 30 against 80 becomes 80.
  return std::max(atk, player.atk);
}

std::int32_t MonsterAttributes::GetDanmage(const PlayerAttributes& player) const {
  // A weakness replaces the multiplier, it does not multiply it.
  const std::int32_t multiplier =
      HasWeaknessAgainst(*this, player) ? 200 : player.GetAbilitiesArgInt(PlayerAbilitiesType::AtkMultiplier, 100);
  const std::int32_t defence = GetFinallyDEF(player);
  // The multiplier is a percentage: atk 50 gives 75 at 150, and 100 with a weakness. The product
  // wraps before the division, so atk 20,000,000 at 200 comes out negative and the strike does no
  // damage.
  const std::int32_t attack = WrapMul(player.atk, multiplier) / 100;
  const std::int32_t damage = WrapSub(attack, defence);
  if (damage > 0) return damage;
  // BrokenArmor lifts a blocked strike to exactly 1 when its argument closes the gap. Attack 50
  // against defence 55 does 1 with an argument of 10, but 0 with 5, as the sum must exceed the
  // defence.
  if (player.HasAbility(PlayerAbilitiesType::BrokenArmor) &&
      WrapAdd(attack, player.GetAbilitiesArgInt(PlayerAbilitiesType::BrokenArmor, 0)) > defence) {
    return 1;
  }
  return 0;
}

std::int32_t MonsterAttributes::GetFixedDanmage() const {
  return GetAbilitiesArgInt(MonsterAbilitiesType::FixedDamage, 0);
}

std::int32_t MonsterAttributes::GetPercentageDanmage(std::int32_t heroHp) const {
  const std::int32_t percent = GetAbilitiesArgInt(MonsterAbilitiesType::PercentageDamage, 0);
  if (percent == 0) return 0;
  // 250 hp at 5 percent is 1250 / 100 = 12.5, which rounds to 12. The wrapped product divided by
  // 100 stays within about 21.5 million, as RoundHalfToEven requires.
  const float share = static_cast<float>(WrapMul(heroHp, percent)) / 100.0f;
  return RoundHalfToEven(share);
}

std::string MonsterAttributes::GetAbilitiesTypeShowName(MonsterAbilitiesType type) const {
  // Must precede the table lookup, whose name for Combo is empty; an argument of "3" gives "3连击".
  if (type == MonsterAbilitiesType::Combo) return GetAbilitiesArg(type) + "连击";
  const AbilityText* text = FindAbilityText(type);
  return text != nullptr ? std::string(text->showName) : std::string();
}

std::string MonsterAttributes::GetAbilitiesTypeIntroduction(MonsterAbilitiesType type, std::string_view arg) {
  const AbilityText* text = FindAbilityText(type);
  if (text == nullptr) return {};
  std::string introduction(text->introductionPrefix);
  // FixedDamage with "50" reads "战斗开始前，固定造成50点伤害". The argument is inserted as text and not
  // checked to be a number.
  if (text->introductionTakesArg) {
    introduction += arg;
    introduction += text->introductionSuffix;
  }
  return introduction;
}

}  // namespace model
