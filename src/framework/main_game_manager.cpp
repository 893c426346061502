// MainGameManager: collecting managers, initialising them and resetting the array.
#include "framework/main_game_manager.h"

#include "framework/game_manager_base.h"
#include "platform/scene.h"

namespace QFrame {

std::vector<GameManagerBase*>& MainGameManager::Registry() {
  static std::vector<GameManagerBase*> managers;
  return managers;
}

const std::vector<GameManagerBase*>& MainGameManager::GameManagers() {
  if (Registry().empty()) {
    platform::Scene* scene = platform::Scene::Current();
    if (scene != nullptr) Registry() = scene->FindAllComponents<GameManagerBase>();
  }
  return Registry();
}

void MainGameManager::OnCreate() {
  // A copy: an InitSelf must not see the array change under it.
  const std::vector<GameManagerBase*> managers = GameManagers();
  for (GameManagerBase* manager : managers) manager->InitSelf();
}

void MainGameManager::OnDestroy() { Registry().clear(); }

}  // namespace QFrame
