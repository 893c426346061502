// The scalar values of parsed JSON: one reader per type and one wording for a value of the wrong kind.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <rapidjson/document.h>

namespace platform {

template <typename T>
concept JsonScalar = std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string>;

// True for a number that no float holds: beyond the float range, or not finite.
bool IsBeyondFloatRange(const rapidjson::Value& json);

// Reads a scalar from a JSON value: the value, or nothing when `json` is not one. An integer
// is a JSON integer that fits the type (not 1.0); a float or double is a finite number, a
// float one within the float range.
template <JsonScalar T>
std::optional<T> ReadJsonScalar(const rapidjson::Value& json) {
  if constexpr (std::is_same_v<T, bool>) {
    if (json.IsBool()) return json.GetBool();
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    if (json.IsInt()) return json.GetInt();
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    if (json.IsUint()) return json.GetUint();
  } else if constexpr (std::is_same_v<T, float>) {
    if (json.IsNumber() && !IsBeyondFloatRange(json)) return static_cast<float>(json.GetDouble());
  } else if constexpr (std::is_same_v<T, double>) {
    if (json.IsNumber() && std::isfinite(json.GetDouble())) return json.GetDouble();
  } else {
    if (json.IsString()) return std::string(json.GetString(), json.GetStringLength());
  }
  return std::nullopt;
}

// What ReadJsonScalar<T> takes, as messages name it.
template <JsonScalar T>
constexpr std::string_view JsonScalarName() {
  if constexpr (std::is_same_v<T, bool>) return "true or false";
  if constexpr (std::is_same_v<T, std::int32_t>) return "a 32-bit integer";
  if constexpr (std::is_same_v<T, std::uint32_t>) return "an unsigned 32-bit integer";
  if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return "a number";
  if constexpr (std::is_same_v<T, std::string>) return "a string";
}

// What a value is, as messages name it: "null", "true", "the number 1.5", "a string",
// "an array", "an object".
std::string JsonValueKind(const rapidjson::Value& json);

// The one wording of a value of the wrong kind: "expected <what>, found <kind of json>".
std::string ExpectedJson(std::string_view what, const rapidjson::Value& json);

// The wording for a number beyond the float range: "expected a number within the float range
// (±3.4028235e+38), found the number 1e+39".
std::string BeyondFloatRangeProblem(const rapidjson::Value& json);

// Why ReadJsonScalar<T> does not take `json`, in the one wording.
template <JsonScalar T>
std::string JsonScalarProblem(const rapidjson::Value& json) {
  if constexpr (std::is_same_v<T, float>) {
    if (IsBeyondFloatRange(json)) return BeyondFloatRangeProblem(json);
  }
  return ExpectedJson(JsonScalarName<T>(), json);
}

}  // namespace platform
