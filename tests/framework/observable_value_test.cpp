// Tests of ObservableValue: the order of the three events, what listeners see, and subscriptions.
#include "framework/observable_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace QFrame {
namespace {

// The recorders note what the holder reports during each event, which lets the tests tell whether
// the new value was already stored when a listener ran.
class ObservableValueTest : public ::testing::Test {
 protected:
  // Subscribes recorders to all three events of `holder`; each records the event, its arguments
  // and the value the holder reports at that moment.
  void Watch(ObservableValue<int>& holder) {
    // This listener receives only the new value and no holder, so it reads the held value through
    // the pointer set at the end of this method.
    holder.AddOnValueSet(set);
    holder.AddOnValueSeting(ValueSeting(
        [this, &holder](int oldValue, int newValue) { Record("setting", oldValue, newValue, holder.Value()); }));
    holder.AddOnValueChanged(ValueChanged(
        [this, &holder](int oldValue, int newValue) { Record("changed", oldValue, newValue, holder.Value()); }));
    watched = &holder;
  }

  // One call becomes one line, such as "changed(0,3) sees 3": old value, new value, then the value
  // held at that moment.
  void Record(const std::string& event, int oldValue, int newValue, int seen) {
    calls.push_back(event + "(" + std::to_string(oldValue) + "," + std::to_string(newValue) + ") sees " +
                    std::to_string(seen));
  }

  using ValueSet = ObservableValue<int>::ValueSet;
  using ValueSeting = ObservableValue<int>::ValueSeting;
  using ValueChanged = ObservableValue<int>::ValueChanged;

  std::vector<std::string> calls;
  // Stays null until Watch or the test sets it. It must point to the holder before any event
  // reaches the set recorder, which dereferences it without a check.
  ObservableValue<int>* watched = nullptr;
  ValueSet set{[this](int value) {
    calls.push_back("set(" + std::to_string(value) + ") sees " + std::to_string(watched->Value()));
  }};
};

TEST_F(ObservableValueTest, StartsAtDefaultOrGivenValue) {
  EXPECT_EQ(ObservableValue<int>().Value(), 0);
  EXPECT_FALSE(ObservableValue<bool>().Value());
  EXPECT_EQ(ObservableValue<std::uint32_t>(7u).Value(), 7u);
}

TEST_F(ObservableValueTest, ChangeRaisesSetThenSettingWithOldValueThenChangedWithNew) {
  ObservableValue<int> holder;
  Watch(holder);
  holder.SetValue(3);
  // The first two events still see 0 and the last sees 3, so the value is stored between setting
  // and changed.
  EXPECT_EQ(calls, (std::vector<std::string>{"set(3) sees 0", "setting(0,3) sees 0", "changed(0,3) sees 3"}));
  EXPECT_EQ(holder.Value(), 3);
}

TEST_F(ObservableValueTest, AssigningTheHeldValueSkipsChanged) {
  ObservableValue<int> holder(4);
  Watch(holder);
  holder.SetValue(4);
  // Set and setting are raised even when old and new are equal; only changed depends on a
  // difference.
  EXPECT_EQ(calls, (std::vector<std::string>{"set(4) sees 4", "setting(4,4) sees 4"}));
}

TEST_F(ObservableValueTest, SetWithoutNotifyIsSilentAndCountsForTheNextComparison) {
  ObservableValue<int> holder;
  Watch(holder);
  holder.SetValueWithoutNotify(5);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(holder.Value(), 5);
  // The silent store already made 5 the held value, so this assignment compares 5 with 5 and
  // raises no changed event.
  holder.SetValue(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"set(5) sees 5", "setting(5,5) sees 5"}));
}

TEST_F(ObservableValueTest, BandedCallsAtOnceAndOnLaterAssignments) {
  ObservableValue<int> holder(7);
  // The pointer has to be set first, because Banded calls the listener at once with the current
  // value.
  watched = &holder;
  holder.Banded(set);
  holder.SetValue(9);
  // The second call sees 7, not 9, because set listeners run before the new value is stored.
  EXPECT_EQ(calls, (std::vector<std::string>{"set(7) sees 7", "set(9) sees 7"}));
}

TEST_F(ObservableValueTest, ReSetValueCallsSetListenersOnly) {
  ObservableValue<int> holder(2);
  // With no listeners yet, raising the event again must be harmless.
  EXPECT_NO_THROW(holder.ReSetValue());
  Watch(holder);
  holder.ReSetValue();
  EXPECT_EQ(calls, (std::vector<std::string>{"set(2) sees 2"}));
  EXPECT_EQ(holder.Value(), 2);
}

