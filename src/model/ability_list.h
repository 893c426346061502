// Lookups in a parallel pair of ability and argument lists, shared by the hero and the monsters.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/number_text.h"

namespace model {

template <typename Ability>
bool ContainsAbility(const std::vector<Ability>& abilities, Ability type) {
  return std::find(abilities.begin(), abilities.end(), type) != abilities.end();
}

// The argument at the ability's first position. An absent ability, or an argument list too
// short to hold its argument, is std::out_of_range.
template <typename Ability>
const std::string& AbilityArg(const std::vector<Ability>& abilities, const std::vector<std::string>& args,
                              Ability type) {
  auto found = std::find(abilities.begin(), abilities.end(), type);
  if (found == abilities.end()) throw std::out_of_range("the ability is not in the list");
  return args.at(static_cast<std::size_t>(found - abilities.begin()));
}

template <typename Ability>
std::int32_t AbilityArgInt(const std::vector<Ability>& abilities, const std::vector<std::string>& args,
                           Ability type, std::int32_t defaultValue) {
  if (!ContainsAbility(abilities, type)) return defaultValue;
  return ParseInt32(AbilityArg(abilities, args, type));
}

template <typename Ability>
float AbilityArgFloat(const std::vector<Ability>& abilities, const std::vector<std::string>& args,
                      Ability type, float defaultValue) {
  if (!ContainsAbility(abilities, type)) return defaultValue;
  return ParseSingle(AbilityArg(abilities, args, type));
}

}  // namespace model
