// Scroll input: the scroll view under a screen point, and the drag that moves it, for the window and the driver.
#pragma once

#include "platform/vector.h"

namespace platform {
class ScrollView;
class TapRouter;
}  // namespace platform

namespace stairwise {

// The scroll view a wheel step or a drag at the point moves: the nearest one on or above the
// user interface element under it; nullptr when there is none.
platform::ScrollView* ScrollViewAt(const platform::TapRouter& taps, platform::Vector2 screenPoint);

// A drag that began at the point: the scroll view there moves at once by `amount` layout units
// (positive: the content moves up, revealing what lies below). False when no scroll view lies
// there.
bool DragScrollView(const platform::TapRouter& taps, platform::Vector2 screenPoint, float amount);

}  // namespace stairwise
