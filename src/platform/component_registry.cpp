// The component registry: tables from type names to factories and back.
#include "platform/component_registry.h"

#include <algorithm>
#include <mutex>

namespace platform {
namespace {

// Shared by every thread that builds scenes (a background search builds its own game): reads and
// writes take the lock, and a name registered again with the same type writes nothing, so the
// names NameOf hands out never change under a reader.
struct RegistryTables {
  std::mutex lock;
  std::unordered_map<std::string, ComponentRegistry::Factory> factories;
  std::unordered_map<std::type_index, std::string> names;
};

RegistryTables& Tables() {
  // Built on first call, so a registration running during static initialization finds the tables
  // ready.
  static RegistryTables tables;
  return tables;
}

}  // namespace

void ComponentRegistry::RegisterFactory(std::type_index type, std::string typeName, Factory factory) {
  RegistryTables& tables = Tables();
  const std::lock_guard guard(tables.lock);
  std::string& name = tables.names[type];
  if (name != typeName) name = typeName;
  auto known = tables.factories.find(typeName);
  // The same type under the same name again (every game registers its components): kept.
  if (known != tables.factories.end() && name == known->first && known->second.target_type() == factory.target_type())
    return;
  tables.factories[std::move(typeName)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
  Factory factory;
  {
    RegistryTables& tables = Tables();
    const std::lock_guard guard(tables.lock);
    auto found = tables.factories.find(std::string(typeName));
    if (found == tables.factories.end()) return nullptr;
    factory = found->second;
  }
  std::unique_ptr<Component> component = factory();
  component->typeName_ = std::string(typeName);
  return component;
}

const std::string& ComponentRegistry::NameOf(const Component& component) {
  static const std::string unknown;
  RegistryTables& tables = Tables();
  const std::lock_guard guard(tables.lock);
  auto found = tables.names.find(std::type_index(typeid(component)));
  return found == tables.names.end() ? unknown : found->second;
}

std::vector<std::string> ComponentRegistry::Names() {
  RegistryTables& tables = Tables();
  const std::lock_guard guard(tables.lock);
  std::vector<std::string> names;
  names.reserve(tables.factories.size());
  for (const auto& [name, factory] : tables.factories) names.push_back(name);
  std::ranges::sort(names);
  return names;
}

}  // namespace platform
