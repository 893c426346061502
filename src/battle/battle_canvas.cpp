// BattleCanvas: the preview texts, their colours by predicted cost and their visibility by settings.
#include "battle/battle_canvas.h"

#include <string>

#include "battle/battle_manager.h"
#include "framework/message_center.h"
#include "framework/message_type.h"
#include "map/map_element.h"
#include "platform/scene_object.h"
#include "state/game_run_time_data.h"
#include "state/setting_manager.h"

namespace {

// Keeps two texts over a monster in step with the live hero and the settings. Init caches the
// managers, registers two listeners and runs both handlers once; later broadcasts repeat those
// same paths. One handler recomputes the cost, its colour and the critical value, the other only
// switches the text objects on or off. The numbers are written whether or not they are shown.
constexpr const char* kShowDanmageKey = "ShowDanmage";
constexpr const char* kShowCriticalKey = "ShowCritical";

void SetShown(const platform::Handle<platform::Text>& text, bool shown) {
  if (platform::Text* target = text.Get()) target->Object().SetActive(shown);
}

}  // namespace

void BattleCanvas::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("Critical", Critical);
  visitor.Field("Danmage", Danmage);
}

void BattleCanvas::Init() {
  battleManager_ = &GetManager<BattleManager>();
  gameRunTimeData_ = &GetManager<GameRunTimeData>();
  settingManager_ = &GetManager<SettingManager>();
  // A repeated Init skips the registration, since a second listener would run every refresh twice.
  if (!subscribed_) {
    subscribed_ = true;
    // Kept as connections: even a preview destroyed before it was ever active is disconnected.
    AddMessageListener(QFrame::MessageType::OnPlayerAttributesChange,
                       QFrame::Action<model::PlayerAttributes>(this, &BattleCanvas::ChangeDanmageShowText));
    AddMessageListener(QFrame::MessageType::OnSettingChange, QFrame::Action<>(this, &BattleCanvas::OnSettingChange));
  }
  ChangeDanmageShowText(gameRunTimeData_->playerAttributes);
  OnSettingChange();
}

// The element found is kept in _owner, so the walk up the parents is repeated only while that
// handle resolves to nothing. A failed search is not remembered.
MapElement* BattleCanvas::MonsterElement() {
  if (MapElement* known = _owner.Get()) return known;
  for (platform::SceneObject* at = &Object(); at != nullptr; at = at->Parent()) {
    if (auto* element = at->GetComponent<MapElement>()) {
      _owner.Reset(element);
      return element;
    }
  }
  return nullptr;
}

void BattleCanvas::ChangeDanmageShowText(const model::PlayerAttributes& playerAttributes) {
  if (battleManager_ == nullptr) return;
  const MapElement* monster = MonsterElement();
  if (monster == nullptr || !monster->model) return;
  int critical = 0;
  const std::int32_t total =
      battleManager_->GetAllDanmage(monster->model->monsterAttributes, gameRunTimeData_->playerAttributes, critical);
  if (platform::Text* text = Danmage.Get()) {
    text->text = total == kCannotHurt ? "???" : std::to_string(total);
    if (!battleManager_->IsBattling) text->color = CostColor(total, playerAttributes.hp);
  }
  if (platform::Text* text = Critical.Get()) {
    text->text =
        BattleManager::CriticalText(monster->model->monsterAttributes, gameRunTimeData_->playerAttributes, critical);
  }
}

bool BattleCanvas::InitSetsColour() const {
  // Looks the manager up itself when Init has not cached it, so this may be asked before Init.
  const BattleManager* battle = battleManager_ != nullptr ? battleManager_ : &GetManager<BattleManager>();
  return !battle->IsBattling;
}

void BattleCanvas::OnSettingChange() {
  if (settingManager_ == nullptr) return;
  SetShown(Danmage, settingManager_->GetSettingBool(kShowDanmageKey, false));
  SetShown(Critical, settingManager_->GetSettingBool(kShowCriticalKey, false));
}

// The order of the tests matters. With 100 hp, a cost of 100 is a loss because nothing would
// remain, 99 is a cost and 0 is free; with 0 hp even a free fight counts as lost.
platform::Color BattleCanvas::CostColor(std::int32_t total, std::int32_t heroHp) {
  if (total >= heroHp) return kLoseColor;
  if (total > 0) return kCostColor;
  return kFreeColor;
}
