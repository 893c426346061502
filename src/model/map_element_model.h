// MapElementModel: the record of one kind of element that can stand on a cell, with its typed parts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/dialog_models.h"
#include "model/enum_names.h"
#include "model/monster_attributes.h"
#include "model/script_config.h"

namespace model {

enum class ElementType : std::int32_t {
  Terrain = 0,
  Monster = 1,
  Prop = 2,
  Block = 3,
  Npc = 4,
  Effect = 5,
};

template <>
struct EnumTraits<ElementType> {
  static constexpr std::string_view typeName = "ElementType";
  static constexpr std::array<EnumEntry<ElementType>, 6> entries{{
      {"Terrain", ElementType::Terrain},
      {"Monster", ElementType::Monster},
      {"Prop", ElementType::Prop},
      {"Block", ElementType::Block},
      {"Npc", ElementType::Npc},
      {"Effect", ElementType::Effect},
  }};
};

// The item part of an element.
struct PropAttributes {
  // How a picked-up item is held: Item and Equip only run their pick events, Tool and Constant
  // are counted in the inventory (only a Tool can be used).
  enum class PropType : std::int32_t {
    Item = 0,
    Tool = 1,
    Constant = 2,
    Equip = 3,
  };

  std::string pickNotice;
  PropType propType = PropType::Item;
  std::vector<EventConfig> pickEvents;
  bool showInPackage = false;
  std::string discribe;
  std::vector<EventConfig> useEvents;
  std::vector<ConditionConfig> useConditions;
  std::string cannotUseNotice;
  std::string useNotice;

  bool operator==(const PropAttributes&) const = default;
};

using PropType = PropAttributes::PropType;

template <>
struct EnumTraits<PropType> {
  static constexpr std::string_view typeName = "PropType";
  static constexpr std::array<EnumEntry<PropType>, 4> entries{{
      {"Item", PropType::Item},
      {"Tool", PropType::Tool},
      {"Constant", PropType::Constant},
      {"Equip", PropType::Equip},
  }};
};

// The obstacle part of an element (doors and the like).
struct BlockAttributes {
  std::string cannotPassNotice;
  std::vector<EventConfig> openEvents;
  std::vector<ConditionConfig> openConditions;

  bool operator==(const BlockAttributes&) const = default;
};

// The character part of an element: its dialogue candidates.
struct NPCAttributes {
  std::vector<DialogStruct> dialogs;

  bool operator==(const NPCAttributes&) const = default;
};

// The effect part of an element: the one-shot animation's scale and interval in animation ticks.
struct EffectAttributes {
  float scale = 0.0f;
  std::uint32_t interval = 0;

  bool operator==(const EffectAttributes&) const = default;
};

// One kind of element. Sprites are asset paths (empty for none). Records belong to the loaded
// content and are read-only during play.
struct MapElementModel {
  std::string icon;
  std::string tileID;
  std::int32_t tileIndex = 0;
  std::string showName;
  std::string tag;
  std::vector<std::string> animSprites;
  std::vector<std::string> disappearSprites;
  bool canPass = false;
  std::int32_t passWeight = 0;
  float showAlpha = 1.0f;
  std::int32_t toward = 0;
  ElementType elementType = ElementType::Terrain;
  std::vector<EventConfig> ArrivedEvents;
  std::vector<EventConfig> EnterEvents;
  MonsterAttributes monsterAttributes;
  PropAttributes propAttributes;
  BlockAttributes blockAttributes;
  NPCAttributes npcAttributes;
  EffectAttributes effectAttributes;

  bool operator==(const MapElementModel&) const = default;
};

}  // namespace model
