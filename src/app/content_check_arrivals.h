// The content check of stair arrivals: a staircase must not set the hero down inside a wall.
#pragma once

#include <string>
#include <vector>

#include "model/record_problem.h"
#include "state/game_config_data_manager.h"

namespace stairwise::content_check {

// A staircase (any element whose entering runs AddLayer) takes the hero to the matching stairs
// of the floor it leads to when that floor holds exactly one of them; otherwise he keeps his
// cell. Reports each staircase of the floors as drawn whose kept cell holds, on the floor it
// leads to, an element the hero cannot stand in. Floors reached only past floors that cannot be
// entered normally are left alone. `layerFolder` names the file of the problems.
void CheckStairArrivals(const GameConfigDataManager& config, const std::string& layerFolder,
                        std::vector<model::RecordProblem>& problems);

}  // namespace stairwise::content_check
