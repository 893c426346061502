// Tests of routines: starting, waits on the game clock, nesting, errors and ending with the owner.
#include "platform/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/diagnostic_log.h"
#include "platform/scene.h"

namespace {

using platform::NextFrame;
using platform::Routine;
using platform::RoutineHandle;
using platform::Scene;
using platform::SceneObject;
using platform::WaitSeconds;
using platform::WaitUntil;
using testing::ElementsAre;

// Adds nothing to Component; the tests need some component on an object to call StartRoutine on.
class Owner : public platform::Component {};

// Counts live coroutine frames of the routines below.
struct FrameCounter {
  // One count for the whole program, which is why SetUp puts it back to 0 before each test.
  static inline int alive = 0;
  FrameCounter() { ++alive; }
  ~FrameCounter() { --alive; }
  // A copy would not raise the count, yet its destructor would lower it, so copying is ruled out.
  FrameCounter(const FrameCounter&) = delete;
  FrameCounter& operator=(const FrameCounter&) = delete;
};

// The counter is a local of the coroutine, so it counts from the first run of the body until the
// body ends or the suspended frame is destroyed. The label is taken by value and so lives in the
// frame across the wait, while the journal is a plain pointer and must outlive the routine.
Routine WaitThenRecord(std::vector<std::string>* journal, double seconds, std::string label) {
  FrameCounter counter;
  journal->push_back(label + " started");
  co_await WaitSeconds{seconds};
  journal->push_back(label + " resumed");
}

Routine Inner(std::vector<std::string>* journal) {
  journal->push_back("inner before");
  co_await NextFrame{};
  journal->push_back("inner after");
}

// Awaits a Routine directly, without StartRoutine, so Inner runs as a part of this routine and its
// end leads back here.
Routine Outer(std::vector<std::string>* journal) {
  journal->push_back("outer before");
  co_await Inner(journal);
  journal->push_back("outer after");
}

// Waits one frame before throwing, so the error arises while the scene steps and not inside the
// call to StartRoutine.
Routine Failing() {
  co_await NextFrame{};
  throw std::runtime_error("routine broke");
}

// The try block spans a suspension: Failing throws a frame later, and the exception must still
// come out of the co_await here.
Routine CatchesNested(std::vector<std::string>* journal) {
  try {
    co_await Failing();
  } catch (const std::runtime_error& error) {
    journal->push_back(std::string("caught ") + error.what());
  }
}

class RoutineTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::DiagnosticLog::SetEcho(false);
    // The log is reached through static functions and can hold lines from an earlier test, which
    // the Contains checks would otherwise find.
    platform::DiagnosticLog::Clear();
    FrameCounter::alive = 0;
  }
  // Declared before the scene and so destroyed after it; routines still held by the scene point to
  // this vector.
  std::vector<std::string> journal;
  Scene scene;
  // Members are initialised in the order of declaration, so the object must follow the scene that
  // creates it, and the owner must follow the object.
  SceneObject& object = scene.Root().CreateChild("owner");
  Owner* owner = object.AddComponent<Owner>();
};

TEST_F(RoutineTest, StartingRunsToTheFirstWait) {
  owner->StartRoutine(WaitThenRecord(&journal, 1.0, "r"));
  EXPECT_THAT(journal, ElementsAre("r started"));
}

TEST_F(RoutineTest, SecondsAreGameTimeAndAWaitNeverEndsInItsOwnFrame) {
  // A wait of zero seconds still suspends: the handle is not done after starting, and the routine
  // resumes in the next step.
  RoutineHandle zero = owner->StartRoutine(WaitThenRecord(&journal, 0.0, "zero"));
  RoutineHandle second = owner->StartRoutine(WaitThenRecord(&journal, 1.0, "one"));
  EXPECT_FALSE(zero.IsDone());
  scene.Step(1.0f / 60);
  EXPECT_TRUE(zero.IsDone());
  scene.RunFrames(58);
  EXPECT_FALSE(second.IsDone());  // 59 frames: 0.983 s
  scene.RunFrames(1);
  EXPECT_TRUE(second.IsDone());  // 60 frames: 1 s
  EXPECT_THAT(journal, ElementsAre("zero started", "one started", "zero resumed", "one resumed"));
}

