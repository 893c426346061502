// The command line of the stairwise executable: play, run and check.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace stairwise {

struct CommandLine {
  std::string command = "play";  // play, run or check
  std::optional<std::string> modsFolder;
  std::optional<std::string> dataFolder;
  std::optional<unsigned long long> seed;
  std::vector<std::string> positional;  // the driver file for run, mod names for check
};

// Parses the arguments after the program name; nullopt (with a message on standard error) when
// they are not a valid command line.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments);

// Runs the command; the result is the process exit code (2 for a bad command line).
int RunCommandLine(const std::vector<std::string>& arguments);

}  // namespace stairwise
