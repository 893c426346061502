// Tests of the manager registry: collection, single initialisation, lookup by type and reset.
#include "framework/main_game_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/game_manager_base.h"
#include "map/vk_game_manager.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace {

std::vector<std::string>* initJournal = nullptr;

class CountingManager : public QFrame::GameManagerBase {
 public:
  int initCount = 0;
  void InitSelf() override {
    GameManagerBase::InitSelf();
    ++initCount;
    if (initJournal != nullptr) initJournal->push_back(Object().Name());
  }
};
class DerivedManager : public CountingManager {};
class OtherManager : public QFrame::GameManagerBase {};

class MainGameManagerTest : public testing::Test {
 protected:
  void SetUp() override { initJournal = &journal; }
  void TearDown() override { initJournal = nullptr; }
  std::vector<std::string> journal;
  platform::Scene scene;
};

TEST_F(MainGameManagerTest, RegistryInitialisesEveryManagerOnceIncludingInactiveOnes) {
  platform::SceneObject& managers = scene.Root().CreateChild("Managers");
  platform::SceneObject& hidden = managers.CreateChild("hidden");
  hidden.SetActive(false);
  auto* inactive = hidden.AddComponent<CountingManager>();
  auto* derived = managers.CreateChild("derived").AddComponent<DerivedManager>();
  scene.Root().CreateChild("registry").AddComponent<VKGameManager>();

  EXPECT_THAT(journal, testing::ElementsAre("hidden", "derived"));
  EXPECT_EQ(inactive->initCount, 1);
  EXPECT_EQ(derived->initCount, 1);
  scene.RunFrames(3);
  EXPECT_EQ(inactive->initCount, 1);
  EXPECT_EQ(scene.Clock().TargetFrameRate(), 60);

  // A base type gives the first manager in array order that derives from it.
  EXPECT_EQ(&QFrame::MainGameManager::Get<CountingManager>(), inactive);
  EXPECT_EQ(&QFrame::MainGameManager::Get<DerivedManager>(), derived);
  EXPECT_THROW(QFrame::MainGameManager::Get<OtherManager>(), QFrame::ManagerNotFoundError);
}

TEST_F(MainGameManagerTest, LateManagersAreFoundOnlyAfterTheRegistryIsDestroyed) {
  platform::SceneObject& registry = scene.Root().CreateChild("registry");
  scene.Root().CreateChild("first").AddComponent<CountingManager>();
  registry.AddComponent<VKGameManager>();
  auto* late = scene.Root().CreateChild("late").AddComponent<OtherManager>();
  EXPECT_THROW(QFrame::MainGameManager::Get<OtherManager>(), QFrame::ManagerNotFoundError);
  scene.DestroyImmediate(registry);
  EXPECT_EQ(&QFrame::MainGameManager::Get<OtherManager>(), late);
  scene.DestroyImmediate(scene.Root());
  QFrame::MainGameManager::GameManagers();  // leaves nothing dangling for the next test
}

}  // namespace

namespace {

// A manager that asks for a peer at each use, as the game's managers do.
class AskingManager : public QFrame::GameManagerBase {
 public:
  CountingManager& Peer() const { return Get<CountingManager>(); }
};

// One game: its own runtime, a scene on it with a registry, a counting manager and an asking one.
struct Game {
  explicit Game(const std::string& name) : scene(runtime, name) {
    platform::SceneObject& managers = scene.Root().CreateChild(name + " managers");
    counting = managers.AddComponent<CountingManager>();
    asking = managers.AddComponent<AskingManager>();
    scene.Root().CreateChild("registry").AddComponent<VKGameManager>();
  }
  platform::Runtime runtime;
  platform::Scene scene;
  CountingManager* counting = nullptr;
  AskingManager* asking = nullptr;
};

TEST(MainGameManagerTwoGamesTest, TwoScenesAliveEachSeeTheirOwnManagersAndServices) {
  Game first("first");
  Game second("second");
  EXPECT_EQ(first.counting->initCount, 1);
  EXPECT_EQ(second.counting->initCount, 1);
  // Components reach their own scene's managers, whichever runtime is current.
  EXPECT_EQ(&first.asking->Peer(), first.counting);
  EXPECT_EQ(&second.asking->Peer(), second.counting);
  // The static lookups read the runtime made current.
  {
    platform::Runtime::Scope scope(first.runtime);
    EXPECT_EQ(&QFrame::MainGameManager::Get<CountingManager>(), first.counting);
    EXPECT_EQ(platform::Scene::Current(), &first.scene);
  }
  EXPECT_EQ(&QFrame::MainGameManager::Get<CountingManager>(), second.counting);
  // Services are per runtime too.
  first.runtime.Store().SetString("who", "first");
  EXPECT_EQ(first.runtime.Store().GetString("who"), "first");
  EXPECT_EQ(second.runtime.Store().GetString("who"), "");

  // Destroying one game's registry leaves the other's array alone.
  second.scene.DestroyImmediate(*second.scene.Root().FindChild("registry"));
  EXPECT_EQ(&first.asking->Peer(), first.counting);
}

TEST(MainGameManagerTwoGamesTest, ADestroyedManagerIsNeverReturned) {
  Game game("game");
  EXPECT_EQ(&game.asking->Peer(), game.counting);
  game.scene.DestroyImmediate(*game.counting);
  EXPECT_THROW(game.asking->Peer(), QFrame::ManagerNotFoundError);
}

}  // namespace
