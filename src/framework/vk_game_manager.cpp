// VKGameManager: the hero reference and the frame rate at start.
#include "framework/vk_game_manager.h"

#include "map/player.h"
#include "platform/scene.h"

namespace {

// The hero slot each runtime keeps.
struct HeroSlot {
  platform::Handle<Player> hero;
};

}  // namespace

HeroReference VKGameManager::player;

platform::Handle<Player>& HeroReference::In(platform::Runtime& runtime) { return runtime.Extension<HeroSlot>().hero; }

Player* HeroReference::Get() const { return In(platform::Runtime::Current()).Get(); }
void HeroReference::Reset(Player* hero) { In(platform::Runtime::Current()).Reset(hero); }
HeroReference::operator platform::Handle<Player>() const { return In(platform::Runtime::Current()); }

void VKGameManager::Start() { GetScene().Clock().SetTargetFrameRate(60); }
