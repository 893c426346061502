// Tests of EasyBehaviour: listeners removed at destruction and the delayed callbacks.
#include "framework/easy_behaviour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/diagnostic_log.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace {

using QFrame::Action;
using QFrame::MessageCenter;
using QFrame::MessageType;
using testing::ElementsAre;

// Exercises a behaviour component's message subscriptions and delayed callbacks inside a real
// scene. Listening records each message it hears as text, so a test can compare what arrived and
// in what order. The fixture puts one such component on a child object; the tests then broadcast
// through MessageCenter, or move scene time on with Step and Advance, and check which callbacks
// ran. The destruction tests rely on RemoveListener throwing once a channel has no listeners left,
// which shows that the component withdrew its subscriptions.
class Listening : public QFrame::EasyBehaviour {
 public:
  std::vector<std::string> heard;
  // Uses two channels with different argument lists, so the cleanup has to cope with a listener
  // without arguments and one with an argument.
  void ListenTwice() {
    AddMessageListener(MessageType::OnSettingChange, Action<>(this, &Listening::OnSetting));
    AddMessageListener(MessageType::OnAnimFrameChange, Action<unsigned>(this, &Listening::OnFrame));
  }
  void OnSetting() { heard.push_back("setting"); }
  void OnFrame(unsigned frame) { heard.push_back("frame " + std::to_string(frame)); }
};

class EasyBehaviourTest : public testing::Test {
 protected:
  platform::Scene scene;
  // Member order matters: the scene is built before the object created in it, and the object
  // before the component added to it.
  platform::SceneObject& object = scene.Root().CreateChild("object");
  Listening* behaviour = object.AddComponent<Listening>();
};

TEST_F(EasyBehaviourTest, ListenersAreRemovedWhenTheComponentIsDestroyed) {
  behaviour->ListenTwice();
  MessageCenter::Broadcast(MessageType::OnSettingChange);
  MessageCenter::Broadcast(MessageType::OnAnimFrameChange, 7u);
  EXPECT_THAT(behaviour->heard, ElementsAre("setting", "frame 7"));
  scene.DestroyImmediate(object);
  // With both channels gone, removing again is the "no such channel" error.
  EXPECT_THROW(MessageCenter::RemoveListener(MessageType::OnSettingChange, Action<>([] {})),
               QFrame::MessageCenterError);
  MessageCenter::Broadcast(MessageType::OnSettingChange);  // nobody listens: nothing happens
}

TEST_F(EasyBehaviourTest, DestroyingAComponentWithoutListenersDoesNothing) {
  scene.DestroyImmediate(object);
  EXPECT_FALSE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, ""));
}

TEST_F(EasyBehaviourTest, DelayZeroCallsBackOnALaterFrameNeverInsideDelay) {
  int calls = 0;
  behaviour->Delay(0, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  scene.Step(1.0f / 60);
  EXPECT_EQ(calls, 1);
}

TEST_F(EasyBehaviourTest, DelayWithValuePassesIt) {
  std::string got;
  behaviour->Delay<std::string>(0.5f, Action<std::string>([&](const std::string& value) { got = value; }), "hello");
  // 0.4 s falls short of the 0.5 s wait; the next 0.2 s brings the total to 0.6 s and ends it.
  scene.Advance(0.4);
  EXPECT_EQ(got, "");
  scene.Advance(0.2);
  EXPECT_EQ(got, "hello");
}

TEST_F(EasyBehaviourTest, DelayWithElapsedTimeSeesRunningSumsThenTheTime) {
  std::vector<float> seen;
  behaviour->DelayWithElapsedTime(
      1.0f, [&](float elapsed) { seen.push_back(elapsed); }, 0.3f);
  scene.Advance(2.0);
  ASSERT_EQ(seen.size(), 5u);
  // Steps of 0.3 add up to 0.3, 0.6, 0.9 and 1.2. The sum that passes 1.0 is still reported, and
  // one last call then gives the requested time itself.
  const float expected[] = {0.3f, 0.6f, 0.9f, 1.2f, 1.0f};
  // Repeated float addition of 0.3 is not exact, hence the small tolerance.
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-6) << i;
}

TEST_F(EasyBehaviourTest, DelayWithElapsedTimeOfZeroCallsOnceAtStart) {
  std::vector<float> seen;
  behaviour->DelayWithElapsedTime(
      0.0f, [&](float elapsed) { seen.push_back(elapsed); }, 0.1f);
  // Nothing has moved the scene on, so this call came from within DelayWithElapsedTime, whereas
  // Delay with zero waits for a later frame.
  EXPECT_THAT(seen, ElementsAre(0.0f));
}

TEST_F(EasyBehaviourTest, DelayEndsWithoutCallingBackWhenTheObjectIsDeactivated) {
  int calls = 0;
  behaviour->Delay(0.1f, [&] { ++calls; });
  // Switching the object off ends the pending wait, and switching it on again does not resume it,
  // so even five times the delay brings no call.
  object.SetActive(false);
  object.SetActive(true);
  scene.Advance(0.5);
  EXPECT_EQ(calls, 0);
}

TEST_F(EasyBehaviourTest, AnEmptyCallbackFailsWhenTheWaitEnds) {
  behaviour->Delay(0.1f, Action<>());
  // An empty callback is accepted when the wait starts, so a mistake made at the Delay call shows
  // up only later.
  EXPECT_FALSE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "callback is empty"));
  scene.Advance(0.2);
  // The failure ends up in the log and does not leave Advance as an exception.
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "callback is empty"));
}

TEST_F(EasyBehaviourTest, AComponentDestroyedBeforeItWasEverActiveIsDisconnected) {
  platform::SceneObject& hidden = scene.Root().CreateChild("hidden");
  hidden.SetActive(false);
  auto* sleeper = hidden.AddComponent<Listening>();
  sleeper->ListenTwice();  // subscribed although its creation handler never ran
  MessageCenter::Broadcast(MessageType::OnSettingChange);
  // Being subscribed is what counts here, not being active: the object is still switched off when
  // the message arrives.
  EXPECT_THAT(sleeper->heard, testing::ElementsAre("setting"));
  scene.DestroyImmediate(hidden);
  // No broadcast reaches it, and both channels went with their only listener.
  EXPECT_NO_THROW(MessageCenter::Broadcast(MessageType::OnSettingChange));
  EXPECT_NO_THROW(MessageCenter::Broadcast(MessageType::OnAnimFrameChange, 3u));
  EXPECT_THROW(MessageCenter::RemoveListener(MessageType::OnSettingChange, Action<>([] {})),
               QFrame::MessageCenterError);
}

TEST_F(EasyBehaviourTest, ListenersGoToTheComponentsOwnRuntime) {
  platform::Runtime other;  // now current, but the behaviour's scene is on the test's runtime
  behaviour->ListenTwice();
  // This goes to the current runtime, the new one, while the listener was registered with the
  // scene's, so nothing is heard.
  MessageCenter::Broadcast(MessageType::OnSettingChange);
  EXPECT_TRUE(behaviour->heard.empty());
  {
    // Makes the scene's runtime current for this block, so the same broadcast now finds the
    // listener.
    platform::Runtime::Scope scope(scene.Runtime());
    MessageCenter::Broadcast(MessageType::OnSettingChange);
  }
  EXPECT_THAT(behaviour->heard, testing::ElementsAre("setting"));
}

}  // namespace
