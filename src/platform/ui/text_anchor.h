// Anchors: where text sits in its rectangle, or where a layout puts its children.
#pragma once

#include <optional>
#include <string_view>

#include "platform/vector.h"

namespace platform {

// A vertical edge (Upper, Middle, Lower) combined with a horizontal one (Left, Center, Right).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// The anchor's name as scene files write it ("MiddleCenter").
std::string_view TextAnchorName(TextAnchor anchor);
// The anchor of that name, or nothing for an unknown name.
std::optional<TextAnchor> ParseTextAnchor(std::string_view name);
// The anchor as fractions from the bottom-left corner: x 0 left, 0.5 centre, 1 right; y 0
// lower, 0.5 middle, 1 upper.
Vector2 AnchorFraction(TextAnchor anchor);

}  // namespace platform
