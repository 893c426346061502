// The hero's status panels: PlayerAttributesPanel and the profession mod's PlayerAttributesPanel_Ember.
#pragma once

#include "framework/action.h"
#include "framework/easy_behaviour.h"
#include "model/global_config_model.h"
#include "model/player_attributes.h"
#include "platform/connection.h"
#include "platform/handle.h"
#include "platform/ui/ui_text.h"

// Follows the hero through OnPlayerAttributesChange while it is enabled: floor name, keys, hp,
// attack (without the multiplier), defence, coins and experience; and the hints asked for in
// this run, which change without the hero (looked at every frame). The main screen shows the
// one named by the mod's topUiName and hides the others, which then hear nothing.
class PlayerAttributesPanel : public QFrame::EasyBehaviour {
 public:
  platform::Handle<platform::Text> layer;
  platform::Handle<platform::Text> yellowKey;
  platform::Handle<platform::Text> blueKey;
  platform::Handle<platform::Text> redKey;
  platform::Handle<platform::Text> hp;
  platform::Handle<platform::Text> atk;
  platform::Handle<platform::Text> def;
  platform::Handle<platform::Text> coin;
  platform::Handle<platform::Text> exp;
  platform::Handle<platform::Text> hintsUsed;

  // Shows the experience row (the parent of `exp`) exactly when the mod shows experience.
  virtual void InitByConfig(const model::GlobalConfigModel& globalConfig);

  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  virtual void ReflashAttributesPanel(const model::PlayerAttributes& playerAttributes);
  void OnEnable() override;
  void OnDisable() override;
  void Update(float deltaTime) override;

 private:
  void ShowHintsUsed();

  // The subscription to OnPlayerAttributesChange while enabled.
  platform::Connection attributesConnection_;
  // The count shown; −1 before the first.
  std::int32_t shownHints_ = -1;
};

// Adds crit, dodge, profession, level and the BrokenArmor ("~" and its value, hidden without
// it) and InjuryFree ("-" and its value, hidden only from 100 on) values.
class PlayerAttributesPanel_Ember : public PlayerAttributesPanel {
 public:
  platform::Handle<platform::Text> profession;
  platform::Handle<platform::Text> crit;
  platform::Handle<platform::Text> dodge;
  platform::Handle<platform::Text> brokenArmor;
  platform::Handle<platform::Text> injuryFree;
  platform::Handle<platform::Text> level;

  void InitByConfig(const model::GlobalConfigModel& globalConfig) override;
  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void ReflashAttributesPanel(const model::PlayerAttributes& playerAttributes) override;
};
