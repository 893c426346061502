// Tests of the runtime context: which runtime is current, its scenes, and its own services.
#include "platform/runtime.h"

#include <gtest/gtest.h>

#include "platform/component.h"
#include "platform/scene.h"

namespace {

using platform::Runtime;
using platform::Scene;

// Notes which runtime is current while its handlers run.
class RuntimeProbe : public platform::Component {
 public:
  // Stays null until the handler runs, so comparing it with the expected runtime also proves that
  // the handler was called.
  Runtime* duringCreate = nullptr;
  Runtime* duringUpdate = nullptr;

 protected:
  void OnCreate() override { duringCreate = &Runtime::Current(); }
  void Update(float) override { duringUpdate = &Runtime::Current(); }
};

TEST(RuntimeTest, TheNewestRuntimeAliveIsCurrentAndAnOlderOneComesBack) {
  Runtime older;
  EXPECT_EQ(&Runtime::Current(), &older);
  {
    Runtime newer;
    EXPECT_EQ(&Runtime::Current(), &newer);
    {
      // A scope puts an older runtime in front for the length of the block; when it ends, the
      // newer one is current again.
      Runtime::Scope scope(older);
      EXPECT_EQ(&Runtime::Current(), &older);
    }
    EXPECT_EQ(&Runtime::Current(), &newer);
  }
  EXPECT_EQ(&Runtime::Current(), &older);
}

TEST(RuntimeTest, WhenTheNewestSceneDiesTheOneBeforeItIsCurrentAgain) {
  Runtime runtime;
  Scene first(runtime, "first");
  EXPECT_EQ(Scene::Current(), &first);
  {
    Scene second(runtime, "second");
    EXPECT_EQ(Scene::Current(), &second);
    first.MakeCurrent();
    EXPECT_EQ(Scene::Current(), &first);
    // Makes the second scene current once more, so that the scene dying at the end of the block is
    // the current one and the first has to take over.
    second.MakeCurrent();
  }
  EXPECT_EQ(Scene::Current(), &first);
  EXPECT_EQ(&first.Runtime(), &runtime);
}

TEST(RuntimeTest, AScenesHandlersRunWithItsOwnRuntimeCurrent) {
  Runtime own;
  Scene scene(own);
  Runtime newer;  // current from here on, outside the scene's frames
  // The component is added while the newer runtime is current, yet OnCreate must already see the
  // scene's own runtime.
  auto* probe = scene.Root().CreateChild("probe").AddComponent<RuntimeProbe>();
  scene.Step(0.01f);
  EXPECT_EQ(probe->duringCreate, &own);
  EXPECT_EQ(probe->duringUpdate, &own);
  // The step has to put back the runtime that was current before it.
  EXPECT_EQ(&Runtime::Current(), &newer);
}

TEST(RuntimeTest, EachRuntimeHasItsOwnServicesAndExtensions) {
  // The extension is looked up by its type, so any type can serve, even one local to this test.
  struct Counter {
    int count = 0;
  };
  Runtime first;
  Runtime second;
  first.Log().Write(platform::LogLevel::Error, "only in the first");
  EXPECT_TRUE(first.Log().Contains(platform::LogLevel::Error, "only in the first"));
  EXPECT_TRUE(second.Log().Lines().empty());
  first.Store().SetString("n", "3");
  EXPECT_EQ(second.Store().GetString("n", "none"), "none");
  // The extension is made when first asked for, and later calls return the same object: two
  // increments give 2 here, while the second runtime has its own, still at 0.
  ++first.Extension<Counter>().count;
  ++first.Extension<Counter>().count;
  EXPECT_EQ(first.Extension<Counter>().count, 2);
  EXPECT_EQ(second.Extension<Counter>().count, 0);
}

TEST(RuntimeTest, NullServicesAreReplacedByFreshDefaults) {
  Runtime runtime;
  runtime.Store().SetString("n", "1");
  // Passing null installs a new store and not the old one emptied of its pointer: the value
  // written above is gone and the fallback comes back.
  runtime.SetStore(nullptr);
  EXPECT_EQ(runtime.Store().GetString("n", "none"), "none");
  runtime.SetAudio(nullptr);
  // After a null the audio service has to be there and take calls.
  runtime.Audio().PlayEffect("Audio/SE/none", 1.0f);
  EXPECT_TRUE(runtime.Audio().EffectsEnabled());
}

}  // namespace
