// Reading the texts of settings and player flags as flags and numbers.
#pragma once

#include <optional>
#include <string_view>

namespace state {

// "True" or "False" in any letter case, blanks around it allowed; nothing for any other text.
std::optional<bool> ParseFlagText(std::string_view text);

// The text of a flag as the game writes it: "True" or "False".
constexpr std::string_view FlagText(bool value) { return value ? "True" : "False"; }

}  // namespace state
