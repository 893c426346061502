// Prints grid cells as "(x, y)" in test failure messages.
#pragma once

#include <ostream>

#include "platform/vector.h"

namespace platform {

inline void PrintTo(const Vector2Int& cell, std::ostream* out) { *out << '(' << cell.x << ", " << cell.y << ')'; }

}  // namespace platform
