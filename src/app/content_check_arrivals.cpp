// The content check of stair arrivals: where each staircase sets the hero down.
#include "app/content_check_arrivals.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "map/map_manager.h"
#include "model/const_game_data.h"
#include "script/script_reader.h"

namespace stairwise::content_check {
namespace {

// Looks for arrivals that would put the hero on a blocked cell, reading the loaded floors of the
// config without changing them. One pass follows each map cell whose record changes floors to the
// floor it leads to; the other tests the arrival points stored in the floors themselves. Both rest
// on the same rule: exactly one matching staircase on a floor settles the arrival, so the fallback
// cell matters only with none or several. The first pass adds to problems, the second to warnings,
// and both give up when either staircase record is missing.
constexpr int kSize = model::ConstGameData::mapSize;

// The first AddLayer a staircase's entering runs (its Value the floors it moves by, its Switch
// whether floors that cannot be entered normally count), or nothing.
std::optional<EventArgs> StairsStep(const model::MapElementModel& record) {
  // The try sits inside the loop, so one unreadable script doesn't hide an AddLayer later in the
  // same record. An AddLayer of 0 floors is passed over and the search goes on.
  for (const model::EventConfig& event : record.EnterEvents) {
    try {
      const EventArgs args = script::ReadEvent(event.args);
      if (args.type == EventType::AddLayer && args.Value != 0) return args;
    } catch (const std::exception&) {
      // A faulty script is reported by the script checks.
    }
  }
  return std::nullopt;
}

}  // namespace

void CheckStairArrivals(const GameConfigDataManager& config, const std::string& layerFolder,
                        std::vector<model::RecordProblem>& problems) {
  const model::MapElementModel* up = config.GetElementById(MapManager::kUpStairs);
  const model::MapElementModel* down = config.GetElementById(MapManager::kDownStairs);
  if (up == nullptr || down == nullptr) return;  // reported by the check of system names
  // Null means either a cell outside that floor's data or a tile index without a record. The range
  // test matters because a cell number taken from one floor is also looked up on another, whose
  // data may be shorter.
  auto recordAt = [&config](const model::LayerModel& floor, int cell) -> const model::MapElementModel* {
    if (cell < 0 || cell >= static_cast<int>(floor.mapData.size())) return nullptr;
    const auto* found = config.indexToMEModelDic.Find(floor.mapData[static_cast<std::size_t>(cell)]);
    return found != nullptr ? found->get() : nullptr;
  };
  for (const auto& [floorNumber, floor] : config.layerModels) {
    for (int cell = 0; cell < static_cast<int>(floor.mapData.size()); ++cell) {
      const model::MapElementModel* stairs = recordAt(floor, cell);
      if (stairs == nullptr) continue;
      // Any element that changes floors on entering counts here, not just the two named
      // staircases.
      const std::optional<EventArgs> step = StairsStep(*stairs);
      // The sum is made in 64 bits so that it can't overflow before the range test below.
      if (!step) continue;
      // A floor number near the limit leads past it: to no floor.
      const std::int64_t targetNumber = std::int64_t{floorNumber} + step->Value;
      if (targetNumber < INT32_MIN || targetNumber > INT32_MAX) continue;
      const model::LayerModel* target = config.layerModels.Find(static_cast<std::int32_t>(targetNumber));
      // A floor that is absent, or closed to normal entry while Switch is off, is not reported
      // here.
      if (target == nullptr || (!step->Switch && !target->canNormalIn)) continue;
      // Going up arrives at the down staircase and going down at the up one: from floor 3, a Value
      // of 1 looks for the down staircase on floor 4, and -1 for the up staircase on floor 2.
      const model::MapElementModel& arrival = step->Value > 0 ? *down : *up;
      if (target->StaursCount(arrival.tileIndex) == 1) continue;
      const model::MapElementModel* there = recordAt(*target, cell);
      if (there == nullptr || there->canPass) continue;
      problems.push_back(
          {layerFolder, fmt::format("floor {}", floorNumber),
           fmt::format("the {} at ({}, {}) leads to floor {}, which has {} {}, so the hero keeps his cell "
                       "there, which holds \"{}\"; give that floor one {} or leave the cell free",
                       stairs->tileID, cell / kSize, cell % kSize, target->layerIndex,
                       target->StaursCount(arrival.tileIndex) == 0 ? "no" : "more than one", arrival.tileID,
                       there->tileID, arrival.tileID)});
    }
  }
}

void WarnArrivalPoints(const GameConfigDataManager& config, const std::string& layerFolder,
                       std::vector<model::RecordProblem>& warnings) {
  const model::MapElementModel* up = config.GetElementById(MapManager::kUpStairs);
  const model::MapElementModel* down = config.GetElementById(MapManager::kDownStairs);
  if (up == nullptr || down == nullptr) return;  // reported by the check of system names
  struct Point {
    const char* name;
    platform::Vector2Int cell;
    // Refers to a record held by the config; the points last only for one floor's turn of the
    // loop.
    const model::MapElementModel& stairs;
    const char* when;
  };
  // Found in a pass of their own, so the result doesn't depend on the order of the floors. With
  // floors 1 to 3, floor 1 gets only its upPoint tested, floor 2 both and floor 3 only its
  // downPoint; a single floor gets neither.
  std::optional<std::int32_t> lowest, highest;
  for (const auto& [floorNumber, floor] : config.layerModels) {
    lowest = std::min(lowest.value_or(floorNumber), floorNumber);
    highest = std::max(highest.value_or(floorNumber), floorNumber);
  }
  for (const auto& [floorNumber, floor] : config.layerModels) {
    // Nothing is below the lowest floor to jump up from, nor above the top one to jump down from.
    std::vector<Point> points;
    if (floorNumber != lowest) {
      points.push_back({"downPoint", floor.downPoint, *down, "a jump up to it, a start on it or a live reload"});
    }
    if (floorNumber != highest) points.push_back({"upPoint", floor.upPoint, *up, "a jump down to it"});
    for (const Point& point : points) {
      const int stairs = floor.StaursCount(point.stairs.tileIndex);
      if (stairs == 1) continue;  // the stairs are the arrival
      const std::string why = fmt::format("{} sets the hero down there, as the floor has {} {}", point.when,
                                          stairs == 0 ? "no" : "more than one", point.stairs.tileID);
      const platform::Vector2Int cell = point.cell;
      // Each coordinate is tested by itself, before the lookup: (0, kSize) would otherwise give
      // the index of (1, 0) and test the wrong cell.
      if (cell.x < 0 || cell.y < 0 || cell.x >= kSize || cell.y >= kSize) {
        warnings.push_back(
            {layerFolder, fmt::format("floor {}", floorNumber),
             fmt::format("{} ({}, {}) is off the floor: {}; give a free cell", point.name, cell.x, cell.y, why)});
        continue;
      }
      // Cells are numbered x * kSize + y, which the division and remainder in the stair check
      // undo: at a size of 11, (2, 3) is cell 25.
      const auto* found =
          config.indexToMEModelDic.Find(floor.mapData[static_cast<std::size_t>(cell.x * kSize + cell.y)]);
      const model::MapElementModel* there = found != nullptr ? found->get() : nullptr;
      if (there == nullptr || there->canPass) continue;
      warnings.push_back({layerFolder, fmt::format("floor {}", floorNumber),
                          fmt::format("{} ({}, {}) holds \"{}\", a cell the hero cannot stand in: {}; give a free cell",
                                      point.name, cell.x, cell.y, there->tileID, why)});
    }
  }
}

}  // namespace stairwise::content_check
