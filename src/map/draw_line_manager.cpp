// DrawLineManager: line transparency and its decay.
#include "map/draw_line_manager.h"

#include <algorithm>

#include "platform/field_visitor.h"
#include "platform/line_renderer.h"

namespace {

void SetAlpha(const platform::Handle<platform::LineRenderer>& line, float alpha) {
  if (platform::LineRenderer* renderer = line.Get()) renderer->materialColor.a = alpha;
}

// The clamp ends a fade at exactly 0, which makes the comparison with 0 a reliable test for a line
// that has finished. With speed 1 and frames of 0.25 s, alpha goes 1, 0.75, 0.5, 0.25, 0, and
// later frames leave the material alone.
void FadeLine(const platform::Handle<platform::LineRenderer>& line, float loss) {
  platform::LineRenderer* renderer = line.Get();
  if (renderer == nullptr || renderer->materialColor.a == 0.0f) return;
  renderer->materialColor.a = std::max(0.0f, renderer->materialColor.a - loss);
}

}  // namespace

void DrawLineManager::SetMovingLineLineAlpha(float alpha) { SetAlpha(movingLine, alpha); }

void DrawLineManager::SetObstacleLineLineAlpha(float alpha) { SetAlpha(obstacleLine, alpha); }

void DrawLineManager::Update(float deltaTime) {
  // Both lines lose the same amount per frame, so two lines drawn by one tap fade out together.
  FadeLine(movingLine, deltaTime * speed);
  FadeLine(obstacleLine, deltaTime * speed);
}

void DrawLineManager::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("movingLine", movingLine);
  visitor.Field("obstacleLine", obstacleLine);
  visitor.Field("speed", speed);
}
