// HeroReference: the hero each runtime keeps, and the ambient form the game reads as VKGameManager::player.
#pragma once

#include "platform/handle.h"
#include "platform/runtime.h"

class Player;

// The element factory sets the hero when it creates it; it outlives a single game and reads as
// empty once the hero is destroyed. Components and code handed a runtime use Of / In with that
// runtime (a component's is GetScene().Runtime()).
//
// An instance (VKGameManager::player) is a thin ambient wrapper: Get, Reset and the conversions
// read the current runtime (platform::Runtime::Current()). It is kept for code that has no
// runtime at hand, such as tests and tools; game components do not use it.
class HeroReference {
 public:
  // The hero of a runtime, or nullptr.
  static Player* Of(platform::Runtime& runtime) { return In(runtime).Get(); }
  // The slot itself, to set or to keep as a handle.
  static platform::Handle<Player>& In(platform::Runtime& runtime);

  Player* Get() const;
  void Reset(Player* hero = nullptr);
  explicit operator bool() const { return Get() != nullptr; }
  Player* operator->() const { return Get(); }
  operator platform::Handle<Player>() const;
};
