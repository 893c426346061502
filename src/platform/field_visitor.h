// Field visitors: how a component lists the fields a scene file may set.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/component_cast.h"
#include "platform/handle.h"
#include "platform/vector.h"

namespace platform {

class Component;
class SceneObject;
struct ObjectTemplate;

// A reference to an object template (a scene file used as a template), set in a scene by its
// asset path.
struct TemplateRef {
  std::string path;
  std::shared_ptr<const ObjectTemplate> loaded;
  explicit operator bool() const { return loaded != nullptr; }
};

// A component describes its settable fields by calling the visitor once per field:
//
//   void DescribeFields(FieldVisitor& visitor) override {
//     visitor.Field("speed", speed);
//     visitor.Field("pause_Panel", pausePanel);   // Handle<SceneObject>: "Panels/Pause"
//     visitor.Field("battle", battle);            // Handle<BattlePanel>: "Panels/Battle#BattlePanel"
//   }
//
// The scene loader reads the values from JSON; other visitors may list or write them.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Field(std::string_view name, bool& value) = 0;
  virtual void Field(std::string_view name, std::int32_t& value) = 0;
  virtual void Field(std::string_view name, std::uint32_t& value) = 0;
  virtual void Field(std::string_view name, float& value) = 0;
  virtual void Field(std::string_view name, double& value) = 0;
  virtual void Field(std::string_view name, std::string& value) = 0;
  virtual void Field(std::string_view name, Vector2& value) = 0;
  virtual void Field(std::string_view name, Vector3& value) = 0;
  virtual void Field(std::string_view name, Vector2Int& value) = 0;
  virtual void Field(std::string_view name, Color& value) = 0;
  virtual void Field(std::string_view name, std::vector<std::string>& value) = 0;
  virtual void Field(std::string_view name, std::vector<float>& value) = 0;
  virtual void Field(std::string_view name, std::vector<std::int32_t>& value) = 0;
  virtual void Field(std::string_view name, TemplateRef& value) = 0;

  // An enumeration is written as its number.
  template <typename E>
  requires std::is_enum_v<E>
  void Field(std::string_view name, E& value) {
    auto number = static_cast<std::int32_t>(value);
    Field(name, number);
    value = static_cast<E>(number);
  }

  // A reference to a scene object, written as its path from the root.
  void Field(std::string_view name, Handle<SceneObject>& value) {
    Reference(
        name, [&value](SceneObject* object, Component*) { value.Reset(object); }, "");
  }
  // A reference to a component, written as "path#TypeName" (or just the path: the first
  // component of type T on that object).
  template <typename T>
  requires std::is_base_of_v<Component, T>
  void Field(std::string_view name, Handle<T>& value) {
    Reference(
        name,
        [&value](SceneObject* object, Component* component) {
          T* match = ComponentCast<T>(component);
          if (match == nullptr && object != nullptr) match = FirstOfType<T>(*object);
          value.Reset(match);
        },
        "component");
  }
  // A list of references to scene objects.
  void Field(std::string_view name, std::vector<Handle<SceneObject>>& value) {
    ReferenceList(name, [&value](const std::vector<SceneObject*>& objects) {
      value.clear();
      for (SceneObject* object : objects) value.emplace_back(object);
    });
  }

 protected:
  using ReferenceSetter = std::function<void(SceneObject*, Component*)>;
  virtual void Reference(std::string_view name, ReferenceSetter setter, std::string_view kind) = 0;
  virtual void ReferenceList(std::string_view name, std::function<void(std::vector<SceneObject*>)> setter) = 0;

 private:
  template <typename T>
  static T* FirstOfType(SceneObject& object);
};

}  // namespace platform

#include "platform/scene_object.h"

template <typename T>
T* platform::FieldVisitor::FirstOfType(SceneObject& object) {
  return object.GetComponent<T>();
}
