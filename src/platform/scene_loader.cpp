// Scene files and object templates: parsing, building the tree, reading fields, resolving references.
#include "platform/scene_loader.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <set>
#include <span>

#include <fmt/format.h>
#include <rapidjson/error/en.h>

#include "platform/component_registry.h"
#include "platform/diagnostic_log.h"
#include "platform/json_reading.h"
#include "platform/json_scalar.h"
#include "platform/nearest_name.h"
#include "platform/scene.h"

namespace platform {
namespace {

// Leaves `out` untouched when the value can't be read as a float, so a caller may pass a live
// field or a preset default and keep it on failure.
bool ReadFloat(const rapidjson::Value& json, float& out) {
  const std::optional<float> value = ReadJsonScalar<float>(json);
  if (value) out = *value;
  return value.has_value();
}

// The first number beyond the float range in `json` or directly inside it (an array's items, an
// object's members), or null.
const rapidjson::Value* NumberBeyondFloatRange(const rapidjson::Value& json) {
  // The search goes one level deep, which covers the shapes the readers here accept: a bare
  // number, an array of numbers, or an object of numbers. For [0, 1e39] it returns the second
  // item, as a float ends near 3.4e38.
  if (IsBeyondFloatRange(json)) return &json;
  if (json.IsArray()) {
    for (const rapidjson::Value& item : json.GetArray()) {
      if (IsBeyondFloatRange(item)) return &item;
    }
  } else if (json.IsObject()) {
    for (const auto& member : json.GetObject()) {
      if (IsBeyondFloatRange(member.value)) return &member.value;
    }
  }
  return nullptr;
}

// Why a value made of floats was not taken: a number in it beyond the float range, or else
// that it is not `expected`.
std::string FloatsProblem(std::string_view expected, const rapidjson::Value& json) {
  // Called after a read has failed. The range is checked first, because [1e39, 0] has the right
  // shape, and a message that [x, y] was expected would send the author of the file looking in the
  // wrong place.
  if (const rapidjson::Value* beyond = NumberBeyondFloatRange(json)) return BeyondFloatRangeProblem(*beyond);
  return ExpectedJson(expected, json);
}

// Reads [x, y(, z)] or {"x":…, "y":…(, "z":…)} into up to three floats.
bool ReadComponents(const rapidjson::Value& json, float* out, int count, int minimum) {
  // The first `minimum` floats are required and the rest are optional up to `count`. Floats the
  // JSON doesn't give keep what the caller put in `out`, so callers preset their defaults there. A
  // failure halfway may leave earlier items already written, which is why callers read into a
  // local array and copy it to the real value on success.
  if (json.IsArray()) {
    const auto size = static_cast<int>(json.Size());
    // With count 3 and minimum 2, arrays of two or three items pass; one or four items are refused
    // whole, not padded or cut.
    if (size < minimum || size > count) return false;
    for (int i = 0; i < size; ++i) {
      if (!ReadFloat(json[static_cast<rapidjson::SizeType>(i)], out[i])) return false;
    }
    return true;
  }
  if (!json.IsObject()) return false;
  static const char* const kNames[] = {"x", "y", "z"};
  for (int i = 0; i < count; ++i) {
    auto member = json.FindMember(kNames[i]);
    if (member == json.MemberEnd()) {
      // With minimum 2, a missing "x" or "y" fails the read, while a missing "z" is skipped and
      // keeps the caller's default.
      if (i < minimum) return false;
      continue;
    }
    if (!ReadFloat(member->value, out[i])) return false;
  }
  return true;
}

// The members an object of a scene file may have, and those of its "transform", "rect" and
// component entries.
constexpr std::string_view kObjectMembers[] = {"name", "active", "transform", "rect", "components", "children"};
constexpr std::string_view kTransformMembers[] = {"position", "rotation", "scale"};
constexpr std::string_view kRectMembers[] = {"position", "size", "pivot", "anchor"};
constexpr std::string_view kComponentMembers[] = {"type", "fields"};

// "no such member" and the nearest name `known` has, for each member of `json` that is not in it.
template <typename Report>
void ReportUnknownMembers(const rapidjson::Value& json, std::span<const std::string_view> known, Report&& report) {
  // `json` must already be known to be an object, since GetObject requires one; the callers test
  // IsObject first. The name passed to `report` is a view into the document, not a copy.
  for (const auto& member : json.GetObject()) {
    const std::string_view name(member.name.GetString(), member.name.GetStringLength());
    if (std::ranges::find(known, name) == known.end()) report(name, "no such member" + DidYouMean(name, known));
  }
}

bool ReadHexColor(std::string_view text, Color& out) {
  // Seven characters are '#' and three channels, nine are '#' and four. Short forms such as "#FFF"
  // are refused.
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // Alpha starts at 255, so a colour without its own alpha digits comes out opaque.
  unsigned channels[4] = {0, 0, 0, 255};
  // Channel i takes the characters at 1 + 2i and 2 + 2i. For "#FF8000" the loop runs for i = 0, 1,
  // 2 and gives 255, 128, 0; at i = 3 the test 7 < 7 ends it, leaving alpha at its preset.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    unsigned value = 0;
    for (std::size_t k = 1 + i * 2; k < 3 + i * 2; ++k) {
      const char c = text[k];
      // Shifts the first digit up before the second is added: "80" gives 8, then 8 * 16 + 0 = 128.
      value *= 16;
      if (c >= '0' && c <= '9') value += static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') value += static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') value += static_cast<unsigned>(c - 'A' + 10);
      else return false;
    }
    channels[i] = value;
  }
  // `out` is written after all digits have passed, so a bad digit leaves the previous colour in
  // place. Dividing by 255 maps 0 to 0.0 and 255 to exactly 1.0.
  out = {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
  return true;
}

}  // namespace

