// Tests of the live reload: a floor file changed under a running game rebuilds the floor with the hero kept;
// a change that does not pass the check is refused and the old floor is played on.
#include "app/live_reload.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "app/new_mod.h"
#include "framework/main_game_manager.h"
#include "platform/diagnostic_log.h"
#include "platform/file_watch.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "support/temp_folder.h"
#include "ui/main_ui.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Exercises reloading a mod while its game runs, and the folder watch beneath it. The fixture
// writes the starting mod to a temporary folder, a game is started from that folder through a
// headless driver, and Replace then edits the floor file on disk. One reload test lets game time
// pass until the change is taken up, the other calls ReloadNow directly. Both then compare the
// runtime data and the texts shown to the player with what the edit should have done. The
// LiveReload component is added after the game has started, and the edits come after its Watch
// call.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The message-log lines of a state line, one text.
std::string LogOf(const std::string& state) {
  // RapidJSON's default parse refuses anything after the first value, so the script handed in must
  // print nothing but its one state line. After a failed parse the document is null, and the
  // IsObject check turns that into an empty log instead of a crash.
  rapidjson::Document document;
  document.Parse(state.c_str());
  std::string lines;
  if (!document.IsObject() || !document.HasMember("log")) return lines;
  for (const auto& line : document["log"].GetArray()) lines += std::string(line.GetString()) + "\n";
  return lines;
}

