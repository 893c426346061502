// Tests of signals: only the owner raises, listeners come and go at any time, either side may go first.
#include "platform/signal.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::Connection;
using platform::ListenerId;
using platform::Signal;
using testing::ElementsAre;

// A signal's owner: the only one that can raise it.
class Owner {
 public:
  // The first template argument names the type that may raise the signal. The member itself is
  // public, so a test can subscribe through it directly but has to raise through the two methods
  // below.
  Signal<Owner, int> changed;
  void Raise(int value) { changed.Raise(value); }
  void RaiseToSnapshot(int value) { changed.RaiseToSnapshot(value); }
};

class Stranger {};

// The concept is checked at namespace scope, outside Owner. A call that access rules forbid there
// makes the requires expression false instead of stopping the build, which lets the assertions
// below state that raising is impossible.
template <typename S>
concept Raisable = requires(S& signal) {
  signal.Raise(1);
};
template <typename S>
concept RaisableToSnapshot = requires(S& signal) {
  signal.RaiseToSnapshot(1);
};
template <typename S>
concept Subscribable = requires(S& signal) {
  signal.Connect([](int) {});
  signal.AddListener([](int) {});
};

// Raising is the owner's alone; anyone may subscribe.
static_assert(!Raisable<Signal<Owner, int>>);
static_assert(!RaisableToSnapshot<Signal<Owner, int>>);
// Naming some other class as the owner does not help the code here: what counts is where the call
// is written.
static_assert(!Raisable<Signal<Stranger, int>>);
// Shows that the same type does accept calls from here, so the refusals above concern raising
// alone.
static_assert(Subscribable<Signal<Owner, int>>);

class SignalTest : public testing::Test {
 protected:
  // Adds a listener that records `label` and the raised value.
  ListenerId Record(const std::string& label) {
    // The label is copied into the listener, which is called long after this method and its
    // argument are gone. The raised value is appended, so label "a" raised with 1 gives "a1".
    return owner.changed.AddListener([this, label](int value) { calls.push_back(label + std::to_string(value)); });
  }
  // The caller must keep the returned Connection, because its end also ends the listening.
  Connection ConnectRecord(const std::string& label) {
    return owner.changed.Connect([this, label](int value) { calls.push_back(label + std::to_string(value)); });
  }

  Owner owner;
  std::vector<std::string> calls;
};

TEST_F(SignalTest, TheOwnerRaisesToEveryListenerInTheOrderAdded) {
  Record("a");
  // Held in a variable to the end of the test; a discarded result would disconnect "b" before the
  // first raise. It sits between two plain listeners to show that both kinds share one order.
  Connection b = ConnectRecord("b");
  Record("c");
  owner.Raise(1);
  owner.RaiseToSnapshot(2);
  EXPECT_THAT(calls, ElementsAre("a1", "b1", "c1", "a2", "b2", "c2"));
}

TEST_F(SignalTest, ADisconnectedOrRemovedListenerIsNotCalledAgain) {
  Connection connection = ConnectRecord("connected");
  const ListenerId id = Record("added");
  EXPECT_EQ(owner.changed.ListenerCount(), 2u);
  connection.Disconnect();
  EXPECT_FALSE(connection.Connected());
  EXPECT_TRUE(owner.changed.RemoveListener(id));
  // The id was used up by the removal above, so a second attempt reports false and changes
  // nothing.
  EXPECT_FALSE(owner.changed.RemoveListener(id));
  owner.Raise(1);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(owner.changed.Empty());
}

TEST_F(SignalTest, AnIdNamesOnlyTheListenerOfItsOwnSignal) {
  Owner other;
  // Each signal gets its first listener here. If ids were numbered separately for each signal, the
  // two would be equal, and the removal below would take "here" away by mistake.
  const ListenerId elsewhere = other.changed.AddListener([](int) {});
  Record("here");
  EXPECT_FALSE(owner.changed.RemoveListener(elsewhere));
  owner.Raise(1);
  EXPECT_THAT(calls, ElementsAre("here1"));
}

TEST_F(SignalTest, RemovingByAMatchTakesTheLastListenerThatMatches) {
  owner.changed.AddListener([this](int) { calls.emplace_back("first"); });
  owner.changed.AddListener([this](int) { calls.emplace_back("second"); });
  // The match accepts both listeners, so the one that is left tells the direction of the search:
  // "second" goes and "first" stays.
  EXPECT_TRUE(owner.changed.RemoveLastListenerWhere([](const auto&) { return true; }));
  EXPECT_FALSE(owner.changed.RemoveLastListenerWhere([](const auto&) { return false; }));
  owner.Raise(1);
  EXPECT_THAT(calls, ElementsAre("first"));
}

