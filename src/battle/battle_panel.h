// BattlePanel: the screen a fight is shown in, with both fighters' portraits and numbers.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/easy_behaviour.h"
#include "model/global_config_model.h"
#include "model/map_element_model.h"
#include "model/player_attributes.h"
#include "platform/field_visitor.h"
#include "platform/handle.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

class GameRunTimeData;

// Shown by the battle playback in show mode and hidden at the end of every playback. The
// monster column is filled when the panel opens; the hero column follows every
// OnPlayerAttributesChange broadcast. While it is shown, both hp numbers are rewritten every
// frame, so they count down as the playback applies the log. Unset fields are skipped.
class BattlePanel : public QFrame::EasyBehaviour {
 public:
  platform::Handle<platform::Image> monsterIcon;
  platform::Handle<platform::Text> monsterName;
  platform::Handle<platform::Text> monsterHP;
  platform::Handle<platform::Text> monsterDEF;
  platform::Handle<platform::Text> monsterATK;
  platform::Handle<platform::Text> monsterDodge;
  platform::Handle<platform::Text> monsterCrit;
  // The hero's portrait, as the scene shows it.
  platform::Handle<platform::Image> playerIcon;
  platform::Handle<platform::Text> playerHP;
  platform::Handle<platform::Text> playerDEF;
  platform::Handle<platform::Text> playerATK;
  platform::Handle<platform::Text> playerDodge;
  platform::Handle<platform::Text> playerCrit;
  // Labels of the dodge and crit rows.
  platform::Handle<platform::SceneObject> dodgeIcon;
  platform::Handle<platform::SceneObject> critIcon;
  // The monster's hp during the playback; starts at the record's hp.
  std::int32_t monsterHPValue = 0;

  // Shows the panel and fills the monster column from the record (attack and defence as they
  // count against the live hero) and the hero column from the live attributes.
  void OpenPanel(const model::MapElementModel& monster);
  // Writes the hero column: hp, attack with its multiplier, defence, dodge, crit.
  void OnPlayerAttributesChange(const model::PlayerAttributes& playerAttributes);
  // Shows the dodge and crit rows (the parents of their four texts, and their two labels)
  // exactly when the mod has dodge and crit.
  void InitByConfig(const model::GlobalConfigModel& globalConfigModel);

  // "monsterIcon", "monsterName", "monsterHP", "monsterDEF", "monsterATK", "monsterDodge",
  // "monsterCrit", "playerIcon", "playerHP", "playerDEF", "playerATK", "playerDodge",
  // "playerCrit", "dodgeIcon", "critIcon", "monsterHPValue".
  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  // Subscribes the hero column to OnPlayerAttributesChange the first time the panel is shown.
  void OnCreate() override;
  void Update(float deltaTime) override;

 private:
  // The distance between two rows of numbers in the scene.
  static constexpr float kRowPitch = 36.0f;

  GameRunTimeData& LiveData();
  // Sizes the panel to the rows shown: the scene's height less hiddenRows rows at the bottom.
  void FitHeight(int hiddenRows);
  std::optional<float> sceneHeight_;

  // Peers cached at initialisation, as raw pointers on purpose: they are managers of this
  // component's own scene, which live as long as the scene, and the scene frees no component's
  // memory before every component of a teardown is destroyed, so these cannot dangle.
  GameRunTimeData* gameRunTimeData_ = nullptr;
};