// Reads a component's fields from the "fields" object of a scene file.
class JsonFieldReader final : public FieldVisitor {
 public:
  // Keeps references to the loader, the JSON and the root, so all three must outlive the reader;
  // the two strings are its own. `root` is where relative reference paths start, not the object
  // that carries the component.
  JsonFieldReader(SceneLoader& loader, const rapidjson::Value& fields, SceneObject& root, std::string source,
                  std::string where)
      : loader_(loader), fields_(fields), root_(root), source_(std::move(source)), where_(std::move(where)) {}

  void Field(std::string_view name, bool& value) override { ReadScalar(name, value); }
  void Field(std::string_view name, std::int32_t& value) override { ReadScalar(name, value); }
  void Field(std::string_view name, std::uint32_t& value) override { ReadScalar(name, value); }
  void Field(std::string_view name, float& value) override { ReadScalar(name, value); }
  void Field(std::string_view name, double& value) override { ReadScalar(name, value); }
  void Field(std::string_view name, std::string& value) override { ReadScalar(name, value); }
  // Both numbers are required here, as the minimum equals the count, so the field is replaced
  // whole or not at all.
  void Field(std::string_view name, Vector2& value) override {
    ReadFloats(name, "[x, y]", [&](const rapidjson::Value& json) {
      float parts[2] = {value.x, value.y};
      if (!ReadComponents(json, parts, 2, 2)) return false;
      value = {parts[0], parts[1]};
      return true;
    });
  }
  void Field(std::string_view name, Vector3& value) override {
    ReadFloats(name, "[x, y] or [x, y, z]", [&](const rapidjson::Value& json) {
      // z starts at 0 and not at the field's present z: reading [4, 5] into (1, 2, 3) gives (4, 5,
      // 0).
      float parts[3] = {value.x, value.y, 0.0f};
      if (!ReadComponents(json, parts, 3, 2)) return false;
      value = {parts[0], parts[1], parts[2]};
      return true;
    });
  }
  void Field(std::string_view name, Vector2Int& value) override {
    Read(name, "a cell {\"x\": integer, \"y\": integer} or [x, y]", [&](const rapidjson::Value& json) {
      // IsInt holds for integers that fit 32 bits and not for numbers written with a fraction, so
      // [1.0, 2] is reported and not rounded. An array of another length falls through to the
      // object test and is refused there.
      if (json.IsArray() && json.Size() == 2 && json[0].IsInt() && json[1].IsInt()) {
        value = {json[0].GetInt(), json[1].GetInt()};
        return true;
      }
      if (!json.IsObject()) return false;
      auto x = json.FindMember("x");
      auto y = json.FindMember("y");
      if (x == json.MemberEnd() || y == json.MemberEnd() || !x->value.IsInt() || !y->value.IsInt()) return false;
      value = {x->value.GetInt(), y->value.GetInt()};
      return true;
    });
  }
  void Field(std::string_view name, Color& value) override {
    ReadFloats(name, "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0…1", [&](const rapidjson::Value& json) {
      if (json.IsString()) return ReadHexColor(std::string_view(json.GetString(), json.GetStringLength()), value);
      // Three numbers are enough; the preset below then supplies an alpha of 1.
      if (!json.IsArray() || json.Size() < 3 || json.Size() > 4) return false;
      float parts[4] = {0, 0, 0, 1};
      for (rapidjson::SizeType i = 0; i < json.Size(); ++i) {
        if (!ReadFloat(json[i], parts[i])) return false;
      }
      value = {parts[0], parts[1], parts[2], parts[3]};
      return true;
    });
  }
  void Field(std::string_view name, std::vector<std::string>& value) override {
    ReadList(name, "an array of strings", value, [](const rapidjson::Value& json, std::string& out) {
      if (!json.IsString()) return false;
      out.assign(json.GetString(), json.GetStringLength());
      return true;
    });
  }
  void Field(std::string_view name, std::vector<float>& value) override {
    ReadList(
        name, "an array of numbers", value,
        [](const rapidjson::Value& json, float& out) { return ReadFloat(json, out); }, true);
  }
  void Field(std::string_view name, std::vector<std::int32_t>& value) override {
    ReadList(name, "an array of 32-bit integers", value, [](const rapidjson::Value& json, std::int32_t& out) {
      if (!json.IsInt()) return false;
      out = json.GetInt();
      return true;
    });
  }
  void Field(std::string_view name, TemplateRef& value) override {
    // Loading parses the template but builds nothing from it; its own fields are read when it is
    // instantiated. A template that names itself therefore doesn't recurse here.
    Read(name, "the asset path of a template", [&](const rapidjson::Value& json) {
      if (!json.IsString()) return false;
      value.path.assign(json.GetString(), json.GetStringLength());
      // The path is stored even if loading fails, leaving `loaded` null.
      value.loaded = loader_.LoadTemplate(value.path);
      if (!value.loaded) Problem(name, fmt::format("the template '{}' cannot be loaded", value.path));
      // Still true after a failed load, because the problem has been reported above; false would
      // add a second, misleading one about the value's type.
      return true;
    });
  }

