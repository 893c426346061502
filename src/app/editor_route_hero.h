// RouteHero: the hero of a solver's route (a driver script) on his first arrival on a floor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/player_attributes.h"

namespace stairwise {

// Plays the route file headless, as `stairwise run` would, on a game of its own over the mods
// of `modsRoot` (the asset root that holds ModsConfig/MOD) with a scratch data folder, line by
// line until the hero stands settled on floor `layerIndex`; his numbers and inventory there.
// Nothing, with `error`, when the file cannot be read, starts another mod than `modName`, fails
// on a line, or ends without reaching the floor.
std::optional<model::PlayerAttributes> RouteHero(const std::string& routeFile, const std::string& modsRoot,
                                                 const std::string& modName, std::int32_t layerIndex,
                                                 std::string& error);

}  // namespace stairwise
