// Tests of the game scene file: it builds without problems and wires the managers it holds.
#include "app/game_scene.h"
#include "app/headless_driver.h"

#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "framework/input_manager.h"
#include "framework/main_game_manager.h"
#include "platform/diagnostic_log.h"
#include "platform/key_value_store.h"
#include "platform/services.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "support/temp_folder.h"
#include "ui/main_ui.h"

namespace {

// Loads the scene on a fresh data folder, then reads the managers through the same global lookup
// the game code uses. Problems are added as non-fatal failures, so one run lists them all instead
// of stopping at the first.
TEST(GameSceneTest, BuildsWithoutProblemsAndFindsEveryManager) {
  platform::DiagnosticLog::SetEcho(false);
  test_support::TempFolder data("game-scene");
  stairwise::GameScene game(std::nullopt, data.Path().string());
  ASSERT_TRUE(game.Load());
  for (const auto& problem : game.Problems()) ADD_FAILURE() << problem.ToString();

  // No mod has been started yet, so only the base mod has a name.
  EXPECT_EQ(QFrame::MainGameManager::Get<GameConfigDataManager>().baseModName, "Common");
  EXPECT_EQ(QFrame::MainGameManager::Get<GameConfigDataManager>().currentModName, "");
  auto& gate = QFrame::MainGameManager::Get<InputManager>();
  ASSERT_NE(gate.pause_Panel.Get(), nullptr);
  EXPECT_FALSE(gate.IsPaused());
  // A battle alone must close the gate. The flag is put back before the scene advances, so the
  // frames below run with the gate open.
  gate.IsBattling.SetValue(true);
  EXPECT_TRUE(gate.IsPaused());
  gate.IsBattling.SetValue(false);
  EXPECT_NE(MainUI::Find(), nullptr);
  game.GetScene().Advance(0.5);
  EXPECT_EQ(game.GetScene().Clock().TargetFrameRate(), 60);
}

}  // namespace

namespace {

// A store file that is not a database must not stop the start: Load succeeds, the old bytes move
// to a file with a longer name, and a store stands at the usual path again.
TEST(GameSceneTest, AnUnreadableStoreIsKeptAsideAndTheGameStartsWithAFreshOne) {
  platform::DiagnosticLog::SetEcho(false);
  test_support::TempFolder data("unreadable-store");
  const std::filesystem::path file = data.Path() / "store.sqlite3";
  // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
  // game opens the file.
  std::ofstream(file) << "these bytes are not a database, but somebody's saves may be in them";
  stairwise::GameScene game(std::nullopt, data.Path().string());
  ASSERT_TRUE(game.Load());
  EXPECT_TRUE(std::filesystem::exists(file));
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
    if (entry.path().filename().string().starts_with("store.sqlite3.unreadable-")) kept.push_back(entry.path());
  }
  // Fatal, because front() below is undefined on an empty vector.
  ASSERT_EQ(kept.size(), 1u);
  std::ifstream keptFile(kept.front());
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string content((std::istreambuf_iterator<char>(keptFile)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "these bytes are not a database, but somebody's saves may be in them");
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "cannot be read"));
}

TEST(GameSceneTest, StoredSettingsNestedTooDeepAreReportedAndTheGameStarts) {
  platform::DiagnosticLog::SetEcho(false);
  test_support::TempFolder data("deep-settings");
  // 1 << 20 is 1,048,576 opening brackets, far beyond the limit of 128 levels. The string is kept
  // to compare with the stored value at the end.
  const std::string deep(1 << 20, '[');
  {
    // The inner block destroys this store before the game opens the same file.
    platform::SqliteKeyValueStore store(data.Path() / "store.sqlite3");
    store.SetFloat("saveLevel", 1.0f);  // saves and settings of this version, kept at start
    store.SetString("GameSettings", deep);
  }
  stairwise::GameScene game(std::string(STAIRWISE_TEST_FIXTURES), data.Path().string());
  ASSERT_TRUE(game.Load());
  stairwise::HeadlessDriver driver(game);
  std::istringstream script("start Tiny\nwait 1\n");
  std::ostringstream output;
  std::ostringstream errors;
  ASSERT_EQ(driver.Run(script, output, errors), 0) << errors.str();
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "nested deeper than 128 levels"));
  // Kept as it was until the player changes a setting.
  EXPECT_TRUE(platform::Services::Store().GetString("GameSettings", "") == deep);
}

// Unlike a file with unreadable content, these paths make Load fail and set StoreUnusable.
TEST(GameSceneTest, AStorePathThatIsAFolderOrADeviceIsUnusable) {
  platform::DiagnosticLog::SetEcho(false);
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& file)> make;
    // The text expected right after "cannot open: " in the error output.
    const char* reason;
  };
  const Case cases[] = {
      {"a folder", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); },
       "it is a folder"},
      {"a device", [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/null", file); },
       "it is not a regular file"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, since both put something at the same path.
    test_support::TempFolder data("unusable-store");
    c.make(data.Path() / "store.sqlite3");
    stairwise::GameScene game(std::nullopt, data.Path().string());
    // Capturing starts after construction, so the message has to come from Load. It must reach
    // stderr even though the log's echo is off.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game.Load()) << c.name;
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(game.StoreUnusable()) << c.name;
    EXPECT_NE(errors.find("key-value store"), std::string::npos) << errors;
    EXPECT_NE(errors.find(std::string("cannot open: ") + c.reason), std::string::npos) << errors;
  }
}

}  // namespace