TEST_F(RoutineTest, DelaysOfOneOneAndAHalfResumeShortestFirstThenTogetherInStartOrder) {
  owner->StartRoutine(WaitThenRecord(&journal, 1.0, "a"));
  owner->StartRoutine(WaitThenRecord(&journal, 1.0, "b"));
  owner->StartRoutine(WaitThenRecord(&journal, 0.5, "c"));
  // Drops the three "started" lines, so the checks below see the order of resuming alone.
  journal.clear();
  scene.Advance(0.5);
  EXPECT_THAT(journal, ElementsAre("c resumed"));
  // Now 1.0 s have passed and both longer waits end in the same frame; a comes before b because it
  // was started first.
  scene.Advance(0.5);
  EXPECT_THAT(journal, ElementsAre("c resumed", "a resumed", "b resumed"));
}

TEST_F(RoutineTest, NestedRoutineRunsInlineAndResumesItsCaller) {
  // Both first halves run within this one call: Outer goes into Inner, which stops at its
  // NextFrame.
  RoutineHandle handle = owner->StartRoutine(Outer(&journal));
  EXPECT_THAT(journal, ElementsAre("outer before", "inner before"));
  scene.Step(0.01f);
  EXPECT_THAT(journal, ElementsAre("outer before", "inner before", "inner after", "outer after"));
  EXPECT_TRUE(handle.IsDone());
}

TEST_F(RoutineTest, WaitUntilTestsOncePerFrame) {
  int tests = 0;
  bool ready = false;
  // The state is passed as parameters and not captured. Parameters are copied into the coroutine
  // frame, whereas captures would stay in the lambda object, which the frame does not keep alive.
  auto routine = [](int* testsCount, bool* readyFlag, std::vector<std::string>* out) -> Routine {
    co_await WaitUntil{[testsCount, readyFlag] {
      ++*testsCount;
      return *readyFlag;
    }};
    out->push_back("ready");
  };
  owner->StartRoutine(routine(&tests, &ready, &journal));
  scene.RunFrames(3);
  // Three frames give three tests, so starting the routine did not evaluate the condition;
  // otherwise the count would be 4.
  EXPECT_EQ(tests, 3);
  ready = true;
  scene.Step(0.01f);
  EXPECT_EQ(tests, 4);
  EXPECT_THAT(journal, ElementsAre("ready"));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesAfterItEnds) {
  RoutineHandle first = owner->StartRoutine(WaitThenRecord(&journal, 0.1, "first"));
  auto waiter = [](RoutineHandle awaited, std::vector<std::string>* out) -> Routine {
    // Awaiting a handle waits for a routine that was started on its own, unlike awaiting a
    // Routine, which runs it inline.
    co_await awaited;
    out->push_back("waiter resumed");
  };
  owner->StartRoutine(waiter(first, &journal));
  scene.Advance(0.2);
  EXPECT_THAT(journal, ElementsAre("first started", "first resumed", "waiter resumed"));
}

TEST_F(RoutineTest, DestroyingOrDeactivatingTheOwnerEndsRoutinesWithoutResuming) {
  owner->StartRoutine(WaitThenRecord(&journal, 0.1, "a"));
  EXPECT_EQ(FrameCounter::alive, 1);
  object.SetActive(false);
  EXPECT_EQ(FrameCounter::alive, 0);  // the frame is released at once
  // Activating the object again does not bring the routine back; half a second later the journal
  // still holds its first line alone.
  object.SetActive(true);
  scene.Advance(0.5);
  EXPECT_THAT(journal, ElementsAre("a started"));

  // The same check for the other way to end: the routine is started on the active object, then the
  // object is destroyed during the wait.
  owner->StartRoutine(WaitThenRecord(&journal, 0.1, "b"));
  scene.DestroyImmediate(object);
  scene.Advance(0.5);
  EXPECT_THAT(journal, ElementsAre("a started", "b started"));
  EXPECT_EQ(FrameCounter::alive, 0);
  EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
  object.SetActive(false);
  // A refused start does not run the body at all, so even "a started" is missing, and the returned
  // handle already reads as done.
  RoutineHandle handle = owner->StartRoutine(WaitThenRecord(&journal, 0.1, "a"));
  EXPECT_TRUE(handle.IsDone());
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "not active"));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnErrorLine) {
  RoutineHandle handle = owner->StartRoutine(Failing());
  scene.Step(0.01f);
  EXPECT_TRUE(handle.IsDone());
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "routine broke"));
  // The error line also has to name the object, here "owner", so that a broken routine can be
  // found in the scene.
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "owner"));
}

