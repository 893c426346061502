// Player: the hero's element: created once, without a record, and reached through VKGameManager::player.
#pragma once

#include "map/map_element.h"
#include "platform/handle.h"

class PlayerMotor;

// The hero as a map element. Its attributes live in GameRunTimeData::playerAttributes; this
// object carries the hero's picture and mover.
class Player : public MapElement {
 public:
  // The hero's mover on the same scene object.
  platform::Handle<PlayerMotor> playerMotor;

  // The element initialisation without a record, the mover's, and the live state's hero icon.
  void Init(ElementRecord model, platform::Vector2Int pos) override;
};
