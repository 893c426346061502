// The compact JSON form of stored records (saves, settings): one writer, one strict reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/json_scalar.h"
#include "platform/ordered_table.h"
#include "platform/vector.h"

namespace state {

// Lists a record's members, in declaration order, for both directions:
//
//   template <> struct JsonFields<GameSettingItem> {
//     template <typename Item, typename Field>
//     static void Visit(Item& item, Field&& field) {
//       field("value", item.value);
//       field("saveTime", item.saveTime);
//       field("saveHour", item.saveHour);
//     }
//     // Optional: checks the whole record after reading; throws JsonReadFault.
//     static void Check(const GameSettingItem& item, const JsonPath& path);
//   };
//
// A specialisation must be declared before the writer or reader is used on its record.
template <typename Record>
struct JsonFields;

// The text `utf8` as a JSON string, quotes included, appended to `out`: the quote and the
// backslash escaped; \b \f \n \r \t in their short forms; every other character outside the
// printable ASCII range 32 … 126 (DEL, Chinese text, emoji) as \uXXXX with upper-case hex, a
// character beyond U+FFFF as its surrogate pair. A byte sequence that is not UTF-8 is written
// as U+FFFD per offending byte, so the output is always a readable JSON string.
void AppendJsonString(std::string& out, std::string_view utf8);

// A number written with a fixed count of decimals ("12.350" for 12.35 with 3 decimals), for
// reports whose readers expect that form; written only, never read.
struct JsonFixedDecimals {
  double value = 0.0;
  int decimals = 0;
};

// Writes values as compact JSON (no white space): integers in decimal, enumerations as their
// numbers, booleans as true and false, JsonFixedDecimals as their digits, strings as
// AppendJsonString, absent values (empty optional, null pointer) as null, lists as arrays, tables
// as objects in the table's enumeration order, cells as {"x","y"}, and records with JsonFields
// as objects of their members in declaration order.
class JsonTextWriter {
 public:
  template <typename T>
  void Write(const T& value);

  // The text written so far.
  std::string Text() const { return std::string(buffer_.GetString(), buffer_.GetSize()); }

 private:
  void Key(std::string_view name);
  void String(std::string_view text);
  void FixedDecimals(const JsonFixedDecimals& number);

  rapidjson::StringBuffer buffer_;
  rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>> writer_{buffer_};
  std::string scratch_;
};

// Where a value sits in the text being read: a chain of member names and array positions
// living on the reader's stack, turned into text ("mapDatas.3[7]") only when a fault is found.
struct JsonPath {
  const JsonPath* parent = nullptr;
  std::string_view name;
  std::size_t index = kNoIndex;

  static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

  JsonPath Member(std::string_view memberName) const { return JsonPath{this, memberName, kNoIndex}; }
  JsonPath Item(std::size_t position) const { return JsonPath{this, {}, position}; }
  // "" for the top value.
  std::string ToString() const;
};

// A value of the text that the record cannot take; carries the path and the problem.
class JsonReadFault : public std::runtime_error {
 public:
  JsonReadFault(const JsonPath& path, std::string problem);
  const std::string& Path() const { return path_; }
  const std::string& Problem() const { return problem_; }

 private:
  std::string path_;
  std::string problem_;
};

// The record read from a text, or why the text cannot be read.
template <typename T>
struct JsonReadResult {
  std::optional<T> value;
  // "playerAttributes.hp: expected a 32-bit integer", or the parser's complaint with its
  // offset; empty when `value` is set.
  std::string error;

  explicit operator bool() const { return value.has_value(); }
};

// Reads `json` into `out`, the inverse of JsonTextWriter::Write. Record members are found by
// name: a missing member leaves its field as the record's default (zero, absent), a member the
// record does not have is skipped. Null is taken only where the field can be absent (optional
// values, pointers, lists: absent, empty list); elsewhere, and for every value of the wrong
// kind (a text for an integer, 1.5 or 2^31 for a 32-bit integer), JsonReadFault is thrown. A
// table whose object names one key twice is a fault too.
template <typename T>
void ReadJsonValue(const rapidjson::Value& json, const JsonPath& path, T& out);

// Parses `text` (UTF-8 checked) into `document`; false, with the parser's message and offset
// in `error`, when it is not one well-formed JSON value.
bool ParseJsonText(std::string_view text, rapidjson::Document& document, std::string& error);

// Parses and reads a whole text as a T. Never throws for bad text: every fault ends in the
// result's error.
template <typename T>
JsonReadResult<T> ReadJsonText(std::string_view text);

// ---- implementation ----------------------------------------------------------------------

namespace json_detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

template <typename T>
struct IsTextTable : std::false_type {};
template <typename V>
struct IsTextTable<platform::OrderedTable<std::string, V>> : std::true_type {};

}  // namespace json_detail

