// Tests of colour and transparency tweens: start value, end value, take-over and owners.
#include "platform/color_tweens.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/canvas_group.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"

namespace {

using platform::Color;
using testing::ElementsAre;

// Runs colour and alpha tweens on a scene's clock and checks the animated value and the callbacks
// at chosen moments. A tween is started by a free function, moves only when the scene advances,
// and reports its end by appending a name to a shared list, so the order of that list is the order
// of completion. Further cases cover a second tween on the same value, the loss of the owner, a
// duration of zero and the easing curve.
constexpr Color kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kClearWhite{1.0f, 1.0f, 1.0f, 0.0f};

class ColorTweensTest : public testing::Test {
 protected:
  platform::Scene scene;
  platform::SceneObject& element = scene.Root().CreateChild("Element");
  platform::SpriteRenderer& sprite = *element.AddComponent<platform::SpriteRenderer>();
  std::vector<std::string> completed;
};

TEST_F(ColorTweensTest, ASpriteFadesFromItsColourWhenTheTweenBeginsToTheTarget) {
  platform::TweenColor(sprite, kOpaqueWhite, 0.5f, [&] { completed.push_back("fade"); });
  // The tween reads its start value at its first step, so it fades from clear white; had it read
  // the colour at the call, there would be no change to see.
  sprite.color = kClearWhite;  // set after the call, before the tween's first step
  // Half of the 0.5 s has passed, so alpha is near 0.5; the tolerance leaves room for time moving
  // in frames.
  scene.Advance(0.25);
  EXPECT_NEAR(sprite.color.a, 0.5f, 0.05f);
  EXPECT_EQ(sprite.color.r, 1.0f);
  EXPECT_TRUE(completed.empty());
  scene.Advance(0.3);
  EXPECT_EQ(sprite.color, kOpaqueWhite);
  EXPECT_THAT(completed, ElementsAre("fade"));
}

TEST_F(ColorTweensTest, TheNewestTweenOfAValueTakesOverAndTheOlderStillCompletes) {
  // A fade-in of 0.5 s, overtaken after 0.1 s by a fade-out of 0.2 s that ends first.
  sprite.color = kClearWhite;
  platform::TweenColor(sprite, kOpaqueWhite, 0.5f, [&] { completed.push_back("in"); });
  scene.Advance(0.1);
  const float reached = sprite.color.a;
  EXPECT_GT(reached, 0.0f);
  platform::TweenColor(sprite, kClearWhite, 0.2f, [&] { completed.push_back("out"); });
  // The clock is now at 0.35 s: the fade-out ran from 0.1 s to 0.3 s and is done, while the
  // fade-in still has until 0.5 s.
  scene.Advance(0.25);
  EXPECT_EQ(sprite.color, kClearWhite);
  EXPECT_THAT(completed, ElementsAre("out"));
  // At 0.6 s the older tween has also run out: it calls back, but must not write its own target
  // over the newer result.
  scene.Advance(0.25);
  EXPECT_EQ(sprite.color, kClearWhite);
  EXPECT_THAT(completed, ElementsAre("out", "in"));
}

TEST_F(ColorTweensTest, ATweenEndsWithoutItsCallbackWhenItsOwnerIsDestroyed) {
  // The animated colour is a local variable that outlives the sprite; the sprite is passed only as
  // the owner whose life bounds the tween.
  Color caption{0.0f, 0.0f, 0.0f, 0.0f};
  platform::TweenColor(sprite, caption, kOpaqueWhite, 0.5f, [&] { completed.push_back("caption"); });
  scene.Advance(0.1);
  const Color reached = caption;
  scene.DestroyImmediate(element);
  scene.Advance(1.0);
  EXPECT_EQ(caption, reached);
  EXPECT_TRUE(completed.empty());
  // The tween must also leave the scene's list, not merely stop writing.
  EXPECT_EQ(scene.Tweens().Count(), 0u);
}

TEST_F(ColorTweensTest, ZeroDurationReachesTheTargetAtTheNextStep) {
  platform::TweenColor(sprite, {0.2f, 0.4f, 0.6f, 0.8f}, 0.0f, [&] { completed.push_back("now"); });
  // Even with no duration the call itself changes nothing; the sprite still has its initial colour
  // until a frame runs.
  EXPECT_EQ(sprite.color, kOpaqueWhite);
  scene.RunFrames(1);
  EXPECT_EQ(sprite.color, (Color{0.2f, 0.4f, 0.6f, 0.8f}));
  EXPECT_THAT(completed, ElementsAre("now"));
}

TEST_F(ColorTweensTest, AGroupsAlphaEasesToItsTarget) {
  auto& cover = *scene.Root().CreateChild("Cover").AddComponent<platform::CanvasGroup>();
  platform::TweenAlpha(cover, 0.0f, 0.5f, [&] { completed.push_back("uncovered"); });
  scene.Advance(0.1);
  // Taken at 0.1 s of 0.5 s, where a linear fade from 1 to 0 would already be at 0.8.
  const float early = cover.alpha;
  scene.Advance(0.15);
  EXPECT_NEAR(cover.alpha, 0.5f, 0.05f);
  // The default easing starts slowly: the first fifth of the time covers less than a fifth of the way.
  EXPECT_GT(early, 0.8f);
  scene.Advance(0.3);
  EXPECT_EQ(cover.alpha, 0.0f);
  EXPECT_THAT(completed, ElementsAre("uncovered"));
}

TEST(LerpColorTest, InterpolatesEachComponent) {
  EXPECT_EQ(platform::LerpColor({0, 0, 0, 0}, {1, 0.5f, 0, 1}, 0.5f), (Color{0.5f, 0.25f, 0, 0.5f}));
}

}  // namespace
