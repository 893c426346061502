// MapClicker: turns a tap on the floor into the hero's walk, classified as a free walk, blocked or a walk up to an
// element.
#pragma once

#include <cstdint>

#include "framework/easy_behaviour.h"
#include "platform/handle.h"
#include "platform/vector.h"

class MapManager;
class Player;

class MapClicker : public QFrame::EasyBehaviour {
 public:
  enum class PathState : std::int32_t {
    none = 0,      // no path (a tap outside the floor)
    pass = 1,      // every cell of the path can be walked through
    obstacle = 2,  // a cell before the last holds an element that cannot be walked through
    approach = 3,  // only the last cell holds one: walk up to it and interact
  };

  PathState pathState = PathState::none;
  // A manager of this component's own scene, which outlives it: the raw pointer cannot dangle.
  MapManager* map = nullptr;
  platform::Handle<Player> player;

  // A tap at a screen point (pixels, origin bottom left), converted with the main camera.
  void OnPointerClick(platform::Vector2 screenPoint);
  // The tap's work once its cell is known: the path, its state, the hero's walk (replacing a
  // walk under way after its current step) and the two lines.
  void ClickCell(platform::Vector2Int cell);

 protected:
  void OnCreate() override;

 private:
  MapManager* Map();
};