  // Members of "fields" that no field of the component took, each with the nearest field name.
  void ReportUnknownFields() {
    // Views into the strings held by `visited_`, valid because nothing is inserted while this
    // runs.
    const std::vector<std::string_view> known(visited_.begin(), visited_.end());
    for (auto member = fields_.MemberBegin(); member != fields_.MemberEnd(); ++member) {
      const std::string name(member->name.GetString(), member->name.GetStringLength());
      if (!visited_.contains(name)) Problem(name, "no such field" + DidYouMean(name, known));
    }
  }

 protected:
  void Reference(std::string_view name, ReferenceSetter setter, std::string_view kind) override {
    Read(name, "a path such as \"Panels/Save\" or \"Panels/Save#SavePanel\"", [&](const rapidjson::Value& json) {
      // An explicit null clears the reference through the setter, unlike a missing member, which
      // leaves the field as the component set it.
      if (json.IsNull()) {
        setter(nullptr, nullptr);
        return true;
      }
      if (!json.IsString()) return false;
      const std::string path(json.GetString(), json.GetStringLength());
      SceneObject* object = nullptr;
      Component* component = nullptr;
      // Resolve has already reported the failure, so true keeps Read from reporting it again. The
      // setter isn't called, and the field keeps its value.
      if (!Resolve(name, path, object, component)) return true;
      setter(object, component);
      (void)kind;
      return true;
    });
  }
  void ReferenceList(std::string_view name, std::function<void(std::vector<SceneObject*>)> setter) override {
    Read(name, "an array of paths", [&](const rapidjson::Value& json) {
      if (!json.IsArray()) return false;
      std::vector<SceneObject*> objects;
      for (const auto& item : json.GetArray()) {
        // An item that isn't a string refuses the whole list before the setter runs. A string that
        // resolves to nothing is reported and left out, so of three paths with one bad, the setter
        // gets two objects in file order.
        if (!item.IsString()) return false;
        SceneObject* object = nullptr;
        Component* component = nullptr;
        // A "#Type" suffix acts as a check here: the object is added if it has such a component,
        // but the component itself isn't passed on.
        if (Resolve(name, std::string(item.GetString(), item.GetStringLength()), object, component))
          objects.push_back(object);
      }
      setter(std::move(objects));
      return true;
    });
  }

