// VKGameManager: the hero reference and the frame rate at start.
#include "map/vk_game_manager.h"

#include "platform/scene.h"

HeroReference VKGameManager::player;

void VKGameManager::Start() { GetScene().Clock().SetTargetFrameRate(60); }
