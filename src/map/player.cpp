// Player: the hero element's initialisation.
#include "map/player.h"

#include "framework/main_game_manager.h"
#include "battle/battle_manager.h"
#include "map/me_motor.h"
#include "map/player_motor.h"
#include "platform/scene_object.h"
#include "platform/sprite_renderer.h"
#include "state/game_run_time_data.h"
#include "state/ui_view_manager.h"

void Player::Init(ElementRecord record, platform::Vector2Int pos) {
  MapElement::Init(std::move(record), pos);
  // The hero's actions reach these two; a scene may leave them out (the actions then say so).
  battleManager = TryGetManager<BattleManager>();
  uiViewManager = TryGetManager<UiViewManager>();
  if (motor) motor->Init();
  if (platform::SpriteRenderer* renderer = spriteRenderer.Get()) renderer->SetSprite(gameRunTimeData->playerInfo.icon);
  playerMotor.Reset(Object().GetComponent<PlayerMotor>());
}
