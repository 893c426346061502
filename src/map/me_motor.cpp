// MEMotor: following a path one cell at a time.
#include "map/me_motor.h"

#include <algorithm>

#include "map/map_element.h"
#include "map/map_manager.h"
#include "platform/field_visitor.h"
#include "platform/scene_object.h"

// Walks an element along a path, one cell at a time. Each step first moves the element's
// cellPosition to the next cell and then slides the object there from lastPositon; the two being
// equal means no step is under way. Starting a walk only stores the path and callback, and Update
// does the rest, running the callback once the path is used up. A missing path leaves the current
// walk alone, while an empty one arrives on the next Update.
void MEMotor::StartMove(std::optional<Path> path, platform::Vector2Int goal, QFrame::Action<> callBack) {
  if (!path) return;
  workingPath = std::move(path);
  endPos = goal;
  arrivedCallBack = std::move(callBack);
  isMoving = true;
}

// A step already begun still slides to its cell, since Update goes by the differing positions; the
// arrival callback is not run.
void MEMotor::Stop() {
  workingPath.reset();
  isMoving = false;
}

void MEMotor::Init() {
  if (MapElement* owner = Owner()) lastPositon = owner->cellPosition;
}

bool MEMotor::IsStepping() {
  MapElement* owner = Owner();
  return owner != nullptr && owner->cellPosition != lastPositon;
}

bool MEMotor::RestsAt(platform::Vector2Int cell) const {
  // The exact comparison works because Update writes a literal 0 when no step is under way. A walk
  // that ran to its end still holds an empty path, so it does not count as resting until Stop.
  return !isMoving && !workingPath && lastPositon == cell && cellMoveProcess == 0.0f;
}

MapManager* MEMotor::Map() {
  MapElement* owner = Owner();
  return owner == nullptr ? nullptr : owner->map;
}

void MEMotor::Update(float deltaTime) {
  MapElement* owner = Owner();
  if (owner == nullptr) return;
  if (isMoving && owner->cellPosition == lastPositon) {
    if (workingPath && !workingPath->empty()) {
      owner->cellPosition = workingPath->front();
      workingPath->erase(workingPath->begin());
      OnChangeCell();
    } else {
      isMoving = false;
      OnArrived();
      // A copy: the callback may start a new walk, which replaces arrivedCallBack.
      const QFrame::Action<> callBack = arrivedCallBack;
      if (callBack) callBack();
    }
  }
  if (owner->cellPosition == lastPositon) {
    cellMoveProcess = 0.0f;
    return;
  }
  cellMoveProcess += deltaTime * moveSpeed;
  const float p = std::clamp(cellMoveProcess, 0.0f, 1.0f);
  const platform::Vector2 from{static_cast<float>(lastPositon.x), static_cast<float>(lastPositon.y)};
  const platform::Vector2 to{static_cast<float>(owner->cellPosition.x), static_cast<float>(owner->cellPosition.y)};
  if (MapManager* map = owner->map) Object().LocalTransform().position = map->CellToLocalPos(from + (to - from) * p);
  if (cellMoveProcess >= 1.0f) {
    lastPositon = owner->cellPosition;
    // The surplus carries into the next step to keep the speed even: at 0.4 per update, 1.2 ends
    // the step and leaves 0.2. At most one cell is finished per update.
    cellMoveProcess -= 1.0f;
  }
  OnMoveProcessChange();
}

void MEMotor::DescribeFields(platform::FieldVisitor& visitor) { visitor.Field("moveSpeed", moveSpeed); }
