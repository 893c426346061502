// The help of the stairwise executable: the usage of every command and what each one does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stairwise {

// The usage lines of every command.
const std::string& UsageText();

// The help of one command (its usage, what it does, its options); nothing for an unknown command.
std::optional<std::string> CommandHelp(std::string_view command);

// True for "--help" and "-h", which ask for help wherever they stand on the command line.
bool IsHelpRequest(std::string_view word);

}  // namespace stairwise
