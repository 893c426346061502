// MainGameManager: the registry that collects the scene's managers and finds them by type.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/easy_behaviour.h"
#include "platform/component_cast.h"
#include "platform/handle.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/type_name.h"

namespace QFrame {

class GameManagerBase;

// No manager of the asked type is registered.
class ManagerNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One runtime's registry array: the managers collected from its scene, with a handle each so a
// destroyed manager is never returned.
struct ManagerRegistry {
  std::vector<GameManagerBase*> managers;
  std::vector<platform::Handle<GameManagerBase>> alive;

  // The array, collected from the runtime's active scene when empty.
  const std::vector<GameManagerBase*>& Collect(platform::Runtime& runtime);
  void Clear();

  template <typename T>
  T* Find(platform::Runtime& runtime) {
    Collect(runtime);
    for (std::size_t i = 0; i < managers.size(); ++i) {
      if (!alive[i]) continue;
      if (T* match = platform::ComponentCast<T>(managers[i])) return match;
    }
    return nullptr;
  }

  static ManagerRegistry& Of(platform::Runtime& runtime) { return runtime.Extension<ManagerRegistry>(); }
};

// The registry component, placed once in the scene. When it is created it collects every
// manager of its scene (inactive objects included, depth first) and calls InitSelf on each, in
// that order. Lookups scan the collected array; it is collected again only when it is empty,
// which it becomes when the registry is destroyed. Each runtime has its own array: the static
// lookups read the current runtime's (platform::Runtime::Current()), components their scene's.
class MainGameManager : public EasyBehaviour {
 public:
  // The registry array, collected from the current runtime's scene when empty.
  static const std::vector<GameManagerBase*>& GameManagers();

  // The first manager that is a T; ManagerNotFoundError when there is none.
  template <typename T>
  static T& Get() {
    return Require<T>(TryGet<T>());
  }

  // The first manager that is a T, or nullptr, for managers a scene may leave out.
  template <typename T>
  static T* TryGet() {
    return ManagerRegistry::Of(platform::Runtime::Current()).Find<T>(platform::Runtime::Current());
  }

  // The same lookups in a given runtime.
  template <typename T>
  static T& GetIn(platform::Runtime& runtime) {
    return Require<T>(ManagerRegistry::Of(runtime).Find<T>(runtime));
  }
  template <typename T>
  static T* TryGetIn(platform::Runtime& runtime) {
    return ManagerRegistry::Of(runtime).Find<T>(runtime);
  }

 protected:
  void OnCreate() override;
  // Replaces the listener removal of EasyBehaviour: the registry registers no listeners.
  void OnDestroy() override;

 private:
  template <typename T>
  static T& Require(T* match) {
    if (match != nullptr) return *match;
    throw ManagerNotFoundError("no manager of type " + platform::TypeNameOf<T>() + " in the scene");
  }
};

template <typename T>
T& EasyBehaviour::GetManager() const {
  return MainGameManager::GetIn<T>(GetScene().Runtime());
}

}  // namespace QFrame