 private:
  // The member `name` of the fields, or null; either way the field counts as known.
  const rapidjson::Value* Member(std::string_view name) {
    // Recorded before the lookup, so a field missing from the file still counts as known and can
    // be suggested for a misspelt member.
    visited_.insert(std::string(name));
    // The key refers to the characters of `name` without copying them; it is needed just for the
    // duration of the lookup.
    auto member = fields_.FindMember(
        rapidjson::Value(rapidjson::StringRef(name.data(), static_cast<rapidjson::SizeType>(name.size()))));
    return member == fields_.MemberEnd() ? nullptr : &member->value;
  }

  template <JsonScalar T>
  void ReadScalar(std::string_view name, T& value) {
    const rapidjson::Value* json = Member(name);
    // A missing member is no problem: the field keeps the value the component already had.
    if (json == nullptr) return;
    std::optional<T> read = ReadJsonScalar<T>(*json);
    if (read) value = std::move(*read);
    else Problem(name, JsonScalarProblem<T>(*json));
  }

  template <typename Reader>
  void Read(std::string_view name, std::string_view expected, Reader&& reader) {
    const rapidjson::Value* json = Member(name);
    // The contract for `reader`: return false for JSON of the wrong form, leaving the field alone,
    // and true once the value is taken or a more exact problem has been reported.
    if (json != nullptr && !reader(*json)) Problem(name, ExpectedJson(expected, *json));
  }

  // Read for a value made of floats, which tells a number beyond the float range apart.
  template <typename Reader>
  void ReadFloats(std::string_view name, std::string_view expected, Reader&& reader) {
    const rapidjson::Value* json = Member(name);
    if (json != nullptr && !reader(*json)) Problem(name, FloatsProblem(expected, *json));
  }

  template <typename T, typename ItemReader>
  void ReadList(std::string_view name, std::string_view expected, std::vector<T>& value, ItemReader&& readItem,
                bool floats = false) {
    auto reader = [&](const rapidjson::Value& json) {
      if (!json.IsArray()) return false;
      // Items are read into a separate list and swapped in at the end, so one bad item leaves the
      // old list whole rather than half replaced. An empty array is valid and empties the field.
      std::vector<T> items(json.Size());
      for (rapidjson::SizeType i = 0; i < json.Size(); ++i) {
        if (!readItem(json[i], items[i])) return false;
      }
      value = std::move(items);
      return true;
    };
    // The flag affects the error message alone: lists of floats can then name a number that is out
    // of range.
    if (floats) ReadFloats(name, expected, reader);
    else Read(name, expected, reader);
  }

  // Finds what a reference path names, and reports the problem itself when it returns false. On
  // true without a type part, `component` stays as the caller set it, here null. The caller must
  // not use either result after false, as `object` may already be set when the component is
  // missing.
  bool Resolve(std::string_view name, const std::string& path, SceneObject*& object, Component*& component) {
    std::string objectPath = path;
    std::string typeName;
    // Splits at the first '#': "Panels/Save#SavePanel" becomes the path "Panels/Save" and the type
    // "SavePanel".
    if (const auto hash = path.find('#'); hash != std::string::npos) {
      objectPath = path.substr(0, hash);
      typeName = path.substr(hash + 1);
    }
    SceneObject* from = &root_;
    // A leading slash starts the search at the scene's root; other paths start at the root of what
    // is being built. Relative paths in a template thus lead to the parts of its own copy, while
    // "/Panels/Save" can reach outside it.
    if (!objectPath.empty() && objectPath.front() == '/') {
      from = &root_.GetScene().Root();
      objectPath.erase(0, 1);
    }
    object = from->FindPath(objectPath);
    if (object == nullptr) {
      Problem(name, fmt::format("no object at '{}'", path));
      return false;
    }
    if (typeName.empty()) return true;
    // When several components share the type name, the first in the object's list is taken.
    for (const auto& candidate : object->Components()) {
      if (candidate->TypeName() == typeName) {
        component = candidate.get();
        return true;
      }
    }
    Problem(name, fmt::format("the object at '{}' has no component {}", objectPath, typeName));
    return false;
  }

