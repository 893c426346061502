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

// A floor's arrival points set the hero down where its stairs do not: its downPoint when it has
// not exactly one down staircase (a jump to it from below, a start on it, a floor rebuilt under
// him), its upPoint when it has not exactly one up staircase (a jump to it from above). Warns of
// each point so used that is off the floor or holds an element the hero cannot stand in; the
// lowest floor's downPoint and the top floor's upPoint are left alone.
void WarnArrivalPoints(const GameConfigDataManager& config, const std::string& layerFolder,
                       std::vector<model::RecordProblem>& warnings);

}  // namespace stairwise::content_check
