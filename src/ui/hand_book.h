// The monster handbook: HandBoolSV (the recycled list), HandBookItem (one monster kind) and AbilityIntroductionPanel.
#pragma once

#include <memory>
#include <vector>

#include "framework/easy_behaviour.h"
#include "framework/loop_sv.h"
#include "model/map_element_model.h"
#include "platform/handle.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

using MonsterRecord = std::shared_ptr<const model::MapElementModel>;

// The handbook's list of the floor's monster kinds; builds its pool when created.
class HandBoolSV : public QFrame::LoopSV<MonsterRecord> {
 public:
  // Shown while the floor has no monster (a scene choice; may be left unset).
  platform::Handle<platform::SceneObject> emptyNotice;

  // Keeps the kinds and shows them from the top of the list.
  void ShowMonsters(std::vector<MonsterRecord> monsters);
  const std::vector<MonsterRecord>& Monsters() const { return monsters_; }

  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override { Init(); }

 private:
  std::vector<MonsterRecord> monsters_;
};

// One row of the handbook: the monster's numbers against the live hero, the predicted cost of
// fighting it now (green below the hero's hp, red from it on, "无法战胜" when the hero cannot
// hurt it), the critical value and the names of its abilities.
class HandBookItem : public QFrame::LoopItem<MonsterRecord> {
 public:
  static constexpr std::int32_t kCannotWin = 2147483647;
  static constexpr platform::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr platform::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

  platform::Handle<platform::Image> S_Icon;
  platform::Handle<platform::Text> S_Name;
  platform::Handle<platform::Text> S_HP;
  platform::Handle<platform::Text> S_ATK;
  platform::Handle<platform::Text> S_DEF;
  platform::Handle<platform::Text> S_Coin;
  platform::Handle<platform::Text> S_Danmage;
  platform::Handle<platform::Text> S_Critical;
  platform::Handle<platform::Text> S_EXP;
  platform::Handle<platform::Text> S_Dodge;
  platform::Handle<platform::Text> S_Crit;
  platform::Handle<platform::SceneObject> S_InfoPanel;
  platform::Handle<platform::Button> S_Info_Btn;
  platform::Handle<platform::SceneObject> S_CritAndDodge;

  void SetData(const MonsterRecord& value) override;
  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;

 private:
  void ShowAbilityNames(const model::MonsterAttributes& monster);
  void ShowPrediction(const model::MonsterAttributes& monster, const model::PlayerAttributes& hero);
};

// Explains every ability of one monster in words, one text slot "AbilityIntroductionN" below
// `content` per ability. Its first button closes it.
class AbilityIntroductionPanel : public QFrame::EasyBehaviour {
 public:
  static constexpr const char* kNoAbility = "该怪物平平无奇，没有什么特殊能力";

  platform::Handle<platform::Text> nameText;
  platform::Handle<platform::SceneObject> content;

  void ShowIntroduction(const model::MapElementModel& monsterModel);
  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
};
