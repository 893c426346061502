// The live game the fuzz targets run inputs against: the fixture mod Tiny, started headless once.
#pragma once

#include <string>

#include "app/game_scene.h"

namespace fuzz {

// The game scene with the mod Tiny started and input free; built on first use and kept for
// the whole run. Error lines of the diagnostic log are not echoed.
stairwise::GameScene& Game();

// The started game's save JSON, to put the live state back after an input changed it.
const std::string& StartState();

}  // namespace fuzz
