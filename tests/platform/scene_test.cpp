// Tests of the scene tree: hierarchy, lifecycle order, destruction and the frame loop.
#include "platform/scene.h"

#include <memory>
#include <utility>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/camera.h"
#include "platform/diagnostic_log.h"
#include "support/recording_component.h"

namespace {

using platform::Scene;
using platform::SceneObject;
using platform_test::AddRecorder;
using testing::ElementsAre;

class SceneTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::DiagnosticLog::SetEcho(false);
    // The log can still hold lines from an earlier test, and one test below looks for an error in
    // it.
    platform::DiagnosticLog::Clear();
  }
  std::vector<std::string> journal;  // outlives the scene, whose teardown still records
  Scene scene;
};

TEST_F(SceneTest, ChildrenKeepOrderAndCanBeReordered) {
  SceneObject& root = scene.Root();
  root.CreateChild("a");
  SceneObject& b = root.CreateChild("b");
  root.CreateChild("c");
  b.SetAsFirstSibling();
  EXPECT_EQ(root.Child(0).Name(), "b");
  EXPECT_EQ(root.Child(1).Name(), "a");
  // An index past the end is cut to the last place: with three children, 99 becomes 2.
  b.SetSiblingIndex(99);
  EXPECT_EQ(root.Child(2).Name(), "b");
  EXPECT_EQ(b.SiblingIndex(), 2u);
  // After both moves the order is a, c, b, so c is at index 1.
  EXPECT_EQ(root.FindChild("c"), &root.Child(1));
  EXPECT_EQ(root.FindChild("missing"), nullptr);
}

TEST_F(SceneTest, FindDescendantIsDepthFirstPreOrder) {
  // root ─ a ─ x(1)        The x below a is found before the x that is a sibling of a,
  //      └ x(2)            because a's subtree is searched before the next sibling.
  SceneObject& a = scene.Root().CreateChild("a");
  SceneObject& deep = a.CreateChild("x");
  scene.Root().CreateChild("x");
  EXPECT_EQ(scene.Root().FindDescendant("x"), &deep);
  EXPECT_EQ(scene.Root().FindPath("a/x"), &deep);
  // The path leaves out the root, which makes it the same string that FindPath takes on the root.
  EXPECT_EQ(deep.Path(), "a/x");
  EXPECT_EQ(scene.Root().FindPath("a/missing"), nullptr);
}

TEST_F(SceneTest, ActiveInHierarchyNeedsEveryAncestor) {
  SceneObject& parent = scene.Root().CreateChild("parent");
  SceneObject& child = parent.CreateChild("child");
  parent.SetActive(false);
  // ActiveSelf is the object's own switch and is not touched when a parent is turned off;
  // ActiveInHierarchy takes the ancestors into account.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  parent.SetActive(true);
  EXPECT_TRUE(child.ActiveInHierarchy());
}

TEST_F(SceneTest, LifecycleRunsInTheDocumentedOrder) {
  SceneObject& object = scene.Root().CreateChild("object");
  AddRecorder(object, journal, "c");
  // Both handlers run inside AddComponent, before any frame, because the object is active.
  EXPECT_THAT(journal, ElementsAre("c.OnCreate", "c.OnEnable"));
  journal.clear();

  scene.Step(0.02f);  // exactly one fixed step, but FixedUpdate waits for Start
  EXPECT_THAT(journal, ElementsAre("c.Start", "c.Update"));
  journal.clear();

  scene.Step(0.02f);
  EXPECT_THAT(journal, ElementsAre("c.FixedUpdate", "c.Update"));
  journal.clear();

  object.SetActive(false);
  // The frame spent inactive records nothing, so the journal holds just the two switches. Being
  // activated again brings OnEnable but no second OnCreate.
  scene.Step(0.02f);
  object.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("c.OnDisable", "c.OnEnable"));
  journal.clear();

  scene.DestroyImmediate(object);
  // OnDisable comes before OnDestroy, since the component was still enabled when its object was
  // destroyed.
  EXPECT_THAT(journal, ElementsAre("c.OnDisable", "c.OnDestroy"));
}