  void Problem(std::string_view field, std::string problem) {
    // Locations take the form of the component's place plus the field, such as
    // "Panels/Save#SavePanel.title".
    loader_.Report(source_, fmt::format("{}.{}", where_, field), std::move(problem));
  }

  SceneLoader& loader_;
  const rapidjson::Value& fields_;
  SceneObject& root_;
  std::string source_;
  std::string where_;
  std::set<std::string> visited_;
};

// Returns null after reporting if the text isn't JSON or its top value isn't an object, so a
// non-null result always has an object at the top, as BuildObject needs. No scene is touched.
std::shared_ptr<const ObjectTemplate> SceneLoader::Parse(std::string_view text, std::string sourceName) {
  auto parsed = std::make_shared<ObjectTemplate>();
  parsed->source = std::move(sourceName);
  JsonReadError error;
  if (!ReadJson(text, parsed->document, error)) {
    Report(parsed->source, fmt::format("offset {}", error.offset), fmt::format("unreadable JSON: {}", error.message));
    return nullptr;
  }
  if (!parsed->document.IsObject()) {
    Report(parsed->source, "(top)", ExpectedJson("an object", parsed->document));
    return nullptr;
  }
  return parsed;
}

std::shared_ptr<const ObjectTemplate> SceneLoader::LoadTemplate(std::string_view assetPath) {
  const std::string key(assetPath);
  // Templates are cached by the path exactly as given, and callers share the parsed document. It
  // is handed out as const because one copy serves them all.
  if (auto cached = templates_.find(key); cached != templates_.end()) return cached->second;
  // Without a source function this gives null and reports nothing; a TemplateRef field adds its
  // own report.
  if (!source_) return nullptr;
  std::optional<std::string> text = source_(assetPath);
  if (!text) {
    Report(key, "(file)", "cannot be read");
    return nullptr;
  }
  auto parsed = Parse(*text, key);
  // Failures aren't cached, so a later request for the same path reads it again, and reports again
  // if it still fails.
  if (parsed) templates_[key] = parsed;
  return parsed;
}

void SceneLoader::LoadInto(Scene& scene, const ObjectTemplate& sceneFile) {
  // Tree first, fields second, handlers last: the hold keeps handlers from seeing components whose
  // fields aren't set yet. Holds are counted, so this one must be matched by the ReleaseBuild
  // below.
  scene.HoldBuild();
  BuildContext context{&sceneFile, &scene.Root(), {}};
  // The top object of the file describes the scene's existing root, so its name, transform and
  // components go onto that root and its children are created beneath it.
  BuildObject(context, sceneFile.document, scene.Root());
  ApplyPendingFields(context);
  scene.ReleaseBuild(scene.Root());
}

SceneObject* SceneLoader::Instantiate(const ObjectTemplate& objectTemplate, SceneObject& parent) {
  Scene& scene = parent.GetScene();
  scene.HoldBuild();
  // Created without a name; BuildObject sets the one from the template, if it has one.
  SceneObject& object = parent.CreateChild("");
  // The new object is the context's root, so relative references resolve within this copy and not
  // in the rest of the scene.
  BuildContext context{&objectTemplate, &object, {}};
  BuildObject(context, objectTemplate.document, object);
  ApplyPendingFields(context);
  // Taken before the release because handlers run there and may destroy the new object. The result
  // is read back through the handle, so callers must be ready for null.
  Handle<SceneObject> built(&object);
  scene.ReleaseBuild(object);
  return built.Get();
}

