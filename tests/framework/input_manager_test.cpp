// Tests of the input gate: its four reasons and the pause panel.
#include "framework/input_manager.h"

#include <gtest/gtest.h>

#include "platform/scene.h"

namespace {

// Members are built in the order declared, so the scene exists before the panel and the gate are
// created in it.
class InputManagerTest : public testing::Test {
 protected:
  // The panel is hidden and handed to the gate before InitSelf runs, so each test starts with an
  // open gate.
  void SetUp() override {
    panel.SetActive(false);
    gate->pause_Panel = platform::Handle<platform::SceneObject>(&panel);
    gate->InitSelf();
  }
  platform::Scene scene;
  platform::SceneObject& panel = scene.Root().CreateChild("Pause_Panel");
  InputManager* gate = scene.Root().CreateChild("InputManager").AddComponent<InputManager>();
};

TEST_F(InputManagerTest, OverlappingFadesCloseTheGateUntilBothEnd) {
  std::vector<bool> shown;
  // The running count goes 1, 2, 1, 0. One fade ending while another runs must not open the gate;
  // only the return to zero does.
  for (int delta : {+1, +1, -1, -1}) {
    gate->FadingCount.SetValue(gate->FadingCount.Value() + delta);
    shown.push_back(gate->IsPaused());
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false}));
}

TEST_F(InputManagerTest, StoryModeOutlastsABattle) {
  gate->IsBattling.SetValue(true);
  gate->EnterStoryLine.SetValue(true);
  gate->IsBattling.SetValue(false);
  EXPECT_TRUE(gate->IsPaused());
  gate->EnterStoryLine.SetValue(false);
  EXPECT_FALSE(gate->IsPaused());
}

TEST_F(InputManagerTest, OnlyRealChangesRetestTheGate) {
  panel.SetActive(true);  // as a scene may author it
  gate->IsBattling.SetValue(false);
  EXPECT_TRUE(gate->IsPaused());  // no change, no listener, panel untouched
  gate->MovingPawnCount.SetValue(1);
  gate->MovingPawnCount.SetValue(0);
  EXPECT_FALSE(gate->IsPaused());
}

TEST_F(InputManagerTest, ACounterBelowZeroKeepsTheGateOpen) {
  // The gate stays open at -1, so a counter closes it only when above zero. The fade then shows
  // that other reasons still count.
  gate->MovingPawnCount.SetValue(-1);
  EXPECT_FALSE(gate->IsPaused());
  gate->FadingCount.SetValue(1);
  EXPECT_TRUE(gate->IsPaused());
}

}  // namespace
