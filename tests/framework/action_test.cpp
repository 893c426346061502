// Tests of Action: calls, and the identity rules that decide which listener a removal finds.
#include "framework/action.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace QFrame {
namespace {

// Builds QFrame actions from member functions, free functions and lambdas, then calls them or
// compares them with one another. Recorder's methods append a line of text per call, so a test can
// read back which function ran, with which arguments and in what order. The equality tests pin
// down when two separately built actions count as the same listener. The fixture gives each test
// fresh recorders, while the free function's counter is global and carries over between tests.
struct Recorder {
  std::vector<std::string> calls;

  void OnNothing() { calls.push_back("nothing"); }
  void OnValue(int value) { calls.push_back("value " + std::to_string(value)); }
  void OnOther(int value) { calls.push_back("other " + std::to_string(value)); }
  void OnPair(const std::string& text, int value) { calls.push_back(text + " " + std::to_string(value)); }
  virtual void OnVirtual(int value) { calls.push_back("base " + std::to_string(value)); }
  // Has OnValue's argument list but is const, so it can be bound through a pointer to const; being
  // const, it cannot append to calls.
  void OnConst(int) const {}
  virtual ~Recorder() = default;
};

struct DerivedRecorder : Recorder {
  void OnVirtual(int value) override { calls.push_back("derived " + std::to_string(value)); }
};

// A plain function has no object to record into, so it adds to this global, which a test must zero
// before counting.
int freeCalls = 0;
void FreeListener(int value) { freeCalls += value; }
void OtherFreeListener(int) {}

class ActionTest : public ::testing::Test {
 protected:
  Recorder recorder;
  Recorder otherRecorder;
};

TEST_F(ActionTest, CallsMemberFunctionsWithZeroOneAndTwoArguments) {
  Action<> nothing(&recorder, &Recorder::OnNothing);
  Action<int> value(&recorder, &Recorder::OnValue);
  Action<std::string, int> pair(&recorder, &Recorder::OnPair);
  nothing();
  value(4);
  pair("floor", 3);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"nothing", "value 4", "floor 3"}));
}

TEST_F(ActionTest, VirtualMemberCallsTheOverride) {
  DerivedRecorder derived;
  // The pointer names the base function, yet the call dispatches virtually: 2 is recorded as
  // "derived 2", not "base 2".
  Action<int> action(&derived, &Recorder::OnVirtual);
  action(2);
  EXPECT_EQ(derived.calls, (std::vector<std::string>{"derived 2"}));
}

TEST_F(ActionTest, MemberIdentityIsObjectAndFunction) {
  const Action<int> value(&recorder, &Recorder::OnValue);
  EXPECT_EQ(value, Action<int>(&recorder, &Recorder::OnValue));
  EXPECT_NE(value, Action<int>(&recorder, &Recorder::OnOther));
  EXPECT_NE(value, Action<int>(&otherRecorder, &Recorder::OnValue));
  EXPECT_NE(value, Action<int>(&recorder, &Recorder::OnConst));
  EXPECT_EQ(Action<int>(&recorder, &Recorder::OnVirtual), Action<int>(&recorder, &Recorder::OnVirtual));
  const Recorder* constRecorder = &recorder;
  // Constness of the object pointer is not part of the identity: the same address and function
  // match either way.
  EXPECT_EQ(Action<int>(constRecorder, &Recorder::OnConst), Action<int>(&recorder, &Recorder::OnConst));
}

TEST_F(ActionTest, LambdaIdentityIsSharedByCopiesOnly) {
  int calls = 0;
  auto lambda = [&calls](int value) { calls += value; };
  const Action<int> first(lambda);
  // Built from the very same closure object, yet unequal to first: each construction from a lambda
  // gets its own identity, and only copying the Action carries it over. A caller that wants to
  // match a lambda listener later must keep a copy of the Action.
  const Action<int> second(lambda);
  const Action<int> copy = first;  // NOLINT(performance-unnecessary-copy-initialization): the copy is the point
  EXPECT_EQ(first, copy);
  EXPECT_NE(first, second);
  copy(5);
  EXPECT_EQ(calls, 5);
  const std::function<void(int)> function = lambda;
  EXPECT_NE(Action<int>(function), Action<int>(function));
}

TEST_F(ActionTest, PlainFunctionIdentityIsTheFunction) {
  freeCalls = 0;
  const Action<int> action(&FreeListener);
  // The bare function name decays to the same pointer as &FreeListener, so both spellings compare
  // equal.
  EXPECT_EQ(action, Action<int>(FreeListener));
  EXPECT_NE(action, Action<int>(&OtherFreeListener));
  action(3);
  EXPECT_EQ(freeCalls, 3);
}

TEST_F(ActionTest, KindsOfIdentityNeverMatchEachOther) {
  const Action<int> member(&recorder, &Recorder::OnValue);
  const Action<int> function(&FreeListener);
  const Action<int> lambda([](int) {});
  EXPECT_NE(member, function);
  EXPECT_NE(member, lambda);
  EXPECT_NE(function, lambda);
  EXPECT_NE(member, Action<int>());
  EXPECT_NE(lambda, Action<int>());
}

TEST_F(ActionTest, EmptyActionsTestFalseAndAreEqual) {
  EXPECT_FALSE(Action<>());
  EXPECT_EQ(Action<int>(), Action<int>());
  EXPECT_TRUE(Action<int>(&recorder, &Recorder::OnValue));
  EXPECT_TRUE(Action<>([] {}));
}

TEST_F(ActionTest, ListenerMayTakeArgumentsByValueOrReference) {
  std::string seen;
  // NOLINTNEXTLINE(performance-unnecessary-value-param): a listener taking its argument by value
  Action<std::string, int> byValue([&seen](std::string text, int) { seen += text; });
  // The listener's parameter types need not equal the Action's own, as long as the arguments
  // convert to them.
  Action<std::string, int> byReference([&seen](const std::string& text, const int&) { seen += text; });
  byValue("a", 1);
  byReference("b", 2);
  EXPECT_EQ(seen, "ab");
}

}  // namespace
}  // namespace QFrame
