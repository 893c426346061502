// Tests of the sprite animator: own-clock timing, the shared clock, looping and finish listeners.
#include "map/me_animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/message_center.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"

namespace {

using testing::ElementsAre;

class MEAnimatorTest : public testing::Test {
 protected:
  MEAnimatorTest() {
    scene = std::make_unique<platform::Scene>();
    platform::SceneObject& object = scene->Root().CreateChild("element");
    renderer = object.AddComponent<platform::SpriteRenderer>();
    animator = object.AddComponent<MEAnimator>();
    renderer->SetSprite("before");
  }

  // The counter is raised before the broadcast, so the first tick a test sends carries 1, not 0.
  // Tests on the shared clock depend on that number; those on the own clock depend on how many
  // ticks arrive.
  void Tick() { QFrame::MessageCenter::Broadcast(QFrame::MessageType::OnAnimFrameChange, ++clock); }

  std::uint32_t clock = 0;
  std::unique_ptr<platform::Scene> scene;
  platform::SpriteRenderer* renderer = nullptr;
  MEAnimator* animator = nullptr;
};

TEST_F(MEAnimatorTest, OwnClockShowsEachSpriteForItsIntervalAndFinishesPastTheLast) {
  // The two flags after the sprites are isUnitive and isLoop, in that order.
  animator->SetAnim({"s0", "s1", "s2", "s3"}, false, false);
  animator->interval = 3;
  int finished = 0;
  int finishedAtTick = 0;
  animator->Play([&] {
    ++finished;
    finishedAtTick = static_cast<int>(clock);
  });
  std::vector<std::string> shown;
  // With interval 3 the frame advances on ticks 3, 6 and 9, giving s1, s2 and s3. Play itself does
  // not draw frame 0, so "before" stays for ticks 1 and 2. Tick 12 would be frame 4, past the
  // last, so the listener runs once and s3 remains.
  for (int i = 0; i < 15; ++i) {
    Tick();
    shown.push_back(renderer->Sprite());
  }
  EXPECT_THAT(shown, ElementsAre("before", "before", "s1", "s1", "s1", "s2", "s2", "s2", "s3", "s3", "s3", "s3", "s3",
                                 "s3", "s3"));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(finishedAtTick, 12);
  EXPECT_FALSE(animator->isPlaying);
}

TEST_F(MEAnimatorTest, RestartingFromALaterFrameShowsTheFirstSpriteAtOnce) {
  animator->SetAnim({"s0", "s1"}, false, true);
  animator->interval = 1;
  animator->Play({});
  Tick();
  EXPECT_EQ(renderer->Sprite(), "s1");
  // The animator stands at frame 1 here, so going back to frame 0 is a change and is drawn without
  // waiting for a tick.
  animator->Play({});
  EXPECT_EQ(renderer->Sprite(), "s0");
}

TEST_F(MEAnimatorTest, SharedClockTakesTheFrameFromTheTick) {
  animator->SetAnim({"a", "b", "c"}, true, true);
  animator->interval = 2;
  animator->Play({});
  std::vector<std::string> shown;
  // The frame is the tick divided by the interval, wrapped by the sprite count: tick 6 gives 6 / 2
  // = 3, and 3 % 3 = 0 shows "a". Tick 1 gives frame 0, which is no change, so "before" remains.
  for (int i = 0; i < 8; ++i) {
    Tick();
    shown.push_back(renderer->Sprite());
  }
  // Ticks 1 … 8 give frames 0, 1, 1, 2, 2, 3, 3, 4.
  EXPECT_THAT(shown, ElementsAre("before", "b", "b", "c", "c", "a", "a", "b"));
}

TEST_F(MEAnimatorTest, PausedOrStoppedAnimationsIgnoreTicks) {
  animator->SetAnim({"a", "b"}, false, true);
  animator->interval = 1;
  animator->Play({});
  animator->Pause();
  Tick();
  EXPECT_EQ(renderer->Sprite(), "before");
  // Playing is switched back on by hand so that the second half tests Stop on a running animation,
  // not on the paused one.
  animator->isPlaying = true;
  animator->Stop();
  Tick();
  EXPECT_EQ(renderer->Sprite(), "before");
}

TEST_F(MEAnimatorTest, FinishListenersOfEveryPlayStay) {
  std::vector<std::string> calls;
  animator->SetAnim({"x"}, false, false);
  animator->interval = 1;
  animator->Play([&] { calls.push_back("a"); });
  Tick();
  animator->Play([&] { calls.push_back("b"); });
  Tick();
  // The second finish calls the first listener again before the new one, hence "a", then "a" and
  // "b".
  EXPECT_THAT(calls, ElementsAre("a", "a", "b"));
}

// The whole call is ignored, flags included, not just the sprite list.
TEST_F(MEAnimatorTest, AnEmptySpriteListKeepsTheAnimation) {
  animator->SetAnim({"a", "b"}, true, false);
  animator->SetAnim({}, false, true);
  EXPECT_THAT(animator->sprites, ElementsAre("a", "b"));
  EXPECT_TRUE(animator->isUnitive);
  EXPECT_FALSE(animator->isLoop);
}

TEST_F(MEAnimatorTest, EnablingAgainDoesNotDoubleTheClock) {
  animator->SetAnim({"a", "b", "c", "d"}, false, true);
  animator->interval = 1;
  animator->Play({});
  // A listener registered twice would move two frames on one tick and show "c".
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  Tick();
  EXPECT_EQ(renderer->Sprite(), "b");
}

}  // namespace
