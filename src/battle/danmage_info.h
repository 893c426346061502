// DanmageInfo and HitType: one entry of a battle log and the outcome of the strike it records.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/enum_names.h"

// The outcome of one strike.
enum class HitType : std::int32_t {
  hit = 0,   // lands with its normal damage
  Miss = 1,  // dodged: removes 0 hp
  Crit = 2,  // critical: removes twice the normal damage
};

// One entry of a battle log: `danmage` hp removed from the hero (`isPlayerGet`) or from the
// monster. Summary entries and the pre-battle entry are always `hit`.
struct DanmageInfo {
  std::int32_t danmage = 0;
  bool isPlayerGet = false;
  HitType hitType = HitType::hit;

  bool operator==(const DanmageInfo&) const = default;
};

template <>
struct model::EnumTraits<HitType> {
  static constexpr std::string_view typeName = "HitType";
  static constexpr std::array<EnumEntry<HitType>, 3> entries{{
      {"hit", HitType::hit},
      {"Miss", HitType::Miss},
      {"Crit", HitType::Crit},
  }};
};
