// The 2D physics body: pushes and the fixed-step integration.
#include "platform/physics_body.h"

#include <algorithm>

#include "platform/field_visitor.h"
#include "platform/game_clock.h"
#include "platform/scene_object.h"

namespace platform {
namespace {

// Floor that keeps the division by mass finite: a mass of 0 gives a unit impulse a velocity change
// of 10000.
constexpr float kMinimumMass = 1e-4f;

}  // namespace

float PhysicsBody2D::EffectiveMass() const { return std::max(mass, kMinimumMass); }

void PhysicsBody2D::AddImpulse(Vector2 impulse) { velocity = velocity + impulse * (1.0f / EffectiveMass()); }

void PhysicsBody2D::AddForce(Vector2 force) { pendingForce_ = pendingForce_ + force; }

void PhysicsBody2D::FixedUpdate() {
  const float step = GameClock::kFixedDeltaTime;
  // Gravity skips the division by mass, so heavy and light bodies fall alike.
  const Vector2 acceleration = pendingForce_ * (1.0f / EffectiveMass()) + kGravity * gravityScale;
  // Forces summed since the last step are spent here; otherwise they would push again every step.
  pendingForce_ = {};
  // Dividing keeps large drag from reversing the motion: drag 50 at step 0.02 halves the velocity.
  velocity = (velocity + acceleration * step) * (1.0f / (1.0f + std::max(drag, 0.0f) * step));
  const Vector3 position = Object().WorldPosition();
  Object().SetWorldPosition({position.x + velocity.x * step, position.y + velocity.y * step, position.z});
}

void PhysicsBody2D::DescribeFields(FieldVisitor& visitor) {
  visitor.Field("mass", mass);
  visitor.Field("gravityScale", gravityScale);
  visitor.Field("drag", drag);
}

}  // namespace platform
