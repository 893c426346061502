// The editor's check of one floor: keys for its doors, partners for its stairs, closed-in cells.
#include "editor/floor_problems.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include <fmt/format.h>

namespace editor {
namespace {

constexpr std::string_view kClosedIn = "cannot be reached: walls all round";
// The four side neighbours; diagonal cells do not connect.
constexpr std::array<Cell, 4> kSteps{Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}};

using Grid = std::array<bool, kFloorSize * kFloorSize>;

// Uses the same cell order as FloorDrawing, x * 11 + y. Callers check IsOnFloor first, because an
// off-floor cell could index outside the grid.
std::size_t IndexOf(Cell cell) { return static_cast<std::size_t>(cell.x * kFloorSize + cell.y); }

// Null when the catalog has no element for the cell's tileID. The catalog owns the record, so the
// pointer is for use during the check, not for keeping.
const model::MapElementModel* RecordAt(const TowerEditor& tower, const FloorDrawing& drawing, Cell cell) {
  const CatalogElement* element = tower.Catalog().Find(drawing.TileAt(cell));
  return element != nullptr ? element->record.get() : nullptr;
}

// A wall: terrain the hero can never pass; doors, monsters and the rest can be cleared.
bool IsWall(const model::MapElementModel* record) {
  // A cell without a record is open ground. Stairs are let through even when their terrain cannot
  // be passed, because the hero arrives on them and Reach must be able to start there.
  return record != nullptr && record->elementType == model::ElementType::Terrain && !record->canPass &&
         !IsStairs(*record);
}

// A colour other than these three counts as none held, so its doors depend on keys lying on the
// floors.
std::int32_t HeroKeys(const model::PlayerAttributes& hero, const std::string& colour) {
  if (colour == "Yellow") return hero.yellowKey;
  if (colour == "Blue") return hero.blueKey;
  if (colour == "Red") return hero.redKey;
  return 0;
}

// The cells reachable from `starts` without crossing walls or `blocked`.
Grid Reach(const TowerEditor& tower, const FloorDrawing& drawing, const std::vector<Cell>& starts,
           std::optional<Cell> blocked) {
  Grid seen{};
  std::vector<Cell> open;
  for (const Cell start : starts) {
    if (!IsOnFloor(start) || IsWall(RecordAt(tower, drawing, start)) || seen[IndexOf(start)]) continue;
    if (blocked && start == *blocked) continue;
    // Cells are marked when pushed, not when popped, so none is pushed twice and the loop ends
    // after at most 121 of them.
    seen[IndexOf(start)] = true;
    open.push_back(start);
  }
  while (!open.empty()) {
    const Cell cell = open.back();
    open.pop_back();
    for (const Cell step : kSteps) {
      const Cell next{cell.x + step.x, cell.y + step.y};
      if (!IsOnFloor(next) || seen[IndexOf(next)] || (blocked && next == *blocked)) continue;
      if (IsWall(RecordAt(tower, drawing, next))) continue;
      seen[IndexOf(next)] = true;
      open.push_back(next);
    }
  }
  return seen;
}

class FloorChecker {
 public:
  // The checker keeps references into the tower, so the tower must outlive it and stay unchanged
  // meanwhile. `slot` has to be valid here; CheckFloor tests it first.
  FloorChecker(const TowerEditor& tower, std::size_t slot)
      : tower_(tower), floor_(tower.Floor(slot)), drawing_(floor_.drawing) {}

  std::vector<FloorProblem> Run() {
    // The hero can appear at either arrival point or on any staircase, so all of them are gathered
    // before the flood fill. A staircase left out could make its surroundings look closed in.
    std::vector<Cell> arrivals{floor_.UpPoint(), floor_.DownPoint()};
    ForEachCell([&](Cell cell, const model::MapElementModel& record) {
      if (IsStairs(record)) arrivals.push_back(cell);
    });
    ForEachCell([&](Cell cell, const model::MapElementModel& record) {
      DoorKey(cell, record);
      StairPartner(cell, record);
    });
    const Grid reached = Reach(tower_, drawing_, arrivals, std::nullopt);
    ForEachCell([&](Cell cell, const model::MapElementModel& record) { DoorSides(cell, record, reached); });
    // A plain loop instead of ForEachCell, which skips cells without a record: empty ground can be
    // closed in too.
    for (int x = 0; x < kFloorSize; ++x) {
      for (int y = 0; y < kFloorSize; ++y) {
        const Cell cell{x, y};
        if (reached[IndexOf(cell)] || IsWall(RecordAt(tower_, drawing_, cell))) continue;
        hints_.push_back({cell, closedIn_, true});
      }
    }
    // Problems come before hints whatever order the checks found them in. The move empties
    // problems_ while hints_ stays filled, so a checker serves for one run.
    std::vector<FloorProblem> all = std::move(problems_);
    all.insert(all.end(), hints_.begin(), hints_.end());
    return all;
  }

 private:
  template <typename Visit>
  void ForEachCell(Visit&& visit) const {
    for (int x = 0; x < kFloorSize; ++x) {
      for (int y = 0; y < kFloorSize; ++y) {
        if (const model::MapElementModel* record = RecordAt(tower_, drawing_, {x, y})) visit(Cell{x, y}, *record);
      }
    }
  }

