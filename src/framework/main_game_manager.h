// MainGameManager: the registry that collects the scene's managers and finds them by type.
#pragma once

#include <atomic>
#include <cstddef>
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

  // The first alive manager that is a T. The answer is kept per type until the array is
  // collected again: the array does not change in between and a manager never comes back to
  // life, so the first match stays the first while it is alive (and none stays none).
  template <typename T>
  T* Find(platform::Runtime& runtime) {
    Collect(runtime);
    const std::size_t slot = TypeSlot<T>();
    if (slot < found.size() && found[slot].known) {
      const Found& answer = found[slot];
      if (answer.index == kNone) return nullptr;
      if (alive[answer.index]) return static_cast<T*>(answer.match);
    }
    for (std::size_t i = 0; i < managers.size(); ++i) {
      if (!alive[i]) continue;
      if (T* match = platform::ComponentCast<T>(managers[i])) return Keep(slot, i, match);
    }
    return managers.empty() ? nullptr : Keep<T>(slot, kNone, nullptr);
  }

  static ManagerRegistry& Of(platform::Runtime& runtime) { return runtime.Extension<ManagerRegistry>(); }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  struct Found {
    bool known = false;
    std::size_t index = kNone;
    void* match = nullptr;
  };
  // One answer per manager type asked for, by the type's slot.
  std::vector<Found> found;

  static std::size_t NextTypeSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
  }
  template <typename T>
  static std::size_t TypeSlot() {
    static const std::size_t slot = NextTypeSlot();
    return slot;
  }
  template <typename T>
  T* Keep(std::size_t slot, std::size_t index, T* match) {
    if (found.size() <= slot) found.resize(slot + 1);
    found[slot] = Found{true, index, match};
    return match;
  }
};

// The registry component, placed once in the scene. When it is created it collects every
// manager of its scene (inactive objects included, depth first) and calls InitSelf on each, in
// that order. Lookups scan the collected array; it is collected again only when it is empty,
// which it becomes when the registry is destroyed. Each runtime has its own array.
//
// Components find managers with GetManager<T>() (their scene's runtime); other code is handed a
// runtime and uses GetIn / TryGetIn / GameManagersIn with it. Get, TryGet and GameManagers are
// thin ambient wrappers over the current runtime (platform::Runtime::Current()), kept for code
// that has no runtime at hand (tests, tools); game components do not use them.
class MainGameManager : public EasyBehaviour {
 public:
  // The registry array of a runtime, collected from its active scene when empty.
  static const std::vector<GameManagerBase*>& GameManagersIn(platform::Runtime& runtime) {
    return ManagerRegistry::Of(runtime).Collect(runtime);
  }

  // The first manager that is a T in the runtime; ManagerNotFoundError when there is none.
  template <typename T>
  static T& GetIn(platform::Runtime& runtime) {
    return Require<T>(TryGetIn<T>(runtime));
  }
  // The first manager that is a T in the runtime, or nullptr, for managers a scene may leave out.
  template <typename T>
  static T* TryGetIn(platform::Runtime& runtime) {
    return ManagerRegistry::Of(runtime).Find<T>(runtime);
  }

  // Ambient wrappers: the same three lookups in the current runtime.
  static const std::vector<GameManagerBase*>& GameManagers() { return GameManagersIn(platform::Runtime::Current()); }
  template <typename T>
  static T& Get() {
    return GetIn<T>(platform::Runtime::Current());
  }
  template <typename T>
  static T* TryGet() {
    return TryGetIn<T>(platform::Runtime::Current());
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
template <typename T>
T* EasyBehaviour::TryGetManager() const {
  return MainGameManager::TryGetIn<T>(GetScene().Runtime());
}

}  // namespace QFrame
