// The building blocks of the record reader: problem collection, JSON paths and typed field reads.
#include "model/record_json.h"

#include <optional>
#include <utility>

#include "platform/json_scalar.h"

namespace model {
namespace {

// The member `name` of `json`, or null when `json` is not an object or has no such member.
const rapidjson::Value* FindIn(const rapidjson::Value& json, std::string_view name) {
  // RapidJSON's FindMember requires an object, so any other kind of value is answered here.
  if (!json.IsObject()) return nullptr;
  // StringRef refers to the characters without copying them. The length is passed because a
  // string_view need not end in a null character.
  auto found = json.FindMember(rapidjson::Value(rapidjson::StringRef(name.data(), name.size())));
  return found == json.MemberEnd() ? nullptr : &found->value;
}

}  // namespace

RecordReadContext::RecordReadContext(std::string_view file, std::vector<RecordProblem>& problems)
    : file_(file), problems_(problems) {}

void RecordReadContext::Report(std::string field, std::string problem) {
  problems_.push_back(RecordProblem{file_, std::move(field), std::move(problem)});
}

std::string JoinPath(std::string_view base, std::string_view name) {
  std::string path(base);
  // No dot is written after an empty base, so a field of a file's top object is plain "hp", while
  // one in the third entry of a top array is "[2].hp".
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

namespace {

// `out` is assigned only after the conversion succeeds, so a value that does not fit is reported
// and leaves the default in place.
template <typename T>
bool ReadScalar(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, T& out) {
  std::optional<T> value = platform::ReadJsonScalar<T>(json);
  if (!value) {
    context.Report(path, platform::JsonScalarProblem<T>(json));
    return false;
  }
  out = std::move(*value);
  return true;
}

}  // namespace

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, std::int32_t& out) {
  return ReadScalar(json, path, context, out);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, std::uint32_t& out) {
  return ReadScalar(json, path, context, out);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, float& out) {
  return ReadScalar(json, path, context, out);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, bool& out) {
  return ReadScalar(json, path, context, out);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, std::string& out) {
  return ReadScalar(json, path, context, out);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               platform::Vector2Int& out) {
  const rapidjson::Value* x = FindIn(json, "x");
  const rapidjson::Value* y = FindIn(json, "y");
  // Both coordinates must be present and be 32-bit integers: {"x": 3, "y": 4.5} is refused because
  // IsInt is false for a fractional number. One problem is reported for the whole cell, and `out`
  // stays as it was.
  if (x == nullptr || y == nullptr || !x->IsInt() || !y->IsInt()) {
    context.Report(path, platform::ExpectedJson("a cell {\"x\": integer, \"y\": integer}", json));
    return false;
  }
  out = platform::Vector2Int(x->GetInt(), y->GetInt());
  return true;
}

// The reader keeps a pointer to `json` and a reference to `context`, so both must outlive it. The
// body uses path_ because `path` has already been moved from.
JsonObjectReader::JsonObjectReader(const rapidjson::Value& json, std::string path, RecordReadContext& context)
    : object_(json.IsObject() ? &json : nullptr), path_(std::move(path)), context_(context) {
  if (object_ == nullptr) context_.Report(path_, platform::ExpectedJson("an object", json));
}

const rapidjson::Value* JsonObjectReader::Member(std::string_view name) const {
  if (object_ == nullptr) return nullptr;
  const rapidjson::Value* member = FindIn(*object_, name);
  // An explicit null counts as absent, so {"hp": null} leaves hp at its default without a problem.
  return member != nullptr && !member->IsNull() ? member : nullptr;
}

}  // namespace model
