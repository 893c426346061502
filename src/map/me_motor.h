// MEMotor: walks an element along a path of cells at a fixed speed, gliding between cell centres.
#pragma once

#include <optional>
#include <vector>

#include "framework/action.h"
#include "map/me_component.h"
#include "platform/vector.h"

class MapManager;

// The plain mover. Each frame: with no step under way, it takes the next cell of the path as
// the element's cell (so the element occupies it from the start of the step) and reports it,
// or, when the path is used up, stops and reports the arrival; during a step it moves the
// picture by frame time × moveSpeed cells, the excess carrying into the next step.
class MEMotor : public MEComponent {
 public:
  using Path = std::vector<platform::Vector2Int>;

  // Cells per second.
  float moveSpeed = 10.0f;
  bool isMoving = false;
  // The cells still to step into, first to last; none after Stop.
  std::optional<Path> workingPath;
  // Where the picture comes from in the current step; the element's cell when no step is under way.
  platform::Vector2Int lastPositon{5, 5};
  // Progress of the current step, 0 at its start and 1 at its end.
  float cellMoveProcess = 0.0f;
  platform::Vector2Int endPos;
  QFrame::Action<> arrivedCallBack;

  // Follows `path` (which may be empty: arrival on the next frame) towards endPos; a new path
  // replaces the old one after the step under way. No path: nothing.
  virtual void StartMove(std::optional<Path> path, platform::Vector2Int endPos, QFrame::Action<> arrivedCallBack);
  // Drops the path; the step under way still glides to its cell, without arrival or callback.
  void Stop();
  // The picture's cell becomes the element's cell.
  virtual void Init();

  // True while a step is under way.
  bool IsStepping();
  // Whether it stands still in `cell` as a mover just initialised there does: no path was ever
  // given (or Stop dropped it), no step under way.
  virtual bool RestsAt(platform::Vector2Int cell) const;

  // "moveSpeed".
  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void Update(float deltaTime) override;
  virtual void OnChangeCell() {}
  virtual void OnArrived() {}
  virtual void OnMoveProcessChange() {}

  MapManager* Map();
};
