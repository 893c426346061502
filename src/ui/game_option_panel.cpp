// GameOptionPanel and ClickStop: item-gated command buttons and stopping the hero's walk.
#include "ui/game_option_panel.h"

#include "map/hero_reference.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "platform/canvas_group.h"
#include "platform/field_visitor.h"
#include "platform/scene_object.h"
#include "state/game_config_data_manager.h"

// Keeps two command buttons in step with the items the hero carries, and lets a click on another
// button halt his walk. The attributes sent with OnPlayerAttributesChange go to
// ReflashGameOptionPanel, which asks HasItemFor about each item and hands the answer to
// ShowUsable. ClickStop takes no part in that path.
void GameOptionPanel::OnCreate() {
  AddMessageListener(QFrame::MessageType::OnPlayerAttributesChange,
                     QFrame::Action<model::PlayerAttributes>(this, &GameOptionPanel::ReflashGameOptionPanel));
}

namespace {

void ShowUsable(platform::Button* button, bool usable) {
  if (button == nullptr) return;
  button->interactable = true;
  platform::CanvasGroup* look = button->Object().GetComponent<platform::CanvasGroup>();
  // The canvas group is added on first need and found again on later refreshes, so they do not
  // stack up more of them.
  if (look == nullptr) look = button->Object().AddComponent<platform::CanvasGroup>();
  look->alpha = usable ? 1.0f : GameOptionPanel::kDimmedAlpha;
}

}  // namespace

bool GameOptionPanel::HasItemFor(const GameConfigDataManager& config, const model::PlayerAttributes& hero,
                                 const char* tileID) {
  // A mod that has no such item cannot hand it out: its command stays usable.
  if (config.GetElementById(tileID) == nullptr) return true;
  // A hero without an inventory counts as carrying nothing.
  return hero.inventory && hero.inventory->Contains(tileID);
}

void GameOptionPanel::ReflashGameOptionPanel(const model::PlayerAttributes& playerAttributes) {
  const GameConfigDataManager& config = GetManager<GameConfigDataManager>();
  ShowUsable(handBook.Get(), HasItemFor(config, playerAttributes, kHandBookItem));
  ShowUsable(jumpLayer.Get(), HasItemFor(config, playerAttributes, kJumpItem));
}

void GameOptionPanel::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("handBook", handBook);
  visitor.Field("jumpLayer", jumpLayer);
}

void ClickStop::OnCreate() {
  if (auto* button = Object().GetComponent<platform::Button>()) {
    // The button lives in this scene, whose runtime outlives it.
    button->onClick.AddListener([runtime = &GetScene().Runtime()] {
      // Looked up at each click rather than captured, so the click reaches the hero present at
      // that moment and does nothing when there is none.
      Player* hero = HeroReference::Of(*runtime);
      if (hero != nullptr && hero->playerMotor) hero->playerMotor->Stop();
    });
  }
}
