// Tests of tweens: progress over game time, completion, owners and killing.
#include "platform/tween.h"

#include <gtest/gtest.h>

#include "platform/scene.h"

namespace {

TEST(TweenTest, RunsOverItsDurationEndsAtOneAndCompletesOnce) {
  platform::Scene scene;
  platform::SceneObject& owner = scene.Root().CreateChild("owner");
  std::vector<float> seen;
  int completions = 0;
  scene.Tweens().Start(platform::Handle<platform::Trackable>(&owner),
                       {0.1f, [&](float t) { seen.push_back(t); }, [&] { ++completions; }});
  scene.Advance(0.2);
  ASSERT_GE(seen.size(), 6u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(scene.Tweens().Count(), 0u);
}

TEST(TweenTest, DestroyedOwnerOrKillDropsTheTweenWithoutCompletion) {
  platform::Scene scene;
  platform::SceneObject& owner = scene.Root().CreateChild("owner");
  int completions = 0;
  scene.Tweens().Start(platform::Handle<platform::Trackable>(&owner), {0.1f, nullptr, [&] { ++completions; }});
  const int killed = scene.Tweens().Start(platform::Handle<platform::Trackable>(&scene.Root()),
                                          {0.1f, nullptr, [&] { ++completions; }});
  scene.DestroyImmediate(owner);
  scene.Tweens().Kill(killed);
  scene.Advance(0.5);
  EXPECT_EQ(completions, 0);
}

TEST(TweenTest, EasingStartsAndEndsInPlace) {
  EXPECT_FLOAT_EQ(platform::EaseInOutQuad(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(platform::EaseInOutQuad(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(platform::EaseInOutQuad(1.0f), 1.0f);
  EXPECT_LT(platform::EaseInOutQuad(0.25f), 0.25f);
}

}  // namespace
