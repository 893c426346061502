// MapClicker: from a tap to a classified path, the hero's walk and the drawn lines.
#include "map/map_clicker.h"

#include "framework/main_game_manager.h"
#include "map/hero_reference.h"
#include "map/draw_line_manager.h"
#include "map/map_element.h"
#include "map/map_manager.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "platform/camera.h"
#include "platform/line_renderer.h"
#include "platform/scene.h"

namespace {

using platform::Vector2Int;

// What a classified tap asks for.
struct TapPlan {
  MapManager::Path walk;
  // The tapped cell, or the blocking cell when the way is obstructed; for obstacle and approach
  // the walk ends before it.
  Vector2Int goal;
  platform::Handle<MapElement> target;
  MapManager::Path drawn;
  MapManager::Path blocked;
};

// Clearing comes before the empty check, so a tap with nothing to show here still wipes the
// previous line. Alpha returns to 1 because DrawLineManager fades it.
void DrawLine(platform::LineRenderer* line, const MapManager& map, Vector2Int first, const MapManager::Path& cells) {
  if (line == nullptr) return;
  line->Clear();
  if (cells.empty()) return;
  line->AddPosition(map.CellToWorldPos(first));
  for (Vector2Int cell : cells) line->AddPosition(map.CellToWorldPos(cell));
  line->materialColor.a = 1.0f;
}

}  // namespace

void MapClicker::OnCreate() { map = TryGetManager<MapManager>(); }

MapManager* MapClicker::Map() {
  if (map == nullptr) map = TryGetManager<MapManager>();
  return map;
}

void MapClicker::OnPointerClick(platform::Vector2 screenPoint) {
  player = HeroReference::In(GetScene().Runtime());
  pathState = PathState::none;
  const platform::Camera* camera = platform::Camera::FindMain(GetScene().Root());
  MapManager* floor = Map();
  if (camera == nullptr || floor == nullptr) return;
  const platform::Vector3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
  ClickCell(floor->WorldToCell(world));
}

void MapClicker::ClickCell(Vector2Int tapped) {
  player = HeroReference::In(GetScene().Runtime());
  pathState = PathState::none;
  MapManager* floor = Map();
  Player* hero = player.Get();
  if (floor == nullptr || hero == nullptr || !hero->playerMotor) return;
  const Vector2Int heroCell = hero->cellPosition;
  std::optional<MapManager::Path> path = floor->GetANormalPath(heroCell, tapped);
  // Without a path the state stays none, and a walk under way and the old lines are left alone.
  if (!path) return;

  pathState = PathState::pass;
  std::size_t blockedAt = path->size();
  platform::Handle<MapElement> target;
  for (std::size_t i = 0; i < path->size(); ++i) {
    const MapElementEntry* entry = floor->mapElementDic.Find((*path)[i]);
    if (entry == nullptr || !entry->model || entry->model->canPass) continue;
    // A blocking element in the last cell becomes the target. One met earlier ends the loop first,
    // so target is set for approach only.
    if (i + 1 == path->size()) {
      pathState = PathState::approach;
      target = entry->element;
    } else {
      pathState = PathState::obstacle;
      blockedAt = i;
      break;
    }
  }

  TapPlan plan{*path, tapped, target, *path, {}};
  if (pathState == PathState::approach) {
    plan.walk.pop_back();
  } else if (pathState == PathState::obstacle) {
    // With five path cells and a blocker at index 2, the walk and the drawn line get cells 0 and
    // 1, the goal is cell 2, and the blocked line gets cells 2 to 4.
    plan.walk.assign(path->begin(), path->begin() + static_cast<std::ptrdiff_t>(blockedAt));
    plan.goal = (*path)[blockedAt];
    plan.drawn = plan.walk;
    plan.blocked.assign(path->begin() + static_cast<std::ptrdiff_t>(blockedAt), path->end());
  }

  // The blocked line starts where the walk stops, so the two lines join; an empty walk stops at
  // the hero's own cell.
  const Vector2Int lastWalked = plan.walk.empty() ? heroCell : plan.walk.back();
  // The callback holds a handle because the element may be destroyed during the walk. For pass and
  // obstacle the handle is empty and the callback does nothing.
  hero->playerMotor->StartMove(plan.walk, plan.goal, [target = plan.target] {
    if (MapElement* element = target.Get()) element->OnArrived();
  });

  DrawLineManager* lines = TryGetManager<DrawLineManager>();
  if (lines == nullptr) return;
  DrawLine(lines->movingLine.Get(), *floor, heroCell, plan.drawn);
  DrawLine(lines->obstacleLine.Get(), *floor, lastWalked, plan.blocked);
}
