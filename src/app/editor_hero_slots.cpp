// The heroes of a mod's save slots, read through the game's own save reader.
#include "app/editor_hero_slots.h"

#include "app/game_scene.h"
#include "framework/main_game_manager.h"
#include "state/game_run_time_data.h"

namespace stairwise {

std::optional<model::PlayerAttributes> SavedHero(GameScene& game, const std::string& modName, int slot) {
  const auto& data = QFrame::MainGameManager::GetIn<GameRunTimeData>(game.Runtime());
  const SaveSlotRead read = data.ReadSlot(GameRunTimeData::SaveSlotKey(modName, slot));
  if (read.state != SaveSlotState::Saved) return std::nullopt;
  return read.record.playerAttributes;
}

}  // namespace stairwise
