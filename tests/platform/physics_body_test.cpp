// Tests of the 2D physics body: impulses, gravity, drag and the fixed-step path of its object.
#include "platform/physics_body.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/game_clock.h"
#include "platform/scene.h"

namespace {

using platform::PhysicsBody2D;
using platform::Vector2;

constexpr float kStep = platform::GameClock::kFixedDeltaTime;

class PhysicsBodyTest : public testing::Test {
 protected:
  // Runs frames of exactly one fixed step; the first frame starts the body, the rest move it.
  void RunSteps(int steps) {
    // The loop runs steps + 1 times: RunSteps(3) makes four frames, of which three move a body
    // that has not started yet.
    for (int i = 0; i <= steps; ++i) scene.Step(kStep);
  }

  // Members are initialised in this order, so the scene must stand before the object created in
  // it, and the object before its body.
  platform::Scene scene;
  platform::SceneObject& number = scene.Root().CreateChild("Number");
  PhysicsBody2D& body = *number.AddComponent<PhysicsBody2D>();
};

TEST_F(PhysicsBodyTest, AnImpulseSetsOffABallisticPath) {
  // After n steps of semi-implicit Euler: x = n v dt, y = n v dt + g s dt² n (n + 1) / 2.
  const struct {
    float mass;
    float gravityScale;
    Vector2 impulse;
  } cases[] = {
      {1.0f, 1.0f, {1.0f, 3.0f}},
      {100.0f, 1.0f, {85.0f, 140.0f}},
      {50.0f, 0.5f, {-60.0f, 130.0f}},
      {2.0f, 0.0f, {0.0f, -4.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mass " << c.mass << ", impulse " << c.impulse.x << "," << c.impulse.y);
    platform::Scene local;
    auto& object = local.Root().CreateChild("Number");
    object.LocalTransform().position = {2.0f, 1.0f, 0.0f};
    auto& launched = *object.AddComponent<PhysicsBody2D>();
    launched.mass = c.mass;
    launched.gravityScale = c.gravityScale;
    launched.AddImpulse(c.impulse);
    // The impulse is divided by the mass and changes the velocity at once, before any step: 85 at
    // mass 100 gives 0.85.
    EXPECT_FLOAT_EQ(launched.velocity.x, c.impulse.x / c.mass);
    EXPECT_FLOAT_EQ(launched.velocity.y, c.impulse.y / c.mass);
    const int n = 40;
    for (int i = 0; i <= n; ++i) local.Step(kStep);
    const float vx = c.impulse.x / c.mass;
    const float vy = c.impulse.y / c.mass;
    const float g = -9.81f * c.gravityScale;
    EXPECT_NEAR(object.WorldPosition().x, 2.0f + n * vx * kStep, 1e-3f);
    // Gravity is added to the velocity before the position moves, so step k already travels with k
    // shares of it. For n = 40 they sum to 40 · 41 / 2 = 820; moving first would give 780.
    EXPECT_NEAR(object.WorldPosition().y, 1.0f + n * vy * kStep + g * kStep * kStep * n * (n + 1) / 2.0f, 1e-3f);
    EXPECT_NEAR(launched.velocity.y, vy + g * kStep * n, 1e-3f);
  }
}

TEST_F(PhysicsBodyTest, AForcePushesForOneStepOnly) {
  body.gravityScale = 0.0f;
  body.mass = 2.0f;
  body.AddForce({100.0f, 0.0f});
  RunSteps(3);
  // The acceleration is 100 / 2 = 50 and acts during one step. A force that was not cleared would
  // make the velocity three times as large after three steps.
  EXPECT_FLOAT_EQ(body.velocity.x, 100.0f / 2.0f * kStep);
  EXPECT_NEAR(number.WorldPosition().x, 3 * body.velocity.x * kStep, 1e-5f);
}

TEST_F(PhysicsBodyTest, DragSlowsEachStepByTheSameFactor) {
  body.gravityScale = 0.0f;
  body.drag = 5.0f;
  body.AddImpulse({10.0f, 0.0f});
  RunSteps(10);
  // Dividing by 1 + drag · dt, instead of multiplying by 1 − drag · dt, keeps the factor above
  // zero for large drags too, so the velocity cannot change sign.
  EXPECT_NEAR(body.velocity.x, 10.0f * std::pow(1.0f / (1.0f + 5.0f * kStep), 10.0f), 1e-4f);
}

TEST_F(PhysicsBodyTest, MovesTheObjectInWorldSpaceUnderAnyParent) {
  platform::SceneObject& canvas = scene.Root().CreateChild("Canvas");
  canvas.LocalTransform().position = {5.0f, 5.0f, 0.0f};
  canvas.LocalTransform().scale = {2.0f, 2.0f, 1.0f};
  number.SetParent(canvas);
  // The canvas sits at 5 with scale 2, so world 6 is local 0.5. One world unit further is world 7
  // and local 1; adding the velocity to the local position would end at local 1.5, world 8.
  number.SetWorldPosition({6.0f, 6.0f, 0.0f});
  body.gravityScale = 0.0f;
  body.AddImpulse({1.0f, 0.0f});
  RunSteps(50);
  EXPECT_NEAR(number.WorldPosition().x, 7.0f, 1e-4f);
  EXPECT_NEAR(number.LocalTransform().position.x, 1.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, ADisabledBodyStaysPutAndAZeroMassStaysFinite) {
  body.SetEnabled(false);
  body.AddImpulse({1.0f, 1.0f});
  RunSteps(5);
  EXPECT_EQ(number.WorldPosition(), platform::Vector3());

  body.SetEnabled(true);
  // Dividing by this mass would give infinity or NaN. The checks ask only for finite results, not
  // for a particular speed.
  body.mass = 0.0f;
  body.AddImpulse({1.0f, 0.0f});
  RunSteps(5);
  EXPECT_TRUE(std::isfinite(number.WorldPosition().x));
  EXPECT_TRUE(std::isfinite(body.velocity.x));
}

TEST_F(PhysicsBodyTest, TheSamePushGivesTheSamePathOnEveryRun) {
  // Each run builds its own scene, so nothing can carry over from the first to the second.
  const auto run = [] {
    platform::Scene local;
    auto& object = local.Root().CreateChild("Number");
    auto& launched = *object.AddComponent<PhysicsBody2D>();
    launched.mass = 100.0f;
    launched.drag = 0.5f;
    launched.AddImpulse({-97.0f, 143.0f});
    local.Advance(0.8);
    return object.WorldPosition();
  };
  const platform::Vector3 first = run();
  // Exact equality is intended here, without a tolerance. The next check makes sure that the body
  // really moved, as two resting bodies would match too.
  EXPECT_EQ(run(), first);
  EXPECT_LT(first.x, -0.5f);
}

}  // namespace