TEST_F(ObservableValueTest, ListenerAddedTwiceRunsTwiceAndRemovalTakesTheLast) {
  ObservableValue<int> holder;
  watched = &holder;
  ValueSet other([this](int) { calls.push_back("other"); });
  holder.AddOnValueSet(set);
  holder.AddOnValueSet(other);
  holder.AddOnValueSet(set);
  holder.SetValue(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"set(1) sees 0", "other", "set(1) sees 0"}));
  calls.clear();
  // The chain is set, other, set. Removing the last match leaves set, other, so the next
  // assignment logs them in that order.
  holder.RemoveOnValueSet(set);
  holder.SetValue(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"set(2) sees 1", "other"}));
}

TEST_F(ObservableValueTest, RemovingEachEventsListenerStopsIt) {
  ObservableValue<bool> holder;
  int changed = 0;
  int seting = 0;
  ObservableValue<bool>::ValueChanged onChanged([&](bool, bool) { ++changed; });
  ObservableValue<bool>::ValueSeting onSeting([&](bool, bool) { ++seting; });
  holder.AddOnValueChanged(onChanged);
  holder.AddOnValueSeting(onSeting);
  // A different lambda of the same type matches nothing, so onChanged stays subscribed and counts
  // the next assignment.
  holder.RemoveOnValueChanged(ObservableValue<bool>::ValueChanged([](bool, bool) {}));
  holder.SetValue(true);
  holder.RemoveOnValueChanged(onChanged);
  holder.RemoveOnValueSeting(onSeting);
  // This is a real change, but both listeners are gone, so the counts stay at 1 while the value is
  // still stored.
  holder.SetValue(false);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(seting, 1);
  EXPECT_FALSE(holder.Value());
}

TEST_F(ObservableValueTest, SubscriptionChangesInsideAnEventApplyLater) {
  ObservableValue<int> holder;
  ValueChanged late([this](int, int newValue) { calls.push_back("late " + std::to_string(newValue)); });
  // Declared empty so that the lambda can refer to it by reference and unsubscribe itself.
  ValueChanged first;
  first = ValueChanged([&](int, int newValue) {
    calls.push_back("first " + std::to_string(newValue));
    holder.RemoveOnValueChanged(first);
    holder.AddOnValueChanged(late);
  });
  holder.AddOnValueChanged(first);
  // The first assignment runs only "first", which replaces itself with "late". The second then
  // runs only "late".
  holder.SetValue(1);
  holder.SetValue(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "late 2"}));
}

TEST_F(ObservableValueTest, NestedAssignmentCompletesBeforeTheOuterGoesOn) {
  ObservableValue<int> holder;
  holder.AddOnValueChanged(ValueChanged([&](int oldValue, int newValue) {
    calls.push_back("changed " + std::to_string(oldValue) + "->" + std::to_string(newValue));
    // The condition ends the recursion: the nested assignment of 2 raises changed again but
    // assigns nothing further.
    if (newValue == 1) holder.SetValue(2);
  }));
  holder.AddOnValueSet(ValueSet([&](int value) { calls.push_back("set " + std::to_string(value)); }));
  holder.SetValue(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"set 1", "changed 0->1", "set 2", "changed 1->2"}));
  EXPECT_EQ(holder.Value(), 2);
}

TEST_F(ObservableValueTest, NestedAssignmentFromASetListenerIsOverwrittenByTheOuter) {
  // The outer assignment captured its old value before its listeners ran, and stores its own
  // new value after them.
  ObservableValue<int> holder;
  holder.AddOnValueSet(ValueSet([&](int value) {
    // The nested call passes 5, which fails this test, so the listener recurses only once.
    if (value == 1) holder.SetValue(5);
  }));
  holder.AddOnValueChanged(ValueChanged([&](int oldValue, int newValue) {
    calls.push_back(std::to_string(oldValue) + "->" + std::to_string(newValue));
  }));
  holder.SetValue(1);
  // The nested assignment stores 5 and reports 0->5. The outer one then stores 1 and reports 0->1,
  // with the old value it captured, although 5 was held just before.
  EXPECT_EQ(calls, (std::vector<std::string>{"0->5", "0->1"}));
  EXPECT_EQ(holder.Value(), 1);
}

}  // namespace
TEST_F(ObservableValueTest, AConnectionRemovesExactlyItsOwnRegistration) {
  ObservableValue<int> holder;
  std::vector<std::string> heard;
  const ValueSet listener([&heard](int value) { heard.push_back("set " + std::to_string(value)); });
  holder.AddOnValueSet(listener);
  {
    // The listener is now registered twice, so assigning 1 logs "set 1" twice and "changed 1"
    // once. When the scope ends both connections drop their registrations, and assigning 2 reaches
    // only the direct one.
    platform::Connection connection = holder.ConnectOnValueSet(listener);
    platform::Connection changes = holder.ConnectOnValueChanged(
        ValueChanged([&heard](int, int newValue) { heard.push_back("changed " + std::to_string(newValue)); }));
    holder.SetValue(1);
  }
  holder.SetValue(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"set 1", "set 1", "changed 1", "set 2"}));
}

}  // namespace QFrame
