// VKGameManager: the game's registry, which also holds the hero and sets the frame rate.
#pragma once

#include "framework/main_game_manager.h"
#include "platform/handle.h"

class Player;

// The hero of the current runtime (platform::Runtime::Current()), read and set under the name
// the game uses, VKGameManager::player; it reads as empty once the hero is destroyed.
class HeroReference {
 public:
  Player* Get() const;
  void Reset(Player* hero = nullptr);
  explicit operator bool() const { return Get() != nullptr; }
  Player* operator->() const { return Get(); }
  operator platform::Handle<Player>() const;

  // The hero of a given runtime.
  static platform::Handle<Player>& In(platform::Runtime& runtime);
};

class VKGameManager : public QFrame::MainGameManager {
 public:
  // The hero, set by the element factory when it is created; it outlives a single game.
  static HeroReference player;

 protected:
  void Start() override;
};
