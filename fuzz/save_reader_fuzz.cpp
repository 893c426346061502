// Fuzz target: the save reader, then the save made the live game's state as loading a slot does.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "framework/main_game_manager.h"
#include "fuzz_game.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "state/game_process_manager.h"
#include "state/save_json.h"

namespace {

void LoadIntoTheGame(SaveDataModel save) {
  try {
    QFrame::MainGameManager::Get<GameProcessManager>().LoadGame(std::move(save));
    fuzz::Game().GetScene().Step(1.0f / 60.0f);
  } catch (const std::exception&) {
    // Refused as a whole (a floor name that is not a number); the game state is put back below.
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Game();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  state::JsonReadResult<SaveDataModel> read = state::ReadSaveJson(text);
  if (!read) return 0;
  LoadIntoTheGame(std::move(*read.value));
  LoadIntoTheGame(*state::ReadSaveJson(fuzz::StartState()).value);
  platform::DiagnosticLog::Clear();
  return 0;
}