template <typename T>
void JsonTextWriter::Write(const T& value) {
  if constexpr (std::is_same_v<T, std::int32_t>) {
    writer_.Int(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    writer_.Bool(value);
  } else if constexpr (std::is_same_v<T, JsonFixedDecimals>) {
    FixedDecimals(value);
  } else if constexpr (std::is_enum_v<T>) {
    writer_.Int(static_cast<std::int32_t>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    String(value);
  } else if constexpr (json_detail::IsOptional<T>::value || json_detail::IsSharedPtr<T>::value) {
    if (value) {
      Write(*value);
    } else {
      writer_.Null();
    }
  } else if constexpr (json_detail::IsVector<T>::value) {
    writer_.StartArray();
    for (const auto& item : value) Write(item);
    writer_.EndArray();
  } else if constexpr (json_detail::IsTextTable<T>::value) {
    writer_.StartObject();
    for (const auto& [key, item] : value) {
      Key(key);
      Write(item);
    }
    writer_.EndObject();
  } else if constexpr (std::is_same_v<T, platform::Vector2Int>) {
    writer_.StartObject();
    Key("x");
    writer_.Int(value.x);
    Key("y");
    writer_.Int(value.y);
    writer_.EndObject();
  } else {
    writer_.StartObject();
    JsonFields<T>::Visit(value, [this](std::string_view name, const auto& field) {
      Key(name);
      Write(field);
    });
    writer_.EndObject();
  }
}

namespace json_detail {

[[noreturn]] void Expected(const rapidjson::Value& json, const JsonPath& path, std::string_view what);
const rapidjson::Value* FindMember(const rapidjson::Value& object, std::string_view name);
std::int32_t ReadInt32(const rapidjson::Value& json, const JsonPath& path);
platform::Vector2Int ReadCell(const rapidjson::Value& json, const JsonPath& path);

template <typename V>
void ReadTable(const rapidjson::Value& json, const JsonPath& path, platform::OrderedTable<std::string, V>& out) {
  if (!json.IsObject()) Expected(json, path, "an object");
  out.Clear();
  out.Reserve(json.MemberCount());
  for (const auto& member : json.GetObject()) {
    std::string key(member.name.GetString(), member.name.GetStringLength());
    const JsonPath memberPath = path.Member(key);
    if (out.Contains(key)) throw JsonReadFault(memberPath, "the key is given twice");
    V item{};
    ReadJsonValue(member.value, memberPath, item);
    out.Add(key, std::move(item));
  }
}

template <typename T>
void ReadRecord(const rapidjson::Value& json, const JsonPath& path, T& out) {
  if (!json.IsObject()) Expected(json, path, "an object");
  out = T{};
  JsonFields<T>::Visit(out, [&json, &path](std::string_view name, auto& field) {
    if (const rapidjson::Value* member = FindMember(json, name)) ReadJsonValue(*member, path.Member(name), field);
  });
  if constexpr (requires { JsonFields<T>::Check(out, path); }) JsonFields<T>::Check(out, path);
}

}  // namespace json_detail

template <typename T>
void ReadJsonValue(const rapidjson::Value& json, const JsonPath& path, T& out) {
  using namespace json_detail;
  if constexpr (std::is_same_v<T, std::int32_t>) {
    out = ReadInt32(json, path);
  } else if constexpr (std::is_enum_v<T>) {
    out = static_cast<T>(ReadInt32(json, path));
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!json.IsString()) Expected(json, path, platform::JsonScalarName<std::string>());
    out.assign(json.GetString(), json.GetStringLength());
  } else if constexpr (IsOptional<T>::value) {
    if (json.IsNull()) {
      out.reset();
    } else {
      typename T::value_type value{};
      ReadJsonValue(json, path, value);
      out = std::move(value);
    }
  } else if constexpr (IsSharedPtr<T>::value) {
    if (json.IsNull()) {
      out.reset();
    } else {
      auto value = std::make_shared<typename T::element_type>();
      ReadJsonValue(json, path, *value);
      out = std::move(value);
    }
  } else if constexpr (IsVector<T>::value) {
    out.clear();
    if (json.IsNull()) return;
    if (!json.IsArray()) Expected(json, path, "an array");
    out.resize(json.Size());
    for (rapidjson::SizeType i = 0; i < json.Size(); ++i) ReadJsonValue(json[i], path.Item(i), out[i]);
  } else if constexpr (IsTextTable<T>::value) {
    ReadTable(json, path, out);
  } else if constexpr (std::is_same_v<T, platform::Vector2Int>) {
    out = ReadCell(json, path);
  } else {
    ReadRecord(json, path, out);
  }
}

template <typename T>
JsonReadResult<T> ReadJsonText(std::string_view text) {
  JsonReadResult<T> result;
  rapidjson::Document document;
  if (!ParseJsonText(text, document, result.error)) return result;
  try {
    T value{};
    ReadJsonValue(document, JsonPath{}, value);
    result.value = std::move(value);
  } catch (const JsonReadFault& fault) {
    result.error = fault.what();
  }
  return result;
}

}  // namespace state
