// MainGameManager: collecting managers, initialising them and resetting the array.
#include "framework/main_game_manager.h"

#include "framework/game_manager_base.h"
#include "platform/scene.h"

namespace QFrame {

const std::vector<GameManagerBase*>& ManagerRegistry::Collect(platform::Runtime& runtime) {
  if (managers.empty()) {
    found.clear();
    if (platform::Scene* scene = runtime.ActiveScene()) {
      managers = scene->FindAllComponents<GameManagerBase>();
      alive.assign(managers.begin(), managers.end());
    }
  }
  return managers;
}

void ManagerRegistry::Clear() {
  managers.clear();
  alive.clear();
  found.clear();
}

void MainGameManager::OnCreate() {
  platform::Runtime& runtime = GetScene().Runtime();
  // A copy: an InitSelf must not see the array change under it.
  ManagerRegistry& registry = ManagerRegistry::Of(runtime);
  const std::vector<GameManagerBase*> managers = registry.Collect(runtime);
  const std::vector<platform::Handle<GameManagerBase>> alive = registry.alive;
  for (std::size_t i = 0; i < managers.size(); ++i) {
    // Both copies share one index order. A manager destroyed by an earlier InitSelf leaves its
    // handle false, so its raw pointer is never dereferenced.
    if (alive[i]) managers[i]->InitSelf();
  }
}

void MainGameManager::OnDestroy() { ManagerRegistry::Of(GetScene().Runtime()).Clear(); }

}  // namespace QFrame
