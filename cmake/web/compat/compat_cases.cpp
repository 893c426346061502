// Prints what the C++20 library calls the game makes answer for a table of inputs, so that the
// browser build (libc++ 13 with the shims of this folder) can be compared with the native one.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Runs fixed tables of texts and numbers through from_chars, to_chars and several std::ranges
// algorithms, printing the results in a fixed order so that two builds' outputs can be compared
// line by line. main passes the texts to ReadCase and the numbers to WriteCase, then calls
// RangesCases; the cases share no state. Errors are printed as words because errc values are errno
// numbers, which differ between platforms.
const char* ErrorName(std::errc error) {
  if (error == std::errc()) return "ok";
  if (error == std::errc::invalid_argument) return "invalid";
  if (error == std::errc::result_out_of_range) return "out-of-range";
  if (error == std::errc::value_too_large) return "too-large";
  return "other";
}

template <typename Float>
void ReadCase(const char* text, std::chars_format format, const char* formatName) {
  // from_chars leaves the value alone on failure, so a printed -7 shows that nothing was stored:
  // "abc" gives invalid, read 0, value -7.
  Float value = static_cast<Float>(-7);
  const auto [end, error] = std::from_chars(text, text + std::strlen(text), value, format);
  std::printf("from_chars<%s,%s>(\"%s\") = %s, read %td, value %.9g\n", sizeof(Float) == 4 ? "float" : "double",
              formatName, text, ErrorName(error), end - text, static_cast<double>(value));
}

template <typename Float>
void WriteCase(Float value) {
  char buffer[64];
  // to_chars writes no terminating zero, so the text is printed below with its length taken from
  // end.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::printf("to_chars<%s>(%.17g) = %s \"%.*s\"\n", sizeof(Float) == 4 ? "float" : "double",
              static_cast<double>(value), ErrorName(error), static_cast<int>(end - buffer), buffer);
}

void RangesCases() {
  std::vector<std::pair<int, std::string>> pairs{{3, "c"}, {1, "a"}, {2, "b"}, {1, "z"}};
  // The empty braces keep the default comparison, so that the projection can be passed third.
  std::ranges::sort(pairs, {}, [](const auto& pair) { return pair.first; });
  for (const auto& [number, name] : pairs) std::printf("sorted by projection: %d %s\n", number, name.c_str());
  std::vector<int> numbers{5, 3, 9, 3, 1};
  std::printf("find 9 at %td, find 4 at end %d\n", std::ranges::find(numbers, 9) - numbers.begin(),
              std::ranges::find(numbers, 4) == numbers.end());
  std::printf("count 3 = %td\n", std::ranges::count(numbers, 3));
  // ranges::copy does not grow its target, so the vector needs its full size first.
  std::vector<int> copied(numbers.size());
  std::ranges::copy(numbers, copied.begin());
  // binary_search needs sorted input; the copy becomes 1 3 3 5 9.
  std::ranges::sort(copied);
  for (int number : copied) std::printf("sorted %d\n", number);
  std::printf("binary_search 3 %d, 4 %d\n", std::ranges::binary_search(copied, 3),
              std::ranges::binary_search(copied, 4));
}

}  // namespace

int main() {
  // Includes limits of each type: 3.5e38 fits a double but overflows a float. "+1" and " 1" are
  // invalid, since from_chars accepts neither a plus sign nor leading space.
  const char* texts[] = {"0",        "-0",     "1",     "1.5",   "-2.25", "1e5",      "1E-5",
                         "3.4e38",   "3.5e38", "1e39",  "1e-40", "1e-46", "1e-310",   "1e-400",
                         "-1e400",   "1e308",  "2e308", "inf",   "-INF",  "infinity", "nan",
                         "nan(abc)", "+1",     " 1",    "0x10",  ".5",    "5.",       ".e1",
                         "1e",       "1e+",    "12abc", "abc",   "",      "0.1",      "123456789.123456789"};
  for (const char* text : texts) {
    ReadCase<double>(text, std::chars_format::general, "general");
    ReadCase<float>(text, std::chars_format::general, "general");
    // Fixed format stops before an exponent: "1e5" reads one character and gives 1.
    ReadCase<double>(text, std::chars_format::fixed, "fixed");
  }
  // Covers both notations: 0.0001 gives the shorter 1e-04, while 0.000123 ties at eight characters
  // and stays fixed.
  const double doubles[] = {0.0,
                            -0.0,
                            1.0,
                            0.1,
                            1.0 / 3,
                            0.0001,
                            1e-5,
                            123456.0,
                            1234567.0,
                            1e15,
                            1e16,
                            1e20,
                            1e21,
                            1e22,
                            -2.5,
                            5e-324,
                            1.7976931348623157e308,
                            12345.678,
                            0.000123,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
  for (double value : doubles) WriteCase(value);
  // Kept as float, because 0.1f widened to double would need many more digits than 0.1.
  const float floats[] = {0.1f, 1e-5f, 3.4e38f, 16777216.0f, 0.3f, 1.0f / 3, 100.0f, 1e-45f};
  for (float value : floats) WriteCase(value);
  RangesCases();
  return 0;
}
