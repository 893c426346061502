// The mods shipped in assets/ModsConfig: each starts, each is won from the start menu by its
// walkthrough, and stairwise check finds nothing in them.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "support/driver_script.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::RunResult;
using test_support::RunStairwise;
using testing::HasSubstr;

const fs::path kAssets = STAIRWISE_ASSET_ROOT_FOR_TESTS;

std::vector<std::string> ShippedPlayableMods() {
  std::vector<std::string> mods;
  for (const fs::directory_entry& entry : fs::directory_iterator(kAssets / "ModsConfig")) {
    if (entry.is_directory() && entry.path().filename() != "Common") mods.push_back(entry.path().filename().string());
  }
  return mods;
}

// The starting floor named by the mod's global record (the first *.global.json in its folder).
int StartingFloor(const std::string& mod) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kAssets / "ModsConfig" / mod)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 12 && name.ends_with(".global.json")) {
      rapidjson::Document global;
      global.Parse(test_support::ReadFile(entry.path()).c_str());
      if (global.HasParseError() || !global.HasMember("playerAttributes")) return -1;
      return global["playerAttributes"]["layer"].GetInt();
    }
  }
  return -1;
}

TEST(ShippedModsTest, EveryShippedModStartsOnTheFloorItsGlobalRecordNames) {
  const std::vector<std::string> mods = ShippedPlayableMods();
  ASSERT_THAT(mods, testing::Contains("Base"));
  for (const std::string& mod : mods) {
    test_support::TempFolder data("shipped-start");
    const fs::path script = data.Path() / "start.txt";
    std::ofstream(script) << "start " << mod << "\nstate\n";
    const RunResult started = RunStairwise({"run", "--data", data.Path().string(), script.string()});
    ASSERT_EQ(started.exitCode, 0) << mod << ": " << started.errors;
    rapidjson::Document state;
    state.Parse(started.output.c_str());
    ASSERT_FALSE(state.HasParseError()) << mod << ": " << started.output;
    EXPECT_EQ(std::string(state["screen"].GetString()), "game") << mod;
    EXPECT_EQ(std::string(state["mod"].GetString()), mod);
    EXPECT_EQ(state["floor"].GetInt(), StartingFloor(mod)) << mod;
    EXPECT_EQ(state["hero"]["layer"].GetInt(), StartingFloor(mod)) << mod;
    EXPECT_GT(state["hero"]["hp"].GetInt(), 0) << mod;
    EXPECT_EQ(state["map"].Size(), 121u) << mod;
    EXPECT_THAT(started.errors, testing::Not(HasSubstr("error"))) << mod;
  }
}

// Each tower ships a walkthrough, tests/app/e2e/<mod in lower case>_walkthrough.txt, that plays it
// from the start menu to the won game and checks the hero along the way.
TEST(ShippedModsTest, EveryShippedTowerIsWonByItsWalkthrough) {
  const fs::path e2e = fs::path(STAIRWISE_TEST_FIXTURES).parent_path() / "app" / "e2e";
  for (const std::string& mod : ShippedPlayableMods()) {
    std::string lower = mod;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const fs::path script = e2e / (lower + "_walkthrough.txt");
    ASSERT_TRUE(fs::exists(script)) << mod << " has no walkthrough " << script;
    EXPECT_THAT(test_support::ReadFile(script), HasSubstr("#> log has \"恭喜你通关游戏！\""))
        << script << " does not check the win";
    test_support::TempFolder data("walkthrough-" + lower);
    test_support::CheckExpectations(script, RunStairwise({"run", "--data", data.Path().string(), script.string()}));
  }
}

// Without the picture and sound recipes in the source tree the check can only report the
// pictures and sounds they would make; everything else must be clean either way.
TEST(ShippedModsTest, CheckFindsNothingInTheShippedMods) {
  const RunResult check = RunStairwise({"check"});
  const bool recipesPresent = fs::exists(kAssets / "art");
  std::vector<std::string> problems;
  for (const std::string& line : test_support::SplitLines(check.output)) {
    if (recipesPresent || line.find("in no asset folder") == std::string::npos) problems.push_back(line);
  }
  EXPECT_THAT(problems, testing::IsEmpty());
  if (recipesPresent) {
    EXPECT_EQ(check.exitCode, 0) << check.errors;
  }
}

}  // namespace
