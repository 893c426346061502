// The component registry: creates components by type name, as scene files name them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/component.h"

namespace platform {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // Makes T creatable under `typeName`. Registering a name again replaces its factory.
  template <typename T>
  static void Register(std::string typeName) {  // NOLINT(performance-unnecessary-value-param): moved on
    RegisterFactory(typeid(T), std::move(typeName), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
  }
  // A new component of that type name, or nullptr when the name is unknown.
  static std::unique_ptr<Component> Create(std::string_view typeName);
  // The registered name of a component's dynamic type ("" when it was never registered).
  static const std::string& NameOf(const Component& component);
  // Every type name that Create knows, in alphabetical order.
  static std::vector<std::string> Names();

 private:
  static void RegisterFactory(std::type_index type, std::string typeName, Factory factory);
};

}  // namespace platform
