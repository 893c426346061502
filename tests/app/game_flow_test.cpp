// Tests of the game flow on the real game scene with a fixture mod: start, load, undo, win and lose.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/game_scene.h"
#include "framework/main_game_manager.h"
#include "map/vk_game_manager.h"
#include "map/map_manager.h"
#include "map/player.h"
#include "platform/diagnostic_log.h"
#include "platform/services.h"
#include "platform/ui/ui_text.h"
#include "state/game_config_data_manager.h"
#include "state/game_process_manager.h"
#include "state/game_run_time_data.h"
#include "state/save_json.h"
#include "state/ui_view_manager.h"
#include "support/temp_folder.h"
#include "ui/log_panel.h"
#include "ui/main_ui.h"

namespace {

using QFrame::MainGameManager;

// Drives the process manager directly, without menu clicks or a driver, and compares three views
// of one game: the runtime data, the map's element objects and the hero on the screen. SetUp loads
// the scene before it looks up the managers, and the tests then start a game, change its state and
// step the scene's clock by hand so that events, reloads and fades can take effect. A separate
// test checks the arithmetic that fits the view to a screen and needs no game.
class GameFlowTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::DiagnosticLog::SetEcho(false);
    ASSERT_TRUE(game.Load());
    process = &MainGameManager::Get<GameProcessManager>();
    data = &MainGameManager::Get<GameRunTimeData>();
    map = &MainGameManager::Get<MapManager>();
  }

  // The texts of the message log's visible lines.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::vector<platform::Text*> texts;
    MainUI::Find()->logPanel->Object().CollectComponents(texts);
    for (platform::Text* text : texts) {
      // Lines of the log with no text are left out, so callers see messages only.
      if (!text->text.empty()) lines.push_back(text->text);
    }
    return lines;
  }

  std::size_t ElementCount() { return map->mapElementDic.Count(); }

  test_support::TempFolder dataFolder{"game-flow"};
  // Needs the folder's path, so it has to stay declared after dataFolder.
  stairwise::GameScene game{std::string(STAIRWISE_TEST_FIXTURES), dataFolder.Path().string()};
  GameProcessManager* process = nullptr;
  GameRunTimeData* data = nullptr;
  MapManager* map = nullptr;
};

TEST_F(GameFlowTest, StartGameBuildsTheInitialStateRunsStartEventsAndShowsTheHeroFloor) {
  process->StartGame("Tiny");
  game.GetScene().RunFrames(2);

  const model::PlayerAttributes& hero = data->playerAttributes;
  EXPECT_EQ(hero.hp, 1000);
  EXPECT_EQ(hero.layer, 1);
  EXPECT_EQ(hero.cellPos, (platform::Vector2Int{5, 1}));
  ASSERT_TRUE(hero.inventory.has_value());
  EXPECT_EQ(hero.inventory->Count(), 0u);
  EXPECT_EQ(data->GetPrefsString("started", ""), "1");
  EXPECT_THAT(LogLines(), testing::Contains("欢迎来到小塔"));

  // Floor 1 is shown: one element object per non-empty cell, and the hero stands on his cell.
  std::size_t occupied = 0;
  for (int value : *data->mapDatas.At(1)) occupied += value != 0 ? 1 : 0;
  EXPECT_EQ(ElementCount(), occupied);
  ASSERT_TRUE(VKGameManager::player);
  EXPECT_EQ(VKGameManager::player->cellPosition, (platform::Vector2Int{5, 1}));
  // Both sides are true or both false: music plays exactly when the floor's clip exists, so the
  // test also holds in a build without sounds.
  EXPECT_EQ(platform::Services::Audio().MusicClip().empty(),
            !platform::Services::Audio().HasClip("Audio/BGM/floor_low"));
}

TEST_F(GameFlowTest, ASecondGameReusesTheHeroAndStartsFromAFreshState) {
  process->StartGame("Tiny");
  Player* firstHero = VKGameManager::player.Get();
  // Leaves a changed hp and one history entry behind, so the checks below fail if the second start
  // keeps either of them.
  data->playerAttributes.hp = 1;
  data->AddList(data->GenerateSaveDataJson(false), false);
  process->StartGame("Tiny");
  EXPECT_EQ(VKGameManager::player.Get(), firstHero);
  EXPECT_EQ(data->playerAttributes.hp, 1000);
  EXPECT_EQ(data->autoSaveList.size(), 0u);
}

