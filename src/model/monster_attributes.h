// MonsterAttributes: one monster kind's stats, abilities, dialogues and its side of the strike rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/dialog_models.h"
#include "model/enum_names.h"
#include "model/number_text.h"
#include "model/script_config.h"

namespace model {

struct PlayerAttributes;

// The fixed description of a monster kind inside its element record. `abilities` and
// `abilitiesArgs` run in parallel; an ability is looked up at its first position.
//
// Predictions run millions of times in a search, so the record reads its abilities once when it
// loads (ReadAbilityNumbers): which abilities it has and the numbers of the arguments that are
// numbers. The lookups below answer from those when they were read, and from the lists
// otherwise; an argument that is not an integer still fails its lookup the same way.
struct MonsterAttributes {
  enum class MonsterAbilitiesType : std::int32_t {
    FixedDamage = 0,
    PercentageDamage = 1,
    AroundDanmage = 2,
    Clamp = 3,
    DragonRace = 4,
    OrcRace = 5,
    VampireRace = 6,
    Halo = 7,
    KeepAway = 8,
    MagicAttack = 9,
    Combo = 10,
    Solid = 11,
    Dauntless = 12,
  };

  std::int32_t hp = 0;
  std::int32_t atk = 0;
  std::int32_t def = 0;
  std::int32_t coin = 0;
  std::int32_t exp = 0;
  std::int32_t crit = 0;
  std::int32_t dodge = 0;
  bool CannotSpeedKill = false;
  std::vector<DialogStruct> beforeBattle;
  std::vector<DialogStruct> afterBattle;
  std::vector<EventConfig> onVictory;
  std::vector<MonsterAbilitiesType> abilities;
  std::vector<std::string> abilitiesArgs;

  // The abilities read into numbers; derived from the two lists, so not part of equality.
  struct AbilityNumbers {
    bool read = false;
    std::uint32_t present = 0;     // bit per ability value held
    std::uint32_t unreadable = 0;  // bit per ability whose argument is not a decimal integer
    std::int32_t fixedDamage = 0;
    std::int32_t percentageDamage = 0;
    std::int32_t combo = 1;
    friend bool operator==(const AbilityNumbers&, const AbilityNumbers&) { return true; }
  };
  AbilityNumbers abilityNumbers;

  // Reads the abilities into abilityNumbers; call again after changing the lists.
  void ReadAbilityNumbers();

  bool HasAbility(MonsterAbilitiesType type) const;
  // The argument at the ability's first position; std::out_of_range when the ability is absent.
  const std::string& GetAbilitiesArg(MonsterAbilitiesType type) const;
  // `defaultValue` when the ability is absent, else its argument as a decimal integer
  // (FormatError when it is not one).
  std::int32_t GetAbilitiesArgInt(MonsterAbilitiesType type, std::int32_t defaultValue) const;

  // This monster's defence and attack against `player` (Solid and Dauntless applied).
  std::int32_t GetFinallyDEF(const PlayerAttributes& player) const;
  std::int32_t GetFinallyATK(const PlayerAttributes& player) const;
  // The damage one normal strike of `player` does to this monster.
  std::int32_t GetDanmage(const PlayerAttributes& player) const;
  // Pre-battle damage: the FixedDamage argument (0 without it), and the PercentageDamage share
  // of `hp` rounded half to even in single precision.
  std::int32_t GetFixedDanmage() const;
  std::int32_t GetPercentageDanmage(std::int32_t heroHp) const;

  // The ability's display name; Combo's reads this monster's Combo argument + "连击", so asking
  // for it without the ability is std::out_of_range. A value without a name gives "".
  std::string GetAbilitiesTypeShowName(MonsterAbilitiesType type) const;
  // The ability's introduction with its argument text `arg`; "" for a value without a name.
  static std::string GetAbilitiesTypeIntroduction(MonsterAbilitiesType type, std::string_view arg);

  bool operator==(const MonsterAttributes&) const = default;
};

using MonsterAbilitiesType = MonsterAttributes::MonsterAbilitiesType;

template <>
struct EnumTraits<MonsterAbilitiesType> {
  static constexpr std::string_view typeName = "MonsterAbilitiesType";
  static constexpr std::array<EnumEntry<MonsterAbilitiesType>, 13> entries{{
      {"FixedDamage", MonsterAbilitiesType::FixedDamage},
      {"PercentageDamage", MonsterAbilitiesType::PercentageDamage},
      {"AroundDanmage", MonsterAbilitiesType::AroundDanmage},
      {"Clamp", MonsterAbilitiesType::Clamp},
      {"DragonRace", MonsterAbilitiesType::DragonRace},
      {"OrcRace", MonsterAbilitiesType::OrcRace},
      {"VampireRace", MonsterAbilitiesType::VampireRace},
      {"Halo", MonsterAbilitiesType::Halo},
      {"KeepAway", MonsterAbilitiesType::KeepAway},
      {"MagicAttack", MonsterAbilitiesType::MagicAttack},
      {"Combo", MonsterAbilitiesType::Combo},
      {"Solid", MonsterAbilitiesType::Solid},
      {"Dauntless", MonsterAbilitiesType::Dauntless},
  }};
};

}  // namespace model
