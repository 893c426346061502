// VKGameManager: the game's registry, which also holds the hero and sets the frame rate.
#pragma once

#include "framework/main_game_manager.h"
#include "map/hero_reference.h"

// The framework's registry as the game places it in its scene. It lives with the map because
// it names the hero, a map element.
class VKGameManager : public QFrame::MainGameManager {
 public:
  // The hero, set by the element factory when it is created; it outlives a single game. An
  // ambient wrapper over the current runtime (see HeroReference): components read
  // HeroReference::Of(GetScene().Runtime()) instead.
  static HeroReference player;

 protected:
  void Start() override;
};
