// Scene files and object templates: JSON trees of objects and components built into a scene.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <rapidjson/document.h>

#include "platform/json_problem.h"
#include "platform/field_visitor.h"

namespace platform {

class Scene;
class SceneObject;
struct RectGeometry;

// A parsed scene file or object template:
//   { "name", "active", "transform" | "rect", "components": [ { "type", "fields" } ], "children": [ … ] }
struct ObjectTemplate {
  std::string source;  // where it came from, for messages
  rapidjson::Document document;
};

// One problem found while building: where (source, object path, component, field) and what.
using SceneProblem = JsonProblem;

// Builds scenes and templates. Unknown component types, unknown fields, values of the wrong
// type and references that lead nowhere are reported as problems (and as error lines in the
// diagnostic log) and skipped: the rest of the tree is still built.
//
// References are paths from the root of what is being built: the scene's root for a scene, the
// template's top object for a template; a path starting with "/" is always from the scene's root.
class SceneLoader {
 public:
  // Reads the text of a scene file by asset path (for templates named in fields).
  using TextSource = std::function<std::optional<std::string>(std::string_view assetPath)>;

  SceneLoader() = default;
  explicit SceneLoader(TextSource source) : source_(std::move(source)) {}

  // Parses a text; nullptr (and a problem) when it is not a JSON object.
  std::shared_ptr<const ObjectTemplate> Parse(std::string_view text, std::string sourceName);
  // Loads and parses a template by asset path, once; nullptr when it cannot be read.
  std::shared_ptr<const ObjectTemplate> LoadTemplate(std::string_view assetPath);

  // Builds the file's top object as the scene's root: its name, components and children.
  void LoadInto(Scene& scene, const ObjectTemplate& scene_file);
  // Builds a copy of the template as the last child of parent and returns it.
  SceneObject* Instantiate(const ObjectTemplate& objectTemplate, SceneObject& parent);

  const std::vector<SceneProblem>& Problems() const { return problems_; }
  void ClearProblems() { problems_.clear(); }

 private:
  struct PendingFields {
    Handle<Component> component;
    const rapidjson::Value* fields;
    std::string where;
  };
  struct BuildContext {
    const ObjectTemplate* source;
    SceneObject* root;
    std::vector<PendingFields> pending;
  };

  void BuildObject(BuildContext& context, const rapidjson::Value& json, SceneObject& object);
  void BuildComponents(BuildContext& context, const rapidjson::Value& json, SceneObject& object);
  void ReadRect(const std::string& source, const std::string& path, const rapidjson::Value& value, RectGeometry& rect);
  void ApplyPendingFields(BuildContext& context);
  void Report(const std::string& source, std::string where, std::string problem);

  friend class JsonFieldReader;
  TextSource source_;
  std::unordered_map<std::string, std::shared_ptr<const ObjectTemplate>> templates_;
  std::vector<SceneProblem> problems_;
};

}  // namespace platform
