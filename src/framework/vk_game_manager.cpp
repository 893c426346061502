// VKGameManager: the hero reference and the frame rate at start.
#include "framework/vk_game_manager.h"

#include "platform/scene.h"

platform::Handle<Player> VKGameManager::player;

void VKGameManager::Start() { GetScene().Clock().SetTargetFrameRate(60); }
