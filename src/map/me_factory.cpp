// MEFactory: choosing the template, building the copy and initialising its element.
#include "map/me_factory.h"

#include <stdexcept>

#include <fmt/format.h>

#include "map/hero_reference.h"
#include "map/map_element.h"
#include "map/map_manager.h"
#include "map/player.h"
#include "platform/asset_loader.h"
#include "platform/runtime.h"
#include "platform/scene.h"

// Templates are read with the asset loader of the factory's runtime, when one is built.
MEFactory::MEFactory()
    : loader_([this](std::string_view path) -> std::optional<std::string> {
        try {
          // The scene is looked up at each read, not while the factory is being constructed.
          return GetScene().Runtime().Assets().ReadText(path, platform::AssetKind::Scene);
        } catch (const platform::AssetError&) {
          // A failed read becomes an empty result, so the exception does not pass through the
          // loader.
          return std::nullopt;
        }
      }) {}

void MEFactory::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("playerSource", playerSource);
  visitor.Field("propSource", propSource);
  visitor.Field("terrainSource", terrainSource);
  visitor.Field("blockSource", blockSource);
  visitor.Field("monsterSource", monsterSource);
  visitor.Field("npcSource", npcSource);
  visitor.Field("effectSource", effectSource);
}

// The switch has no default, so a value outside the listed types reaches the throw below. The
// hero's template is not selectable here; GeneratePlayer uses it directly.
const platform::TemplateRef& MEFactory::SourceOf(model::ElementType type) const {
  switch (type) {
    case model::ElementType::Terrain:
      return terrainSource;
    case model::ElementType::Monster:
      return monsterSource;
    case model::ElementType::Prop:
      return propSource;
    case model::ElementType::Block:
      return blockSource;
    case model::ElementType::Npc:
      return npcSource;
    case model::ElementType::Effect:
      return effectSource;
  }
  throw std::invalid_argument(fmt::format("no element template for element type {}", static_cast<int>(type)));
}

// Turns both ways of getting no object, a template that was not loaded and a build that gave
// nothing, into exceptions naming the path, so callers can use the reference without a null test.
platform::SceneObject& MEFactory::Instantiate(const platform::TemplateRef& source, platform::SceneObject& parent) {
  if (!source) throw std::runtime_error(fmt::format("the element template '{}' is not loaded", source.path));
  platform::SceneObject* object = loader_.Instantiate(*source.loaded, parent);
  // Problems were reported as error lines already; the list would only grow.
  loader_.ClearProblems();
  if (object == nullptr) throw std::runtime_error(fmt::format("the element template '{}' was not built", source.path));
  return *object;
}

MapElement* MEFactory::GenerateMapElement(GameConfigDataManager::ElementRecord model, platform::Vector2Int pos) {
  if (!model) throw std::invalid_argument("GenerateMapElement: no record");
  // Chosen before anything is built, so an unknown type throws without leaving an object in the
  // scene.
  const platform::TemplateRef& source = SourceOf(model->elementType);
  platform::SceneObject& object = Instantiate(source, GetScene().Root());
  MapElement* element = object.GetComponent<MapElement>();
  if (element == nullptr) {
    // The copy is already in the scene at this point, so it is removed before the throw; otherwise
    // an object without an element would stay at the root.
    GetScene().DestroyImmediate(object);
    throw std::runtime_error(fmt::format("the element template '{}' has no MapElement", source.path));
  }
  element->Init(std::move(model), pos);
  return element;
}

MapElement* MEFactory::GenerateMapElement(std::int32_t index, platform::Vector2Int pos) {
  // In the floor data 0 means an empty cell, so it gives no element and is not looked up among the
  // records.
  if (index == 0) return nullptr;
  return GenerateMapElement(Get<GameConfigDataManager>().indexToMEModelDic.At(index), pos);
}

void MEFactory::GeneratePlayer() {
  if (HeroReference::Of(GetScene().Runtime()) != nullptr) return;
  // The hero hangs under the floor manager's own object, not under elementParent, whose children a
  // floor rebuild may destroy; that way the hero outlasts floor changes.
  platform::SceneObject& object = Instantiate(playerSource, Get<MapManager>().Object());
  Player* player = object.GetComponent<Player>();
  if (player == nullptr) {
    GetScene().DestroyImmediate(object);
    throw std::runtime_error(fmt::format("the hero template '{}' has no Player", playerSource.path));
  }
  // The hero is initialised without a record and at cell (0, 0), which is only a starting value.
  player->Init(nullptr, {0, 0});
  // Set last, so a creation that throws leaves the reference empty and a later call can try again.
  // Until this line, HeroReference::Of does not return the new hero, not even during its Init.
  HeroReference::In(GetScene().Runtime()).Reset(player);
}
