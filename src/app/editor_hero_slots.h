// The heroes of a mod's save slots, for the editor's arriving hero.
#pragma once

#include <optional>
#include <string>

#include "model/player_attributes.h"

namespace stairwise {

class GameScene;

// The save slots the save panel shows: the automatic slot 0 and three pages of five.
inline constexpr int kEditorSaveSlots = 16;

// The hero saved in slot `slot` of `modName` in the game's store; nothing for an empty or
// unreadable slot.
std::optional<model::PlayerAttributes> SavedHero(GameScene& game, const std::string& modName, int slot);

}  // namespace stairwise
