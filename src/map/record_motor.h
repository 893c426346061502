// RecordMotor: a mover that takes its element off the floor data while it walks and puts it back where it stops.
#pragma once

#include <memory>
#include <vector>

#include "map/me_motor.h"
#include "platform/handle.h"

class InputManager;

// While it walks, the element is in neither the floor data nor the element table (the floor's
// listeners for the cell it left have run) and the input gate's MovingPawnCount is raised;
// when it stops, it is recorded at the cell where it stopped.
class RecordMotor : public MEMotor {
 public:
  // With a path: the base StartMove, then, unless the element is already off the floor,
  // raises MovingPawnCount and takes the element off the floor data. No path: nothing.
  void StartMove(std::optional<Path> path, platform::Vector2Int endPos, QFrame::Action<> arrivedCallBack) override;
  // Also on the floor, not off it for a walk.
  bool RestsAt(platform::Vector2Int cell) const override { return !offFloor_ && MEMotor::RestsAt(cell); }

 protected:
  void Update(float deltaTime) override;
  void OnArrived() override { Land(); }
  void OnDestroy() override;

 private:
  // Lowers MovingPawnCount and records the element at its cell, on the floor it left.
  void Land();
  void LowerMovingCount();

  bool offFloor_ = false;
  // The floor array the element was taken from; after a floor change it is not written back.
  std::weak_ptr<std::vector<std::int32_t>> floorLeft_;
  platform::Handle<InputManager> gate_;
};
