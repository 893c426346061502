// Tests of StoryPanel and StoryEvent: the back button runs the shown story's events, or nothing.
#include "dialogue/story_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialogue/support/dialogue_world.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Adds the back click and the visibility check to DialogueWorld, whose game starts with 30 coins
// and an empty message log. A test tells whether a story's events ran by comparing the coins and
// the log with that start.
class StoryPanelTest : public dialogue_test::DialogueWorld {
 protected:
  // A failed click is reported without ending the test, so the checks after it still run.
  void ClickBack() { EXPECT_TRUE(storyPanel->backBtn->Click()) << "the back button is not usable"; }
  bool StoryShown() const { return storyPanel->Object().ActiveSelf(); }
};

TEST_F(StoryPanelTest, TheBackButtonRunsTheStoryEventsAndTheMainScreenClosesThePanel) {
  screen->OpenStoryPanel("Ending");
  ASSERT_TRUE(StoryShown());
  ClickBack();
  // 30 coins at the start plus 5 from the story's events.
  EXPECT_EQ(data->playerAttributes.coin, 35);
  EXPECT_THAT(Messages(), ElementsAre("故事讲完了"));
  EXPECT_FALSE(StoryShown());
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(StoryPanelTest, AStoryWithoutStoryEventRunsNothingOnBack) {
  screen->OpenStoryPanel("Quiet");
  ClickBack();
  EXPECT_EQ(data->playerAttributes.coin, 30);
  EXPECT_THAT(Messages(), IsEmpty());
  EXPECT_FALSE(StoryShown());
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(StoryPanelTest, OnlyTheStoryShownNowCounts) {
  screen->OpenStoryPanel("Ending");
  scene->RunFrames(1);
  screen->OpenStoryPanel("Quiet");
  scene->RunFrames(1);  // the replaced story is destroyed at the end of the frame
  ClickBack();
  // Still 30: the events of the replaced "Ending" story did not run.
  EXPECT_EQ(data->playerAttributes.coin, 30);
  screen->OpenStoryPanel("Ending");
  scene->RunFrames(1);
  ClickBack();
  // Coming from 30, 35 means the events ran exactly once, though "Ending" was opened twice.
  EXPECT_EQ(data->playerAttributes.coin, 35);
}

}  // namespace
