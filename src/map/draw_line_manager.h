// DrawLineManager: the two fading lines of the last tap: the planned route and the blocked remainder.
#pragma once

#include "framework/game_manager_base.h"
#include "platform/handle.h"

namespace platform {
class LineRenderer;
}

class DrawLineManager : public QFrame::GameManagerBase {
 public:
  platform::Handle<platform::LineRenderer> movingLine;
  platform::Handle<platform::LineRenderer> obstacleLine;
  // Transparency lost per second.
  float speed = 1.0f;

  // Set the line's material alpha, keeping its colour; nothing when the line is not set.
  void SetMovingLineLineAlpha(float alpha);
  void SetObstacleLineLineAlpha(float alpha);

  // "movingLine", "obstacleLine", "speed".
  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  // Fades each visible line by frame time × speed, down to 0.
  void Update(float deltaTime) override;
};
