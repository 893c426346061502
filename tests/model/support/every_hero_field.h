// Test helper: heroes that differ from the default hero in one described field or in all of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/player_attributes.h"
#include "model/record_fields.h"

namespace model::test {

// Gives each type of a hero field a value other than its default, distinct for each `seed`.
inline void SetOtherValue(std::int32_t& field, int seed) { field = 7 + seed; }
inline void SetOtherValue(std::optional<std::string>& field, int seed) { field = "剑士 " + std::to_string(seed); }
inline void SetOtherValue(platform::Vector2Int& field, int seed) { field = {1 + seed % 9, 2 + seed % 8}; }
inline void SetOtherValue(std::optional<PlayerAttributes::Inventory>& field, int seed) {
  field.emplace();
  field->Add("黄钥匙 " + std::to_string(seed), 1 + seed);
}
inline void SetOtherValue(std::vector<PlayerAbilitiesType>& field, int seed) {
  field = {static_cast<PlayerAbilitiesType>(seed % 10)};
}
inline void SetOtherValue(std::vector<std::string>& field, int seed) { field = {std::to_string(seed)}; }

// The names of the hero's fields as its record description lists them.
inline std::vector<std::string> HeroFieldNames() {
  std::vector<std::string> names;
  auto collect = [&names](std::string_view name, const auto&, auto...) { names.emplace_back(name); };
  const PlayerAttributes hero;
  Describe(hero, collect);
  return names;
}

// A default hero but for the field `name` (or every field, for "") set to another value.
inline PlayerAttributes HeroWithOtherValues(std::string_view only = "") {
  PlayerAttributes hero;
  int seed = 0;
  auto set = [&](std::string_view name, auto& field, auto...) {
    ++seed;
    if (only.empty() || name == only) SetOtherValue(field, seed);
  };
  Describe(hero, set);
  return hero;
}

}  // namespace model::test