TEST_F(RoutineTest, AnExceptionInANestedRoutineReachesItsCaller) {
  owner->StartRoutine(CatchesNested(&journal));
  scene.Step(0.01f);
  EXPECT_THAT(journal, ElementsAre("caught routine broke"));
  // An exception caught by the awaiting routine is handled, so it must not reach the log as an
  // error.
  EXPECT_FALSE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "routine broke"));
}

TEST_F(RoutineTest, StoppingFromInsideEndsAtTheNextWait) {
  // Declared first so that its address can go into the routine. The routine reads it after its
  // first wait, by which time the assignment below has been made.
  RoutineHandle self;
  auto routine = [](RoutineHandle* handle, std::vector<std::string>* out) -> Routine {
    co_await NextFrame{};
    // Stopping a routine that is running does not cut it off: the body goes on to its next
    // co_await and ends there.
    handle->Stop();
    out->push_back("after stop");
    co_await NextFrame{};
    out->push_back("never");
  };
  self = owner->StartRoutine(routine(&self, &journal));
  // The first frame reaches the stop; the other two would give the last line a chance to run if
  // the routine were still alive.
  scene.RunFrames(3);
  EXPECT_THAT(journal, ElementsAre("after stop"));
  EXPECT_TRUE(self.IsDone());
}

TEST_F(RoutineTest, ManyInstantCompletionsLeaveNothingBehind) {
  auto instant = [](int* count) -> Routine {
    ++*count;
    co_return;
  };
  int count = 0;
  // The body has no wait, so it finishes inside StartRoutine and the handle is done at once.
  for (int i = 0; i < 10000; ++i) EXPECT_TRUE(owner->StartRoutine(instant(&count)).IsDone());
  auto oneFrame = [](int* finished) -> Routine {
    co_await NextFrame{};
    ++*finished;
  };
  // Unlike the loop above, this leaves 10000 routines waiting together, and a single step has to
  // finish them all, bringing the count to 20000.
  for (int i = 0; i < 10000; ++i) owner->StartRoutine(oneFrame(&count));
  scene.Step(0.01f);
  EXPECT_EQ(count, 20000);
  EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

// An owner destroyed from inside a routine it awaits ends both routines, without resuming either.
TEST_F(RoutineTest, AnOwnerDestroyedFromInsideItsOwnNestedRoutineEndsTheWholeChain) {
  const int before = FrameCounter::alive;
  auto innermost = [](std::vector<std::string>* log, Scene* scenePtr, SceneObject* target) -> Routine {
    FrameCounter counter;
    log->push_back("inner waits");
    co_await NextFrame{};
    log->push_back("inner destroys its owner");
    // The destruction happens while this coroutine is still executing, so its frame must last
    // until it suspends at the next co_await.
    scenePtr->DestroyImmediate(*target);
    co_await NextFrame{};
    log->push_back("inner resumed after its owner died");
  };
  // The inner routine is a by-value parameter and so belongs to the outer frame; destroying the
  // outer frame takes the inner one with it.
  auto outer = [](Routine inner, std::vector<std::string>* log) -> Routine {
    FrameCounter counter;
    co_await inner;
    log->push_back("outer resumed after its owner died");
  };
  // A separate object, because the routine destroys it while the fixture's own object stays in
  // place.
  SceneObject& nestedObject = scene.Root().CreateChild("nested owner");
  auto* nestedOwner = nestedObject.AddComponent<Owner>();
  nestedOwner->StartRoutine(outer(innermost(&journal, &scene, &nestedObject), &journal));
  // The first step reaches the destruction; the others show that neither routine resumes
  // afterwards.
  for (int i = 0; i < 4; ++i) scene.Step(0.01f);
  EXPECT_THAT(journal, ElementsAre("inner waits", "inner destroys its owner"));
  EXPECT_EQ(FrameCounter::alive, before);
  EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

}  // namespace
