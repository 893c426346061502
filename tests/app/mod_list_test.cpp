// Tests of the start menu's mod list: every mod of the asset roots with its floors, and starting one from it.
#include "ui/mod_list_panel.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "framework/main_game_manager.h"
#include "platform/diagnostic_log.h"
#include "platform/ui/ui_text.h"
#include "state/game_config_data_manager.h"
#include "support/run_stairwise.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::Not;

// Checks how mods are found below several asset roots and how the start menu offers them. The
// fixture builds a root of its own from copies of one small mod, and the tests put it beside the
// shipped root. The first test calls FindMods directly; the others click through the menu with a
// headless driver and read the scene objects and the printed state.
const fs::path kFixtures = STAIRWISE_TEST_FIXTURES;

// A --mods folder with two mods of its own (copies of the fixture Tiny under other names, Attic
// with a display name, Cellar without) and a folder that holds no mod.
class ModListTest : public testing::Test {
 protected:
  ModListTest() : mods_("mod-list"), data_("mod-list-data") {
    platform::DiagnosticLog::SetEcho(false);
    const fs::path config = mods_.Path() / "ModsConfig";
    fs::create_directories(config / "NotAMod");
    fs::copy(kFixtures / "ModsConfig" / "Tiny", config / "Attic", fs::copy_options::recursive);
    fs::copy(kFixtures / "ModsConfig" / "Tiny", config / "Cellar", fs::copy_options::recursive);
    const fs::path attic = config / "Attic" / "Attic.global.json";
    // Attic's global file is renamed to match its folder, while Cellar's keeps the name
    // Tiny.global.json. Cellar must still be listed under its folder name.
    fs::rename(config / "Attic" / "Tiny.global.json", attic);
    std::string global = test_support::ReadWholeFile(attic);
    // Goes in right after the opening brace as the first member; the trailing comma relies on
    // other members following it.
    global.insert(global.find('{') + 1, R"( "displayName": "阁楼之塔",)");
    std::ofstream(attic, std::ios::binary) << global;
  }

  std::string Run(stairwise::HeadlessDriver& driver, const std::string& script) {
    std::istringstream input(script);
    std::ostringstream output, errors;
    EXPECT_EQ(driver.Run(input, output, errors), 0) << script << errors.str();
    return output.str();
  }

  test_support::TempFolder mods_;
  test_support::TempFolder data_;
};

// Keeps the order of the list, which the sorting check relies on.
std::vector<std::string> Names(const std::vector<ModEntry>& mods) {
  std::vector<std::string> names;
  for (const ModEntry& mod : mods) names.push_back(mod.name);
  return names;
}

TEST_F(ModListTest, EveryModOfTheRootsIsListedOnceWithItsFloorsAndItsShownName) {
  // The fixture's folder and the shipped assets are searched together, so entries from both have
  // to appear in one list.
  const platform::AssetLoader assets({mods_.Path().string(), stairwise::GameScene::AssetRoot()});
  const std::vector<ModEntry> mods = FindMods(assets, "Common");
  const std::vector<std::string> names = Names(mods);
  std::map<std::string, std::string> shownNames;
  for (const ModEntry& mod : mods) shownNames[mod.name] = mod.displayName;
  // Indexing the map with a name that was not found yields an empty string, so a missing mod fails
  // here instead of throwing.
  EXPECT_EQ(shownNames["Attic"], "阁楼之塔");
  EXPECT_EQ(shownNames["Cellar"], "Cellar");  // no display name: the id
  EXPECT_EQ(shownNames["Base"], "基础之塔");
  EXPECT_EQ(shownNames["Vesk24"], "维斯克 24 层");
  EXPECT_EQ(shownNames["VeskEmber"], "维斯克 · 余烬");
  EXPECT_THAT(names, Contains("Attic"));
  EXPECT_THAT(names, Contains("Base"));  // shipped
  EXPECT_THAT(names, Not(Contains("Common")));
  EXPECT_THAT(names, Not(Contains("NotAMod")));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // A set drops repeats, so equal sizes mean that no name is listed twice.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  for (const ModEntry& mod : mods) EXPECT_GT(mod.floors, 0) << mod.name;
}

TEST_F(ModListTest, MoreGamesOpensTheListAndARowStartsItsMod) {
  stairwise::GameScene game(mods_.Path().string(), data_.Path().string());
  ASSERT_TRUE(game.Load());
  game.Runtime().Log().SetEcho(false);
  stairwise::HeadlessDriver driver(game);
  Run(driver, "click OtherGame_Btn\n");

  platform::SceneObject* row = game.GetScene().Root().FindDescendant("ModItem_Attic");
  ASSERT_NE(row, nullptr);
  ASSERT_NE(game.GetScene().Root().FindDescendant("ModItem_Base"), nullptr);
  std::vector<platform::Text*> texts;
  row->CollectComponents(texts);
  // The texts are copied before the row is clicked, because the click leaves the menu and the
  // check comes after it.
  std::vector<std::string> shown;
  for (const platform::Text* text : texts) shown.push_back(text->text);

  const std::string state = Run(driver, "click ModItem_Attic\nsettle\nstate\n");
  EXPECT_NE(state.find(R"("mod":"Attic")"), std::string::npos) << state;
  EXPECT_NE(state.find(R"("screen":"game")"), std::string::npos) << state;
  const GameConfigDataManager& config = QFrame::MainGameManager::GetIn<GameConfigDataManager>(game.Runtime());
  // The number of floors is only known from the configuration once the mod has started. The row
  // must hold exactly two texts, the shown name and the count; with three floors the second would
  // read "3 层".
  EXPECT_THAT(shown, testing::UnorderedElementsAre("阁楼之塔", fmt::format("{} 层", config.layerModels.size())));
  // Starting a mod hides the panel but leaves it in the scene, where it can still be found.
  EXPECT_FALSE(game.GetScene().Root().FindDescendant("ModList_Panel")->ActiveSelf());
}

TEST_F(ModListTest, TheListClosesWithoutStartingAnything) {
  stairwise::GameScene game(mods_.Path().string(), data_.Path().string());
  ASSERT_TRUE(game.Load());
  game.Runtime().Log().SetEcho(false);
  stairwise::HeadlessDriver driver(game);
  Run(driver, "click OtherGame_Btn\nclick ModListClose_Btn\n");
  EXPECT_FALSE(game.GetScene().Root().FindDescendant("ModList_Panel")->ActiveSelf());
  // Settling first gives a start set off by mistake the time to show up in the state.
  const std::string state = Run(driver, "settle\nstate\n");
  EXPECT_NE(state.find(R"("screen":"menu")"), std::string::npos) << state;
}

}  // namespace
