// BattleCanvas: the damage preview over a monster: what the fight would cost and the critical value.
#pragma once

#include <cstdint>

#include "map/me_component.h"
#include "model/player_attributes.h"
#include "platform/field_visitor.h"
#include "platform/handle.h"
#include "platform/ui/ui_text.h"

class BattleManager;
class GameRunTimeData;
class SettingManager;

// Sits on a child of a monster element (the monster's initialisation finds it among its
// children and calls Init). Shows the predicted cost of fighting the monster now — "???" when
// the hero cannot hurt it — coloured red when the fight would be lost (cost ≥ the hero's hp),
// white when it costs something, green when it is free, and the critical value. Each text is
// shown exactly while its setting ("ShowDanmage", "ShowCritical") is true. Refreshed on every
// hero-attribute broadcast and every settings change.
class BattleCanvas : public MEComponent {
 public:
  static constexpr std::int32_t kCannotHurt = 2147483647;
  static constexpr platform::Color kLoseColor{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr platform::Color kCostColor{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr platform::Color kFreeColor{0.0f, 1.0f, 0.0f, 1.0f};

  platform::Handle<platform::Text> Critical;
  platform::Handle<platform::Text> Danmage;

  // Subscribes to OnPlayerAttributesChange and OnSettingChange (once, however often it is
  // called), then refreshes the texts with the live hero and the current settings.
  void Init();
  // The cost is predicted for the live hero (not the argument) against the monster's record;
  // the argument's hp decides the colour, which stays as it is while the battle manager's
  // IsBattling is set. Nothing happens before Init or without a monster element with a record.
  void ChangeDanmageShowText(const model::PlayerAttributes& playerAttributes);
  // Shows each text exactly while its setting reads true (absent: false); nothing before Init.
  void OnSettingChange();
  // Whether Init now would set the texts' colour (not while a battle runs), so that a preview
  // refreshed by Init looks as a new one would.
  bool InitSetsColour() const;

  // The element this preview belongs to: the nearest MapElement on its object or above it.
  MapElement* MonsterElement();

  // "Critical", "Danmage".
  void DescribeFields(platform::FieldVisitor& visitor) override;

 private:
  static platform::Color CostColor(std::int32_t total, std::int32_t heroHp);

  // Peers cached at initialisation, as raw pointers on purpose: they are managers of this
  // component's own scene, which live as long as the scene, and the scene frees no component's
  // memory before every component of a teardown is destroyed, so these cannot dangle.
  BattleManager* battleManager_ = nullptr;
  GameRunTimeData* gameRunTimeData_ = nullptr;
  SettingManager* settingManager_ = nullptr;
  bool subscribed_ = false;
};