// The "rect" object of a scene object: position, size, pivot and anchor, each [x, y].
void SceneLoader::ReadRect(const std::string& source, const std::string& path, const rapidjson::Value& value,
                           RectGeometry& r) {
  // The anchor isn't in this table because it is assigned differently below. For all four parts, a
  // missing key leaves the present value and a bad one is reported without stopping the others.
  const std::pair<const char*, Vector2*> parts[] = {{"position", &r.position}, {"size", &r.size}, {"pivot", &r.pivot}};
  for (const auto& [key, target] : parts) {
    auto member = value.FindMember(key);
    if (member == value.MemberEnd()) continue;
    float xy[2] = {target->x, target->y};
    if (ReadComponents(member->value, xy, 2, 2)) *target = {xy[0], xy[1]};
    else Report(source, path, fmt::format("rect.{}: {}", key, FloatsProblem("[x, y]", member->value)));
  }
  if (auto anchor = value.FindMember("anchor"); anchor != value.MemberEnd()) {
    float xy[2] = {0.5f, 0.5f};
    if (ReadComponents(anchor->value, xy, 2, 2)) r.anchor = Vector2{xy[0], xy[1]};
    else Report(source, path, "rect.anchor: " + FloatsProblem("[x, y]", anchor->value));
  }
  ReportUnknownMembers(value, kRectMembers, [&](std::string_view name, const std::string& problem) {
    Report(source, path, fmt::format("rect.{}: {}", name, problem));
  });
}

void SceneLoader::BuildObject(BuildContext& context, const rapidjson::Value& json, SceneObject& object) {
  const std::string& source = context.source->source;
  // Used for problems found before the name is read; at this point a new child still has its empty
  // name.
  const std::string where = object.Path().empty() ? std::string("(root)") : object.Path();
  if (!json.IsObject()) {
    Report(source, where, ExpectedJson("an object", json));
    return;
  }
  if (auto name = json.FindMember("name"); name != json.MemberEnd()) {
    if (name->value.IsString()) object.SetName(name->value.GetString());
    else Report(source, where, "name: " + JsonScalarProblem<std::string>(name->value));
  }
  // Worked out again now that the name is set, so later reports show the name from the file. An
  // object with an empty path is shown by its name.
  const std::string path = object.Path().empty() ? object.Name() : object.Path();
  ReportUnknownMembers(json, kObjectMembers, [&](std::string_view name, const std::string& problem) {
    Report(source, path, fmt::format("{}: {}", name, problem));
  });
  if (auto active = json.FindMember("active"); active != json.MemberEnd()) {
    if (active->value.IsBool()) object.SetActive(active->value.GetBool());
    else Report(source, path, "active: " + JsonScalarProblem<bool>(active->value));
  }
  if (auto transform = json.FindMember("transform"); transform != json.MemberEnd()) {
    Transform& t = object.LocalTransform();
    const rapidjson::Value& value = transform->value;
    // Defaults for a missing third number: position [2, 3] becomes (2, 3, 0), but scale [2, 3]
    // becomes (2, 3, 1), so that depth isn't flattened to zero.
    float position[3] = {0, 0, 0};
    float scale[3] = {1, 1, 1};
    if (!value.IsObject()) {
      Report(source, path, "transform: " + ExpectedJson("an object", value));
    } else {
      if (auto p = value.FindMember("position"); p != value.MemberEnd()) {
        if (ReadComponents(p->value, position, 3, 2)) t.position = {position[0], position[1], position[2]};
        else Report(source, path, "transform.position: " + FloatsProblem("[x, y] or [x, y, z]", p->value));
      }
      if (auto r = value.FindMember("rotation"); r != value.MemberEnd()) {
        // Read straight into the transform, which is fine because ReadFloat writes nothing on
        // failure.
        if (!ReadFloat(r->value, t.rotation)) {
          Report(source, path, "transform.rotation: " + JsonScalarProblem<float>(r->value));
        }
      }
      if (auto s = value.FindMember("scale"); s != value.MemberEnd()) {
        if (ReadComponents(s->value, scale, 3, 2)) t.scale = {scale[0], scale[1], scale[2]};
        else Report(source, path, "transform.scale: " + FloatsProblem("[x, y] or [x, y, z]", s->value));
      }
      ReportUnknownMembers(value, kTransformMembers, [&](std::string_view name, const std::string& problem) {
        Report(source, path, fmt::format("transform.{}: {}", name, problem));
      });
    }
  }
  if (auto rect = json.FindMember("rect"); rect != json.MemberEnd()) {
    const rapidjson::Value& value = rect->value;
    if (value.IsObject()) {
      ReadRect(source, path, value, object.Rect());
    } else {
      Report(source, path, "rect: " + ExpectedJson("an object", value));
    }
  }
  // Attaches this object's components before its children are built, so fields are later filled in
  // for parents before their children.
  BuildComponents(context, json, object);
  if (auto children = json.FindMember("children"); children != json.MemberEnd()) {
    if (!children->value.IsArray()) {
      Report(source, path, "children: " + ExpectedJson("an array", children->value));
      return;
    }
    // The child is attached to its parent before it is filled in, so its path is complete when
    // problems are reported. Children keep the order of the file.
    for (const auto& child : children->value.GetArray()) BuildObject(context, child, object.CreateChild(""));
  }
}