TEST_F(SceneTest, ComponentOnInactiveObjectIsCreatedWhenFirstActivated) {
  SceneObject& object = scene.Root().CreateChild("object");
  object.SetActive(false);
  AddRecorder(object, journal, "c");
  // Two frames pass without a single call: on an inactive object even OnCreate is put off.
  scene.RunFrames(2);
  EXPECT_TRUE(journal.empty());
  object.SetActive(true);
  scene.Step(0.01f);
  EXPECT_THAT(journal, ElementsAre("c.OnCreate", "c.OnEnable", "c.Start", "c.Update"));
}

TEST_F(SceneTest, DisabledComponentIsNotUpdatedAndStartsWhenEnabled) {
  SceneObject& object = scene.Root().CreateChild("object");
  auto* recorder = AddRecorder(object, journal, "c");
  // The component was created and enabled on being added, and disabling it before its first frame
  // puts off its Start until it is enabled again.
  recorder->SetEnabled(false);
  scene.Step(0.01f);
  EXPECT_THAT(journal, ElementsAre("c.OnCreate", "c.OnEnable", "c.OnDisable"));
  journal.clear();
  recorder->SetEnabled(true);
  scene.Step(0.01f);
  EXPECT_THAT(journal, ElementsAre("c.OnEnable", "c.Start", "c.Update"));
}

TEST_F(SceneTest, UpdatesRunInCreationOrderAndNewcomersWaitForTheNextFrame) {
  SceneObject& second = scene.Root().CreateChild("second");
  SceneObject& first = scene.Root().CreateChild("first");
  // The components are added in the opposite order to their objects. All the Start calls come
  // first, then the updates, in the order in which the components were added.
  AddRecorder(first, journal, "first");
  AddRecorder(second, journal, "second");
  second.SetAsLastSibling();
  journal.clear();
  scene.Step(0.01f);
  EXPECT_THAT(journal, ElementsAre("first.Start", "second.Start", "first.Update", "second.Update"));
}

TEST_F(SceneTest, DestroyWaitsForTheEndOfTheFrameAndHandlesThenReadEmpty) {
  SceneObject& object = scene.Root().CreateChild("object");
  SceneObject& child = object.CreateChild("child");
  AddRecorder(object, journal, "parent");
  AddRecorder(child, journal, "child");
  platform::Handle<SceneObject> handle(&child);
  // The steps here are far shorter than the fixed step of 0.02 s, so no FixedUpdate appears in the
  // journal.
  scene.Step(0.001f);
  journal.clear();

  // This only queues the object: until the frame ends, the handle still finds it and the root
  // still counts it.
  scene.Destroy(object);
  EXPECT_TRUE(handle);
  EXPECT_EQ(scene.Root().ChildCount(), 1u);
  scene.Step(0.001f);
  // Updated once more in the frame, then disabled everywhere before anything is destroyed.
  EXPECT_THAT(journal, ElementsAre("parent.Update", "child.Update", "parent.OnDisable", "child.OnDisable",
                                   "parent.OnDestroy", "child.OnDestroy"));
  EXPECT_FALSE(handle);
  EXPECT_EQ(scene.Root().ChildCount(), 0u);
}

TEST_F(SceneTest, DestroyImmediateIsSafeFromTheObjectsOwnUpdate) {
  class SelfDestroying : public platform::Component {
   protected:
    // The object is destroyed while one of its own methods is executing, so its memory must last
    // until the call has returned.
    void Update(float) override { GetScene().DestroyImmediate(Object()); }
  };
  SceneObject& object = scene.Root().CreateChild("object");
  object.AddComponent<SelfDestroying>();
  platform::Handle<SceneObject> handle(&object);
  scene.Step(0.01f);
  EXPECT_FALSE(handle);
  EXPECT_EQ(scene.Root().ChildCount(), 0u);
}