TEST_F(GameFlowTest, LoadGameShowsTheSavedFloorAndCellAndKeepsTheHistory) {
  process->StartGame("Tiny");
  data->AddList(data->GenerateSaveDataJson(false), false);
  // A save is made by writing the running game out and parsing it back; only the floor and cell
  // are then changed, which makes them differ from what is on the screen.
  SaveDataModel save = *state::ReadSaveJson(data->GenerateSaveDataJson(false)).value;
  save.playerAttributes.layer = 2;
  save.playerAttributes.cellPos = {3, 4};
  process->LoadGame(save);
  game.GetScene().RunFrames(1);
  EXPECT_EQ(data->playerAttributes.layer, 2);
  EXPECT_EQ(VKGameManager::player->cellPosition, (platform::Vector2Int{3, 4}));
  // Compares the pointers, not the cells: the map must work on the runtime data's own floor, or
  // later changes to one would miss the other.
  EXPECT_EQ(map->currentMapData, data->mapDatas.At(2));
  // Unlike starting a new game, loading leaves the undo history alone.
  EXPECT_EQ(data->autoSaveList.size(), 1u);
}

TEST_F(GameFlowTest, UndoReloadsTheFloorOfTheSnapshot) {
  process->StartGame("Tiny");
  data->AddList(data->GenerateSaveDataJson(false), false);
  const std::size_t before = ElementCount();
  // No frame is run before the count is checked, so the removal has to take effect within this
  // call.
  map->CleanME(map->mapElementDic.begin()->first, MapManager::ChangeType::Immediate, true);
  EXPECT_EQ(ElementCount(), before - 1);
  // The snapshot was taken before the element was removed, so going back to it must bring the
  // element object back too.
  data->Undo();
  game.GetScene().RunFrames(1);
  EXPECT_EQ(ElementCount(), before);
  EXPECT_EQ(map->currentMapData, data->mapDatas.At(1));
}

TEST_F(GameFlowTest, WinningAndLosingReturnToTheStartMenuBehindAFade) {
  process->StartGame("Tiny");
  MainUI* screen = MainUI::Find();
  // StartGame is called without the menu's button here, so the panels are put by hand into the
  // state of a game in play.
  screen->StartMenuPanel->SetActive(false);
  screen->GamingPanel->SetActive(true);
  process->WinGame();
  EXPECT_THAT(LogLines(), testing::Contains("恭喜你通关游戏！"));
  EXPECT_TRUE(screen->GamingPanel->ActiveSelf());  // still covered by the fade
  // Long enough for the screen to be covered and the panels swapped; before it, the game panel
  // must still be up.
  game.GetScene().Advance(1.1);
  EXPECT_FALSE(screen->GamingPanel->ActiveSelf());
  EXPECT_TRUE(screen->StartMenuPanel->ActiveSelf());
  EXPECT_EQ(platform::Services::Audio().MusicClip(), "");

  process->LoseGame();
  EXPECT_THAT(LogLines(), testing::Contains("你死了..."));
}

TEST(UiViewManagerTest, FitsTheViewToTheScreensAspect) {
  struct Case {
    float width, height, size, scale;
  };
  // In each row size times scale is 4.73. The first two sizes are 1.8 times height over width:
  // 2400 / 1080 gives 4.0 and 1920 / 1080 gives 3.2. The squarer 1536 by 2048 would get only 2.4
  // that way, but a larger view of 2.9953125 is expected.
  const Case cases[] = {
      {1080, 2400, 4.0f, 1.1825f},
      {1080, 1920, 3.2f, 1.478125f},
      {1536, 2048, 2.9953125f, 4.73f / 2.9953125f},
  };
  for (const Case& c : cases) {
    const UiViewManager::ViewSize view = UiViewManager::ComputeViewSize(c.width, c.height);
    EXPECT_NEAR(view.orthographicSize, c.size, 1e-5) << c.width << "x" << c.height;
    EXPECT_NEAR(view.mainScreenScale, c.scale, 1e-5) << c.width << "x" << c.height;
  }
  EXPECT_NEAR(UiViewManager::ComputeViewSize(1536, 2048).mainScreenScale, 1.579, 1e-3);
}

}  // namespace

namespace {

// The hero's cell must be right in the data and on the hero object alike, which would differ if he
// were placed before the events had moved him.
TEST_F(GameFlowTest, StartEventsThatMoveTheHeroBeforeTheirFirstWaitDecideWhereTheGameBegins) {
  process->StartGame("StartMoves");
  game.GetScene().RunFrames(1);
  EXPECT_EQ(data->playerAttributes.cellPos, (platform::Vector2Int{3, 4}));
  ASSERT_TRUE(VKGameManager::player);
  EXPECT_EQ(VKGameManager::player->cellPosition, (platform::Vector2Int{3, 4}));
  EXPECT_EQ(map->currentMapData, data->mapDatas.At(1));
  EXPECT_THAT(LogLines(), testing::Contains("出发"));
}

}  // namespace
