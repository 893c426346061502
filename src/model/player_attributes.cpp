// PlayerAttributes: ability lookups, the monster's strike against the hero and the attribute hash.
#include "model/player_attributes.h"

#include <algorithm>
#include <cstddef>

#include "model/ability_list.h"
#include "model/int32_math.h"
#include "model/monster_attributes.h"
#include "model/record_compare.h"

namespace model {
namespace {

// h ← h × 23 + value, wrapping in 32 bits.
constexpr std::int32_t Mix(std::int32_t hash, std::int32_t value) { return WrapAdd(WrapMul(hash, 23), value); }

// x XOR (y shifted left by 2), in 32 bits.
std::int32_t CellCode(platform::Vector2Int cell) {
  // Shifting as unsigned keeps a negative y well defined. Cell (3, 5) gives 3 XOR 20 = 23.
  const std::uint32_t shifted = static_cast<std::uint32_t>(cell.y) << 2;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(cell.x) ^ shifted);
}

}  // namespace

std::int32_t AttributeStringHash(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (char c : text) {
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which would
    // change the upper bits of the hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<std::int32_t>(hash);
}

namespace {

// AtkMultiplier, value 7, gives 128. A value outside 0 to 9 gives 0, which tells callers to search
// the lists instead; the bound also keeps indexes within AbilityNumbers::values.
std::uint32_t AbilityBit(PlayerAbilitiesType type) {
  const std::int32_t value = EnumValue(type);
  return value >= 0 && value < 10 ? std::uint32_t{1} << value : 0;
}

// Arguments of other abilities are never parsed in advance, so they are not marked unreadable.
bool HasNumberArgument(PlayerAbilitiesType type) {
  return type == PlayerAbilitiesType::InjuryFree || type == PlayerAbilitiesType::BrokenArmor ||
         type == PlayerAbilitiesType::Combo || type == PlayerAbilitiesType::AtkMultiplier;
}

}  // namespace

// Returns the stored numbers while the addresses of both lists and the ability count still match,
// and otherwise rereads everything. A const lookup can therefore write abilityNumbers.
const PlayerAttributes::AbilityNumbers& PlayerAttributes::Numbers() const {
  AbilityNumbers& numbers = abilityNumbers;
  if (numbers.count == abilities.size() && numbers.abilitiesData == abilities.data() &&
      numbers.argsData == abilitiesArgs.data()) {
    return numbers;
  }
  numbers = AbilityNumbers{};
  for (std::size_t i = 0; i < abilities.size(); ++i) {
    const std::uint32_t bit = AbilityBit(abilities[i]);
    if (bit == 0 || (numbers.present & bit) != 0) continue;  // the first position counts
    numbers.present |= bit;
    if (!HasNumberArgument(abilities[i])) continue;
    // A missing argument is marked the same way as one that does not parse. Nothing is thrown
    // here, so HasAbility still works, and the error appears only when the number is asked for.
    if (i >= abilitiesArgs.size() || !TryParseInt32(abilitiesArgs[i], numbers.values[EnumValue(abilities[i])])) {
      numbers.unreadable |= bit;
    }
  }
  numbers.abilitiesData = abilities.data();
  numbers.argsData = abilitiesArgs.data();
  numbers.count = abilities.size();
  return numbers;
}

bool PlayerAttributes::HasAbility(PlayerAbilitiesType type) const {
  const std::uint32_t bit = AbilityBit(type);
  if (bit == 0) return ContainsAbility(abilities, type);
  return (Numbers().present & bit) != 0;
}

const std::string& PlayerAttributes::GetAbilitiesArg(PlayerAbilitiesType type) const {
  return AbilityArg(abilities, abilitiesArgs, type);
}

std::int32_t PlayerAttributes::GetAbilitiesArgInt(PlayerAbilitiesType type, std::int32_t defaultValue) const {
  const std::uint32_t bit = AbilityBit(type);
  if (bit == 0 || !HasNumberArgument(type)) return AbilityArgInt(abilities, abilitiesArgs, type, defaultValue);
  const AbilityNumbers& numbers = Numbers();
  if ((numbers.present & bit) == 0) return defaultValue;
  // The list lookup fails an unreadable argument as it always has.
  if ((numbers.unreadable & bit) != 0) return AbilityArgInt(abilities, abilitiesArgs, type, defaultValue);
  return numbers.values[EnumValue(type)];
}

float PlayerAttributes::GetAbilitiesArgFloat(PlayerAbilitiesType type, float defaultValue) const {
  return AbilityArgFloat(abilities, abilitiesArgs, type, defaultValue);
}

void PlayerAttributes::AddAbilitie(PlayerAbilitiesType type, std::string arg) {
  auto found = std::find(abilities.begin(), abilities.end(), type);
  if (found != abilities.end()) {
    // at() throws std::out_of_range if the argument list is too short to reach this position.
    abilitiesArgs.at(static_cast<std::size_t>(found - abilities.begin())) = std::move(arg);
    // Replacing an argument in place changes neither the addresses nor the count, so without this
    // call Numbers would go on returning the old value.
    ForgetAbilityNumbers();
    return;
  }
  abilities.push_back(type);
  abilitiesArgs.push_back(std::move(arg));
  ForgetAbilityNumbers();
}

std::int32_t PlayerAttributes::GetMultiplierAtk() const {
  // The division drops the fraction: atk 15 at 150 gives 2250 / 100 = 22. The product wraps first,
  // so at 100 percent atk can go up to 21474836 before that happens.
  return WrapMul(atk, GetAbilitiesArgInt(PlayerAbilitiesType::AtkMultiplier, 100)) / 100;
}

std::int32_t PlayerAttributes::GetDanmage(const MonsterAttributes& monster) const {
  const std::int32_t attack = monster.GetFinallyATK(*this);
  const std::int32_t defence = monster.HasAbility(MonsterAbilitiesType::MagicAttack) ? 0 : def;
  const std::int32_t damage = WrapSub(attack, defence);
  if (damage > 0) return damage;
  // InjuryFree lets a blocked strike still do 1 damage if its argument lifts the attack above the
  // defence. With attack 10 and defence 12, an argument of 5 gives 15 > 12 and so 1, while 2 only
  // reaches 12 and gives 0.
  if (HasAbility(PlayerAbilitiesType::InjuryFree) &&
      WrapAdd(attack, GetAbilitiesArgInt(PlayerAbilitiesType::InjuryFree, 0)) > defence) {
    return 1;
  }
  return 0;
}

std::int32_t PlayerAttributes::GetHashCode() const {
  std::int32_t hash = 17;
  // Order matters, as each step multiplies what came before: with hp 100 the first step gives 17 *
  // 23 + 100 = 491.
  for (std::int32_t value : {hp, atk, def, crit, dodge, level, coin, exp, yellowKey, blueKey, redKey, layer,
                             CellCode(cellPos), toward, buyTime, weaponLevel, armorLevel, maxLayer, minLayer}) {
    hash = Mix(hash, value);
  }
  // An absent profession leaves the hash as it is; an empty one mixes in the empty text's hash.
  if (profession) hash = Mix(hash, AttributeStringHash(*profession));
  // An absent inventory and an empty one hash alike. Entries are mixed in enumeration order, so
  // the same items in another order normally give another hash.
  if (inventory) {
    for (const auto& [key, count] : *inventory) {
      hash = Mix(hash, AttributeStringHash(key));
      hash = Mix(hash, count);
    }
  }
  for (PlayerAbilitiesType ability : abilities) hash = Mix(hash, EnumValue(ability));
  for (const std::string& arg : abilitiesArgs) hash = Mix(hash, AttributeStringHash(arg));
  return hash;
}

bool operator==(const PlayerAttributes& a, const PlayerAttributes& b) { return SameFields(a, b); }

}  // namespace model