void SceneLoader::BuildComponents(BuildContext& context, const rapidjson::Value& json, SceneObject& object) {
  auto components = json.FindMember("components");
  if (components == json.MemberEnd()) return;
  const std::string& source = context.source->source;
  const std::string path = object.Path().empty() ? object.Name() : object.Path();
  if (!components->value.IsArray()) {
    Report(source, path, "components: " + ExpectedJson("an array", components->value));
    return;
  }
  // A faulty entry is reported and skipped, and the remaining ones are still attached. The index
  // in the messages is the place in the file's array, counted from 0.
  for (rapidjson::SizeType i = 0; i < components->value.Size(); ++i) {
    const rapidjson::Value& entry = components->value[i];
    if (!entry.IsObject()) {
      Report(source, path, fmt::format("components[{}]: {}", i, ExpectedJson("an object with a \"type\"", entry)));
      continue;
    }
    auto type = entry.FindMember("type");
    if (type == entry.MemberEnd() || !type->value.IsString()) {
      Report(source, path, "components: each entry needs a \"type\"");
      continue;
    }
    const std::string typeName = type->value.GetString();
    ReportUnknownMembers(entry, kComponentMembers, [&](std::string_view name, const std::string& problem) {
      Report(source, path, fmt::format("components[{}].{}: {}", i, name, problem));
    });
    std::unique_ptr<Component> component = ComponentRegistry::Create(typeName);
    if (!component) {
      // This list owns the strings that `known` points into, so it has to live until the message
      // is made.
      const std::vector<std::string> registered = ComponentRegistry::Names();
      const std::vector<std::string_view> known(registered.begin(), registered.end());
      Report(source, path, fmt::format("unknown component type '{}'{}", typeName, DidYouMean(typeName, known)));
      continue;
    }
    Component* attached = object.AttachComponent(std::move(component));
    auto fields = entry.FindMember("fields");
    // A component without "fields" is never queued, so no reader visits it and it keeps the values
    // it was created with.
    if (fields == entry.MemberEnd()) continue;
    std::string where = path;
    where.append("#").append(typeName);
    if (!fields->value.IsObject()) {
      Report(source, where, "fields: " + ExpectedJson("an object", fields->value));
      continue;
    }
    // Fields wait until the whole tree exists, because a reference may name an object or component
    // that comes later in the file. The queue points into the parsed document, which must stay
    // alive and unchanged until ApplyPendingFields has run.
    context.pending.push_back({Handle<Component>(attached), &fields->value, std::move(where)});
  }
}

void SceneLoader::ApplyPendingFields(BuildContext& context) {
  for (const PendingFields& pending : context.pending) {
    // Reading an earlier component's fields runs that component's code and setters, so a queued
    // component is checked again through its handle before use.
    if (!pending.component) continue;
    JsonFieldReader reader(*this, *pending.fields, *context.root, context.source->source, pending.where);
    // The component drives the reading: it names its fields one by one and the reader looks each
    // up in the JSON. The order of members in the file therefore doesn't matter.
    pending.component->DescribeFields(reader);
    reader.ReportUnknownFields();
  }
}

// Problems are collected and logged, not thrown, so one load can show many at once. After loading,
// look at `problems_` to learn whether anything was refused.
void SceneLoader::Report(const std::string& source, std::string where, std::string problem) {
  SceneProblem entry{source, std::move(where), std::move(problem)};
  DiagnosticLog::Error(entry.ToString());
  // Moved last, since the log line above still needs the entry's strings.
  problems_.push_back(std::move(entry));
}

}  // namespace platform