TEST_F(SceneTest, ChangingChildrenDuringAWalkIsAnErrorNamingBothObjects) {
  SceneObject& parent = scene.Root().CreateChild("Panels");
  parent.CreateChild("Save");
  try {
    // ForEachChild is walking the list that DestroyImmediate would change, so the scene throws a
    // logic_error. The message names the parent, the child and Scene::Destroy, the call to use
    // instead.
    parent.ForEachChild([&](SceneObject& child) { scene.DestroyImmediate(child); });
    FAIL() << "expected an error";
  } catch (const std::logic_error& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("Panels"));
    EXPECT_THAT(error.what(), testing::HasSubstr("Save"));
    EXPECT_THAT(error.what(), testing::HasSubstr("Scene::Destroy"));
  }
  // The refused call changed nothing; the child is still there.
  EXPECT_EQ(parent.ChildCount(), 1u);
  // Destroy is allowed during a walk because it only queues the child, and the list changes at the
  // end of the next step.
  parent.ForEachChild([&](SceneObject& child) { scene.Destroy(child); });
  scene.Step(0.01f);
  EXPECT_EQ(parent.ChildCount(), 0u);
}

TEST_F(SceneTest, FindAllComponentsIncludesInactiveObjectsDepthFirst) {
  SceneObject& a = scene.Root().CreateChild("a");
  SceneObject& hidden = a.CreateChild("hidden");
  SceneObject& b = scene.Root().CreateChild("b");
  // Switched off before its recorder is added; the component exists all the same and is found
  // below.
  hidden.SetActive(false);
  auto* inA = AddRecorder(a, journal, "a");
  auto* inHidden = AddRecorder(hidden, journal, "hidden");
  auto* inB = AddRecorder(b, journal, "b");
  EXPECT_THAT(scene.FindAllComponents<platform_test::RecordingComponent>(), ElementsAre(inA, inHidden, inB));
  EXPECT_EQ(scene.FindFirstComponent<platform_test::RecordingComponent>(), inA);
  a.SetActive(false);
  // FindFirstComponent passes over inactive objects, unlike FindAllComponents. With a switched
  // off, its child is out as well, and b is the first one left.
  EXPECT_EQ(scene.FindFirstComponent<platform_test::RecordingComponent>(), inB);
}

TEST_F(SceneTest, AThrowingHandlerIsLoggedAndTheFrameGoesOn) {
  class Throwing : public platform::Component {
   protected:
    void Update(float) override { throw std::runtime_error("broken update"); }
  };
  SceneObject& bad = scene.Root().CreateChild("bad");
  // Added before the recorder and so updated first; the recorder's Update then proves that the
  // frame went on after the exception.
  bad.AddComponent<Throwing>();
  SceneObject& good = scene.Root().CreateChild("good");
  AddRecorder(good, journal, "good");
  journal.clear();
  scene.Step(0.01f);
  EXPECT_THAT(journal, ElementsAre("good.Start", "good.Update"));
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "broken update"));
}

TEST_F(SceneTest, FixedStepsFollowGameTime) {
  SceneObject& object = scene.Root().CreateChild("object");
  AddRecorder(object, journal, "c");
  // This also leaves 0.01 s of game time, half a fixed step. With the second below that makes 1.01
  // s, or 50.5 fixed steps, so the count of 50 does not hang on rounding at a step's edge.
  scene.Step(0.01f);  // Start
  journal.clear();
  scene.Advance(1.0);  // 60 frames of 1/60 s hold 50 fixed steps
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.FixedUpdate"), 50);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.Update"), 60);
}

