// Tests of reading decimal number texts: what reads, what is a format error.
#include "model/number_text.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace model {
namespace {

// A text that must read, with the value it must give.
struct IntCase {
  std::string text;
  std::int32_t value;
};

// Leading zeros don't switch to octal, so "007" is 7, and both ends of the 32-bit range are still
// readable.
TEST(NumberTextTest, ReadsDecimalIntegersWithSignAndBlanks) {
  const IntCase cases[] = {
      {"0", 0},
      {"42", 42},
      {"-17", -17},
      {"+8", 8},
      {"  12 ", 12},
      {"\t-3\n", -3},
      {"007", 7},
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
  };
  for (const IntCase& c : cases) {
    EXPECT_EQ(ParseInt32(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(NumberTextTest, RejectsIntegerTextsThatAreNotPlainDecimals) {
  // The two long numbers lie one step outside the 32-bit range on either side: they are refused,
  // not wrapped or clamped.
  const std::string bad[] = {"",    " ", "abc", "1.5",        "1e3",         "12a",  "--1", "+-1",
                             "-+1", "+", "-",   "2147483648", "-2147483649", "0x10", "1 2"};
  for (const std::string& text : bad) {
    EXPECT_THROW(ParseInt32(text), FormatError) << '"' << text << '"';
    // A failed try leaves its output as it was, so a caller can put a default there beforehand. 99
    // shows that nothing was written.
    std::int32_t untouched = 99;
    EXPECT_FALSE(TryParseInt32(text, untouched)) << '"' << text << '"';
    EXPECT_EQ(untouched, 99);
  }
}

struct FloatCase {
  std::string text;
  float value;
};

TEST(NumberTextTest, ReadsDecimalNumbersInSinglePrecision) {
  const FloatCase cases[] = {
      {"0", 0.0f},  {"0.5", 0.5f},    {"-2.25", -2.25f}, {"+1.5", 1.5f}, {" 3 ", 3.0f},
      {".5", 0.5f}, {"1e3", 1000.0f}, {"2.5E-1", 0.25f}, {"0.1", 0.1f},  {"1e-50", 0.0f},
  };
  // Exact comparison works because "0.1" must round to the same float as the literal 0.1f. Too
  // small and too large differ: 1e-50 becomes 0, while 1e39, above the float maximum of about
  // 3.4e38, is an error.
  for (const FloatCase& c : cases) {
    EXPECT_EQ(ParseSingle(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(NumberTextTest, RejectsNumberTextsThatAreNotDecimals) {
  const std::string bad[] = {"", "abc", "1,5", "1.5.2", "0x1p3", "1e", "--2", "1e39", "-1e39"};
  for (const std::string& text : bad) {
    EXPECT_THROW(ParseSingle(text), FormatError) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace model
