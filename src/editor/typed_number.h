// TypedNumber: reading a number the author typed, refused with a short reason when it cannot be taken.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace editor {

// The numbers an editable number takes: every element and hero number is 32-bit; only an
// item's pick-up Value may be negative (an item can take away).
struct NumberRange {
  std::int64_t min = 0;
  std::int64_t max = INT32_MAX;
};
inline constexpr NumberRange kCount{0, INT32_MAX};
inline constexpr NumberRange kSignedValue{INT32_MIN, INT32_MAX};

// The characters of `typed` a number field takes after `sofar`: digits, and a minus as the
// first character.
std::string NumberCharacters(std::string_view sofar, std::string_view typed);

// The value of `text` for the number `name`; nothing, with `error` saying why, for empty text,
// text that is not a whole number, or a number outside `range`.
std::optional<std::int32_t> ReadTypedNumber(std::string_view text, std::string_view name, NumberRange range,
                                            std::string& error);

}  // namespace editor
