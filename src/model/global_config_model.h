// GlobalConfigModel: a mod's options and the hero's initial state, and PlayerInfo, the hero's look.
#pragma once

#include <string>
#include <vector>

#include "model/player_attributes.h"
#include "model/script_config.h"

namespace model {

// The hero's look; sprites are asset paths.
struct PlayerInfo {
  std::string icon;
  std::string name;
  std::vector<std::string> moveSprites;

  bool operator==(const PlayerInfo&) const = default;
};

struct GlobalConfigModel {
  // The tower's name as the player reads it (the start menu's mod list, the save slots); empty
  // for the mod's id (its folder's name).
  std::string displayName;
  bool showExp = false;
  bool hasShopBtn = false;
  bool jumpNeedNotStairs = false;
  // tileIDs of the mod's own elements that count as a staircase for the floor jump, besides
  // "上楼梯" and "下楼梯" (a tower's entrance stairs, say).
  std::vector<std::string> jumpStairs;
  bool dodgeCritEnable = false;
  std::string topUiName = "Default";
  std::vector<EventConfig> onGameStart;
  PlayerAttributes playerAttributes;
  PlayerInfo playerInfo;

  bool operator==(const GlobalConfigModel&) const = default;
};

}  // namespace model
