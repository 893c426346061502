// What libc++ 13 (emscripten 3.1.6) lacks of the C++20 library the game uses, included into every
// file of the browser build: the std::ranges algorithms and floating-point from_chars/to_chars.
// Each behaves as the native standard library does for the calls the game makes.
#pragma once

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <ranges>
#include <string>
#include <system_error>
#include <utility>

namespace std::ranges {
namespace web_compat {

// Compares projections of two elements with the given comparison.
template <typename Compare, typename Projection>
auto ProjectedLess(Compare& compare, Projection& projection) {
  return [&](const auto& a, const auto& b) {
    return std::invoke(compare, std::invoke(projection, a), std::invoke(projection, b));
  };
}

struct SortFunction {
  template <random_access_range R, typename Compare = ranges::less, typename Projection = std::identity>
  borrowed_iterator_t<R> operator()(R&& range, Compare compare = {}, Projection projection = {}) const {
    std::sort(ranges::begin(range), ranges::end(range), ProjectedLess(compare, projection));
    return ranges::next(ranges::begin(range), ranges::end(range));
  }
};

struct FindFunction {
  template <input_range R, typename T, typename Projection = std::identity>
  borrowed_iterator_t<R> operator()(R&& range, const T& value, Projection projection = {}) const {
    auto first = ranges::begin(range);
    for (; first != ranges::end(range); ++first) {
      if (std::invoke(projection, *first) == value) break;
    }
    return first;
  }
};

struct CountFunction {
  template <input_range R, typename T, typename Projection = std::identity>
  range_difference_t<R> operator()(R&& range, const T& value, Projection projection = {}) const {
    range_difference_t<R> count = 0;
    for (auto first = ranges::begin(range); first != ranges::end(range); ++first) {
      if (std::invoke(projection, *first) == value) ++count;
    }
    return count;
  }
};

struct CopyFunction {
  template <input_range R, typename Out>
  auto operator()(R&& range, Out out) const {
    auto first = ranges::begin(range);
    for (; first != ranges::end(range); ++first, ++out) *out = *first;
    struct Result {
      borrowed_iterator_t<R> in;
      Out out;
    };
    return Result{first, out};
  }
};

struct BinarySearchFunction {
  template <forward_range R, typename T, typename Compare = ranges::less, typename Projection = std::identity>
  bool operator()(R&& range, const T& value, Compare compare = {}, Projection projection = {}) const {
    auto first = ranges::begin(range);
    auto last = ranges::next(first, ranges::end(range));
    auto below = [&](const auto& element, const T& target) {
      return std::invoke(compare, std::invoke(projection, element), target);
    };
    first = std::lower_bound(first, last, value, below);
    return first != last && !std::invoke(compare, value, std::invoke(projection, *first));
  }
};

}  // namespace web_compat

inline constexpr web_compat::SortFunction sort{};
inline constexpr web_compat::FindFunction find{};
inline constexpr web_compat::CountFunction count{};
inline constexpr web_compat::CopyFunction copy{};
inline constexpr web_compat::BinarySearchFunction binary_search{};

}  // namespace std::ranges

namespace std {
namespace web_compat {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool StartsWithNoCase(const char* first, const char* last, const char* word) {
  for (; *word != '\0'; ++word, ++first) {
    if (first == last || (*first | 0x20) != *word) return false;
  }
  return true;
}

// The end of the longest prefix that from_chars reads in the given format: an optional '-',
// digits with an optional point, an exponent (not for fixed), or inf/infinity/nan/nan(...);
// nullptr when there is none.
inline const char* NumberEnd(const char* first, const char* last, chars_format format) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (StartsWithNoCase(p, last, "infinity")) return p + 8;
  if (StartsWithNoCase(p, last, "inf")) return p + 3;
  if (StartsWithNoCase(p, last, "nan")) {
    const char* after = p + 3;
    if (after != last && *after == '(') {
      const char* q = after + 1;
      while (q != last && (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
      if (q != last && *q == ')') return q + 1;
    }
    return after;
  }
  bool digits = false;
  while (p != last && IsDigit(*p)) ++p, digits = true;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && IsDigit(*p)) ++p, digits = true;
  }
  if (!digits) return nullptr;
  if (format != chars_format::fixed && p != last && (*p | 0x20) == 'e') {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    }
  }
  return p;
}

// Reads with strtod/strtof in the "C" locale (the only one the page has). As the native library
// does: out of range when the value is too large for the type or so small that it would read as
// zero; a subnormal result is read.
template <typename Float, typename Read>
from_chars_result FromChars(const char* first, const char* last, Float& value, chars_format format, Read read) {
  const char* end = NumberEnd(first, last, format);
  if (end == nullptr) return {first, errc::invalid_argument};
  const std::string text(first, end);
  errno = 0;
  char* stop = nullptr;
  const Float parsed = read(text.c_str(), &stop);
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, errc::result_out_of_range};
  value = parsed;
  return {end, errc{}};
}

// The shortest digits that read back as the value: the scientific text with the fewest
// significant digits that strtod turns into the same number.
template <typename Float>
std::string ShortestScientific(Float value) {
  constexpr int kMaxDigits = std::numeric_limits<Float>::max_digits10;
  char buffer[64];
  for (int precision = 0; precision < kMaxDigits; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(value));
    if (static_cast<Float>(std::strtod(buffer, nullptr)) == value) break;
  }
  return buffer;
}

// The plain to_chars form: the shortest round-trip digits, written as fixed or scientific,
// whichever is shorter (fixed on a tie), the exponent with at least two digits.
template <typename Float>
std::string PlainText(Float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  const std::string scientific = ShortestScientific(value);
  const std::size_t ePosition = scientific.find('e');
  const bool negative = scientific[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < ePosition; ++i) {
    if (scientific[i] != '.') digits += scientific[i];
  }
  const int exponent = std::atoi(scientific.c_str() + ePosition + 1);
  const int digitCount = static_cast<int>(digits.size());
  // Scientific: d[.ddd]e±XX.
  std::string shortScientific = negative ? "-" : "";
  shortScientific += digits[0];
  if (digitCount > 1) shortScientific += "." + digits.substr(1);
  char exponentText[8];
  std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  shortScientific += exponentText;
  // Fixed: the same digits with the point moved and zeros filled in.
  std::string fixed = negative ? "-" : "";
  if (exponent < 0) {
    fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (exponent + 1 >= digitCount) {
    fixed += digits + std::string(static_cast<std::size_t>(exponent + 1 - digitCount), '0');
  } else {
    fixed += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
             digits.substr(static_cast<std::size_t>(exponent + 1));
  }
  return fixed.size() <= shortScientific.size() ? fixed : shortScientific;
}

template <typename Float>
to_chars_result ToChars(char* first, char* last, Float value) {
  const std::string text = PlainText(value);
  if (static_cast<std::ptrdiff_t>(text.size()) > last - first) return {last, errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), errc{}};
}

}  // namespace web_compat

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
  return web_compat::FromChars(first, last, value, format,
                               [](const char* text, char** stop) { return std::strtod(text, stop); });
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) {
  return web_compat::FromChars(first, last, value, format,
                               [](const char* text, char** stop) { return std::strtof(text, stop); });
}

inline to_chars_result to_chars(char* first, char* last, double value) {
  return web_compat::ToChars(first, last, value);
}

inline to_chars_result to_chars(char* first, char* last, float value) {
  return web_compat::ToChars(first, last, value);
}

}  // namespace std
