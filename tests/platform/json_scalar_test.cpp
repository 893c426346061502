// Tests of the scalar JSON readers: what each type takes, and the one wording of what it does not.
#include "platform/json_scalar.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::JsonScalarProblem;
using platform::ReadJsonScalar;

// Takes only valid JSON: a typing mistake in a case fails here with its text, not later as a
// puzzling refusal.
rapidjson::Document Parse(const char* text) {
  rapidjson::Document document;
  document.Parse(text);
  EXPECT_FALSE(document.HasParseError()) << text;
  return document;
}

// The integers are the ends of their ranges, where a reader with too narrow a check would fail
// first. A float also takes a whole number, so "2" reads as 2.0.
TEST(JsonScalar, EachTypeTakesItsOwnValues) {
  EXPECT_EQ(ReadJsonScalar<bool>(Parse("true")), true);
  EXPECT_EQ(ReadJsonScalar<std::int32_t>(Parse("-2147483648")), INT32_MIN);
  EXPECT_EQ(ReadJsonScalar<std::uint32_t>(Parse("4294967295")), UINT32_MAX);
  EXPECT_EQ(ReadJsonScalar<float>(Parse("-3.4028234e38")), -3.4028234e38f);
  EXPECT_EQ(ReadJsonScalar<float>(Parse("2")), 2.0f);
  EXPECT_EQ(ReadJsonScalar<double>(Parse("1e300")), 1e300);
  EXPECT_EQ(ReadJsonScalar<std::string>(Parse(R"("黄门")")), "黄门");
}

struct RefusedCase {
  const char* json;
  std::string problem;
};

// Reading and explaining are separate calls on the same value: ReadJsonScalar<T> returns nothing,
// and JsonScalarProblem<T> then words the reason. T must be named by the caller, since the cases
// do not reveal it.
template <typename T>
void ExpectRefused(const std::vector<RefusedCase>& cases) {
  for (const RefusedCase& c : cases) {
    const rapidjson::Document json = Parse(c.json);
    EXPECT_FALSE(ReadJsonScalar<T>(json).has_value()) << c.json;
    EXPECT_EQ(JsonScalarProblem<T>(json), c.problem) << c.json;
  }
}

TEST(JsonScalar, AValueOfAnotherKindIsNamedInTheProblem) {
  ExpectRefused<bool>(
      {{"1", "expected true or false, found the number 1"}, {R"("true")", "expected true or false, found a string"}});
  // The form of a number counts, not just its value: 1.0 is whole but written with a fraction, so
  // it is no integer. 2147483648 is one more than the largest 32-bit integer.
  ExpectRefused<std::int32_t>({{"1.0", "expected a 32-bit integer, found the number 1.0"},
                               {"2147483648", "expected a 32-bit integer, found the number 2147483648"},
                               {"null", "expected a 32-bit integer, found null"},
                               {"[1]", "expected a 32-bit integer, found an array"}});
  ExpectRefused<std::uint32_t>({{"-1", "expected an unsigned 32-bit integer, found the number -1"},
                                {"false", "expected an unsigned 32-bit integer, found false"}});
  // A text that looks like a number is not converted.
  ExpectRefused<double>({{R"("1")", "expected a number, found a string"}});
  ExpectRefused<std::string>(
      {{"{}", "expected a string, found an object"}, {"5", "expected a string, found the number 5"}});
}

TEST(JsonScalar, AFloatIsWithinTheFloatRange) {
  // Only a number gets the wording with the range; true is told simply that a number was expected.
  // The number found is written from the parsed value, so 3.5e38 comes back as 3.5e+38.
  ExpectRefused<float>({
      {"3.5e38", "expected a number within the float range (±3.4028235e+38), found the number 3.5e+38"},
      {"-1e300", "expected a number within the float range (±3.4028235e+38), found the number -1e+300"},
      {"true", "expected a number, found true"},
  });
}

}  // namespace
