// Anchors: names and fractions.
#include "platform/ui/text_anchor.h"

#include <array>

namespace platform {
namespace {

// An anchor's numeric value serves both as its index in this table and as its cell in a grid of
// three columns, so the table must keep the order of the enum, or names and fractions would
// disagree.
constexpr std::array<std::string_view, 9> kNames = {
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight",
};

}  // namespace

std::string_view TextAnchorName(TextAnchor anchor) {
  const auto index = static_cast<std::size_t>(anchor);
  // A value outside the enum gives an empty name instead of reading past the table.
  return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<TextAnchor> ParseTextAnchor(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<TextAnchor>(i);
  }
  return std::nullopt;
}

Vector2 AnchorFraction(TextAnchor anchor) {
  const auto index = static_cast<int>(anchor);
  // MiddleRight is 5, so column 2 and row 1, which gives (1, 0.5). Rows count from the top while y
  // grows upward, hence the subtraction from 1.
  const int column = index % 3;
  const int row = index / 3;
  return {static_cast<float>(column) * 0.5f, 1.0f - static_cast<float>(row) * 0.5f};
}

}  // namespace platform
