// Tests of the integer vector: sums and differences saturate at the 32-bit bounds.
#include "platform/vector.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

using platform::Vector2Int;

// Every case goes through both operators, and each axis saturates on its own.
TEST(VectorTest, IntegerSumsAndDifferencesStayAtTheBoundsInsteadOfWrapping) {
  struct Case {
    const char* name;
    Vector2Int a, b, sum, difference;
  };
  // In the last case the sums meet at −1 without clamping, while INT32_MIN − INT32_MAX stays at
  // INT32_MIN.
  const Case cases[] = {
      {"small cells", {3, 4}, {1, -1}, {4, 3}, {2, 5}},
      {"a step right from the largest x", {INT32_MAX, 0}, {1, 0}, {INT32_MAX, 0}, {INT32_MAX - 1, 0}},
      {"a step up from the smallest y", {0, INT32_MIN}, {0, -1}, {0, INT32_MIN}, {0, INT32_MIN + 1}},
      {"the bounds against each other",
       {INT32_MIN, INT32_MAX},
       {INT32_MAX, INT32_MIN},
       {-1, -1},
       {INT32_MIN, INT32_MAX}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a + c.b, c.sum) << c.name;
    EXPECT_EQ(c.a - c.b, c.difference) << c.name;
  }
  // Compiles only while + and == are constexpr; x is clamped, yet y still adds to 2.
  static_assert(Vector2Int{INT32_MAX, 1} + Vector2Int{1, 1} == Vector2Int{INT32_MAX, 2});
}

}  // namespace