TEST_F(SceneTest, WorldPositionComposesParents) {
  SceneObject& parent = scene.Root().CreateChild("parent");
  parent.LocalTransform().position = {1, 2, 0};
  parent.LocalTransform().scale = {2, 2, 1};
  SceneObject& child = parent.CreateChild("child");
  child.LocalTransform().position = {0.5f, 0.25f, 0};
  // The parent's scale applies to the child's position before the parent's position is added: x =
  // 1 + 2 * 0.5 = 2 and y = 2 + 2 * 0.25 = 2.5.
  EXPECT_EQ(child.WorldPosition(), (platform::Vector3{2, 2.5f, 0}));
  child.SetWorldPosition({3, 2, 0});
  // The inverse of the sum above: x = (3 - 1) / 2 = 1 and y = (2 - 2) / 2 = 0.
  EXPECT_EQ(child.LocalTransform().position, (platform::Vector3{1, 0, 0}));
}

TEST_F(SceneTest, ReparentingUpdatesActivation) {
  SceneObject& hidden = scene.Root().CreateChild("hidden");
  hidden.SetActive(false);
  SceneObject& object = scene.Root().CreateChild("object");
  AddRecorder(object, journal, "c");
  journal.clear();
  // Moving an active object below an inactive one disables its components, although its own switch
  // stays as it was.
  object.SetParent(hidden);
  EXPECT_THAT(journal, ElementsAre("c.OnDisable"));
  EXPECT_EQ(object.Parent(), &hidden);
  // The object is already a child of hidden, so this would close a loop in the tree and is
  // refused.
  EXPECT_THROW(hidden.SetParent(object), std::logic_error);
}

// A frame's steps in order: fixed steps, updates, then (4) routines resume, (5) tweens advance and
// (6) queued destruction happens.
TEST_F(SceneTest, RoutinesThenTweensThenDestructionEndAFrame) {
  SceneObject& object = scene.Root().CreateChild("object");
  auto* recorder = AddRecorder(object, journal, "object");
  // Gets Start out of the way and leaves 0.01 s on the fixed clock. The second step brings it to
  // 0.02 s, which is why FixedUpdate opens the expected list.
  scene.Step(0.01f);
  journal.clear();
  // A lambda without captures: what it needs comes in as parameters, which are copied into the
  // coroutine frame and so survive the wait.
  auto resumeThenDestroy = [](std::vector<std::string>* log, Scene* owner, SceneObject* target) -> platform::Routine {
    co_await platform::NextFrame{};
    log->push_back("routine");
    // Destroying the routine's own owner is only queued here, so the next line still runs and the
    // tween still gets its turn before the object goes.
    owner->Destroy(*target);
    log->push_back("destroy asked");
  };
  recorder->StartRoutine(resumeThenDestroy(&journal, &scene, &object));
  // The tween is tied to the root and not to the object, so the object's destruction has no part
  // in its end. It takes its single value and finishes within one step.
  scene.Tweens().Start(platform::Handle<platform::Trackable>(&scene.Root()),
                       {0.0f, [&](float) { journal.push_back("tween"); }, [&] { journal.push_back("tween done"); }});
  scene.Step(0.01f);
  EXPECT_THAT(journal, ElementsAre("object.FixedUpdate", "object.Update", "routine", "destroy asked", "tween",
                                   "tween done", "object.OnDisable", "object.OnDestroy"));
}

}  // namespace

