// BattlePanel: opening with a monster, the hero column, the per-frame hp numbers and the mod's rows.
#include "battle/battle_panel.h"

#include <string>

#include "framework/message_center.h"
#include "framework/message_type.h"
#include "state/game_run_time_data.h"

namespace {

// The handle is resolved on every call and a null result writes nothing, so callers such as Update
// need no check of their own.
void SetNumber(const platform::Handle<platform::Text>& text, std::int32_t value) {
  if (platform::Text* shown = text.Get()) shown->text = std::to_string(value);
}

// Switches the text's parent rather than the text itself, so everything else under that parent
// appears and disappears with it. A text without a parent is left as it is.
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

// The manager is looked up on the first call and the pointer reused afterwards, which spares
// Update a lookup in every frame.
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
  // Update copies this value into monsterHP every frame, so it must be set here too; otherwise the
  // next frame would replace the hp written below with the value left from the previous fight.
  monsterHPValue = attributes.hp;
  if (platform::Image* icon = monsterIcon.Get()) icon->SetSprite(monster.icon);
  if (platform::Text* name = monsterName.Get()) name->text = monster.showName;
  SetNumber(monsterHP, attributes.hp);
  // Attack and defence depend on the hero but are worked out only here, so a later change of the
  // hero's attributes does not refresh them while the panel stays open.
  SetNumber(monsterATK, attributes.GetFinallyATK(hero));
  SetNumber(monsterDEF, attributes.GetFinallyDEF(hero));
  SetNumber(monsterDodge, attributes.dodge);
  SetNumber(monsterCrit, attributes.crit);
  // Called directly because a broadcast comes with a change, and the column must be right even if
  // nothing has changed since the last one.
  OnPlayerAttributesChange(hero);
}

void BattlePanel::OnPlayerAttributesChange(const model::PlayerAttributes& playerAttributes) {
  SetNumber(playerHP, playerAttributes.hp);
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
}

// Both values are read afresh rather than awaited from a broadcast: if monsterHPValue drops from
// 50 to 38, the next update writes 38. The other numbers are not touched here.
void BattlePanel::Update(float) {
  SetNumber(monsterHP, monsterHPValue);
  SetNumber(playerHP, LiveData().playerAttributes.hp);
}
