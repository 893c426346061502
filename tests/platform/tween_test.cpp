// Tests of tweens: progress over game time, completion, owners and killing.
#include "platform/tween.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/diagnostic_log.h"

#include "platform/scene.h"

namespace {

// Starts tweens on a scene and drives them by advancing it. Each tween gets an owner handle, a
// duration in seconds, a step callback that receives progress up to 1 and a completion callback;
// either callback may be null. The tests follow a tween through its possible ends: running out,
// losing its owner, being killed, or throwing from a callback. The callbacks capture locals by
// reference, so the scene is only advanced while those locals are alive.
TEST(TweenTest, RunsOverItsDurationEndsAtOneAndCompletesOnce) {
  platform::Scene scene;
  platform::SceneObject& owner = scene.Root().CreateChild("owner");
  std::vector<float> seen;
  int completions = 0;
  scene.Tweens().Start(platform::Handle<platform::Trackable>(&owner),
                       {0.1f, [&](float t) { seen.push_back(t); }, [&] { ++completions; }});
  scene.Advance(0.2);
  // Six calls is what frames of 1/60 second give over 0.1 seconds. Asserting it first also keeps
  // back() from being called on an empty vector.
  ASSERT_GE(seen.size(), 6u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // The scene advances twice the duration, yet progress must stop at 1 and not run past it.
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(scene.Tweens().Count(), 0u);
}

TEST(TweenTest, DestroyedOwnerOrKillDropsTheTweenWithoutCompletion) {
  platform::Scene scene;
  platform::SceneObject& owner = scene.Root().CreateChild("owner");
  int completions = 0;
  scene.Tweens().Start(platform::Handle<platform::Trackable>(&owner), {0.1f, nullptr, [&] { ++completions; }});
  // Owned by the root, so this tween survives the destruction below and only Kill can end it.
  const int killed = scene.Tweens().Start(platform::Handle<platform::Trackable>(&scene.Root()),
                                          {0.1f, nullptr, [&] { ++completions; }});
  scene.DestroyImmediate(owner);
  scene.Tweens().Kill(killed);
  // Five times the duration: either tween would have completed by now had it still been running.
  scene.Advance(0.5);
  EXPECT_EQ(completions, 0);
}

TEST(TweenTest, EasingStartsAndEndsInPlace) {
  EXPECT_FLOAT_EQ(platform::EaseInOutQuad(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(platform::EaseInOutQuad(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(platform::EaseInOutQuad(1.0f), 1.0f);
  // The first half lags behind linear progress; the usual quadratic gives 2 × 0.25² = 0.125.
  EXPECT_LT(platform::EaseInOutQuad(0.25f), 0.25f);
}

TEST(TweenTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  platform::Scene scene;
  platform::SceneObject& owner = scene.Root().CreateChild("owner");
  platform::SceneObject& doomed = scene.Root().CreateChild("doomed");
  int otherCompletions = 0;
  int throwingSteps = 0;
  // With zero duration this completes in the first step. It queues a destruction before throwing,
  // so the step must still carry out that queue after the failure.
  scene.Tweens().Start(platform::Handle<platform::Trackable>(&owner), {0.0f, nullptr, [&] {
                                                                         scene.Destroy(doomed);
                                                                         throw std::runtime_error("completion broke");
                                                                       }});
  scene.Tweens().Start(platform::Handle<platform::Trackable>(&owner), {0.1f,
                                                                       [&](float) {
                                                                         // One frame is far shorter than 0.1 seconds, so this
                                                                         // callback would be called again if the tween were
                                                                         // kept.
                                                                         ++throwingSteps;
                                                                         throw std::runtime_error("step broke");
                                                                       },
                                                                       nullptr});
  scene.Tweens().Start(platform::Handle<platform::Trackable>(&owner), {0.0f, nullptr, [&] { ++otherCompletions; }});
  // Taken while the object still exists; the handle turns false once the object is destroyed.
  const platform::Handle<platform::SceneObject> doomedHandle(&doomed);
  EXPECT_NO_THROW(scene.Step(1.0f / 60.0f));
  // The tweens after the throwing ones ran, what was queued for destruction is gone, and each
  // throwing tween was dropped after its failure.
  EXPECT_EQ(otherCompletions, 1);
  EXPECT_FALSE(doomedHandle);
  EXPECT_EQ(throwingSteps, 1);
  EXPECT_EQ(scene.Tweens().Count(), 0u);
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "completion broke"));
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "step broke"));
  // A second frame confirms the drop: the count of throwing steps stays at 1.
  scene.Step(1.0f / 60.0f);
  EXPECT_EQ(throwingSteps, 1);
}

}  // namespace
