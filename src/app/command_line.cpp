// The command line: parsing the options and dispatching to the commands.
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/command_help.h"
#include "app/content_check.h"
#include "app/edit_command.h"
#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "app/mods_folder.h"
#include "app/new_mod.h"
#include "app/play_command.h"
#include "app/replay_check.h"
#include "app/scratch_folder.h"
#include "app/soak.h"
#include "app/solver/solve_command.h"
#include "platform/diagnostic_log.h"
#include "platform/random_source.h"

namespace stairwise {
namespace {

// Turns the program's arguments into a CommandLine and runs the command it names, giving back the
// process exit code. RunCommandLine answers help requests first, then has ParseCommandLine read
// the options and ArgumentProblem check how they fit together, and only then calls the command's
// own function. Those functions rely on the checks, for example when they take the first
// positional word without testing for it. The run and replay commands both end in RunScript, which
// loads a fresh game scene and feeds it driver commands from a stream. Bad arguments are reported
// on standard error with the usage and give code 2.
bool IsCommand(const std::string& word) {
  // Has to agree with the help table and the branches of RunCommandLine. A command left out here
  // would be taken as a positional word of the default play and refused.
  return word == "play" || word == "run" || word == "check" || word == "replay" || word == "solve" || word == "soak" ||
         word == "help" || word == "new" || word == "edit";
}

// The whole of `text` read as a number; nullopt when any of it is not.
template <typename Number>
std::optional<Number> WholeNumber(const std::string& text) {
  // from_chars skips no white space and accepts no leading plus, and a minus only for signed
  // types, so "-1" is no number for an unsigned seed.
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: "12x" parses as 12 without an error but stops before the end, while an
  // empty text or a number too large for the type sets the error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// What is wrong with the folder given to --shots; "" when nothing. The driver reads its words
// split at white space, so the folder's path cannot hold any.
std::string ShotsFolderProblem(const std::string& folder) {
  // With an error code the call does not throw; a path that cannot be examined simply counts as no
  // folder.
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return "--shots needs a folder that exists, not " + folder;
  // The absolute path is what gets tested, since RunReplay passes that on: a plain "shots" is
  // refused when the current folder is "/home/my games".
  const std::string absolute = std::filesystem::absolute(folder, error).string();
  if (absolute.find_first_of(" \t\r\n\v\f#") != std::string::npos) {
    return "--shots needs a folder whose path has no white space or '#', not " + absolute;
  }
  return "";
}

// What is wrong with the file and mod names or the data folder given to the command; "" when nothing.
std::string ArgumentProblem(const CommandLine& commandLine) {
  // The tests run in order and the first one that fails gives the message. The counts matter
  // beyond the message: replay, solve, soak, edit and new must leave here with exactly one
  // positional word. The check command has no count rule, as it takes any number of mods.
  const std::string& command = commandLine.command;
  const std::size_t names = commandLine.positional.size();
  if (command == "play" && names != 0) return "play takes no file or mod names";
  if (command == "run" && names > 1) return "run takes at most one file";
  if (command == "replay" && names != 1) return "replay takes one recording";
  if ((command == "solve" || command == "soak" || command == "edit") && names != 1) {
    return command + " takes one mod name";
  }
  // Together with the next test this makes a chain: --hero needs --floor, which needs --mod, so a
  // hero text is never accepted without a mod to start.
  if (commandLine.startFloor && !commandLine.startMod) return "--floor needs --mod MOD";
  if (commandLine.heroText && !commandLine.startFloor) return "--hero needs --floor N";
  if (command == "new" && names != 1) return "new takes one mod name";
  if (command == "help" && names > 1) return "help takes at most one command name";
  if ((command == "replay" || command == "solve" || command == "soak") && commandLine.dataFolder) {
    return command + " keeps its saves in a scratch folder; --data does not apply";
  }
  // Comes last because it looks at the disk; the tests above only look at the words given.
  if (commandLine.shotsFolder) return ShotsFolderProblem(*commandLine.shotsFolder);
  return "";
}

// Returns the empty result itself, so that the parser can report and leave in one statement.
std::optional<CommandLine> Fail(const std::string& message) {
  std::fprintf(stderr, "stairwise: %s\n%s", message.c_str(), UsageText().c_str());
  return std::nullopt;
}

// The text of the script or recording named on the command line; nothing after saying why.
std::optional<std::string> ReadNamedScript(const std::string& file) {
  std::string problem;
  std::optional<std::string> text = ReadScriptFile(file, problem);
  if (!text) std::fprintf(stderr, "stairwise: cannot read %s: %s\n", file.c_str(), problem.c_str());
  return text;
}

// Plays the game scene headless from driver commands in a file or on standard input.
int RunDriver(const CommandLine& commandLine) {
  // Without a file the commands are read straight from standard input, so they can be typed or
  // piped in while the game runs.
  if (commandLine.positional.empty()) {
    return RunScript(commandLine.modsFolder, commandLine.dataFolder, commandLine.seed, std::cin, std::cout, std::cerr);
  }
  const std::optional<std::string> text = ReadNamedScript(commandLine.positional.front());
  // Code 2, as for a bad argument; 1 is left for a script that was read but failed.
  if (!text) return 2;
  std::istringstream script(*text);
  return RunScript(commandLine.modsFolder, commandLine.dataFolder, commandLine.seed, script, std::cout, std::cerr);
}

// Plays a recording headless as fast as it can and prints the last state.
int RunReplay(const CommandLine& commandLine) {
  const std::optional<std::string> text = ReadNamedScript(commandLine.positional.front());
  if (!text) return 2;
  std::optional<std::filesystem::path> shots;
  // Made absolute in the same way as in ShotsFolderProblem, so the path used is the one that was
  // checked. Without --shots it stays empty, and the reader leaves the shot lines out.
  if (commandLine.shotsFolder) shots = std::filesystem::absolute(*commandLine.shotsFolder);
  const ReplayScript replay = ReadReplay(*text, shots);
  // A problem refuses the whole recording before a game is built. The cut line and the skipped
  // shots below are only notices: the replay still runs and its exit code does not change.
  if (!replay.problem.empty()) {
    std::fprintf(stderr, "error: %s\n", replay.problem.c_str());
    return 1;
  }
  if (replay.cut)
    std::fprintf(stderr, "stairwise: the recording's last line is cut off; it is replayed up to the line before\n");
  if (replay.skippedShots > 0) {
    std::fprintf(stderr, "stairwise: %d shot line%s not written; --shots DIR writes them into DIR\n",
                 replay.skippedShots, replay.skippedShots == 1 ? "" : "s");
  }
  // Stands in for the data folder, so the replay does not touch the player's saves. It is a local
  // of this function so that it outlives the RunScript call that uses its path.
  const ScratchFolder scratch("replay");
  if (scratch.Path().empty()) {
    std::fprintf(stderr, "stairwise: cannot make a scratch folder for the replay\n");
    return 1;
  }
  std::istringstream script(replay.commands);
  // No seed is passed: the parser refuses --seed for replay, and RunScript then leaves the random
  // source as the loaded game set it up.
  return RunScript(commandLine.modsFolder, scratch.Path(), std::nullopt, script, std::cout, std::cerr);
}

// Window games played in rounds of one game process each, every recording replayed headless.
int RunReplaySoak(const CommandLine& commandLine) {
  // A long long like the replay count, because std::min needs both arguments to have the same
  // type.
  constexpr long long kGamesPerProcess = 4;
  ReplayCheckOptions options{.modsFolder = commandLine.modsFolder, .modName = commandLine.positional.front()};
  // Capped before the cast, so that a huge --actions value still fits an int.
  if (commandLine.actions) options.actionsPerGame = static_cast<int>(std::min(*commandLine.actions, 100000LL));
  const std::uint64_t firstSeed = commandLine.seed.value_or(1);
  // With --replays 10 and no --seed the rounds play 4, 4 and 2 games with seeds 1, 2 and 3. The
  // step adds options.games, which the body has just set, so the count ends exactly at the number
  // asked for.
  for (long long played = 0, round = 0; played < *commandLine.replays; played += options.games, ++round) {
    options.games = static_cast<int>(std::min(kGamesPerProcess, *commandLine.replays - played));
    options.seed = firstSeed + static_cast<std::uint64_t>(round);
    // The first round that fails ends the soak, and its code becomes the exit code.
    if (const int code = RunReplayCheck(options, std::cout, std::cerr); code != 0) return code;
  }
  return 0;
}

int RunSoakCommand(const CommandLine& commandLine) {
  // --replays selects the other kind of soak altogether; there --actions bounds a single game
  // instead of the whole run.
  if (commandLine.replays) return RunReplaySoak(commandLine);
  SoakOptions options{.modName = commandLine.positional.front(), .modsFolder = commandLine.modsFolder};
  // Options not given keep the defaults of SoakOptions.
  if (commandLine.actions) options.actions = *commandLine.actions;
  if (commandLine.seed) options.seed = *commandLine.seed;
  return RunSoak(options, std::cout, std::cerr);
}

}  // namespace

int FailedLoadExitCode(const GameScene& game) {
  // Only meaningful after Load() has returned false, as both values returned here stand for a
  // failure.
  if (!game.StoreUnusable()) return 1;
  std::fprintf(stderr, "stairwise: the data folder cannot hold the saves and settings\n%s", UsageText().c_str());
  return 2;
}

int RunScript(const std::optional<std::string>& modsFolder, const std::optional<std::string>& dataFolder,
              std::optional<unsigned long long> seed, std::istream& script, std::ostream& output,
              std::ostream& errors) {
  // The game's own error lines (content it cannot load, scripts that fail) reach standard error
  // as they happen, as "[error] …", apart from the driver's "error: line N: …".
  platform::DiagnosticLog::SetEcho(true, platform::LogLevel::Error);
  // Created after the echo is switched on, so that errors during construction and loading are
  // shown too.
  GameScene game(modsFolder, dataFolder);
  if (!game.Load()) return FailedLoadExitCode(game);
  // Seeded after loading and before the first command, so the commands start from the same random
  // state however many numbers loading has drawn.
  if (seed) game.Runtime().Random().Seed(*seed);
  HeadlessDriver driver(game);
  return driver.Run(script, output, errors);
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  std::size_t i = 0;
  // Only the first word can name the command. Otherwise the default play stays and no word is
  // consumed, so "--mod X" alone starts the game, while in "--mods DIR run" the word run is a
  // positional that play refuses.
  if (!arguments.empty() && IsCommand(arguments[0])) result.command = arguments[i++];
  for (; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // Must list each option whose branch below reads arguments[++i]. The test after it is what
    // keeps that read inside the vector.
    const bool takesValue = word == "--mods" || word == "--data" || word == "--seed" || word == "--time" ||
                            word == "--out" || word == "--from" || word == "--actions" || word == "--shots" ||
                            word == "--replays" || word == "--mod" || word == "--floor" || word == "--hero" ||
                            word == "--route";
    if (takesValue && i + 1 >= arguments.size()) return Fail(word + " needs a value");
    if (word == "--mods") {
      // The next word is taken as the value whatever it looks like, even when it starts with
      // dashes. An option given twice keeps its last value.
      result.modsFolder = arguments[++i];
    } else if (word == "--data") {
      result.dataFolder = arguments[++i];
    } else if (word == "--seed") {
      // Options tied to certain commands are refused elsewhere instead of being ignored. This
      // works in one pass because the command is settled before the loop starts.
      if (result.command != "run" && result.command != "solve" && result.command != "soak") {
        return Fail("--seed belongs to run, solve and soak");
      }
      const std::string& text = arguments[++i];
      result.seed = WholeNumber<unsigned long long>(text);
      if (!result.seed) return Fail("--seed needs a whole number, not " + text);
    } else if (word == "--time") {
      if (result.command != "solve") return Fail("--time belongs to solve");
      const std::string& text = arguments[++i];
      // stod reads a leading number and reports its length: "1.5s" gives used 3 against a size of
      // 4 and is refused.
      std::size_t used = 0;
      // Starts below zero for the sake of an empty text: stod throws, used is 0 and equals the
      // size, and only the -1 makes the test below refuse it.
      double seconds = -1;
      try {
        seconds = std::stod(text, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      // Written as !(seconds > 0) and not as seconds <= 0, so that "nan", which stod accepts, is
      // refused as well.
      if (used != text.size() || !(seconds > 0)) return Fail("--time needs a number of seconds above 0, not " + text);
      result.seconds = seconds;
    } else if (word == "--out") {
      if (result.command != "solve") return Fail("--out belongs to solve");
      result.outFile = arguments[++i];
    } else if (word == "--from") {
      if (result.command != "solve") return Fail("--from belongs to solve");
      result.fromFile = arguments[++i];
    } else if (word == "--route") {
      if (result.command != "edit") return Fail("--route belongs to edit");
      result.routeFile = arguments[++i];
    } else if (word == "--greedy") {
      if (result.command != "solve") return Fail("--greedy belongs to solve");
      result.greedy = true;
    } else if (word == "--actions") {
      if (result.command != "soak") return Fail("--actions belongs to soak");
      const std::string& text = arguments[++i];
      result.actions = WholeNumber<long long>(text);
      // Zero is allowed here, unlike for --replays, which needs at least one game.
      if (!result.actions || *result.actions < 0)
        return Fail("--actions needs a whole number of at least 0, not " + text);
    } else if (word == "--shots") {
      if (result.command != "replay") return Fail("--shots belongs to replay");
      result.shotsFolder = arguments[++i];
    } else if (word == "--replays") {
      if (result.command != "soak") return Fail("--replays belongs to soak");
      const std::string& text = arguments[++i];
      result.replays = WholeNumber<long long>(text);
      if (!result.replays || *result.replays < 1)
        return Fail("--replays needs a whole number of at least 1, not " + text);
    } else if (word == "--mod" || word == "--floor" || word == "--hero") {
      if (result.command != "play") return Fail(word + " belongs to play");
      // The three play options differ only in where the text goes, so one reference picks the
      // field. The floor is stored as text and is not checked to be a number here.
      std::optional<std::string>& value =
          word == "--mod" ? result.startMod : (word == "--floor" ? result.startFloor : result.heroText);
      value = arguments[++i];
    } else if (word == "--strict") {
      if (result.command != "check") return Fail("--strict belongs to check");
      result.strict = true;
    } else if (word.starts_with("--")) {
      // Reached only when no branch above knew the word. A word with a single dash does not come
      // here but counts as positional.
      return Fail("unknown option " + word);
    } else {
      result.positional.push_back(word);
    }
  }
  // Done after the loop because the options may come in any order: "--floor 3 --mod X" is as good
  // as the reverse.
  if (const std::string problem = ArgumentProblem(result); !problem.empty()) return Fail(problem);
  return result;
}

namespace {

// `--help` or `-h` anywhere: the help of the command before it, or the usage of all.
std::optional<int> RunHelpRequest(const std::vector<std::string>& arguments) {
  // Looks at the raw words before any parsing, so "solve --help" works although solve without a
  // mod name would be refused. A word standing as an option's value counts too.
  bool asked = false;
  for (const std::string& word : arguments) asked = asked || IsHelpRequest(word);
  if (!asked) return std::nullopt;
  // Only the first word is tried as the command: "solve --help" prints the help of solve, "--help
  // solve" the usage of all.
  const std::optional<std::string> help =
      !arguments.empty() && IsCommand(arguments[0]) ? CommandHelp(arguments[0]) : std::nullopt;
  std::fputs(help ? help->c_str() : UsageText().c_str(), stdout);
  return 0;
}

int RunHelpCommand(const CommandLine& commandLine) {
  if (commandLine.positional.empty()) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  const std::optional<std::string> help = CommandHelp(commandLine.positional.front());
  // A wrong name is an error, so the usage goes to standard error with code 2; help that was asked
  // for goes to standard output with code 0.
  if (!help) {
    std::fprintf(stderr, "stairwise: there is no command '%s'\n%s", commandLine.positional.front().c_str(),
                 UsageText().c_str());
    return 2;
  }
  std::fputs(help->c_str(), stdout);
  return 0;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments) {
  // Has to come before ParseCommandLine, which would refuse --help as an unknown option.
  if (const std::optional<int> helped = RunHelpRequest(arguments)) return *helped;
  std::optional<CommandLine> commandLine = ParseCommandLine(arguments);
  if (!commandLine) return 2;
  if (commandLine->command == "help") return RunHelpCommand(*commandLine);
  // Handled before the folder test below, because for new the --mods folder is the place to write
  // to.
  if (commandLine->command == "new") return RunNewCommand(commandLine->positional.front(), commandLine->modsFolder);
  // The check reports a bad --mods folder among its problems; the other commands say it first.
  if (commandLine->modsFolder && commandLine->command != "check") {
    // Only a message: the command still runs with the folder as given.
    if (const std::optional<std::string> problem = ModsFolderProblem(*commandLine->modsFolder)) {
      std::fprintf(stderr, "stairwise: %s\n", problem->c_str());
    }
  }
  if (commandLine->command == "play") return RunPlay(*commandLine);
  if (commandLine->command == "run") return RunDriver(*commandLine);
  if (commandLine->command == "check")
    return RunCheckCommand(commandLine->positional, commandLine->modsFolder, commandLine->strict);
  if (commandLine->command == "replay") return RunReplay(*commandLine);
  if (commandLine->command == "solve") return solver::RunSolveCommand(*commandLine);
  if (commandLine->command == "soak") return RunSoakCommand(*commandLine);
  if (commandLine->command == "edit") return RunEdit(*commandLine);
  std::fprintf(stderr, "stairwise: '%s' is not available in this build yet\n", commandLine->command.c_str());
  return 2;
}

}  // namespace stairwise
