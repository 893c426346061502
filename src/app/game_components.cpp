// The game's component types and their scene names.
#include "app/game_components.h"

#include "framework/input_manager.h"
#include "framework/start_visibility.h"
#include "framework/vk_game_manager.h"
#include "platform/component_registry.h"
#include "platform/ui/ui_components.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "state/setting_manager.h"

namespace stairwise {

void RegisterGameComponents() {
  using platform::ComponentRegistry;
  platform::RegisterUiComponents();
  ComponentRegistry::Register<VKGameManager>("VKGameManager");
  ComponentRegistry::Register<InputManager>("InputManager");
  ComponentRegistry::Register<QFrame::StartHide>("StartHide");
  ComponentRegistry::Register<QFrame::StartShow>("StartShow");
  ComponentRegistry::Register<GameRunTimeData>("GameRunTimeData");
  ComponentRegistry::Register<SettingManager>("SettingManager");
  ComponentRegistry::Register<GameConfigDataManager>("GameConfigDataManager");
}

}  // namespace stairwise
