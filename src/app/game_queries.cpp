// Game queries: settling, the shown screen, dialogue and options, and the buttons a click can reach.
#include "app/game_queries.h"

#include <algorithm>

#include "app/game_scene.h"
#include "dialogue/dialog_panel.h"
#include "dialogue/player_option_item.h"
#include "framework/main_game_manager.h"
#include "map/map_manager.h"
#include "map/vk_game_manager.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "platform/scene.h"
#include "platform/ui/ui_button.h"
#include "ui/main_ui.h"

namespace stairwise {

bool IsSettled(GameScene& game) {
  if (game.InputIsHeld()) return false;
  // A floor just entered or changed without a frame since (a start on a chosen floor) still has
  // the first-strike flag of the floor before: a prediction read now would not be the battle's.
  if (const auto* map = QFrame::MainGameManager::TryGetIn<MapManager>(game.Runtime());
      map != nullptr && !map->FloorWatchIsCurrent())
    return false;
  MainUI* screen = MainUI::FindIn(game.Runtime());
  if (screen != nullptr && screen->fadeCanvasGroup && screen->fadeCanvasGroup->alpha > 0.0f) return false;
  Player* hero = HeroReference::In(game.Runtime()).Get();
  if (hero == nullptr) return true;
  PlayerMotor* motor = hero->playerMotor.Get();
  return motor == nullptr || (!motor->isMoving && !motor->IsStepping());
}

bool GameScreenShown(GameScene& game) {
  MainUI* screen = MainUI::FindIn(game.Runtime());
  return screen != nullptr && screen->GamingPanel && screen->GamingPanel->ActiveInHierarchy();
}

DialogPanel* ShownDialogPanel(platform::Scene& scene) {
  DialogPanel* panel = scene.FindFirstComponent<DialogPanel>(true);
  return panel != nullptr && panel->Object().ActiveInHierarchy() ? panel : nullptr;
}

std::vector<PlayerOptionItem*> ShownOptions(const DialogPanel& panel) {
  std::vector<PlayerOptionItem*> shown;
  for (PlayerOptionItem* option : panel.OptionPool()) {
    if (option->Object().ActiveInHierarchy()) shown.push_back(option);
  }
  return shown;
}

std::vector<platform::Button*> ClickableButtons(platform::Scene& scene, const std::string& name) {
  std::vector<platform::Button*> buttons;
  scene.Root().CollectComponents(buttons);
  std::erase_if(buttons,
                [&name](platform::Button* button) { return button->Object().Name() != name || !button->IsUsable(); });
  return buttons;
}

}  // namespace stairwise
