// The 2D physics body: a point mass under gravity that moves its object each fixed step.
#pragma once

#include "platform/component.h"
#include "platform/vector.h"

namespace platform {

// A body with no shape: it does not collide. Each fixed step (0.02 s, FixedUpdate) it adds
// the pending force and gravity to its velocity, applies linear drag, and moves its object's
// world position by velocity × step (semi-implicit Euler), so the same pushes give the same
// path on every run. A disabled body neither moves nor accelerates.
class PhysicsBody2D : public Component {
 public:
  static constexpr Vector2 kGravity{0.0f, -9.81f};

  float mass = 1.0f;
  float gravityScale = 1.0f;
  // Velocity lost per second as a fraction: each step multiplies it by 1 / (1 + drag × step).
  float drag = 0.0f;
  // World units per second.
  Vector2 velocity;

  // Changes the velocity at once by impulse / mass.
  void AddImpulse(Vector2 impulse);
  // Pushes during the next fixed step only: the velocity changes by force / mass × step.
  void AddForce(Vector2 force);

  // The mass used for pushes: a mass of zero or less counts as a tiny positive one.
  float EffectiveMass() const;

  void DescribeFields(FieldVisitor& visitor) override;

 protected:
  void FixedUpdate() override;

 private:
  Vector2 pendingForce_;
};

}  // namespace platform