namespace {

TEST_F(SceneTest, ChildrenMovedToTheEndComeLastInTheGivenOrder) {
  SceneObject& root = scene.Root();
  for (const char* name : {"a", "b", "c", "d", "e"}) root.CreateChild(name);
  SceneObject* b = root.FindChild("b");
  SceneObject* d = root.FindChild("d");
  // The children are placed in the order of the list, d before b, and not in the order they had;
  // the others close up and keep theirs.
  root.MoveChildrenToEnd({d, b});
  std::vector<std::string> names;
  for (std::size_t i = 0; i < root.ChildCount(); ++i) names.push_back(root.Child(i).Name());
  EXPECT_THAT(names, ElementsAre("a", "c", "e", "d", "b"));
  EXPECT_EQ(b->Parent(), &root);

  // Not a child, or twice: an error, and the order stays.
  SceneObject& grandchild = b->CreateChild("x");
  // The object is a child of b and not of the root, so it does not belong to the list being
  // reordered.
  EXPECT_THROW(root.MoveChildrenToEnd({&grandchild}), std::logic_error);
  EXPECT_THROW(root.MoveChildrenToEnd({b, b}), std::logic_error);
  EXPECT_EQ(root.Child(4).Name(), "b");
}

TEST_F(SceneTest, ComponentsMovedToTheEndOfTheFrameOrderUpdateLastFromTheNextFrame) {
  SceneObject& first = scene.Root().CreateChild("first");
  SceneObject& second = scene.Root().CreateChild("second");
  AddRecorder(first, journal, "first");
  AddRecorder(first.CreateChild("child"), journal, "child");
  AddRecorder(second, journal, "second");
  scene.Step(0.001f);
  journal.clear();
  // Takes the components of the whole subtree to the end, and they keep their order among
  // themselves: first, then child.
  scene.MoveToEndOfFrameOrder(first);
  scene.Step(0.001f);
  EXPECT_THAT(journal, ElementsAre("second.Update", "first.Update", "child.Update"));
}

TEST_F(SceneTest, ComponentsMovedDuringTheUpdatesWaitForTheNextFrame) {
  // Like a component created then: its turn in this frame is gone, the next frame has it.
  class Mover : public platform::Component {
   public:
    SceneObject* target = nullptr;

   protected:
    void Update(float) override {
      // The exchange clears the target before the call, so the move happens in one frame and is
      // not repeated in the next.
      if (target != nullptr) GetScene().MoveToEndOfFrameOrder(*std::exchange(target, nullptr));
    }
  };
  SceneObject& moving = scene.Root().CreateChild("moving");
  auto* mover = scene.Root().CreateChild("mover").AddComponent<Mover>();
  // Added after the mover, so its turn is still to come when the mover's Update takes it away.
  AddRecorder(moving, journal, "moved");
  AddRecorder(scene.Root().CreateChild("last"), journal, "last");
  scene.Step(0.001f);
  journal.clear();
  mover->target = &moving;
  scene.Step(0.001f);
  // The recorder that was moved is skipped for this frame and not updated late, so "last" is
  // alone.
  EXPECT_THAT(journal, ElementsAre("last.Update"));
  journal.clear();
  scene.Step(0.001f);
  EXPECT_THAT(journal, ElementsAre("last.Update", "moved.Update"));
}

TEST(HandleTest, ARenewedLifeEndsTheOldHandlesWhenTheOldTokenGoes) {
  class Reused : public platform::Trackable {
   public:
    // Returns the token of the life that ends. Handles made before stay valid for as long as
    // somebody holds that token.
    std::shared_ptr<char> Renew() { return RenewLife(); }
  };
  Reused thing;
  platform::Handle<Reused> before(&thing);
  std::shared_ptr<char> oldLife = thing.Renew();
  platform::Handle<Reused> after(&thing);
  // The old handle still works because oldLife is held; the object itself is alive throughout, so
  // only the token can end the handle.
  EXPECT_EQ(before.Get(), &thing);
  oldLife.reset();
  EXPECT_FALSE(before);
  EXPECT_EQ(after.Get(), &thing);
}

TEST_F(SceneTest, AHeldThingIsDroppedAtTheEndOfTheFrame) {
  auto held = std::make_shared<int>(7);
  std::weak_ptr<int> watch = held;
  // Moved and not copied, so the scene has the sole reference and the weak pointer shows just when
  // the scene lets go.
  scene.HoldUntilEndOfFrame(std::move(held));
  EXPECT_FALSE(watch.expired());
  scene.Step(0.01f);
  EXPECT_TRUE(watch.expired());
}

}  // namespace

