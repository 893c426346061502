// UI events: the signals controls raise (a button's click, a scroll view's movement).
#pragma once

#include "platform/signal.h"

namespace platform {

// An event of a control, raised by the control alone (`Owner`): its listeners are called in
// the order added, and one removed while the event is raised is not called if it has not been
// reached yet (Signal::Raise).
template <typename Owner, typename... Args>
using UiEvent = Signal<Owner, Args...>;

}  // namespace platform
