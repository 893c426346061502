// BattlePanel: opening with a monster, the hero column, the per-frame hp numbers and the mod's rows.
#include "battle/battle_panel.h"

#include <algorithm>

#include <string>

#include "framework/message_center.h"
#include "framework/message_type.h"
#include "state/game_run_time_data.h"

namespace {

void SetNumber(const platform::Handle<platform::Text>& text, std::int32_t value) {
  if (platform::Text* shown = text.Get()) shown->text = std::to_string(value);
}

// Hit points as the player reads them: never below 0, whatever the fight's arithmetic keeps.
void SetHitPoints(const platform::Handle<platform::Text>& text, std::int32_t value) {
  SetNumber(text, std::max<std::int32_t>(0, value));
}

// The row is the text's parent object, so switching the parent takes everything under it along. A
// text that is unset or has no parent is left as it is.
void SetRowShown(const platform::Handle<platform::Text>& text, bool shown) {
  if (platform::Text* value = text.Get(); value != nullptr && value->Object().Parent() != nullptr) {
    value->Object().Parent()->SetActive(shown);
  }
}

void SetShown(const platform::Handle<platform::SceneObject>& object, bool shown) {
  if (platform::SceneObject* target = object.Get()) target->SetActive(shown);
}

}  // namespace

void BattlePanel::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("monsterIcon", monsterIcon);
  visitor.Field("monsterName", monsterName);
  visitor.Field("monsterHP", monsterHP);
  visitor.Field("monsterDEF", monsterDEF);
  visitor.Field("monsterATK", monsterATK);
  visitor.Field("monsterDodge", monsterDodge);
  visitor.Field("monsterCrit", monsterCrit);
  visitor.Field("playerIcon", playerIcon);
  visitor.Field("playerHP", playerHP);
  visitor.Field("playerDEF", playerDEF);
  visitor.Field("playerATK", playerATK);
  visitor.Field("playerDodge", playerDodge);
  visitor.Field("playerCrit", playerCrit);
  visitor.Field("dodgeIcon", dodgeIcon);
  visitor.Field("critIcon", critIcon);
  visitor.Field("monsterHPValue", monsterHPValue);
}

// Looked up on first use and kept, so OpenPanel and Update can both call it without depending on
// which runs first.
GameRunTimeData& BattlePanel::LiveData() {
  if (gameRunTimeData_ == nullptr) gameRunTimeData_ = &GetManager<GameRunTimeData>();
  return *gameRunTimeData_;
}

void BattlePanel::OnCreate() {
  AddMessageListener(QFrame::MessageType::OnPlayerAttributesChange,
                     QFrame::Action<model::PlayerAttributes>(this, &BattlePanel::OnPlayerAttributesChange));
}

void BattlePanel::OpenPanel(const model::MapElementModel& monster) {
  Object().SetActive(true);
  const model::MonsterAttributes& attributes = monster.monsterAttributes;
  const model::PlayerAttributes& hero = LiveData().playerAttributes;
  // Update rewrites the monster's hp text from this value every frame, so it must be set for each
  // new monster, or the number left from the last fight would replace the one written below.
  monsterHPValue = attributes.hp;
  if (platform::Image* icon = monsterIcon.Get()) icon->SetSprite(monster.icon);
  if (platform::Text* name = monsterName.Get()) name->text = monster.showName;
  SetHitPoints(monsterHP, attributes.hp);
  // Attack and defence are worked out against the hero as he is now. A later attribute broadcast
  // refreshes only the hero column, so these two keep their opening values.
  SetNumber(monsterATK, attributes.GetFinallyATK(hero));
  SetNumber(monsterDEF, attributes.GetFinallyDEF(hero));
  SetNumber(monsterDodge, attributes.dodge);
  SetNumber(monsterCrit, attributes.crit);
  // Called directly, so the hero column is right at once and does not wait for the next broadcast.
  OnPlayerAttributesChange(hero);
}

void BattlePanel::OnPlayerAttributesChange(const model::PlayerAttributes& playerAttributes) {
  SetHitPoints(playerHP, playerAttributes.hp);
  SetNumber(playerATK, playerAttributes.GetMultiplierAtk());
  SetNumber(playerDEF, playerAttributes.def);
  SetNumber(playerDodge, playerAttributes.dodge);
  SetNumber(playerCrit, playerAttributes.crit);
}

void BattlePanel::InitByConfig(const model::GlobalConfigModel& globalConfigModel) {
  const bool shown = globalConfigModel.dodgeCritEnable;
  SetRowShown(playerCrit, shown);
  SetRowShown(playerDodge, shown);
  SetRowShown(monsterCrit, shown);
  SetRowShown(monsterDodge, shown);
  SetShown(dodgeIcon, shown);
  SetShown(critIcon, shown);
  // Dodge and crit make up the two rows taken away; 0 brings back the full height.
  FitHeight(shown ? 0 : 2);
}

void BattlePanel::FitHeight(int hiddenRows) {
  platform::RectGeometry& rect = Object().Rect();
  // Taken once, before the first resize, so repeated calls measure from the full height and do not
  // shrink the panel further each time.
  if (!sceneHeight_) sceneHeight_ = rect.size.y;
  // The top edge stays where the scene puts it; the bottom rises by the rows not shown.
  const float topHalf = *sceneHeight_ * 0.5f;
  rect.size.y = *sceneHeight_ - static_cast<float>(hiddenRows) * kRowPitch;
  // Keeps the top edge half the scene height above the pivot point. With a height of 400 and 2
  // hidden rows, the size is 400 - 72 = 328 and the pivot 1 - 200 / 328, about 0.39: 200 lie above
  // it and 128 below, where 200 were before. With no hidden rows it is 0.5. The reduced height is
  // the divisor, so it must stay above 0.
  rect.pivot.y = 1.0f - topHalf / rect.size.y;
}

void BattlePanel::Update(float) {
  SetHitPoints(monsterHP, monsterHPValue);
  // Read from the live attributes each frame, so the hero's hp follows the playback even between
  // broadcasts.
  SetHitPoints(playerHP, LiveData().playerAttributes.hp);
}
