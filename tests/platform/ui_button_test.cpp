// Tests of buttons and UI events: when a click counts, and listeners added and removed at any time.
#include "platform/ui/ui_button.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/canvas_group.h"
#include "platform/scene.h"

namespace {

using platform::Button;
using platform::ListenerId;
using platform::UiEvent;

// The defaults describe a button that can be clicked, so a case names just the settings it
// changes. `clicked` is the expected result, not a setting, and has to be set to false by hand
// where a click should be refused.
struct UsableCase {
  const char* name;
  bool interactable = true;
  bool componentEnabled = true;
  bool objectActive = true;
  bool parentActive = true;
  bool groupInteractable = true;
  bool groupEnabled = true;
  bool clicked = true;
};

class ButtonUsableTest : public testing::TestWithParam<UsableCase> {};

TEST_P(ButtonUsableTest, ClicksOnlyWhenUsable) {
  const UsableCase& c = GetParam();
  platform::Scene scene;
  auto& panel = scene.Root().CreateChild("Panel");
  auto& object = panel.CreateChild("Ok_Btn");
  // The group sits on the parent, not on the button's own object, so the button has to look up
  // through its ancestors to find it.
  auto* group = panel.AddComponent<platform::CanvasGroup>();
  auto* button = object.AddComponent<Button>();
  int clicks = 0;
  // Added before any setting changes: the listener stays in place throughout, and what varies is
  // whether the click reaches it.
  button->onClick.AddListener([&] { ++clicks; });

  button->interactable = c.interactable;
  button->SetEnabled(c.componentEnabled);
  object.SetActive(c.objectActive);
  panel.SetActive(c.parentActive);
  group->interactable = c.groupInteractable;
  group->SetEnabled(c.groupEnabled);

  // The three checks must agree: what the button says about itself, what Click returns, and
  // whether the listener ran.
  EXPECT_EQ(button->IsUsable(), c.clicked);
  EXPECT_EQ(button->Click(), c.clicked);
  EXPECT_EQ(clicks, c.clicked ? 1 : 0);
}

// The last case keeps `clicked` true: its group forbids interaction, but a disabled group is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Rules, ButtonUsableTest,
    testing::Values(UsableCase{.name = "Usable"},
                    UsableCase{.name = "NotInteractable", .interactable = false, .clicked = false},
                    UsableCase{.name = "ComponentDisabled", .componentEnabled = false, .clicked = false},
                    UsableCase{.name = "ObjectHidden", .objectActive = false, .clicked = false},
                    UsableCase{.name = "ParentHidden", .parentActive = false, .clicked = false},
                    UsableCase{.name = "GroupNotInteractable", .groupInteractable = false, .clicked = false},
                    UsableCase{.name = "DisabledGroupHasNoSay", .groupInteractable = false, .groupEnabled = false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ButtonTest, BecomesUsableAgainWhenTheFlagReturns) {
  platform::Scene scene;
  auto* button = scene.Root().CreateChild("Undo_Btn").AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  button->interactable = false;
  // This click is lost, not kept for later: the count is 1 at the end, not 2.
  button->Click();
  button->interactable = true;
  button->Click();
  EXPECT_EQ(clicks, 1);
}

// Raises its event, as a control raises its own.
struct Control {
  UiEvent<Control, int> changed;
  void Change(int value) { changed.Raise(value); }
};

class UiEventTest : public testing::Test {
 protected:
  Control control;
  // Tests add and remove listeners through this reference but raise through control.Change. It
  // must be declared after `control`, which it refers to.
  UiEvent<Control, int>& event = control.changed;
  std::vector<std::string> calls;

  ListenerId Record(const std::string& label) {
    return event.AddListener([this, label](int value) { calls.push_back(label + std::to_string(value)); });
  }
};

TEST_F(UiEventTest, ListenersRunInTheOrderAddedAndCanBeRemovedById) {
  const ListenerId a = Record("a");
  const ListenerId b = Record("b");
  Record("c");
  EXPECT_NE(a, b);
  EXPECT_TRUE(event.RemoveListener(b));
  EXPECT_FALSE(event.RemoveListener(b));
  // 0 is the id that stands for no listener; AddListener returns it when given an empty function.
  EXPECT_FALSE(event.RemoveListener(0));
  control.Change(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1"}));
  event.RemoveAllListeners();
  control.Change(2);
  // Still the two calls from the first raise, so the second one reached nobody.
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST_F(UiEventTest, AnEmptyFunctionIsNotAdded) {
  // Adding nothing is not an error, but calling an empty std::function would throw, so it must not
  // enter the list.
  EXPECT_EQ(event.AddListener({}), 0u);
  EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST_F(UiEventTest, ChangesDuringInvokeApplyToListenersNotYetReached) {
  ListenerId later = 0;
  ListenerId self = 0;
  // The ids are captured by reference because they are assigned after this function is created.
  // The list loses two listeners and gains one while the raise is walking through it, and one of
  // those removed is the function now running.
  self = event.AddListener([&](int) {
    calls.push_back("self");
    event.RemoveListener(self);
    event.RemoveListener(later);
    Record("added");
  });
  later = Record("later");
  control.Change(1);
  // "later" was removed before its turn, and "added" joined too late for this raise. The second
  // raise then finds "added" alone.
  EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
  control.Change(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "added2"}));
}

TEST_F(UiEventTest, RemovingAllFromAListenerStopsTheRest) {
  // Removes itself as well as "after" while it is running; the raise must then find nothing more
  // to call.
  event.AddListener([&](int) { event.RemoveAllListeners(); });
  Record("after");
  control.Change(1);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST_F(UiEventTest, AThrowingListenerLeavesTheEventUsable) {
  // Added first, so that its exception keeps "after" from being reached in the first raise.
  const ListenerId thrower = event.AddListener([](int) { throw std::runtime_error("boom"); });
  Record("after");
  EXPECT_THROW(control.Change(1), std::runtime_error);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(event.RemoveListener(thrower));
  // The removal has to take effect at once. An event that still believed a raise was running after
  // the exception might merely put it off.
  EXPECT_EQ(event.ListenerCount(), 1u);
  control.Change(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"after2"}));
}

}  // namespace
