// MEFactory: creates element objects from their records through the object templates, and the hero once.
#pragma once

#include <cstdint>

#include "framework/game_manager_base.h"
#include "platform/field_visitor.h"
#include "platform/scene_loader.h"
#include "platform/vector.h"
#include "state/game_config_data_manager.h"

class MapElement;

// Each element type has an object template (a scene field) whose top object carries the
// element class of that type; the hero has its own.
class MEFactory : public QFrame::GameManagerBase {
 public:
  platform::TemplateRef playerSource;
  platform::TemplateRef propSource;
  platform::TemplateRef terrainSource;
  platform::TemplateRef blockSource;
  platform::TemplateRef monsterSource;
  platform::TemplateRef npcSource;
  platform::TemplateRef effectSource;

  MEFactory();

  // A copy of the record type's template at the scene root, initialised with the record and
  // the cell (not recorded in the floor). std::invalid_argument for an unknown type,
  // std::runtime_error for a template that is not loaded or carries no MapElement.
  MapElement* GenerateMapElement(GameConfigDataManager::ElementRecord model, platform::Vector2Int pos);
  // nullptr for index 0; otherwise the record of that tileIndex (std::out_of_range when the
  // mod has none).
  MapElement* GenerateMapElement(std::int32_t index, platform::Vector2Int pos);
  // Creates the hero under the floor manager's object, once, as its runtime's hero reference: nothing
  // while that hero is alive.
  void GeneratePlayer();

  // "playerSource", "propSource", "terrainSource", "blockSource", "monsterSource",
  // "npcSource", "effectSource": template asset paths.
  void DescribeFields(platform::FieldVisitor& visitor) override;

 private:
  const platform::TemplateRef& SourceOf(model::ElementType type) const;
  platform::SceneObject& Instantiate(const platform::TemplateRef& source, platform::SceneObject& parent);

  // Builds the copies; templates named inside templates are read through the asset loader.
  platform::SceneLoader loader_;
};
