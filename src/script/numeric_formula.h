// Evaluating the arithmetic formulas of text templates to 32-bit integers.
#pragma once

#include <cstdint>
#include <string_view>

namespace script {

// Evaluates `formula` (decimal numbers, unary minus, + - * / % with the usual precedence,
// parentheses, blanks; / is true division and % the remainder with the sign of the dividend)
// and rounds the value to the nearest integer, halves to the even neighbour. Throws
// ScriptError for a text that is not one expression, and for a value that is not finite or
// does not fit in 32 bits.
std::int32_t EvaluateNumericFormula(std::string_view formula);

}  // namespace script
