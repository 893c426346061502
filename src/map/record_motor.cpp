// RecordMotor: keeping the floor data and the element table in step with a walking element.
#include "map/record_motor.h"

#include "framework/input_manager.h"
#include "map/map_element.h"
#include "map/map_manager.h"

void RecordMotor::StartMove(std::optional<Path> path, platform::Vector2Int goal, QFrame::Action<> callBack) {
  // Without a path nothing walks, so nothing would ever put the element back.
  if (!path) return;
  MEMotor::StartMove(std::move(path), goal, std::move(callBack));
  if (offFloor_) return;
  MapElement* owner = Owner();
  MapManager& map = *owner->map;
  gate_.Reset(&GetManager<InputManager>());
  gate_->MovingPawnCount.SetValue(gate_->MovingPawnCount.Value() + 1);
  offFloor_ = true;
  floorLeft_ = map.currentMapData;
  map.RemoveMapData(*owner);
}

void RecordMotor::Update(float deltaTime) {
  MEMotor::Update(deltaTime);
  // Stopped without arriving: back on the floor once the last step has ended.
  if (offFloor_ && !isMoving && !IsStepping()) Land();
}

void RecordMotor::Land() {
  if (!offFloor_) return;
  offFloor_ = false;
  LowerMovingCount();
  MapElement* owner = Owner();
  MapManager& map = *owner->map;
  const auto floor = floorLeft_.lock();
  if (floor && floor == map.currentMapData) map.RecordMapData(owner->cellPosition, *owner);
}

void RecordMotor::LowerMovingCount() {
  if (InputManager* gate = gate_.Get()) gate->MovingPawnCount.SetValue(gate->MovingPawnCount.Value() - 1);
}

void RecordMotor::OnDestroy() {
  MEMotor::OnDestroy();
  if (!offFloor_) return;
  offFloor_ = false;
  LowerMovingCount();
}
