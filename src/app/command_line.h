// The command line of the stairwise executable: play, run, check, replay, solve, soak and edit.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/replay_reader.h"

namespace stairwise {

struct CommandLine {
  std::string command = "play";  // play, run, check, replay, solve, soak, edit, new or help
  std::optional<std::string> modsFolder;
  std::optional<std::string> dataFolder;
  std::optional<unsigned long long> seed;
  std::optional<double> seconds;           // solve --time
  std::optional<std::string> outFile;      // solve --out
  bool greedy = false;                     // solve --greedy
  std::optional<std::string> fromFile;     // solve --from: a driver script played before the search
  std::optional<std::string> routeFile;    // edit --route: the route the arriving hero is taken from
  bool strict = false;                     // check --strict
  std::optional<std::string> startMod;     // play --mod: started at once, past the start menu
  std::optional<std::string> startFloor;   // play --floor (with --mod)
  std::optional<std::string> heroText;     // play --hero (with --floor)
  std::optional<long long> actions;        // soak --actions
  std::optional<long long> replays;        // soak --replays
  std::optional<std::string> shotsFolder;  // replay --shots
  // The driver file for run and replay, mod names for check, solve, soak and edit, the command for help.
  std::vector<std::string> positional;
};

// Plays driver commands headless on a fresh game scene (what `run` does): 0 when all ran, 1
// after the first failing command or when the scene cannot be built.
int RunScript(const std::optional<std::string>& modsFolder, const std::optional<std::string>& dataFolder,
              std::optional<unsigned long long> seed, std::istream& script, std::ostream& output, std::ostream& errors);

// Parses the arguments after the program name; nullopt (with a message on standard error) when
// they are not a valid command line.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments);

class GameScene;

// The exit code of a game scene that did not load: 2 (after the usage) when its --data folder
// cannot hold the store, as for any unusable argument; 1 when the game itself cannot load.
int FailedLoadExitCode(const GameScene& game);

// Runs the command; the result is the process exit code (2 for a bad command line).
int RunCommandLine(const std::vector<std::string>& arguments);

}  // namespace stairwise
