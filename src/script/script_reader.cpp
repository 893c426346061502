// Reading event and condition script texts with RapidJSON.
#include "script/script_reader.h"

#include <array>
#include <cstddef>

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "model/number_text.h"
#include "platform/json_reading.h"
#include "script/script_error.h"

namespace script {
namespace {

// One slot per key. The KeyType value is used as the index, so the values must run from 0 without
// gaps.
constexpr std::size_t kKeyCount = model::EnumTraits<KeyType>::entries.size();

// The members of a script text that matter: "eventType" and the argument keys, as written.
struct ScriptFields {
  // The optional tells a missing member from one written as an empty string.
  std::optional<std::string_view> eventType;
  std::array<std::optional<std::string_view>, kKeyCount> arguments;

  // The index is not checked, so the key must be one of the enumerators.
  const std::optional<std::string_view>& operator[](KeyType key) const {
    return arguments[static_cast<std::size_t>(key)];
  }
};

// Being noreturn, it can end a function such as ReadType without a return statement after it. The
// whole script text goes into the message.
[[noreturn]] void Fail(std::string_view text, std::string_view problem) {
  throw ScriptError(fmt::format("unreadable script {}: {}", text, problem));
}

// Numbers keep the text they were written with (the parser hands them over as strings).
std::optional<std::string_view> MemberText(const rapidjson::Value& value) {
  // The explicit length keeps a string with an embedded null character whole.
  if (value.IsString()) return std::string_view(value.GetString(), value.GetStringLength());
  // A JSON boolean becomes the same text as a quoted one, so ReadSwitch handles both. Null, arrays
  // and nested objects fall through to nullopt, which ReadFields rejects.
  if (value.IsTrue()) return std::string_view("true");
  if (value.IsFalse()) return std::string_view("false");
  return std::nullopt;
}

// `document` must outlive the result, whose views point into it.
ScriptFields ReadFields(std::string_view text, rapidjson::Document& document) {
  platform::JsonReadError error;
  // With this flag a number such as 12 arrives as the string "12", so each decoder sees the digits
  // as written and not a converted double.
  if (!platform::ReadJson<rapidjson::kParseNumbersAsStringsFlag>(text, document, error)) {
    Fail(text, fmt::format("not JSON ({} at offset {})", error.message, error.offset));
  }
  // Must come before GetObject, which requires an object.
  if (!document.IsObject()) Fail(text, "not a JSON object");
  ScriptFields fields;
  for (const auto& member : document.GetObject()) {
    const std::string_view key(member.name.GetString(), member.name.GetStringLength());
    std::optional<std::string_view> value = MemberText(member.value);
    // This runs before the key is looked up, so even a member whose key would be ignored fails the
    // script when it holds an array, an object or null.
    if (!value) Fail(text, fmt::format("the member \"{}\" is not a string", key));
    if (key == "eventType") {
      fields.eventType = value;
    } else if (std::optional<KeyType> argument = model::EnumFromName<KeyType>(key)) {
      fields.arguments[static_cast<std::size_t>(*argument)] = value;
    }
  }
  if (!fields.eventType) Fail(text, "no \"eventType\"");
  return fields;
}

// The name is tried first, then a number: both "AddYellowKey" and "3" give
// EventType::AddYellowKey. A number outside the list, such as 99, is accepted and kept; the cast
// is well defined because the enums have a fixed 32-bit underlying type.
template <typename Type>
Type ReadType(std::string_view text, std::string_view written) {
  if (std::optional<Type> named = model::EnumFromName<Type>(written)) return *named;
  std::int32_t number = 0;
  if (model::TryParseInt32(written, number)) return static_cast<Type>(number);
  Fail(text, fmt::format("\"{}\" is not a {}", written, model::EnumTraits<Type>::typeName));
}

// Decodes the argument `key` into `target` when it is present.
template <typename T, typename Decoder>
void Decode(std::string_view text, const ScriptFields& fields, KeyType key, T& target, Decoder decode) {
  const std::optional<std::string_view>& written = fields[key];
  // Leaving the target alone is what gives absent arguments the defaults of EventArgs and
  // ConditionArgs.
  if (!written) return;
  try {
    target = decode(*written);
  } catch (const std::exception& error) {
    // Decoders throw errors that know only the value. Wrapping them here adds the key and the
    // script text and turns them into ScriptError.
    Fail(text, fmt::format("{}: {}", model::EnumNameView(key), error.what()));
  }
}

std::int32_t ReadInt(std::string_view written) { return model::ParseInt32(written); }
float ReadFloat(std::string_view written) { return model::ParseSingle(written); }
// The copy is necessary, since the view points into a document that dies when the reader returns.
std::string ReadText(std::string_view written) { return std::string(written); }

}  // namespace

bool ReadSwitch(std::string_view text) {
  auto equalsIgnoringCase = [text](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      // Only ASCII letters of the text are lowered, so the word compared against must itself be
      // lower case.
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) return false;
    }
    return true;
  };
  if (equalsIgnoringCase("true")) return true;
  if (equalsIgnoringCase("false")) return false;
  // A FormatError, not a ScriptError; during script reading Decode converts it.
  throw model::FormatError(fmt::format("not true or false: \"{}\"", text));
}

