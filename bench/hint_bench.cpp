// Benchmarks of the hint: a frame of the live game while a search runs beside it, and the time to an answer from a
// tower's start.
#include <benchmark/benchmark.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "app/hint/hint_search.h"
#include "framework/main_game_manager.h"
#include "platform/diagnostic_log.h"
#include "state/game_run_time_data.h"
#include "support/temp_folder.h"

namespace {

using stairwise::hint::HintAnswer;
using stairwise::hint::HintRequest;
using stairwise::hint::HintVerdict;

// A shipped tower started headless, as the player's game is.
struct StartedGame {
  explicit StartedGame(const std::string& mod) : folder("hint-bench"), game(std::nullopt, folder.Path().string()) {
    platform::DiagnosticLog::SetEcho(false);
    if (!game.Load()) throw std::runtime_error("the game scene cannot be built");
    driver = std::make_unique<stairwise::HeadlessDriver>(game);
    std::ostringstream ignored;
    driver->RunLine("start " + mod, ignored);
    driver->RunLine("settle", ignored);
  }
  HintRequest Snapshot(const std::string& mod, double seconds) {
    const GameRunTimeData& data = QFrame::MainGameManager::GetIn<GameRunTimeData>(game.Runtime());
    HintRequest request;
    request.modName = mod;
    request.saveJson = data.GenerateSaveDataJson(false);
    request.random = game.Runtime().Random().Save();
    request.seconds = seconds;
    return request;
  }
  test_support::TempFolder folder;
  stairwise::GameScene game;
  std::unique_ptr<stairwise::HeadlessDriver> driver;
};

// The peak resident memory of the process so far, in MB.
double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0.0;
}

// One frame of Base's first floor; with the argument 1, while a hint search of Base runs on its
// own thread (the game's frame budget is 16.7 ms).
void BM_FrameBesideAHintSearch(benchmark::State& state) {
  StartedGame live("Base");
  std::unique_ptr<stairwise::hint::HintSearch> search;
  if (state.range(0) == 1) search = std::make_unique<stairwise::hint::HintSearch>(live.Snapshot("Base", 600.0));
  std::ostringstream ignored;
  for (auto _ : state) live.driver->RunLine("frames 1", ignored);
  search.reset();
}
BENCHMARK(BM_FrameBesideAHintSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From a tower's start, the time to an answer within the hint's budget (3 s for the small towers,
// 10 s for Base); the counters say which answer (0 winnable, 1 lost, 2 not found) and the peak memory.
void BM_HintAnswerFromTheStart(benchmark::State& state, const std::string& mod, double seconds) {
  StartedGame live(mod);
  const double before = PeakMegabytes();
  HintAnswer answer;
  for (auto _ : state) {
    const std::atomic<bool> never{false};
    answer = stairwise::hint::SearchForHint(live.Snapshot(mod, seconds), never);
  }
  state.counters["verdict"] = static_cast<double>(answer.verdict);
  state.counters["states"] = static_cast<double>(answer.statesSeen);
  state.counters["peak_MB_added"] = PeakMegabytes() - before;
}
BENCHMARK_CAPTURE(BM_HintAnswerFromTheStart, Vesk24, std::string("Vesk24"), 3.0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_HintAnswerFromTheStart, VeskEmber, std::string("VeskEmber"), 3.0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_HintAnswerFromTheStart, Base, std::string("Base"), 10.0)->Iterations(1)->Unit(benchmark::kSecond);

// From a point part way through a tower's walkthrough (the share of its lines played), the time
// to an answer within the hint's budget.
void BM_HintAnswerPartWay(benchmark::State& state, const std::string& mod, const std::string& walkthrough,
                          double seconds) {
  StartedGame live(mod);
  std::ifstream script(std::string(STAIRWISE_SOURCE_ROOT) + "/tests/app/e2e/" + walkthrough);
  std::vector<std::string> lines;
  for (std::string line; std::getline(script, line);) lines.push_back(line);
  const std::size_t played = lines.size() * static_cast<std::size_t>(state.range(0)) / 100;
  std::ostringstream ignored;
  for (std::size_t i = 0; i < played; ++i) {
    if (lines[i].rfind("state", 0) != 0) live.driver->RunLine(lines[i], ignored);
  }
  live.driver->RunLine("settle", ignored);
  HintAnswer answer;
  for (auto _ : state) {
    const std::atomic<bool> never{false};
    answer = stairwise::hint::SearchForHint(live.Snapshot(mod, seconds), never);
  }
  state.counters["verdict"] = static_cast<double>(answer.verdict);
  state.counters["states"] = static_cast<double>(answer.statesSeen);
  state.counters["floor"] = QFrame::MainGameManager::GetIn<GameRunTimeData>(live.game.Runtime()).playerAttributes.layer;
}
BENCHMARK_CAPTURE(BM_HintAnswerPartWay, Vesk24, std::string("Vesk24"), std::string("vesk24_walkthrough.txt"), 3.0)
    ->Arg(50)
    ->Arg(75)
    ->Arg(90)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_HintAnswerPartWay, VeskEmber, std::string("VeskEmber"), std::string("veskember_walkthrough.txt"),
                  3.0)
    ->Arg(50)
    ->Arg(75)
    ->Arg(90)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_HintAnswerPartWay, Base, std::string("Base"), std::string("base_walkthrough.txt"), 10.0)
    ->Arg(50)
    ->Arg(75)
    ->Arg(90)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
