// Turning a script written as a JSON object in a record into the script text that records store.
#include "model/script_object_text.h"
#include "platform/json_scalar.h"

#include <array>
#include <charconv>
#include <optional>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace model {
namespace {

// The shortest text that reads back as the same double.
std::string DoubleText(double value) {
  // The longest shortest form of a double, such as -1.7976931348623157e+308, takes 24 characters,
  // so 32 hold any value.
  std::array<char, 32> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  // to_chars writes no terminating NUL, so the text's length has to come from `end`.
  return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

std::optional<std::string> ScalarText(const rapidjson::Value& value) {
  // Passing the length keeps a string whole even when it contains a NUL character.
  if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
  if (value.IsBool()) return std::string(value.GetBool() ? "true" : "false");
  if (value.IsInt64()) return std::to_string(value.GetInt64());
  // Reached only by integers above the int64 maximum, from 9223372036854775808 up.
  if (value.IsUint64()) return std::to_string(value.GetUint64());
  if (value.IsDouble()) return DoubleText(value.GetDouble());
  // Null, arrays and objects end here; the caller turns the empty result into a reported problem.
  return std::nullopt;
}

}  // namespace

bool ScriptObjectToText(const rapidjson::Value& object, const std::string& path, RecordReadContext& context,
                        std::string& out) {
  if (!object.IsObject()) {
    context.Report(path, platform::ExpectedJson("an object", object));
    return false;
  }
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  bool ok = true;
  writer.StartObject();
  for (const auto& member : object.GetObject()) {
    std::optional<std::string> text = ScalarText(member.value);
    if (!text) {
      context.Report(JoinPath(path, std::string_view(member.name.GetString(), member.name.GetStringLength())),
                     "a script value must be a string, a number or a boolean");
      // The loop goes on after a bad member, so one call reports every faulty value.
      ok = false;
      continue;
    }
    writer.Key(member.name.GetString(), member.name.GetStringLength());
    writer.String(text->data(), static_cast<rapidjson::SizeType>(text->size()));
  }
  writer.EndObject();
  // After a fault the buffer lacks the bad members, so `out` keeps its former content.
  if (ok) out.assign(buffer.GetString(), buffer.GetSize());
  return ok;
}

}  // namespace model