platform::Vector2Int ReadCell(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) throw model::FormatError(fmt::format("not a cell x,y: \"{}\"", text));
  std::string_view rest = text.substr(comma + 1);
  const std::size_t end = rest.find(',');
  // Cuts off everything after the second part: "3, 4,9" leaves " 4" here and reads as the cell {3,
  // 4}.
  if (end != std::string_view::npos) rest = rest.substr(0, end);
  return {model::ParseInt32(text.substr(0, comma)), model::ParseInt32(rest)};
}

EventArgs ReadEvent(std::string_view text) {
  // Declared before the fields, whose views point into it. What is returned owns its strings, so
  // nothing refers to the document afterwards.
  rapidjson::Document document;
  const ScriptFields fields = ReadFields(text, document);
  EventArgs args;
  args.type = ReadType<EventType>(text, *fields.eventType);
  // When several arguments are bad, the first in this order is the one reported.
  Decode(text, fields, KeyType::Value, args.Value, ReadInt);
  Decode(text, fields, KeyType::Value2, args.Value2, ReadInt);
  Decode(text, fields, KeyType::FloatValue, args.FloatValue, ReadFloat);
  Decode(text, fields, KeyType::Switch, args.Switch, ReadSwitch);
  Decode(text, fields, KeyType::Switch2, args.Switch2, ReadSwitch);
  Decode(text, fields, KeyType::Str, args.Str, ReadText);
  Decode(text, fields, KeyType::Delay, args.Delay, ReadFloat);
  Decode(text, fields, KeyType::Pos, args.Pos, ReadCell);
  Decode(text, fields, KeyType::PosEnd, args.PosEnd, ReadCell);
  Decode(text, fields, KeyType::Key, args.Key, ReadText);
  // Copied without decoding, so a malformed WaitMove does not fail here. It stays nullopt when
  // absent, which differs from an empty text.
  if (const auto& waitMove = fields[KeyType::WaitMove]) args.WaitMove = std::string(*waitMove);
  return args;
}

ConditionArgs ReadCondition(std::string_view text) {
  rapidjson::Document document;
  const ScriptFields fields = ReadFields(text, document);
  ConditionArgs args;
  // Throwaway targets: decoding into them rejects an unreadable value. FloatValue and Delay can
  // share one because neither result is read.
  float ignoredFloat = 0.0f;
  bool ignoredSwitch = false;
  // Conditions name their type under the same "eventType" member as events. PosEnd, WaitMove and
  // Switch2 are not decoded for them, so their text is not checked.
  args.type = ReadType<ConditionType>(text, *fields.eventType);
  Decode(text, fields, KeyType::Value, args.Value, ReadInt);
  Decode(text, fields, KeyType::Value2, args.Value2, ReadInt);
  Decode(text, fields, KeyType::FloatValue, ignoredFloat, ReadFloat);
  Decode(text, fields, KeyType::Switch, ignoredSwitch, ReadSwitch);
  Decode(text, fields, KeyType::Str, args.Str, ReadText);
  Decode(text, fields, KeyType::Delay, ignoredFloat, ReadFloat);
  Decode(text, fields, KeyType::Pos, args.Pos, ReadCell);
  Decode(text, fields, KeyType::Key, args.Key, ReadText);
  return args;
}

}  // namespace script
