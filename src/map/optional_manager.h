// TryGetManager: a registry lookup for managers that a scene may leave out.
#pragma once

#include "framework/game_manager_base.h"
#include "framework/main_game_manager.h"

namespace stairwise::map {

// The first registered manager that is a T, or nullptr when the scene has none.
template <typename T>
T* TryGetManager() {
  for (QFrame::GameManagerBase* manager : QFrame::MainGameManager::GameManagers()) {
    if (T* match = dynamic_cast<T*>(manager)) return match;
  }
  return nullptr;
}

}  // namespace stairwise::map
