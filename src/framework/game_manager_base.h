// GameManagerBase: the base of every manager, the services of the game found by type.
#pragma once

#include "framework/easy_behaviour.h"
#include "framework/main_game_manager.h"

namespace QFrame {

// A manager is placed once in the scene; the registry calls InitSelf once on each. InitSelf only
// caches peers and prepares the manager's own state, so the order of initialisation is free.
class GameManagerBase : public EasyBehaviour {
 public:
  virtual void InitSelf() {}

 protected:
  // The first manager that is a T in this manager's runtime.
  template <typename T>
  T& Get() const {
    return GetManager<T>();
  }
};

}  // namespace QFrame
