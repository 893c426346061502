// TypedNumber: filtering a number field's characters and reading its value within a range.
#include "editor/typed_number.h"

#include <charconv>

#include <fmt/format.h>

namespace editor {

// Filters by position, not by range: a minus passes only while both the field and this batch are
// empty, so "-1-2" typed into an empty field gives "-12".
std::string NumberCharacters(std::string_view sofar, std::string_view typed) {
  std::string taken;
  for (const char c : typed) {
    if ((c >= '0' && c <= '9') || (c == '-' && sofar.empty() && taken.empty())) taken += c;
  }
  return taken;
}

std::optional<std::int32_t> ReadTypedNumber(std::string_view text, std::string_view name, NumberRange range,
                                            std::string& error) {
  const std::string refused = fmt::format("{} takes {} to {}", name, range.min, range.max);
  if (text.empty() || text == "-") {
    error = fmt::format("no number typed: {} is unchanged", name);
    return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits too long for 64 bits leave `value` at 0, so overflow shows only in the error code; the
  // range counts only once the whole text is read, which leaves "12a" to the next check.
  if (failure == std::errc::result_out_of_range ||
      (failure == std::errc() && end == text.data() + text.size() && (value < range.min || value > range.max))) {
    error = fmt::format("{} is refused: {}", text, refused);
    return std::nullopt;
  }
  if (failure != std::errc() || end != text.data() + text.size()) {
    error = fmt::format("\"{}\" is not a whole number: {} is unchanged", text, name);
    return std::nullopt;
  }
  // Lossless as long as `range` itself lies within 32 bits, as kCount and kSignedValue do.
  return static_cast<std::int32_t>(value);
}

}  // namespace editor
