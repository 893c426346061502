// Content that reads but breaks play: an element of a mod that takes the place of two shared ones.
#pragma once

#include <string>
#include <vector>

#include "model/record_problem.h"
#include "platform/asset_loader.h"
#include "state/game_config_data_manager.h"

namespace stairwise::content_check {

// Warns of each element of `modName` that has the tileID of one element of the shared mod and
// the tileIndex of another: it replaces both, so every cell of the second shows the first. The
// floors of the loaded mod that hold the number are named.
void WarnTileIndexCollisions(const platform::AssetLoader& sharedAssets, const std::string& sharedModName,
                             const platform::AssetLoader& modAssets, const std::string& modName,
                             const GameConfigDataManager& config, std::vector<model::RecordProblem>& warnings);

}  // namespace stairwise::content_check
