// The live game the fuzz targets run inputs against: building it and starting the mod once.
#include "fuzz_game.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/headless_driver.h"
#include "framework/main_game_manager.h"
#include "platform/diagnostic_log.h"
#include "state/game_run_time_data.h"

namespace fuzz {
namespace {

// Start builds one scene, has the headless driver start Tiny in it, and stores the resulting save
// JSON beside it. Started keeps that pair in a function-local static, so the first call of Game or
// StartState does the whole start and later calls refer to the same object. A failed load or start
// aborts the process.
struct StartedGame {
  std::unique_ptr<stairwise::GameScene> scene;
  std::string startState;
};

StartedGame Start() {
  platform::DiagnosticLog::SetEcho(false);
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("stairwise-fuzz-" + std::to_string(::getpid()));
  // Emptied so that saves from an earlier process with the same id cannot affect this start.
  std::filesystem::remove_all(data);
  StartedGame game;
  game.scene = std::make_unique<stairwise::GameScene>(std::string(STAIRWISE_FUZZ_FIXTURES), data.string());
  if (!game.scene->Load()) std::abort();
  stairwise::HeadlessDriver driver(*game.scene);
  std::istringstream script("start Tiny\n");
  std::ostringstream output;
  std::ostringstream errors;
  if (driver.Run(script, output, errors) != 0) {
    std::fprintf(stderr, "the fuzz game did not start: %s\n", errors.str().c_str());
    std::abort();
  }
  game.startState = QFrame::MainGameManager::Get<GameRunTimeData>().GenerateSaveDataJson(false);
  return game;
}

StartedGame& Started() {
  static StartedGame game = Start();
  return game;
}

}  // namespace

stairwise::GameScene& Game() { return *Started().scene; }

const std::string& StartState() { return Started().startState; }

}  // namespace fuzz
