// GameOptionPanel and ClickStop: item-gated command buttons and stopping the hero's walk.
#include "ui/game_option_panel.h"

#include "map/hero_reference.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "platform/field_visitor.h"
#include "platform/scene_object.h"
#include "state/game_config_data_manager.h"

void GameOptionPanel::OnCreate() {
  AddMessageListener(QFrame::MessageType::OnPlayerAttributesChange,
                     QFrame::Action<model::PlayerAttributes>(this, &GameOptionPanel::ReflashGameOptionPanel));
}

void GameOptionPanel::ReflashGameOptionPanel(const model::PlayerAttributes& playerAttributes) {
  const GameConfigDataManager& config = GetManager<GameConfigDataManager>();
  // A mod that has no such item cannot hand it out: its command stays usable.
  auto usable = [&](const char* tileID) {
    if (config.GetElementById(tileID) == nullptr) return true;
    return playerAttributes.inventory && playerAttributes.inventory->Contains(tileID);
  };
  if (platform::Button* button = handBook.Get()) button->interactable = usable(kHandBookItem);
  if (platform::Button* button = jumpLayer.Get()) button->interactable = usable(kJumpItem);
}

void GameOptionPanel::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("handBook", handBook);
  visitor.Field("jumpLayer", jumpLayer);
}

void ClickStop::OnCreate() {
  if (auto* button = Object().GetComponent<platform::Button>()) {
    // The button lives in this scene, whose runtime outlives it.
    button->onClick.AddListener([runtime = &GetScene().Runtime()] {
      Player* hero = HeroReference::Of(*runtime);
      if (hero != nullptr && hero->playerMotor) hero->playerMotor->Stop();
    });
  }
}
