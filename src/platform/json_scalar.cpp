// The scalar values of parsed JSON: the float range and the wording of values of the wrong kind.
#include "platform/json_scalar.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace platform {

bool IsBeyondFloatRange(const rapidjson::Value& json) {
  if (!json.IsNumber()) return false;
  const double value = json.GetDouble();
  return !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max();
}

std::string JsonValueKind(const rapidjson::Value& json) {
  if (json.IsNull()) return "null";
  if (json.IsBool()) return json.GetBool() ? "true" : "false";
  if (json.IsInt64()) return fmt::format("the number {}", json.GetInt64());
  if (json.IsUint64()) return fmt::format("the number {}", json.GetUint64());
  if (json.IsNumber()) {
    // A whole number written as a fraction keeps its point, so "1.0" is not shown as "1".
    const double value = json.GetDouble();
    const bool whole = std::trunc(value) == value && std::fabs(value) < 1e15;
    return whole ? fmt::format("the number {:.1f}", value) : fmt::format("the number {}", value);
  }
  if (json.IsString()) return "a string";
  if (json.IsArray()) return "an array";
  return "an object";
}

std::string ExpectedJson(std::string_view what, const rapidjson::Value& json) {
  return fmt::format("expected {}, found {}", what, JsonValueKind(json));
}

std::string BeyondFloatRangeProblem(const rapidjson::Value& json) {
  return ExpectedJson(fmt::format("a number within the float range (±{})", std::numeric_limits<float>::max()), json);
}

}  // namespace platform
