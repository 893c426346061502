// The element kinds carried by the object templates: Monster, Npc, Effect, Block and Prop.
#pragma once

#include "map/map_element.h"
#include "platform/handle.h"

class BattleCanvas;

// A monster: its damage preview among its children, and a mover.
class Monster : public MapElement {
 public:
  // The damage-preview component among the monster's children; empty where there is none.
  platform::Handle<BattleCanvas> battleCanvas;

  void Init(ElementRecord record, platform::Vector2Int pos) override;
  // Not while a battle runs: Init then leaves the preview's colours as they are.
  bool CanReinit(const ElementRecord& record, platform::Vector2Int pos) const override;
  // Hides the damage preview at once, then fades out.
  void FadeClean(QFrame::Action<> callBack) override;
};

// A character: a mover.
class Npc : public MapElement {
 public:
  void Init(ElementRecord record, platform::Vector2Int pos) override;
};

// A visual effect: plays its disappearing sprites once, unrecorded, and destroys itself; drawn
// scaled by its record's effect scale.
class Effect : public MapElement {
 public:
  void Init(ElementRecord record, platform::Vector2Int pos) override;
};

// Doors, walls and other obstacles.
class Block : public MapElement {};

// Items.
class Prop : public MapElement {};
