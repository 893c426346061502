// The building blocks of the record reader: problem collection, JSON paths and typed field reads.
#include "model/record_json.h"

#include <limits>

namespace model {
namespace {

// The member `name` of `json`, or null when `json` is not an object or has no such member.
const rapidjson::Value* FindIn(const rapidjson::Value& json, std::string_view name) {
  // RapidJSON's FindMember may only be called on an object.
  if (!json.IsObject()) return nullptr;
  // StringRef refers to the bytes of `name` with their length, so nothing is copied and no
  // terminating zero is needed.
  auto found = json.FindMember(rapidjson::Value(rapidjson::StringRef(name.data(), name.size())));
  return found == json.MemberEnd() ? nullptr : &found->value;
}

}  // namespace

// The file name is copied, but `problems` is held by reference and must outlive the context.
RecordReadContext::RecordReadContext(std::string_view file, std::vector<RecordProblem>& problems)
    : file_(file), problems_(problems) {}

void RecordReadContext::Report(std::string field, std::string problem) {
  problems_.push_back(RecordProblem{file_, std::move(field), std::move(problem)});
}

std::string JoinPath(std::string_view base, std::string_view name) {
  std::string path(base);
  // The fields of a root record thus read "hp" and not ".hp".
  if (!path.empty()) path += '.';
  path += name;
  return path;
}

std::string IndexPath(std::string_view base, std::size_t index) {
  std::string path(base);
  path += '[';
  path += std::to_string(index);
  path += ']';
  return path;
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, std::int32_t& out) {
  // Also rejects 3.0, which RapidJSON holds as a double, and integers outside 32 bits. `out` keeps
  // its value then.
  if (!json.IsInt()) {
    context.Report(path, "expected a 32-bit integer");
    return false;
  }
  out = json.GetInt();
  return true;
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, std::uint32_t& out) {
  if (!json.IsUint()) {
    context.Report(path, "expected an unsigned 32-bit integer");
    return false;
  }
  out = json.GetUint();
  return true;
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, float& out) {
  // The range is tested on the double because converting a value beyond float range is undefined:
  // 1e39 is reported here, before the cast. Integers pass, so 2 reads as 2.0f.
  if (!json.IsNumber() || json.GetDouble() > std::numeric_limits<float>::max() ||
      json.GetDouble() < std::numeric_limits<float>::lowest()) {
    context.Report(path, "expected a number");
    return false;
  }
  out = static_cast<float>(json.GetDouble());
  return true;
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, bool& out) {
  if (!json.IsBool()) {
    context.Report(path, "expected true or false");
    return false;
  }
  out = json.GetBool();
  return true;
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, std::string& out) {
  if (!json.IsString()) {
    context.Report(path, "expected a string");
    return false;
  }
  // Taking the length along keeps zero characters inside the text.
  out.assign(json.GetString(), json.GetStringLength());
  return true;
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               platform::Vector2Int& out) {
  const rapidjson::Value* x = FindIn(json, "x");
  const rapidjson::Value* y = FindIn(json, "y");
  // The null tests must come before IsInt. Whatever is wrong with x or y gives one report for the
  // cell, and further members are ignored.
  if (x == nullptr || y == nullptr || !x->IsInt() || !y->IsInt()) {
    context.Report(path, "expected a cell {\"x\": integer, \"y\": integer}");
    return false;
  }
  out = platform::Vector2Int(x->GetInt(), y->GetInt());
  return true;
}

JsonObjectReader::JsonObjectReader(const rapidjson::Value& json, std::string path, RecordReadContext& context)
    : object_(json.IsObject() ? &json : nullptr), path_(std::move(path)), context_(context) {
  // One report stands for the whole record, since Member then returns null for each field. It uses
  // path_ because `path` has been moved from.
  if (object_ == nullptr) context_.Report(path_, "expected an object");
}

const rapidjson::Value* JsonObjectReader::Member(std::string_view name) const {
  if (object_ == nullptr) return nullptr;
  const rapidjson::Value* member = FindIn(*object_, name);
  // A JSON null counts as absent, so the field keeps its default and nothing is reported.
  return member != nullptr && !member->IsNull() ? member : nullptr;
}

}  // namespace model
