// Tests of the text of a JSON problem: the file, the path when there is one, and the problem.
#include "platform/json_problem.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonProblem, TheTextLeavesOutAnEmptyPath) {
  EXPECT_EQ((platform::JsonProblem{"a.json", "hp", "expected a 32-bit integer, found a string"}.ToString()),
            "a.json: hp: expected a 32-bit integer, found a string");
  EXPECT_EQ((platform::JsonProblem{"a.json", "", "unreadable JSON at line 1, column 2: x"}.ToString()),
            "a.json: unreadable JSON at line 1, column 2: x");
}

}  // namespace
