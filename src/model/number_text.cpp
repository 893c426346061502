// Reading decimal number texts of content and scripts, with the game's rules and errors.
#include "model/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

namespace model {
namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// std::from_chars takes a '-' but not a '+'; a '+' is dropped here, and a sign followed by
// another sign stays an error.
std::string_view DropPlus(std::string_view text) {
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

}  // namespace

bool TryParseInt32(std::string_view text, std::int32_t& value) {
  // Ability arguments are read on every prediction: plain short numbers skip the general path.
  if (!text.empty() && text.size() <= 9) {
    std::int32_t quick = 0;
    bool plain = true;
    for (const char c : text) {
      if (c < '0' || c > '9') {
        plain = false;
        break;
      }
      quick = quick * 10 + (c - '0');
    }
    if (plain) {
      value = quick;
      return true;
    }
  }
  std::string_view digits = DropPlus(TrimBlanks(text));
  if (digits.empty()) return false;
  std::int32_t parsed = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed, 10);
  if (error != std::errc() || end != digits.data() + digits.size()) return false;
  value = parsed;
  return true;
}

bool TryParseSingle(std::string_view text, float& value) {
  std::string_view number = DropPlus(TrimBlanks(text));
  if (number.empty()) return false;
  const char* first = number.data();
  const char* last = number.data() + number.size();
  float parsed = 0.0f;
  auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
  if (end != last) return false;
  if (error == std::errc::result_out_of_range) {
    // Too small for single precision reads as the nearest float (0 or a subnormal); too large
    // is an error.
    double wide = 0.0;
    auto [wideEnd, wideError] = std::from_chars(first, last, wide, std::chars_format::general);
    if (wideError != std::errc() || wideEnd != last || std::fabs(wide) > std::numeric_limits<float>::max()) {
      return false;
    }
    parsed = static_cast<float>(wide);
  } else if (error != std::errc()) {
    return false;
  }
  value = parsed;
  return true;
}

std::int32_t ParseInt32(std::string_view text) {
  std::int32_t value = 0;
  if (!TryParseInt32(text, value)) throw FormatError(fmt::format("not a 32-bit integer: \"{}\"", text));
  return value;
}

float ParseSingle(std::string_view text) {
  float value = 0.0f;
  if (!TryParseSingle(text, value)) throw FormatError(fmt::format("not a decimal number: \"{}\"", text));
  return value;
}

}  // namespace model
