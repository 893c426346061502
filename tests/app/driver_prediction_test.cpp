// Tests that the loss the handbook shows for a first-strike monster is the hp the fight then takes,
// read as the driver reads it right after starting on the monster's floor.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "platform/diagnostic_log.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Trial, its top-floor boss (120 hp, atk 50, def 12, at cell 5,6) given the first-strike halo and
// two strikes a turn.
std::string MakeModsWithFirstStrikeBoss(const fs::path& folder) {
  const fs::path fixtures = STAIRWISE_TEST_FIXTURES;
  const auto recursive = fs::copy_options::recursive;
  fs::create_directories(folder / "ModsConfig");
  for (const char* mod : {"Trial", "Common"})
    fs::copy(fixtures / "ModsConfig" / mod, folder / "ModsConfig" / mod, recursive);
  fs::copy(fixtures / "Sprites", folder / "Sprites", recursive);
  const fs::path monsters = folder / "ModsConfig" / "Trial" / "MapElement" / "monsters.element.json";
  std::ostringstream read;
  read << std::ifstream(monsters, std::ios::binary).rdbuf();
  std::string text = read.str();
  const std::string boss = R"("hp": 120, "atk": 50, "def": 12, "coin": 20, "exp": 10,)";
  const std::size_t at = text.find(boss);
  const std::string plain = R"("abilities": [], "abilitiesArgs": [])";
  const std::size_t abilities = text.find(plain, at);
  if (at == std::string::npos || abilities == std::string::npos) return {};
  text.replace(abilities, plain.size(), R"("abilities": ["Halo", "Combo"], "abilitiesArgs": ["Sente", "2"])");
  std::ofstream(monsters, std::ios::binary) << text;
  return folder.string();
}

class DriverPredictionTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::DiagnosticLog::SetEcho(false);
    ASSERT_FALSE(mods.empty()) << "the fixture boss was not found";
    ASSERT_TRUE(game.Load());
    driver = std::make_unique<stairwise::HeadlessDriver>(game);
  }

  // Runs the script and returns its state lines, parsed.
  std::vector<rapidjson::Document> States(const std::string& script) {
    std::istringstream input(script);
    std::ostringstream output, errors;
    EXPECT_EQ(driver->Run(input, output, errors), 0) << errors.str();
    std::vector<rapidjson::Document> states;
    std::istringstream lines(output.str());
    for (std::string line; std::getline(lines, line);) {
      states.emplace_back().Parse(line.c_str());
      EXPECT_FALSE(states.back().HasParseError()) << line;
    }
    return states;
  }

  test_support::TempFolder folder{"prediction"};
  std::string mods = MakeModsWithFirstStrikeBoss(folder.Path() / "mods");
  stairwise::GameScene game{mods, (folder.Path() / "data").string()};
  std::unique_ptr<stairwise::HeadlessDriver> driver;
};

// The handbook's loss column: the text after "损失" in the shown texts, or -1.
int ShownLoss(const rapidjson::Document& state) {
  const auto& texts = state["texts"].GetArray();
  for (rapidjson::SizeType i = 0; i + 1 < texts.Size(); ++i) {
    if (std::string(texts[i].GetString()) == "损失") return std::stoi(texts[i + 1].GetString());
  }
  return -1;
}

TEST_F(DriverPredictionTest, TheLossShownOnArrivalIsWhatTheFirstStrikeFightTakes) {
  struct Case {
    int atk;
    int def;
    int loss;  // the boss's full turn of two strikes before each of the hero's turns
  };
  const Case cases[] = {
      {40, 20, 300},  // 28 a strike: 5 hero turns, 10 strikes of 30
      {72, 30, 80},   // 60 a strike: 2 hero turns, 4 strikes of 20
      {132, 45, 10},  // one hero turn, and still the boss's two strikes of 5 before it
  };
  for (const Case& c : cases) {
    const std::string hero =
        fmt::format(R"({{"hp":1000,"atk":{},"def":{},"inventory":{{"怪物图鉴":1}}}})", c.atk, c.def);
    const std::vector<rapidjson::Document> states =
        States("start Trial --floor 4 --hero " + hero +
               "\nclick HandBook_Btn\nstate\nclick BackToGame_Btn\nsettle\ntap 5 6\nsettle\nstate\n");
    ASSERT_EQ(states.size(), 2u) << hero;
    EXPECT_EQ(ShownLoss(states[0]), c.loss) << hero;
    EXPECT_EQ(1000 - states[1]["hero"]["hp"].GetInt(), c.loss) << hero;
    EXPECT_EQ(states[1]["map"].GetArray()[5 * 11 + 6].GetInt(), 0) << hero << ": the boss still stands";
  }
}

}  // namespace
