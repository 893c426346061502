// The building blocks of the record reader: problem collection, JSON paths and typed field reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <rapidjson/document.h>

#include "model/enum_names.h"
#include "model/record_problem.h"
#include "platform/json_scalar.h"
#include "platform/vector.h"

namespace model {

// Where problems go while one file is read.
class RecordReadContext {
 public:
  RecordReadContext(std::string_view file, std::vector<RecordProblem>& problems);

  void Report(std::string field, std::string problem);
  std::size_t ProblemCount() const { return problems_.size(); }

 private:
  std::string file_;
  std::vector<RecordProblem>& problems_;
};

// "monsterAttributes" + "hp" → "monsterAttributes.hp"; an empty base gives the name alone.
std::string JoinPath(std::string_view base, std::string_view name);
// "ArrivedEvents" + 2 → "ArrivedEvents[2]".
std::string IndexPath(std::string_view base, std::size_t index);

// Each ReadValue reads `json` into `out`, reporting at `path` what does not fit; false when
// anything was reported. `out` may be partly filled on failure.
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, std::int32_t& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, std::uint32_t& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, float& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, bool& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, std::string& out);
// A cell is {"x": 3, "y": 4}, both members required.
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               platform::Vector2Int& out);

// An enumeration by its exact name or by the number of one of its values.
template <typename E>
requires std::is_enum_v<E>
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, E& out) {
  std::optional<E> value;
  if (json.IsString()) {
    value = EnumFromName<E>(std::string_view(json.GetString(), json.GetStringLength()));
    if (!value) {
      context.Report(path, fmt::format("unknown {} name \"{}\"", EnumTraits<E>::typeName,
                                       std::string_view(json.GetString(), json.GetStringLength())));
      return false;
    }
  } else if (json.IsInt64()) {
    value = EnumFromNumber<E>(json.GetInt64());
    if (!value) {
      context.Report(path, fmt::format("no {} has the number {}", EnumTraits<E>::typeName, json.GetInt64()));
      return false;
    }
  } else {
    context.Report(path, platform::ExpectedJson(fmt::format("a name or number of {}", EnumTraits<E>::typeName), json));
    return false;
  }
  out = *value;
  return true;
}

// A list: every entry is read, also after a failing one, so that all problems are reported.
template <typename T>
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, std::vector<T>& out) {
  if (!json.IsArray()) {
    context.Report(path, platform::ExpectedJson("an array", json));
    return false;
  }
  bool ok = true;
  out.clear();
  out.reserve(json.Size());
  for (rapidjson::SizeType i = 0; i < json.Size(); ++i) {
    T item{};
    ok = ReadValue(json[i], IndexPath(path, i), context, item) && ok;
    out.push_back(std::move(item));
  }
  return ok;
}

// The members of one JSON object. A member that is absent or null leaves its field untouched,
// so the field keeps its default.
class JsonObjectReader {
 public:
  // Reports a problem at `path` when `json` is not an object; every read then does nothing.
  JsonObjectReader(const rapidjson::Value& json, std::string path, RecordReadContext& context);

  bool IsObject() const { return object_ != nullptr; }
  // The member, or null when it is absent or null.
  const rapidjson::Value* Member(std::string_view name) const;
  std::string PathOf(std::string_view name) const { return JoinPath(path_, name); }
  const std::string& Path() const { return path_; }
  RecordReadContext& Context() const { return context_; }

  template <typename T>
  void Read(std::string_view name, T& out) const {
    if (const rapidjson::Value* member = Member(name)) ReadValue(*member, PathOf(name), context_, out);
  }

  template <typename T>
  void Read(std::string_view name, std::optional<T>& out) const {
    if (const rapidjson::Value* member = Member(name)) {
      T value{};
      if (ReadValue(*member, PathOf(name), context_, value)) out = std::move(value);
    }
  }

 private:
  const rapidjson::Value* object_ = nullptr;
  std::string path_;
  RecordReadContext& context_;
};

}  // namespace model
