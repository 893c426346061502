// Formulas on muParser, with a remainder operator and the game's rounding.
#include "script/numeric_formula.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>
#include <muParser.h>

#include "script/script_error.h"

namespace script {
namespace {

mu::value_type Remainder(mu::value_type dividend, mu::value_type divisor) { return std::fmod(dividend, divisor); }

// Building a parser defines its whole function table, so each thread keeps one.
struct FormulaParserHolder {
  mu::Parser parser;
  FormulaParserHolder() { parser.DefineOprt("%", Remainder, mu::prMUL_DIV, mu::oaLEFT, true); }
};

mu::Parser& FormulaParser() {
  thread_local FormulaParserHolder holder;
  return holder.parser;
}

[[noreturn]] void Fail(std::string_view formula, std::string_view problem) {
  throw ScriptError(fmt::format("the formula \"{}\" {}", formula, problem));
}

std::int32_t ToInt32(std::string_view formula, double value) {
  if (!std::isfinite(value)) Fail(formula, "has no finite value");
  // The default rounding mode sends halves to the even neighbour.
  const double rounded = std::nearbyint(value);
  if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max()) {
    Fail(formula, fmt::format("gives {}, outside 32 bits", value));
  }
  return static_cast<std::int32_t>(rounded);
}

}  // namespace

std::int32_t EvaluateNumericFormula(std::string_view formula) {
  mu::Parser& parser = FormulaParser();
  double value = 0.0;
  try {
    parser.SetExpr(std::string(formula));
    int results = 0;
    const mu::value_type* values = parser.Eval(results);
    // muParser reads "1,2" as a list of two results; a formula has exactly one.
    if (results != 1) Fail(formula, "is not one expression");
    value = values[0];
  } catch (const mu::ParserError& error) {
    Fail(formula, fmt::format("does not evaluate: {}", error.GetMsg()));
  }
  return ToInt32(formula, value);
}

}  // namespace script
