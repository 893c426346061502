// Tests of connections: a subscription ends with its connection, once, and never after its source.
#include "platform/connection.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/ui_event.h"

namespace {

using platform::Connection;
using platform::UiEvent;
using testing::ElementsAre;

// Raises its events, as a control raises its own.
template <typename... Args>
struct Control {
  // The event takes Control itself as its first argument. The tests raise only through Raise and
  // use the event directly to connect listeners and count them.
  UiEvent<Control, Args...> event;
  void Raise(const Args&... args) { event.Raise(args...); }
};

TEST(ConnectionTest, AUiListenerLastsAsLongAsItsConnection) {
  Control<int> control;
  UiEvent<Control<int>, int>& event = control.event;
  std::vector<int> heard;
  {
    // The inner block is the connection's whole life: its destructor runs at the closing brace, so
    // the raise of 2 finds no listener and heard stays {1}.
    Connection connection = event.Connect([&](int value) { heard.push_back(value); });
    EXPECT_TRUE(connection.Connected());
    control.Raise(1);
  }
  control.Raise(2);
  EXPECT_THAT(heard, ElementsAre(1));
  EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(ConnectionTest, MovingKeepsOneSubscriptionAndAssigningOverDisconnectsTheOldOne) {
  Control<> control;
  UiEvent<Control<>>& event = control.event;
  std::vector<std::string> heard;
  Connection first = event.Connect([&] { heard.push_back("first"); });
  // The move hands over the one subscription, so the next raise calls the first listener once, not
  // twice.
  Connection moved = std::move(first);
  // NOLINTNEXTLINE(bugprone-use-after-move,clang-analyzer-cplusplus.Move): a moved-from connection is empty
  EXPECT_FALSE(first.Connected());
  control.Raise();
  // The new listener is connected before the assignment ends the old one. The second raise
  // therefore adds only "second", and one listener is left.
  moved = event.Connect([&] { heard.push_back("second"); });
  control.Raise();
  EXPECT_THAT(heard, ElementsAre("first", "second"));
  EXPECT_EQ(event.ListenerCount(), 1u);
  moved.Disconnect();
  // Ending an ended connection changes nothing; the count stays at 0.
  moved.Disconnect();
  EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(ConnectionTest, AConnectionOutlivingItsEventDoesNothingWhenItEnds) {
  auto control = std::make_unique<Control<>>();
  Connection connection = control->event.Connect([] {});
  // Destroys the event while the connection still lives, so the connection has to learn that its
  // source is gone.
  control.reset();
  EXPECT_FALSE(connection.Connected());
  connection.Disconnect();  // must not touch the destroyed event
}

TEST(ConnectionTest, AnEmptyListenerGivesAnEmptyConnection) {
  Control<> control;
  Connection connection = control.event.Connect(nullptr);
  EXPECT_FALSE(connection.Connected());
  EXPECT_EQ(control.event.ListenerCount(), 0u);
}

TEST(ConnectionTest, AListenerDisconnectingItselfDuringInvokeFinishesThatCall) {
  Control<> control;
  int calls = 0;
  Connection connection;
  // The connection is declared first so that the listener can capture it by reference and end its
  // own subscription while it runs. The second raise then reaches nobody, leaving calls at 1.
  connection = control.event.Connect([&] {
    ++calls;
    connection.Disconnect();
  });
  control.Raise();
  control.Raise();
  EXPECT_EQ(calls, 1);
}

}  // namespace
