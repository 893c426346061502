// The command line: parsing the options and dispatching to the commands.
#include "app/command_line.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/content_check.h"
#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "app/play_command.h"
#include "platform/random_source.h"
#include "platform/diagnostic_log.h"

namespace stairwise {
namespace {

constexpr const char* kUsage =
    "usage: stairwise [play] [--mods DIR] [--data DIR]\n"
    "       stairwise run [--mods DIR] [--data DIR] [--seed N] [FILE]\n"
    "       stairwise check [--mods DIR] [MOD...]\n";

bool IsCommand(const std::string& word) { return word == "play" || word == "run" || word == "check"; }

std::optional<CommandLine> Fail(const std::string& message) {
  std::fprintf(stderr, "stairwise: %s\n%s", message.c_str(), kUsage);
  return std::nullopt;
}

// Plays the game scene headless from driver commands in a file or on standard input.
int RunDriver(const CommandLine& commandLine) {
  platform::DiagnosticLog::SetEcho(false);
  std::ifstream file;
  if (!commandLine.positional.empty()) {
    file.open(commandLine.positional.front());
    if (!file) {
      std::fprintf(stderr, "stairwise: cannot read %s\n", commandLine.positional.front().c_str());
      return 2;
    }
  }
  GameScene game(commandLine.modsFolder, commandLine.dataFolder);
  if (!game.Load()) return 1;
  if (commandLine.seed) platform::RandomSource::Seed(*commandLine.seed);
  HeadlessDriver driver(game);
  std::istream& script = commandLine.positional.empty() ? std::cin : static_cast<std::istream&>(file);
  return driver.Run(script, std::cout, std::cerr);
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  std::size_t i = 0;
  if (!arguments.empty() && IsCommand(arguments[0])) result.command = arguments[i++];
  for (; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    const bool takesValue = word == "--mods" || word == "--data" || word == "--seed";
    if (takesValue && i + 1 >= arguments.size()) return Fail(word + " needs a value");
    if (word == "--mods") {
      result.modsFolder = arguments[++i];
    } else if (word == "--data") {
      result.dataFolder = arguments[++i];
    } else if (word == "--seed") {
      if (result.command != "run") return Fail("--seed belongs to run");
      const std::string& text = arguments[++i];
      unsigned long long seed = 0;
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
      if (error != std::errc() || end != text.data() + text.size())
        return Fail("--seed needs a whole number, not " + text);
      result.seed = seed;
    } else if (word.starts_with("--")) {
      return Fail("unknown option " + word);
    } else {
      result.positional.push_back(word);
    }
  }
  if (result.command == "play" && !result.positional.empty()) return Fail("play takes no file or mod names");
  if (result.command == "run" && result.positional.size() > 1) return Fail("run takes at most one file");
  return result;
}

int RunCommandLine(const std::vector<std::string>& arguments) {
  std::optional<CommandLine> commandLine = ParseCommandLine(arguments);
  if (!commandLine) return 2;
  if (commandLine->command == "play") return RunPlay(*commandLine);
  if (commandLine->command == "run") return RunDriver(*commandLine);
  if (commandLine->command == "check") return RunCheckCommand(commandLine->positional, commandLine->modsFolder);
  std::fprintf(stderr, "stairwise: '%s' is not available in this build yet\n", commandLine->command.c_str());
  return 2;
}

}  // namespace stairwise
