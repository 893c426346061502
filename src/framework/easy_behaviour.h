// EasyBehaviour: the base of the game's components, with self-removing listeners and timed callbacks.
#pragma once

#include <functional>
#include <vector>

#include "framework/action.h"
#include "framework/message_center.h"
#include "platform/component.h"
#include "platform/scene.h"
#include "platform/routine.h"

namespace QFrame {

// Adds to the platform's component:
// - message listeners held by connections the component keeps: removed, in the order they were
//   added, when the component is destroyed (also when it was never active), so the message
//   center never calls a destroyed component;
// - timed callbacks run as routines owned by the component: they end, without calling back,
//   when its object is destroyed or deactivated first;
// - manager lookup.
class EasyBehaviour : public platform::Component {
 public:
  // Calls callBack after `time` seconds of game time, always on a later frame (also for 0).
  platform::RoutineHandle Delay(float time, Action<> callBack);
  template <typename T>
  platform::RoutineHandle Delay(float time, Action<T> callBack, T value) {
    return StartRoutine(StartDelay<T>(time, std::move(callBack), std::move(value)));
  }
  // Calls back with the running sum of `updateInterval` while it is below `time`, each after a
  // wait of `updateInterval`, then once more with exactly `time`. The interval must be positive.
  platform::RoutineHandle DelayWithElapsedTime(float time, Action<float> elapsedTimeCallback, float updateInterval);

 protected:
  // Registers the listener on this component's runtime for as long as the component lives: the
  // connection is kept, and RemoveListner gets the matching removal.
  template <typename... Args>
  void AddMessageListener(MessageType type, const Action<Args...>& listener) {
    const std::size_t kept = KeepConnection(MessageCenter::ConnectIn(GetScene().Runtime(), type, listener));
    RemoveListner.push_back([this, kept] { DisconnectKept(kept); });
  }

  // The first manager that is a T in this component's runtime (defined with MainGameManager):
  // ManagerNotFoundError when there is none, or nullptr for TryGetManager.
  template <typename T>
  T& GetManager() const;
  template <typename T>
  T* TryGetManager() const;

  void OnDestroy() override;

  // One removal per registered listener, run in order at destruction; never cleared.
  std::vector<std::function<void()>> RemoveListner;

 private:
  static platform::Routine StartDelay(float time, Action<> callBack);
  template <typename T>
  static platform::Routine StartDelay(float time, Action<T> callBack, T value) {
    co_await platform::WaitSeconds{time};
    RequireCallback(static_cast<bool>(callBack));
    callBack(value);
  }
  static platform::Routine StartDelayWithElapsedTime(float time, Action<float> elapsedTimeCallback,
                                                     float updateInterval);
  static void RequireCallback(bool present);
};

}  // namespace QFrame