  // `colour` must not be empty: KeyGiven answers "" for anything that is not a key, so an empty
  // colour would match the first such element.
  bool FloorGivesKey(const FloorDrawing& drawing, const std::string& colour) const {
    for (const std::string& tileID : drawing.Tiles()) {
      const CatalogElement* element = tower_.Catalog().Find(tileID);
      if (element != nullptr && KeyGiven(*element->record) == colour) return true;
    }
    return false;
  }

  void DoorKey(Cell cell, const model::MapElementModel& record) {
    const std::string colour = KeyNeeded(record);
    if (colour.empty() || HeroKeys(tower_.Content().startHero, colour) > 0) return;
    for (std::size_t slot = 0; slot < tower_.FloorCount(); ++slot) {
      const EditedFloor& floor = tower_.Floor(slot);
      // Floors are compared by layerIndex, not by slot: a door on floor 3 is satisfied by a key on
      // floor 3 or 1, but not on 4. One key of the colour is enough for this check; keys are not
      // counted against doors.
      if (floor.layerIndex <= floor_.layerIndex && FloorGivesKey(floor.drawing, colour)) return;
    }
    problems_.push_back(
        {cell, fmt::format("{} needs a {} key, and none lies on this floor or below", record.showName, colour)});
  }

  // The floor the stairs lead to: the next one in their direction that can be entered normally.
  const EditedFloor* FloorAfter(std::int64_t step) const {
    const EditedFloor* best = nullptr;
    for (std::size_t slot = 0; slot < tower_.FloorCount(); ++slot) {
      const EditedFloor& floor = tower_.Floor(slot);
      if (!floor.record.canNormalIn) continue;
      // Multiplying by the step makes distances in the stairs' direction positive. From floor 3
      // with step -1, floor 2 gives 1, floor 1 gives 2 and floor 4 gives -1, so floor 4 is skipped
      // and floor 2 wins.
      const std::int64_t distance = (static_cast<std::int64_t>(floor.layerIndex) - floor_.layerIndex) * step;
      if (distance <= 0) continue;
      if (best == nullptr || distance < (static_cast<std::int64_t>(best->layerIndex) - floor_.layerIndex) * step) {
        best = &floor;
      }
    }
    return best;
  }

  void StairPartner(Cell cell, const model::MapElementModel& record) {
    const std::int64_t step = StairStep(record);
    if (step == 0) return;
    const EditedFloor* next = FloorAfter(step);
    // Stairs with nowhere to go are a problem, while a missing way back is only a hint.
    if (next == nullptr) {
      problems_.push_back({cell, fmt::format("{} leads to no floor", record.showName)});
      return;
    }
    for (const std::string& tileID : next->drawing.Tiles()) {
      const CatalogElement* element = tower_.Catalog().Find(tileID);
      // The product is negative only for stairs of the opposite direction: 1 * -1 = -1. Other
      // elements have step 0 and never match.
      if (element != nullptr && StairStep(*element->record) * step < 0) return;
    }
    // A one-way floor is a choice: the hero then arrives at its arrival cell.
    hints_.push_back(
        {cell, fmt::format("{} leads to floor {}, which has no stairs back", record.showName, next->layerIndex), true});
  }

  void DoorSides(Cell cell, const model::MapElementModel& record, const Grid& reached) {
    // A door the hero cannot reach gets no hint here, as it is already reported as closed in.
    if (record.elementType != model::ElementType::Block || !reached[IndexOf(cell)]) return;
    std::vector<Cell> sides;
    for (const Cell step : kSteps) {
      const Cell side{cell.x + step.x, cell.y + step.y};
      if (IsOnFloor(side) && !IsWall(RecordAt(tower_, drawing_, side))) sides.push_back(side);
    }
    // With fewer than two open sides there is nothing for the door to separate.
    if (sides.size() < 2) return;
    // Floods from one side with the door itself blocked. For a door at (5, 5) between (4, 5) and
    // (6, 5), reaching (6, 5) from (4, 5) means there is a way round. Other doors and monsters on
    // that way do not stop the fill, only walls do.
    const Grid around = Reach(tower_, drawing_, {sides.front()}, cell);
    const bool connected = std::all_of(sides.begin(), sides.end(), [&](Cell side) { return around[IndexOf(side)]; });
    if (connected) hints_.push_back({cell, fmt::format("{}: its sides already connect", record.showName), true});
  }

  const TowerEditor& tower_;
  // Must stay declared before drawing_, which is bound to a member of this floor; members are
  // initialised in declaration order.
  const EditedFloor& floor_;
  const FloorDrawing& drawing_;
  std::vector<FloorProblem> problems_;
  std::vector<FloorProblem> hints_;
  const std::string closedIn_{kClosedIn};
};

}  // namespace

// A slot past the last floor gives an empty list, the same answer as a floor with nothing to
// report.
std::vector<FloorProblem> CheckFloor(const TowerEditor& tower, std::size_t slot) {
  if (slot >= tower.FloorCount()) return {};
  return FloorChecker(tower, slot).Run();
}

std::vector<std::pair<Cell, std::string>> ListenedCells(const TowerEditor& tower, std::size_t slot) {
  std::vector<std::pair<Cell, std::string>> cells;
  if (slot >= tower.FloorCount()) return cells;
  for (const model::ConditionsAndEvents& listener : tower.Floor(slot).record.mapChangeEvents) {
    // A cell appears once for each listener entry that names it, in the record's order, so a cell
    // may occur several times with different names.
    for (const Cell cell : listener.listenPoss) cells.emplace_back(cell, listener.name);
  }
  return cells;
}

}  // namespace editor