namespace {

// Components that override one handler each, or inherit it from a class that does.
class CountsUpdates : public platform::Component {
 public:
  int updates = 0;

 protected:
  void Update(float) override { ++updates; }
};
// Overrides nothing itself: the scene must notice the handler in the base class too, or this
// component would not be updated.
class InheritsUpdates : public CountsUpdates {};
class CountsStarts : public platform::Component {
 public:
  int starts = 0;

 protected:
  void Start() override { ++starts; }
};
class CountsFixedSteps : public platform::Component {
 public:
  int steps = 0;

 protected:
  void FixedUpdate() override { ++steps; }
};

TEST_F(SceneTest, EveryOverriddenHandlerRunsWhereverItIsDefined) {
  SceneObject& object = scene.Root().CreateChild("object");
  auto* own = object.AddComponent<CountsUpdates>();
  auto* inherited = object.AddComponent<InheritsUpdates>();
  auto* started = object.AddComponent<CountsStarts>();
  auto* fixed = object.AddComponent<CountsFixedSteps>();
  // A plain component without any handler of its own stands among the others and must not disturb
  // their calls.
  object.AddComponent<platform::Component>();
  // Each step is exactly one fixed step long. The first frame brings Start, so three frames give 3
  // updates, 1 start and 2 fixed steps.
  for (int frame = 0; frame < 3; ++frame) scene.Step(0.02f);
  EXPECT_EQ(own->updates, 3);
  EXPECT_EQ(inherited->updates, 3);
  EXPECT_EQ(started->starts, 1);
  EXPECT_EQ(fixed->steps, 2);  // from the frame after its start
}

}  // namespace

namespace {

class Marker : public platform::Component {};
// Also a Marker, so it has to turn up in lookups for either type.
class SpecialMarker : public Marker {};

TEST_F(SceneTest, LookupsByTypeFollowTheTreeNotTheCreationOrder) {
  SceneObject& late = scene.Root().CreateChild("late");
  SceneObject& early = scene.Root().CreateChild("early");
  SceneObject& inner = early.CreateChild("inner");
  // The names tell the place in the tree, not the time: the components are added as second, deep,
  // first, and a lookup must give first, deep, second.
  auto* second = late.AddComponent<Marker>();
  auto* deep = inner.AddComponent<SpecialMarker>();
  auto* first = early.AddComponent<Marker>();
  late.SetAsLastSibling();  // early, then late
  EXPECT_THAT(scene.FindAllComponents<Marker>(), ElementsAre(first, deep, second));
  EXPECT_THAT(scene.FindAllComponents<SpecialMarker>(), ElementsAre(deep));
  EXPECT_EQ(scene.FindFirstComponent<Marker>(), first);

  early.SetActive(false);
  // Switching early off hides both its own marker and the one on inner, which leaves the one on
  // late.
  EXPECT_EQ(scene.FindFirstComponent<Marker>(), second);
  // The argument true takes in inactive objects, so the first in the order of the tree is found
  // again.
  EXPECT_EQ(scene.FindFirstComponent<Marker>(true), first);

  // Destroys single components and not their objects, so inner is still there to take a new one
  // below.
  scene.DestroyImmediate(*first);
  scene.DestroyImmediate(*deep);
  EXPECT_THAT(scene.FindAllComponents<Marker>(), ElementsAre(second));
  EXPECT_EQ(scene.FindFirstComponent<SpecialMarker>(true), nullptr);
  auto* again = inner.AddComponent<SpecialMarker>();  // a type whose instances were all gone
  EXPECT_EQ(scene.FindFirstComponent<SpecialMarker>(true), again);
  // A type of which this scene has had no instance gives null, even with inactive objects
  // included.
  EXPECT_EQ(scene.FindFirstComponent<platform::Camera>(true), nullptr);
}

}  // namespace
