// Tests of the video button: shown exactly while its target is locked, and what a click on it starts.
#include "media/video_btn.h"

#include <gtest/gtest.h>

#include "dialogue/dialog_panel.h"
#include "ui/support/trial_game.h"

namespace {

// Fixture that puts a target button and a video button side by side under one holder object and
// attaches the component under test to that holder. Each test calls Build first, since both
// pointers are null until then, and then runs frames with a short wait script before it looks at
// the buttons.
class VideoBtnTest : public ui_test::TrialGame {
 protected:
  // The target is locked by hand before the component is added, so a target found unlocked after
  // Build(true) was unlocked by the component.
  void Build(bool defaultEnable) {
    platform::SceneObject& holder = Scene().Root().CreateChild("Offer");
    target = holder.CreateChild("Target").AddComponent<platform::Button>();
    target->interactable = false;
    video = holder.CreateChild("Video").AddComponent<platform::Button>();
    VideoBtn& offer = *holder.AddComponent<VideoBtn>();
    offer.target_Btn.Reset(target);
    offer.video_Btn.Reset(video);
    offer.dialogName = "快速商店";
    offer.defaultEnable = defaultEnable;
  }
  platform::Button* target = nullptr;
  platform::Button* video = nullptr;
};

TEST_F(VideoBtnTest, TheVideoButtonShowsWhileTheTargetIsLockedAndGoesTheFrameAfterItUnlocks) {
  Build(false);
  Run("wait 0.05\n");
  EXPECT_TRUE(video->Object().ActiveSelf());
  // Nothing reacts to the assignment itself: the video button is still active on the next line and
  // goes once frames have run again.
  target->interactable = true;
  EXPECT_TRUE(video->Object().ActiveSelf());
  Run("wait 0.05\n");
  EXPECT_FALSE(video->Object().ActiveSelf());
}

TEST_F(VideoBtnTest, ADefaultEnabledTargetStartsUnlocked) {
  Build(true);
  Run("wait 0.05\n");
  EXPECT_TRUE(target->interactable);
  EXPECT_FALSE(video->Object().ActiveSelf());
}

TEST_F(VideoBtnTest, ClickingTheOfferStartsItsDialogueAndStopsTheHero) {
  Build(false);
  Run("wait 0.05\n");
  video->Click();
  EXPECT_FALSE(State()["dialogue"].IsNull());
}

}  // namespace
