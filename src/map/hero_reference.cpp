// HeroReference: the per-runtime hero slot and its ambient wrapper.
#include "map/hero_reference.h"

#include "map/player.h"

namespace {

// The hero slot each runtime keeps.
struct HeroSlot {
  platform::Handle<Player> hero;
};

}  // namespace

platform::Handle<Player>& HeroReference::In(platform::Runtime& runtime) { return runtime.Extension<HeroSlot>().hero; }

Player* HeroReference::Get() const { return Of(platform::Runtime::Current()); }
void HeroReference::Reset(Player* hero) { In(platform::Runtime::Current()).Reset(hero); }
HeroReference::operator platform::Handle<Player>() const { return In(platform::Runtime::Current()); }
