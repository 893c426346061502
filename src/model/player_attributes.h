// PlayerAttributes: the whole state of the hero, its abilities and the hero's side of the strike rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/enum_names.h"
#include "model/number_text.h"
#include "platform/ordered_table.h"
#include "platform/vector.h"

namespace model {

struct MonsterAttributes;

// The hero: stats, keys, money, position, floor range, inventory and abilities. The live hero,
// the initial hero of a mod and the hero of every save are values of this record. Fields are in
// declaration order, which is also the order of the save form.
//
// `abilities` and `abilitiesArgs` run in parallel: position i of one belongs to position i of
// the other, and an ability is looked up at its first position.
struct PlayerAttributes {
  enum class PlayerAbilitiesType : std::int32_t {
    DragonWeakness = 0,
    OrcWeakness = 1,
    VampireWeakness = 2,
    ImmuneMagic = 3,
    InjuryFree = 4,
    BrokenArmor = 5,
    Combo = 6,
    AtkMultiplier = 7,
    GrowDEF = 8,
    DEFCache = 9,
  };

  using Inventory = platform::OrderedTable<std::string, std::int32_t>;

  std::int32_t hp = 0;
  std::int32_t atk = 0;
  std::int32_t def = 0;
  std::int32_t crit = 0;
  std::int32_t dodge = 0;
  std::int32_t level = 0;
  std::int32_t coin = 0;
  std::int32_t exp = 0;
  std::int32_t yellowKey = 0;
  std::int32_t blueKey = 0;
  std::int32_t redKey = 0;
  std::optional<std::string> profession;
  std::int32_t layer = 0;
  platform::Vector2Int cellPos;
  std::int32_t toward = 0;
  std::int32_t buyTime = 0;
  std::int32_t weaponLevel = 0;
  std::int32_t armorLevel = 0;
  std::int32_t maxLayer = 0;
  std::int32_t minLayer = 0;
  // Item tileID → count, in the table's enumeration order; absent until a game gives it one.
  std::optional<Inventory> inventory;
  std::vector<PlayerAbilitiesType> abilities;
  std::vector<std::string> abilitiesArgs;

  // The abilities read into numbers, for predictions that run millions of times in a search: which
  // abilities the hero has and the integer arguments the strike rules use. Read on the first
  // lookup after the lists were replaced, grown or shrunk (a copy reads its own once); code that
  // rewrites an argument in place calls ForgetAbilityNumbers. Not part of the hero's value.
  struct AbilityNumbers {
    const void* abilitiesData = nullptr;
    const void* argsData = nullptr;
    std::size_t count = static_cast<std::size_t>(-1);
    std::uint32_t present = 0;     // bit per ability value held
    std::uint32_t unreadable = 0;  // bit per read ability whose argument is not a decimal integer
    std::int32_t values[10] = {};  // by ability value: the argument of InjuryFree, BrokenArmor, Combo, AtkMultiplier
  };
  mutable AbilityNumbers abilityNumbers;
  void ForgetAbilityNumbers() const { abilityNumbers.count = static_cast<std::size_t>(-1); }

  bool HasAbility(PlayerAbilitiesType type) const;
  // The argument at the ability's first position; std::out_of_range when the ability is absent.
  const std::string& GetAbilitiesArg(PlayerAbilitiesType type) const;
  // `defaultValue` when the ability is absent, else its argument as a decimal integer
  // (FormatError when it is not one).
  std::int32_t GetAbilitiesArgInt(PlayerAbilitiesType type, std::int32_t defaultValue) const;
  // Likewise as a decimal number in single precision.
  float GetAbilitiesArgFloat(PlayerAbilitiesType type, float defaultValue) const;
  // Replaces the argument of an ability already held, else appends the ability and its argument.
  void AddAbilitie(PlayerAbilitiesType type, std::string arg);

  // atk × the AtkMultiplier percentage (100 without it) / 100.
  std::int32_t GetMultiplierAtk() const;
  // The damage one normal strike of `monster` does to this hero.
  std::int32_t GetDanmage(const MonsterAttributes& monster) const;
  // The attribute hash that the run-time data compares from frame to frame; stable within one run.
  std::int32_t GetHashCode() const;

  // Equal when every field of the hero's record description (model/record_fields.h) is equal,
  // the inventory in its enumeration order; the ability numbers are not part of the value.
  friend bool operator==(const PlayerAttributes& a, const PlayerAttributes& b);

 private:
  const AbilityNumbers& Numbers() const;
};

using PlayerAbilitiesType = PlayerAttributes::PlayerAbilitiesType;

// The string hash used by the attribute hash (32-bit FNV-1a over the UTF-8 bytes).
std::int32_t AttributeStringHash(std::string_view text);

template <>
struct EnumTraits<PlayerAbilitiesType> {
  static constexpr std::string_view typeName = "PlayerAbilitiesType";
  static constexpr std::array<EnumEntry<PlayerAbilitiesType>, 10> entries{{
      {"DragonWeakness", PlayerAbilitiesType::DragonWeakness},
      {"OrcWeakness", PlayerAbilitiesType::OrcWeakness},
      {"VampireWeakness", PlayerAbilitiesType::VampireWeakness},
      {"ImmuneMagic", PlayerAbilitiesType::ImmuneMagic},
      {"InjuryFree", PlayerAbilitiesType::InjuryFree},
      {"BrokenArmor", PlayerAbilitiesType::BrokenArmor},
      {"Combo", PlayerAbilitiesType::Combo},
      {"AtkMultiplier", PlayerAbilitiesType::AtkMultiplier},
      {"GrowDEF", PlayerAbilitiesType::GrowDEF},
      {"DEFCache", PlayerAbilitiesType::DEFCache},
  }};
};

}  // namespace model