// Swaps the first match only. The ASSERT needs a void function and leaves just this helper: when
// the text is not found the file stays as it was and the calling test runs on.
void Replace(const fs::path& file, const std::string& find, const std::string& with) {
  std::string text = ReadText(file);
  const std::size_t at = text.find(find);
  ASSERT_NE(at, std::string::npos) << find;
  text.replace(at, find.size(), with);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the caller goes on to look for the change.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST(FileWatchTest, ChangesBelowTheRootAreTakenOnceEach) {
  test_support::TempFolder folder("file-watch");
  fs::create_directories(folder.Path() / "a");
  platform::FileWatch watch(folder.Path());
  // The folder that was there before the watch began is not reported as a change.
  EXPECT_THAT(watch.TakeChanges(), testing::IsEmpty());
  std::ofstream(folder.Path() / "a" / "one.json") << "1";
  // Folders made after the start, and files written into them at once (before their watch can be set).
  fs::create_directories(folder.Path() / "b" / "c");
  std::ofstream(folder.Path() / "b" / "c" / "two.png") << "2";
  // Only a superset is asked for, so further entries, such as the new folders themselves, would
  // not fail the test.
  const std::vector<std::string> changes = watch.TakeChanges();
  EXPECT_THAT(changes, testing::IsSupersetOf({"a/one.json", "b/c/two.png"}));
  EXPECT_THAT(watch.TakeChanges(), testing::IsEmpty());
  std::ofstream(folder.Path() / "b" / "c" / "two.png") << "22";
  // The match is exact: truncating and writing the file is still one entry for its path.
  EXPECT_THAT(watch.TakeChanges(), testing::ElementsAre("b/c/two.png")) << "the new folder is watched";
}

// Gives each test the starting mod as real files it can edit, with a second folder for the game's
// data. The games are locals of the test bodies, so they are gone before these folders are.
class LiveReloadTest : public testing::Test {
 protected:
  LiveReloadTest() : mods_("live-reload"), data_("live-reload-data") {
    platform::DiagnosticLog::SetEcho(false);
    for (const stairwise::ModFile& file : stairwise::StartingModFiles("Sample")) {
      const fs::path path = mods_.Path() / file.path;
      // An ofstream does not create missing folders, so the parent has to exist first.
      fs::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << file.text;
    }
  }

  // Feeds a script to a driver that outlives the call, so a later script carries on from the state
  // an earlier one left. The error output appears only when the driver's result is not 0.
  std::string Run(stairwise::HeadlessDriver& driver, const std::string& script) {
    std::istringstream input(script);
    std::ostringstream output, errors;
    EXPECT_EQ(driver.Run(input, output, errors), 0) << script << errors.str();
    return output.str();
  }

  fs::path Floors() const { return mods_.Path() / "ModsConfig" / "Sample" / "Layer" / "floors.layer.json"; }

  test_support::TempFolder mods_;
  test_support::TempFolder data_;
};

TEST_F(LiveReloadTest, AChangedFloorIsRebuiltWithTheHeroKeptAndABrokenOneIsRefused) {
  const std::string mods = mods_.Path().string();
  stairwise::GameScene game(mods, data_.Path().string());
  ASSERT_TRUE(game.Load());
  game.Runtime().Log().SetEcho(false);
  stairwise::HeadlessDriver driver(game);
  Run(driver, "start Sample\n");
  LiveReload* reload = game.GetScene().Root().CreateChild("LiveReload").AddComponent<LiveReload>();
  reload->Watch(mods, stairwise::GameScene::AssetRoots(mods));

  GameRunTimeData& data = QFrame::MainGameManager::GetIn<GameRunTimeData>(game.Runtime());
  const GameConfigDataManager& config = QFrame::MainGameManager::GetIn<GameConfigDataManager>(game.Runtime());
  // Values set by hand, so that a reload which set the hero up afresh would show.
  data.playerAttributes.hp = 777;
  data.playerAttributes.yellowKey = 4;
  const platform::Vector2Int cell = data.playerAttributes.cellPos;
  // Looks the floor up on each call, so it reads whatever list is in place after a reload. Cells
  // are stored by x first: (7, 2) is at 7 * 11 + 2 = 79.
  auto cellOfFloor1 = [&data](int x, int y) { return (**data.mapDatas.Find(1))[static_cast<std::size_t>(x * 11 + y)]; };
  ASSERT_EQ(cellOfFloor1(7, 2), 0);

  // In the file a character's position in its line is x, and this line is y = 2. The 'p' at
  // position 7 therefore fills cell (7, 2), which was checked to be empty just above.
  Replace(Floors(), R"("#...导.....#")", R"("#...导..p..#")");
  const std::string reloaded = LogOf(Run(driver, "wait 1\nsettle\nstate\n"));
  EXPECT_EQ(cellOfFloor1(7, 2), config.GetElementById("红药水")->tileIndex);
  EXPECT_EQ(data.playerAttributes.hp, 777);
  EXPECT_EQ(data.playerAttributes.yellowKey, 4);
  EXPECT_EQ(data.playerAttributes.layer, 1);
  EXPECT_EQ(data.playerAttributes.cellPos, cell);
  EXPECT_THAT(reloaded, HasSubstr("Sample 已重新载入"));

  // The drawing still uses 'p', but its legend now names an element that does not exist. The
  // refusal has to quote that name, and the cell has to keep the potion of the last good load.
  Replace(Floors(), R"("p": "红药水")", R"("p": "红药氺")");
  const std::string refused = LogOf(Run(driver, "wait 1\nsettle\nstate\n"));
  EXPECT_THAT(refused, HasSubstr("Sample 未重新载入"));
  EXPECT_THAT(refused, HasSubstr("红药氺"));
  // Shown where the author is looking too: the toast over the game.
  EXPECT_THAT(MainUI::FindIn(game.Runtime())->ToastText(),
              testing::StartsWith("Sample 未重新载入（2 个问题）：Layer/floors.layer.json: "));
  EXPECT_EQ(cellOfFloor1(7, 2), config.GetElementById("红药水")->tileIndex);
  EXPECT_EQ(data.playerAttributes.hp, 777);
  // Play goes on.
  Run(driver, "key up\nsettle\n");
}

// A wall drawn where the hero stands moves him: to the floor's downPoint while that is free, else
// to the free cell nearest to his; the toast says where, and he walks on from there.
TEST_F(LiveReloadTest, AHeroWhoseCellIsTakenStandsOnTheNearestSoundCellAndIsToldSo) {
  struct Case {
    const char* name;
    const char* heroCell;                                      // the --hero cellPos
    std::vector<std::pair<std::string, std::string>> changes;  // of the floor file: a wall under the hero
    platform::Vector2Int placed;
    const char* key;
    platform::Vector2Int afterKey;
  };
  // Both walls land under the hero, at position 2 and position 7 of line y = 2. In the first case
  // downPoint (5, 1) is free and takes him, and "up" adds one to y, giving (5, 2). In the second,
  // downPoint is moved onto the walled cell (7, 2) itself, so he goes one step aside to (6, 2),
  // and "down" gives (6, 1).
  const Case cases[] = {
      {"the downPoint is free", R"({"x":2,"y":2})", {{R"("#...导.....#")", R"("#.#.导.....#")"}}, {5, 1}, "up", {5, 2}},
      {"the downPoint is the walled cell",
       R"({"x":7,"y":2})",
       {{R"("#...导.....#")", R"("#...导..#..#")"},
        {R"("downPoint": { "x": 5, "y": 1 })", R"("downPoint": { "x": 7, "y": 2 })"}},
       {6, 2},
       "down",
       {6, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case edits the floor file, so each needs its own copy of the mod. It is declared before
    // the game, so it is destroyed after it.
    test_support::TempFolder mods("live-reload-walled");
    for (const stairwise::ModFile& file : stairwise::StartingModFiles("Sample")) {
      const fs::path path = mods.Path() / file.path;
      fs::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << file.text;
    }
    stairwise::GameScene game(mods.Path().string(), data_.Path().string());
    ASSERT_TRUE(game.Load());
    game.Runtime().Log().SetEcho(false);
    stairwise::HeadlessDriver driver(game);
    Run(driver, std::string("start Sample --floor 1 --hero {\"cellPos\":") + c.heroCell + "}\nsettle\n");
    LiveReload* reload = game.GetScene().Root().CreateChild("LiveReload").AddComponent<LiveReload>();
    reload->Watch(mods.Path().string(), stairwise::GameScene::AssetRoots(mods.Path().string()));
    GameRunTimeData& data = QFrame::MainGameManager::GetIn<GameRunTimeData>(game.Runtime());

    for (const auto& [find, with] : c.changes) {
      Replace(mods.Path() / "ModsConfig" / "Sample" / "Layer" / "floors.layer.json", find, with);
    }
    // Reloads at once, without waiting for the watch. All edits of the case are on disk by now, so
    // the wall and the moved downPoint arrive together.
    ASSERT_TRUE(reload->ReloadNow());
    Run(driver, "settle\n");
    EXPECT_EQ(data.playerAttributes.cellPos, c.placed);
    const std::string toast = MainUI::FindIn(game.Runtime())->ToastText();
    EXPECT_THAT(toast, HasSubstr("Sample 已重新载入"));
    EXPECT_THAT(toast, HasSubstr("石墙"));
    EXPECT_THAT(toast, HasSubstr(fmt::format("移到了({},{})", c.placed.x, c.placed.y)));
    Run(driver, std::string("key ") + c.key + "\nsettle\n");
    EXPECT_EQ(data.playerAttributes.cellPos, c.afterKey) << "the hero walks on from where he was put";
  }
}

}  // namespace
