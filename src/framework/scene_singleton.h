// SceneSingleton: a component of which the first found or created instance is the one instance.
// Part of the framework's set of building blocks; the game's own code does not use it (its tests do).
#pragma once

#include <typeinfo>

#include "framework/easy_behaviour.h"
#include "platform/diagnostic_log.h"
#include "platform/handle.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/type_name.h"

namespace QFrame {

// The instance is bound when the first T is created, or found on first read of Instance
// (active objects only); Init runs once per bound instance. A second T created while one is
// bound stays in the scene but is not the instance. Each runtime binds its own instance;
// Instance is an ambient lookup of the current runtime's (platform::Runtime::Current()).
template <typename T>
class SceneSingleton : public EasyBehaviour {
 public:
  static T* Instance() {
    platform::Runtime& runtime = platform::Runtime::Current();
    platform::Handle<T>& instance = Slot(runtime);
    if (T* bound = instance.Get()) return bound;
    platform::Scene* scene = runtime.ActiveScene();
    T* found = scene != nullptr ? scene->FindFirstComponent<T>() : nullptr;
    if (found == nullptr) {
      platform::DiagnosticLog::InfoFormat("未找到单例{}", platform::TypeNameOf<T>());
      return nullptr;
    }
    instance.Reset(found);
    found->Init();
    return found;
  }

  virtual void Init() {}

 protected:
  void OnCreate() override {
    platform::Handle<T>& instance = Slot(GetScene().Runtime());
    if (instance) return;
    instance.Reset(static_cast<T*>(this));
    Init();
  }

 private:
  struct InstanceSlot {
    platform::Handle<T> instance;
  };
  static platform::Handle<T>& Slot(platform::Runtime& runtime) { return runtime.Extension<InstanceSlot>().instance; }
};

}  // namespace QFrame
