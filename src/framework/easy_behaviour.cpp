// EasyBehaviour: listener removal at destruction and the delay routines.
#include "framework/easy_behaviour.h"

#include <stdexcept>

namespace QFrame {

platform::RoutineHandle EasyBehaviour::Delay(float time, Action<> callBack) {
  return StartRoutine(StartDelay(time, std::move(callBack)));
}

platform::RoutineHandle EasyBehaviour::DelayWithElapsedTime(float time, Action<float> elapsedTimeCallback,
                                                            float updateInterval) {
  return StartRoutine(StartDelayWithElapsedTime(time, std::move(elapsedTimeCallback), updateInterval));
}

// Each removal captures this component and drops one kept connection by its number, so they must
// run while the component still exists.
void EasyBehaviour::OnDestroy() {
  for (const auto& removal : RemoveListner) removal();
}

void EasyBehaviour::RequireCallback(bool present) {
  if (!present) throw std::invalid_argument("Delay: the callback is empty");
}

// The callback is taken by value so that the routine's own frame holds it across the wait. It is
// tested only afterwards, so an empty one throws from the routine, not from Delay.
platform::Routine EasyBehaviour::StartDelay(float time, Action<> callBack) {
  co_await platform::WaitSeconds{time};
  RequireCallback(static_cast<bool>(callBack));
  callBack();
}

platform::Routine EasyBehaviour::StartDelayWithElapsedTime(float time, Action<float> elapsedTimeCallback,
                                                           float updateInterval) {
  float elapsed = 0.0f;
  // The sum is tested before each wait: time 1 with interval 0.4 reports about 0.4, 0.8 and 1.2,
  // then exactly 1 below. A time of zero skips the loop.
  while (elapsed < time) {
    co_await platform::WaitSeconds{updateInterval};
    elapsed += updateInterval;
    if (elapsedTimeCallback) elapsedTimeCallback(elapsed);
  }
  if (elapsedTimeCallback) elapsedTimeCallback(time);
}

}  // namespace QFrame
