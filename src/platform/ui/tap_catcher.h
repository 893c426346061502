// The tap catcher: makes an object's rectangle catch taps without drawing anything.
#pragma once

#include "platform/component.h"

namespace platform {

// While enabled, its object's rectangle catches taps like an Image with raycastTarget set,
// with nothing drawn: the cover of a full-screen pause panel, a button's invisible tap area.
// It has no fields.
class TapCatcher : public Component {};

}  // namespace platform
