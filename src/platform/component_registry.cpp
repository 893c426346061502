// The component registry: tables from type names to factories and back.
#include "platform/component_registry.h"

namespace platform {
namespace {

struct RegistryTables {
  std::unordered_map<std::string, ComponentRegistry::Factory> factories;
  std::unordered_map<std::type_index, std::string> names;
};

RegistryTables& Tables() {
  static RegistryTables tables;
  return tables;
}

}  // namespace

void ComponentRegistry::RegisterFactory(std::type_index type, std::string typeName, Factory factory) {
  Tables().names[type] = typeName;
  Tables().factories[std::move(typeName)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
  auto found = Tables().factories.find(std::string(typeName));
  if (found == Tables().factories.end()) return nullptr;
  std::unique_ptr<Component> component = found->second();
  component->typeName_ = std::string(typeName);
  return component;
}

const std::string& ComponentRegistry::NameOf(const Component& component) {
  static const std::string unknown;
  auto found = Tables().names.find(std::type_index(typeid(component)));
  return found == Tables().names.end() ? unknown : found->second;
}

}  // namespace platform
