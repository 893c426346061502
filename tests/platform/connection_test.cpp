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

TEST(ConnectionTest, AUiListenerLastsAsLongAsItsConnection) {
  UiEvent<int> event;
  std::vector<int> heard;
  {
    Connection connection = event.Connect([&](int value) { heard.push_back(value); });
    EXPECT_TRUE(connection.Connected());
    event.Invoke(1);
  }
  event.Invoke(2);
  EXPECT_THAT(heard, ElementsAre(1));
  EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(ConnectionTest, MovingKeepsOneSubscriptionAndAssigningOverDisconnectsTheOldOne) {
  UiEvent<> event;
  std::vector<std::string> heard;
  Connection first = event.Connect([&] { heard.push_back("first"); });
  Connection moved = std::move(first);
  // NOLINTNEXTLINE(bugprone-use-after-move,clang-analyzer-cplusplus.Move): a moved-from connection is empty
  EXPECT_FALSE(first.Connected());
  event.Invoke();
  moved = event.Connect([&] { heard.push_back("second"); });
  event.Invoke();
  EXPECT_THAT(heard, ElementsAre("first", "second"));
  EXPECT_EQ(event.ListenerCount(), 1u);
  moved.Disconnect();
  moved.Disconnect();
  EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(ConnectionTest, AConnectionOutlivingItsEventDoesNothingWhenItEnds) {
  auto event = std::make_unique<UiEvent<>>();
  Connection connection = event->Connect([] {});
  event.reset();
  EXPECT_FALSE(connection.Connected());
  connection.Disconnect();  // must not touch the destroyed event
}

TEST(ConnectionTest, AnEmptyListenerGivesAnEmptyConnection) {
  UiEvent<> event;
  Connection connection = event.Connect(nullptr);
  EXPECT_FALSE(connection.Connected());
  EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(ConnectionTest, AListenerDisconnectingItselfDuringInvokeFinishesThatCall) {
  UiEvent<> event;
  int calls = 0;
  Connection connection;
  connection = event.Connect([&] {
    ++calls;
    connection.Disconnect();
  });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(calls, 1);
}

}  // namespace
