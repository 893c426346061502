// MainGameManager: the registry that collects the scene's managers and finds them by type.
#pragma once

#include <stdexcept>
#include <string>
#include "platform/type_name.h"
#include <vector>

#include "framework/easy_behaviour.h"

namespace QFrame {

class GameManagerBase;

// No manager of the asked type is registered.
class ManagerNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The registry component, placed once in the scene. When it is created it collects every
// manager of the current scene (inactive objects included, depth first) and calls InitSelf on
// each, in that order. Lookups scan the collected array; it is collected again only when it is
// empty, which it becomes when the registry is destroyed.
class MainGameManager : public EasyBehaviour {
 public:
  // The registry array, collected from the current scene when empty.
  static const std::vector<GameManagerBase*>& GameManagers();

  // The first manager that is a T; ManagerNotFoundError when there is none.
  template <typename T>
  static T& Get() {
    if (T* match = TryGet<T>()) return *match;
    throw ManagerNotFoundError("no manager of type " + platform::TypeNameOf<T>() + " in the scene");
  }

  // The first manager that is a T, or nullptr, for managers a scene may leave out.
  template <typename T>
  static T* TryGet() {
    for (GameManagerBase* manager : GameManagers()) {
      if (T* match = dynamic_cast<T*>(manager)) return match;
    }
    return nullptr;
  }

 protected:
  void OnCreate() override;
  // Replaces the listener removal of EasyBehaviour: the registry registers no listeners.
  void OnDestroy() override;

 private:
  static std::vector<GameManagerBase*>& Registry();
};

template <typename T>
T& EasyBehaviour::GetManager() {
  return MainGameManager::Get<T>();
}

}  // namespace QFrame
