// Benchmarks of replays against the time they took to play (budget ≥ 1000 ×) and of the solver's states per second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/command_line.h"
#include "app/solver/solver.h"

namespace {

const std::string kFixtures = std::string(STAIRWISE_SOURCE_ROOT) + "/tests/fixtures";

// A recording of about ten minutes: the winning walk through the Trial fixture, the player
// pausing 12 s after every settled step (as recordings are: mostly frames of nothing).
std::string TenMinuteRecording(long long& frames) {
  std::ifstream route(std::string(STAIRWISE_SOURCE_ROOT) + "/tests/app/e2e/trial_win.txt");
  std::string recording = "seed 1\n";
  frames = 0;
  for (std::string line; std::getline(route, line);) {
    if (line.empty() || line[0] == '#' || line == "state") continue;
    recording += line + '\n';
    if (line == "settle") {
      recording += "frames 720\n";
      frames += 720;
    }
  }
  return recording + "state\n";
}

void BM_ReplayTenMinuteRecording(benchmark::State& state) {
  long long idleFrames = 0;
  const std::string recording = TenMinuteRecording(idleFrames);
  double gameSeconds = 0;
  for (auto _ : state) {
    std::istringstream script(recording);
    std::ostringstream output;
    std::ostringstream errors;
    if (stairwise::RunScript(kFixtures, std::nullopt, std::nullopt, script, output, errors) != 0) {
      state.SkipWithError(errors.str().c_str());
      return;
    }
    const std::string text = output.str();
    const std::size_t at = text.rfind("\"time\":");
    gameSeconds = at == std::string::npos ? 0 : std::stod(text.substr(at + 7));
  }
  // Game seconds replayed per second of wall time: the factor against real time.
  state.counters["x_real_time"] =
      benchmark::Counter(gameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["game_s"] = gameSeconds;
}
BENCHMARK(BM_ReplayTenMinuteRecording)->Unit(benchmark::kMillisecond);

void BM_SolveTrial(benchmark::State& state) {
  std::size_t states = 0;
  double seconds = 0;
  for (auto _ : state) {
    stairwise::solver::SolverGame game(kFixtures, "Trial", 1);
    std::string problem;
    if (!game.Start(problem)) {
      state.SkipWithError(problem.c_str());
      return;
    }
    std::ostringstream progress;
    stairwise::solver::SolveOptions options;
    options.modName = "Trial";
    stairwise::solver::Solver solver(game, options, progress);
    const stairwise::solver::SolveResult result = solver.Search();
    if (!result.won) state.SkipWithError("Trial not solved");
    states += result.statesSeen;
    seconds += result.seconds;
  }
  state.counters["states_per_s"] = static_cast<double>(states) / seconds;
  state.counters["states"] = static_cast<double>(states) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SolveTrial)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
