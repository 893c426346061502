// Tests of canvas groups: how nested groups combine alpha, tap catching and interactivity.
#include "platform/canvas_group.h"

#include <gtest/gtest.h>

#include "platform/scene.h"

namespace {

using platform::CanvasGroup;
using platform::SceneObject;

// Builds a chain of panel, row and button with a group on the panel and another on the row, then
// asks for the combined state at different depths. Each query starts at the given object and takes
// in the groups on it and on its ancestors, so the button feels both groups while the panel feels
// just its own. The members are initialised in the order they are declared, so each parent must
// stay above the objects and components created from it.
class CanvasGroupTest : public testing::Test {
 protected:
  platform::Scene scene;
  SceneObject& panel = scene.Root().CreateChild("Panel");
  SceneObject& row = panel.CreateChild("Row");
  SceneObject& button = row.CreateChild("Button");
  CanvasGroup& outer = *panel.AddComponent<CanvasGroup>();
  CanvasGroup& inner = *row.AddComponent<CanvasGroup>();
};

TEST_F(CanvasGroupTest, AlphasMultiplyDownTheTree) {
  outer.alpha = 0.5f;
  inner.alpha = 0.5f;
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(button), 0.25f);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(panel), 0.5f);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(scene.Root()), 1.0f);
}

TEST_F(CanvasGroupTest, AnyGroupOnTheWayUpCanLetTapsThroughOrBlockInteraction) {
  EXPECT_TRUE(CanvasGroup::CatchesTaps(button));
  outer.blocksRaycasts = false;
  EXPECT_FALSE(CanvasGroup::CatchesTaps(button));
  // Letting taps through is separate from interactivity, so the outer group's change leaves this
  // answer alone.
  EXPECT_TRUE(CanvasGroup::IsInteractable(button));
  inner.interactable = false;
  EXPECT_FALSE(CanvasGroup::IsInteractable(button));
  // The inner group sits on the row, below the panel, and a group does not act on its ancestors.
  EXPECT_TRUE(CanvasGroup::IsInteractable(panel));
}

TEST_F(CanvasGroupTest, ADisabledGroupHasNoEffect) {
  outer.alpha = 0.0f;
  outer.blocksRaycasts = false;
  outer.interactable = false;
  // This disables the component and not the panel, so the values set above stay stored but no
  // longer count.
  outer.SetEnabled(false);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(button), 1.0f);
  EXPECT_TRUE(CanvasGroup::CatchesTaps(button));
  EXPECT_TRUE(CanvasGroup::IsInteractable(button));
}

}  // namespace