// What a raise does with listeners that another listener disconnects or adds while it runs.
struct ChangeDuringRaiseCase {
  const char* name;
  bool snapshot;
  std::vector<std::string> firstRaise;
};

class SignalChangeDuringRaiseTest : public SignalTest, public testing::WithParamInterface<ChangeDuringRaiseCase> {};

TEST_P(SignalChangeDuringRaiseTest, ListenersAddedWaitAndThoseRemovedFollowTheWayOfRaising) {
  const ChangeDuringRaiseCase& c = GetParam();
  Connection later;
  Connection added;
  Connection self;
  // The variables are captured by reference because they receive their connections after this
  // function is written. It goes on using its captures after disconnecting itself, so the running
  // function must stay alive until it returns.
  self = owner.changed.Connect([&](int value) {
    calls.push_back("self" + std::to_string(value));
    self.Disconnect();
    later.Disconnect();
    added = ConnectRecord("added");
  });
  // Connected after "self", so the raise has not yet reached it when "self" disconnects it.
  later = ConnectRecord("later");
  // Raise looks at the listeners as they are when it reaches them, so "later" is skipped and the
  // calls are just "self1". The snapshot was taken before the change, so "later1" still follows.
  // In both ways "added" has to wait.
  c.snapshot ? owner.RaiseToSnapshot(1) : owner.Raise(1);
  EXPECT_EQ(calls, c.firstRaise);
  calls.clear();
  c.snapshot ? owner.RaiseToSnapshot(2) : owner.Raise(2);
  EXPECT_THAT(calls, ElementsAre("added2"));
}

INSTANTIATE_TEST_SUITE_P(Ways, SignalChangeDuringRaiseTest,
                         testing::Values(ChangeDuringRaiseCase{"Raise", false, {"self1"}},
                                         ChangeDuringRaiseCase{"RaiseToSnapshot", true, {"self1", "later1"}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SignalTest, AConnectionThatOutlivesItsSignalDoesNothingWhenItEnds) {
  auto gone = std::make_unique<Owner>();
  Connection connection = gone->changed.Connect([](int) {});
  gone.reset();
  // The connection notices by itself that its signal has been destroyed.
  EXPECT_FALSE(connection.Connected());
  connection.Disconnect();  // must not touch the destroyed signal
}

TEST_F(SignalTest, ASignalThatOutlivesAConnectionNoLongerCallsItsListener) {
  {
    auto listenerState = std::make_unique<std::vector<int>>();
    // Declared after the state it points to, so it is destroyed first: the listener is
    // disconnected before its vector is freed.
    Connection connection =
        owner.changed.Connect([state = listenerState.get()](int value) { state->push_back(value); });
    owner.Raise(1);
    EXPECT_THAT(*listenerState, ElementsAre(1));
  }
  owner.Raise(2);  // the listener's state is gone: calling it would write freed memory
  EXPECT_TRUE(owner.changed.Empty());
}

TEST_F(SignalTest, AListenerMayDestroyTheSignalItIsCalledFrom) {
  auto doomed = std::make_unique<Owner>();
  // The raise goes through a plain pointer because the listener empties `doomed` while the call is
  // still running. After that the pointer dangles and is not used again.
  Owner* raising = doomed.get();
  raising->changed.AddListener([&](int) {
    calls.emplace_back("destroyer");
    doomed.reset();
  });
  // Belongs to the destroyed signal by the time its turn would come, so the raise has to stop
  // without reading the listener list again.
  raising->changed.AddListener([this](int) { calls.emplace_back("after"); });
  raising->Raise(1);
  EXPECT_THAT(calls, ElementsAre("destroyer"));
  EXPECT_EQ(doomed, nullptr);
}

TEST_F(SignalTest, AThrowingListenerStopsTheRaiseAndTheSignalStaysUsable) {
  // Throws for 1 and returns normally for 2, so the second raise can pass through the same
  // listener and reach "after".
  Connection thrower = owner.changed.Connect([](int value) {
    if (value == 1) throw std::runtime_error("listener failed");
  });
  Record("after");
  EXPECT_THROW(owner.Raise(1), std::runtime_error);
  owner.Raise(2);
  // The missing "after1" shows that the exception ended the first raise before the next listener.
  EXPECT_THAT(calls, ElementsAre("after2"));
}

}  // namespace
