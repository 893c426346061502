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

// The argument at the ability's first position, or null when the ability is absent. An
// argument list too short to hold the argument is std::out_of_range.
template <typename Ability>
const std::string* FindAbilityArg(const std::vector<Ability>& abilities, const std::vector<std::string>& args,
                                  Ability type) {
  auto found = std::find(abilities.begin(), abilities.end(), type);
  if (found == abilities.end()) return nullptr;
  return &args.at(static_cast<std::size_t>(found - abilities.begin()));
}

// As FindAbilityArg, with an absent ability being std::out_of_range too.
template <typename Ability>
const std::string& AbilityArg(const std::vector<Ability>& abilities, const std::vector<std::string>& args,
                              Ability type) {
  const std::string* arg = FindAbilityArg(abilities, args, type);
  if (arg == nullptr) throw std::out_of_range("the ability is not in the list");
  return *arg;
}

template <typename Ability>
std::int32_t AbilityArgInt(const std::vector<Ability>& abilities, const std::vector<std::string>& args, Ability type,
                           std::int32_t defaultValue) {
  const std::string* arg = FindAbilityArg(abilities, args, type);
  return arg == nullptr ? defaultValue : ParseInt32(*arg);
}

template <typename Ability>
float AbilityArgFloat(const std::vector<Ability>& abilities, const std::vector<std::string>& args, Ability type,
                      float defaultValue) {
  const std::string* arg = FindAbilityArg(abilities, args, type);
  return arg == nullptr ? defaultValue : ParseSingle(*arg);
}

}  // namespace model
