// Benchmarks of starting the shipped 50-floor mod Base: a new game with its records loaded, and
// a new game that reads all of Base's and Common's records first.
#include <filesystem>
#include <optional>
#include <stdexcept>

#include <benchmark/benchmark.h>

#include "app/game_scene.h"
#include "framework/main_game_manager.h"
#include "map/map_manager.h"
#include "platform/diagnostic_log.h"
#include "state/game_config_data_manager.h"
#include "state/game_process_manager.h"
#include "state/game_run_time_data.h"

namespace {

namespace fs = std::filesystem;
using QFrame::MainGameManager;

// The game scene over the shipped assets only, as the start menu's "Base" button sees them.
class ShippedGame {
 public:
  ShippedGame() : game_(std::nullopt, (fs::temp_directory_path() / "stairwise-bench-base").string()) {
    platform::DiagnosticLog::SetEcho(false);
    if (!game_.Load()) throw std::runtime_error("the game scene does not load");
  }
  stairwise::GameScene& Game() { return game_; }
  static GameProcessManager& Process() { return MainGameManager::Get<GameProcessManager>(); }
  // True when the first floor of Base stands: a mod that failed to load would make the figures meaningless.
  static bool OnTheFirstFloor() {
    return MainGameManager::Get<GameRunTimeData>().playerAttributes.layer == 1 &&
           MainGameManager::Get<MapManager>().mapElementDic.Count() > 50;
  }

 private:
  stairwise::GameScene game_;
};

// Base's records are loaded once; each new game builds the live state of 50 floors, the hero and floor 1.
void BM_StartBase(benchmark::State& state) {
  ShippedGame shipped;
  ShippedGame::Process().StartGame("Base");
  if (!ShippedGame::OnTheFirstFloor()) state.SkipWithError("Base did not start on its first floor");
  for (auto _ : state) {
    ShippedGame::Process().StartGame("Base");
    shipped.Game().GetScene().RunFrames(1);
  }
}
BENCHMARK(BM_StartBase)->Unit(benchmark::kMillisecond);

// Every start reads Base's and Common's records again (as after playing another mod), then starts.
void BM_LoadAndStartBase(benchmark::State& state) {
  ShippedGame shipped;
  ShippedGame::Process().StartGame("Base");
  if (!ShippedGame::OnTheFirstFloor()) state.SkipWithError("Base did not start on its first floor");
  for (auto _ : state) {
    MainGameManager::Get<GameConfigDataManager>().currentModName.clear();
    ShippedGame::Process().StartGame("Base");
    shipped.Game().GetScene().RunFrames(1);
  }
  if (!ShippedGame::OnTheFirstFloor()) state.SkipWithError("Base did not start on its first floor");
}
BENCHMARK(BM_LoadAndStartBase)->Unit(benchmark::kMillisecond);

}  // namespace
