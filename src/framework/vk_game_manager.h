// VKGameManager: the game's registry, which also holds the hero and sets the frame rate.
#pragma once

#include "framework/main_game_manager.h"
#include "platform/handle.h"

class Player;

class VKGameManager : public QFrame::MainGameManager {
 public:
  // The hero, set by the element factory when it is created; it outlives a single game.
  static platform::Handle<Player> player;

 protected:
  void Start() override;
};
