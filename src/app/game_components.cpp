// The game's component types and their scene names.
#include "app/game_components.h"

#include "app/hint/hint_controller.h"

#include "battle/battle_canvas.h"
#include "battle/battle_manager.h"
#include "battle/battle_panel.h"
#include "dialogue/dialogue_components.h"
#include "framework/input_manager.h"
#include "framework/start_visibility.h"
#include "map/vk_game_manager.h"
#include "map/actor_anim_updater.h"
#include "map/draw_line_manager.h"
#include "map/map_clicker.h"
#include "map/map_element_kinds.h"
#include "map/map_manager.h"
#include "map/me_animator.h"
#include "map/me_factory.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "map/record_motor.h"
#include "media/ad_video_manager.h"
#include "media/audio_manager.h"
#include "media/reward_video_card.h"
#include "media/video_btn.h"
#include "platform/camera.h"
#include "platform/component_registry.h"
#include "platform/line_renderer.h"
#include "platform/render/render_components.h"
#include "platform/physics_body.h"
#include "platform/sprite_renderer.h"
#include "platform/tile_map.h"
#include "platform/ui/ui_components.h"
#include "script/event_parser.h"
#include "state/game_config_data_manager.h"
#include "state/game_process_manager.h"
#include "state/game_run_time_data.h"
#include "state/screen_capture.h"
#include "state/setting_manager.h"
#include "state/timer_manager.h"
#include "state/ui_view_manager.h"
#include "ui/game_option_panel.h"
#include "ui/hand_book.h"
#include "ui/inventory_panel.h"
#include "ui/jump_panel.h"
#include "ui/mod_list_panel.h"
#include "ui/log_panel.h"
#include "ui/toast.h"
#include "ui/main_ui.h"
#include "ui/player_attributes_panel.h"
#include "ui/save_panel.h"

namespace stairwise {
namespace {

// The player's panels and the advert card.
void RegisterPanelComponents() {
  using platform::ComponentRegistry;
  // Each string here is the C++ type's name without its namespace, and it is the contract with the
  // scene files: a type that is renamed must keep its old string, or the scene files that use it
  // must change too.
  ComponentRegistry::Register<SavePanel>("SavePanel");
  ComponentRegistry::Register<SaveItem>("SaveItem");
  ComponentRegistry::Register<HandBoolSV>("HandBoolSV");
  ComponentRegistry::Register<HandBookItem>("HandBookItem");
  ComponentRegistry::Register<AbilityIntroductionPanel>("AbilityIntroductionPanel");
  ComponentRegistry::Register<JumpPanel>("JumpPanel");
  ComponentRegistry::Register<ModListPanel>("ModListPanel");
  ComponentRegistry::Register<ModListItem>("ModListItem");
  ComponentRegistry::Register<InventoryPanel>("InventoryPanel");
  ComponentRegistry::Register<InventoryItem>("InventoryItem");
  ComponentRegistry::Register<PlayerAttributesPanel>("PlayerAttributesPanel");
  // A type of its own with its own entry, so a scene file picks between this panel and
  // PlayerAttributesPanel by the name it writes.
  ComponentRegistry::Register<PlayerAttributesPanel_Ember>("PlayerAttributesPanel_Ember");
  ComponentRegistry::Register<GameOptionPanel>("GameOptionPanel");
  ComponentRegistry::Register<ClickStop>("ClickStop");
  ComponentRegistry::Register<VideoBtn>("VideoBtn");
  ComponentRegistry::Register<RewardVideoCard>("RewardVideoCard");
  // FrameLog and HeadlessDriver find this component in the scene by its type and cope with its
  // absence, so a scene without one still runs, only with no hints.
  ComponentRegistry::Register<HintController>("HintController");
}

}  // namespace

// GameScene::Load calls this before it opens the store or reads the scene file, because the loader
// can only build components whose names are known by then. A new component type needs a line here
// or in one of the functions called from here before a scene file can name it.
void RegisterGameComponents() {
  using platform::ComponentRegistry;
  // The groups of the platform's interface, of its drawing and of the dialogue keep their own
  // lists of names, so a component missing below may be registered in one of these three calls.
  platform::RegisterUiComponents();
  platform::RegisterRenderComponents();
  RegisterDialogueComponents();
  // Platform types are entered without the "platform::" prefix, so a game type of the same bare
  // name would need another string.
  ComponentRegistry::Register<platform::Camera>("Camera");
  ComponentRegistry::Register<platform::SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<platform::TileMap>("TileMap");
  ComponentRegistry::Register<platform::LineRenderer>("LineRenderer");
  ComponentRegistry::Register<platform::PhysicsBody2D>("PhysicsBody2D");
  ComponentRegistry::Register<VKGameManager>("VKGameManager");
  ComponentRegistry::Register<InputManager>("InputManager");
  // The QFrame types follow the same rule: the scene file writes the bare "StartHide" or
  // "StartShow", with no namespace.
  ComponentRegistry::Register<QFrame::StartHide>("StartHide");
  ComponentRegistry::Register<QFrame::StartShow>("StartShow");
  ComponentRegistry::Register<GameRunTimeData>("GameRunTimeData");
  ComponentRegistry::Register<SettingManager>("SettingManager");
  ComponentRegistry::Register<GameConfigDataManager>("GameConfigDataManager");
  ComponentRegistry::Register<ScreenCapture>("ScreenCapture");
  ComponentRegistry::Register<AudioManager>("AudioManager");
  ComponentRegistry::Register<ADVideoManager>("ADVideoManager");
  ComponentRegistry::Register<MainUI>("MainUI");
  ComponentRegistry::Register<LogPanel>("LogPanel");
  ComponentRegistry::Register<Toast>("Toast");
  // The panels have a function of their own only to group them; they go into the same registry as
  // the lines around this call and share one set of names with them.
  RegisterPanelComponents();
  ComponentRegistry::Register<GameProcessManager>("GameProcessManager");
  ComponentRegistry::Register<UiViewManager>("UiViewManager");
  ComponentRegistry::Register<TimerManager>("TimerManager");
  ComponentRegistry::Register<EventParser>("EventParser");
  ComponentRegistry::Register<BattleManager>("BattleManager");
  ComponentRegistry::Register<BattlePanel>("BattlePanel");
  ComponentRegistry::Register<BattleCanvas>("BattleCanvas");
  ComponentRegistry::Register<MapManager>("MapManager");
  ComponentRegistry::Register<MEFactory>("MEFactory");
  ComponentRegistry::Register<DrawLineManager>("DrawLineManager");
  ComponentRegistry::Register<ActorAnimUpdater>("ActorAnimUpdater");
  ComponentRegistry::Register<MapClicker>("MapClicker");
  // The floor's elements are entered one by one, each under its own name; registering MapElement
  // does not make Monster, Npc or Prop known to the loader.
  ComponentRegistry::Register<MapElement>("MapElement");
  ComponentRegistry::Register<Monster>("Monster");
  ComponentRegistry::Register<Npc>("Npc");
  ComponentRegistry::Register<Effect>("Effect");
  ComponentRegistry::Register<Block>("Block");
  ComponentRegistry::Register<Prop>("Prop");
  ComponentRegistry::Register<Player>("Player");
  ComponentRegistry::Register<MEAnimator>("MEAnimator");
  ComponentRegistry::Register<MEMotor>("MEMotor");
  ComponentRegistry::Register<RecordMotor>("RecordMotor");
  // The three motors are separate entries as well. The hero's PlayerMotor is the one IsSettled
  // asks whether a step is still under way.
  ComponentRegistry::Register<PlayerMotor>("PlayerMotor");
}

}  // namespace stairwise
