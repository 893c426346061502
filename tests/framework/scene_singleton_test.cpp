// Tests of SceneSingleton and the start visibility components.
#include "framework/scene_singleton.h"

#include <gtest/gtest.h>

#include "framework/start_visibility.h"
#include "platform/diagnostic_log.h"

namespace {

// Drives a counting singleton and two visibility components through object activation in small
// scenes, and checks what they leave behind. Each test builds its own scene, so an instance bound
// in one test must not outlive it: the second test starts by expecting none. The diagnostic log is
// static, so it is cleared before its content is checked.
class Single : public QFrame::SceneSingleton<Single> {
 public:
  int initCount = 0;
  void Init() override { ++initCount; }
};

TEST(SceneSingletonTest, FirstCreatedIsTheInstanceAndInitRunsOnce) {
  platform::Scene scene;
  auto* first = scene.Root().CreateChild("first").AddComponent<Single>();
  auto* second = scene.Root().CreateChild("second").AddComponent<Single>();
  EXPECT_EQ(Single::Instance(), first);
  EXPECT_EQ(first->initCount, 1);
  EXPECT_EQ(second->initCount, 0);
}

TEST(SceneSingletonTest, MissingInstanceLogsAndSearchesAgainLater) {
  platform::DiagnosticLog::SetEcho(false);
  platform::DiagnosticLog::Clear();
  platform::Scene scene;
  EXPECT_EQ(Single::Instance(), nullptr);
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Info, "未找到单例"));
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Info, "Single"));

  // Created on an inactive object, it binds itself only once found on an active one.
  platform::SceneObject& holder = scene.Root().CreateChild("holder");
  holder.SetActive(false);
  // Added while the object is inactive, so the lookup below must still give null.
  auto* single = holder.AddComponent<Single>();
  EXPECT_EQ(Single::Instance(), nullptr);
  // The next lookup has to search again instead of remembering the two that failed.
  holder.SetActive(true);
  EXPECT_EQ(Single::Instance(), single);
  EXPECT_EQ(single->initCount, 1);
}

TEST(StartVisibilityTest, StartHideHidesItsObjectAndStartShowShowsItsTarget) {
  platform::Scene scene;
  platform::SceneObject& panel = scene.Root().CreateChild("panel");
  panel.AddComponent<QFrame::StartHide>();
  EXPECT_FALSE(panel.ActiveSelf());

  platform::SceneObject& hidden = scene.Root().CreateChild("hidden");
  hidden.SetActive(false);
  platform::SceneObject& shower = scene.Root().CreateChild("shower");
  // Inactive before StartShow is added, so `go` can be set before the start runs; activation below
  // then triggers it.
  shower.SetActive(false);
  auto* show = shower.AddComponent<QFrame::StartShow>();
  show->go = platform::Handle<platform::SceneObject>(&hidden);
  shower.SetActive(true);
  EXPECT_TRUE(hidden.ActiveSelf());
}

}  // namespace
