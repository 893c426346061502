// The solve command: runs the search or greedy play, then replays the route before reporting it.
#include "app/solver/solve_command.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include <fmt/format.h>
#include <rapidjson/document.h>

#include "app/solver/solver.h"

namespace stairwise::solver {
namespace {

// Blank lines are skipped, so "a\nb\n\n" gives "b"; text with no filled line gives an empty
// string, which StateShowsWin turns down because it does not parse as JSON.
std::string LastLine(const std::string& text) {
  std::istringstream lines(text);
  std::string last;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) last = line;
  }
  return last;
}

// Plays the route through the run path on a fresh game; true when it ends won.
bool RouteWins(const CommandLine& commandLine, const std::vector<std::string>& route, std::string& problem) {
  std::string text;
  for (const std::string& line : route) text += line + '\n';
  std::istringstream script(text);
  std::ostringstream output;
  std::ostringstream errors;
  const int code = RunScript(commandLine.modsFolder, std::nullopt, std::nullopt, script, output, errors);
  if (code != 0) {
    problem = "the route fails when run: " + errors.str();
    return false;
  }
  // The solver ends each winning route with the command "state", so the last filled line of the
  // output is the one to judge. An exit code of 0 is not enough: a route can run through without
  // winning.
  if (!StateShowsWin(LastLine(output.str()))) {
    problem = "the route does not win when run";
    return false;
  }
  return true;
}

// Plays the --from script on the started game, so that the search starts where it ends.
bool FollowScript(SolverGame& game, const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "stairwise: cannot read %s\n", path.c_str());
    return false;
  }
  std::vector<std::string> script;
  for (std::string line; std::getline(file, line);) script.push_back(line);
  std::string problem;
  if (!game.Follow(script, problem)) {
    std::fprintf(stderr, "stairwise: the search cannot start after %s: %s\n", path.c_str(), problem.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool StateShowsWin(const std::string& stateLine) {
  rapidjson::Document state;
  state.Parse(stateLine.c_str());
  // The order matters: HasMember may be called only on an object, and rapidjson's operator[] needs
  // a member that exists, so both are settled before the values are read below.
  if (state.HasParseError() || !state.IsObject() || !state.HasMember("screen") || !state.HasMember("log")) return false;
  if (!state["screen"].IsString() || std::string(state["screen"].GetString()) != "menu" || !state["log"].IsArray())
    return false;
  for (const rapidjson::Value& line : state["log"].GetArray()) {
    // The whole string must match, at any place in the log; entries that are not strings are
    // passed over.
    if (line.IsString() && std::string(line.GetString()) == "恭喜你通关游戏！") return true;
  }
  return false;
}

int RunSolveCommand(const CommandLine& commandLine) {
  SolveOptions options;
  options.modsFolder = commandLine.modsFolder;
  // The caller must have made sure that a mod was named: front() on an empty list is undefined.
  options.modName = commandLine.positional.front();
  options.seed = commandLine.seed.value_or(1);
  options.seconds = commandLine.seconds.value_or(options.seconds);
  options.greedy = commandLine.greedy;

  // Declared outside the block because it outlives the game and the solver: both are destroyed
  // before the route is replayed on a game of its own.
  SolveResult result;
  {
    SolverGame game(options.modsFolder, options.modName, options.seed);
    std::string problem;
    if (!game.Start(problem)) {
      std::fprintf(stderr, "stairwise: cannot start %s: %s\n", options.modName.c_str(), problem.c_str());
      return 1;
    }
    // This has to come before the solver runs, since both kinds of play capture their root state
    // from the game as it stands.
    if (commandLine.fromFile && !FollowScript(game, *commandLine.fromFile)) return 1;
    // Progress goes to standard error, which leaves standard output to the route alone.
    Solver solver(game, options, std::cerr);
    result = options.greedy ? solver.Greedy() : solver.Search();
  }
  std::cerr << fmt::format("solve: {} after {:.2f} s, {} states seen, {} expanded, {} moves run", result.summary,
                           result.seconds, result.statesSeen, result.statesExpanded, result.movesRun)
            << std::endl;
  if (!result.won) {
    // Where the search stopped, as a script that plays up to it.
    if (commandLine.outFile && !result.partialRoute.empty()) {
      // With --out r.txt this is r.txt.partial, so a route that does not win is never written
      // under the name asked for.
      const std::string partial = *commandLine.outFile + ".partial";
      std::ofstream out(partial, std::ios::binary);
      for (const std::string& line : result.partialRoute) out << line << '\n';
      if (out) std::fprintf(stderr, "stairwise: the route to where it stopped is in %s\n", partial.c_str());
    }
    return 1;
  }
  std::string text;
  for (const std::string& line : result.route) text += line + '\n';
  std::string problem;
  // The replay comes before any writing to --out or standard output; a route that fails it leaves
  // an existing output file untouched.
  if (!RouteWins(commandLine, result.route, problem)) {
    std::fprintf(stderr, "stairwise: the route found is not reported: %s\n", problem.c_str());
    // Kept beside the output for whoever looks into why the game went another way when run.
    if (commandLine.outFile) {
      const std::string kept = *commandLine.outFile + ".failed";
      // The temporary stream closes at the end of this statement, so the text is flushed before
      // the message names the file.
      std::ofstream(kept, std::ios::binary) << text;
      std::fprintf(stderr, "stairwise: the route is kept in %s\n", kept.c_str());
    }
    return 1;
  }
  if (commandLine.outFile) {
    std::ofstream out(*commandLine.outFile, std::ios::binary);
    out << text;
    if (!out) {
      std::fprintf(stderr, "stairwise: cannot write %s\n", commandLine.outFile->c_str());
      return 1;
    }
  } else {
    std::cout << text;
  }
  return 0;
}

}  // namespace stairwise::solver
