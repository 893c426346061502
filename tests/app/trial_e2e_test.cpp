// End-to-end play of the fixture mod Trial through the stairwise executable: driver scripts whose expected state values
// are written in them.
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "framework/main_game_manager.h"
#include "platform/diagnostic_log.h"
#include "platform/key_value_store.h"
#include "platform/services.h"
#include "state/game_process_manager.h"
#include "state/game_run_time_data.h"
#include "support/driver_script.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using QFrame::MainGameManager;

// Plays scripts in a child process and compares the state lines it prints with the script's
// expectations, with another run's output, or with what the store file holds afterwards. Separate
// runs pass saves on only through the data folder given to them, so a test that wants them carried
// over hands in one folder twice, and a test that wants independent runs makes several.
// InProcessGame loads the game inside the test instead, which lets a test call the game's managers
// directly and step single frames.
constexpr const char* kAutoSlot = "TrialSaveData0";

fs::path ScriptPath(const std::string& name) {
  return fs::path(STAIRWISE_TEST_FIXTURES).parent_path() / "app" / "e2e" / (name + ".txt");
}

using test_support::ParseStates;
using test_support::ReadFile;
using test_support::RunResult;
using test_support::RunStairwise;
using test_support::SplitLines;

// Plays a driver script headless over the test fixtures, saves and settings in dataFolder.
RunResult PlayScript(const std::string& name, const fs::path& dataFolder, unsigned seed = 1) {
  // The seed defaults to 1, so a route with chance in it meets the same draws on each run unless a
  // test asks for another seed.
  return RunStairwise({"run", "--mods", STAIRWISE_TEST_FIXTURES, "--data", dataFolder.string(), "--seed",
                       std::to_string(seed), ScriptPath(name).string()});
}

void CheckScript(const std::string& name, const RunResult& run) {
  // The script file serves twice: the child process plays it, and its expectations are then held
  // against that run's output.
  test_support::CheckExpectations(ScriptPath(name), run);
}

// ---- the scripted routes ---------------------------------------------------------------------

class TrialRouteTest : public testing::TestWithParam<const char*> {
 protected:
  // GoogleTest builds a new fixture object for each parameter, so no route finds the saves of
  // another.
  test_support::TempFolder dataFolder{"trial-e2e"};
};

TEST_P(TrialRouteTest, PlaysToEveryExpectedState) {
  CheckScript(GetParam(), PlayScript(GetParam(), dataFolder.Path()));
}

INSTANTIATE_TEST_SUITE_P(Scripts, TrialRouteTest,
                         testing::Values("trial_win", "trial_undo_redo", "trial_lose", "trial_autosave", "trial_chance",
                                         "trial_handbook", "trial_tools"),
                         [](const testing::TestParamInfo<const char*>& testCase) {
                           // The script name becomes the test name's suffix, so a failing route
                           // can be picked with a filter. GoogleTest accepts only letters, digits
                           // and underscores here, so a script with a hyphen in its name would not
                           // do.
                           return std::string(testCase.param);
                         });

TEST(TrialSeedTest, TheSameSeedReplaysAChanceRouteExactlyAndAnotherSeedChangesIt) {
  // Separate folders keep the first run's saves and settings from reaching the second, which
  // leaves the seed as the common ground.
  test_support::TempFolder first("trial-seed"), second("trial-seed"), other("trial-seed");
  const RunResult run = PlayScript("trial_chance", first.Path(), 20240501);
  const RunResult again = PlayScript("trial_chance", second.Path(), 20240501);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  EXPECT_EQ(run.output, again.output);

  // The route depends on chance at all: of a few other seeds, one ends elsewhere.
  bool changed = false;
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    test_support::TempFolder folder("trial-seed");
    const RunResult otherRun = PlayScript("trial_chance", folder.Path(), seed);
    ASSERT_EQ(otherRun.exitCode, 0) << otherRun.errors;
    // One differing seed is enough, since two seeds may well draw alike where it matters. Each run
    // must still exit with 0, so a crash cannot pass for a change.
    changed = changed || otherRun.output != run.output;
  }
  EXPECT_TRUE(changed);
}

// ---- the automatic slot ----------------------------------------------------------------------

std::optional<std::string> StoredText(const fs::path& dataFolder, const char* key) {
  // Opens the store file that a finished run left behind. The result is empty when the key was
  // never written, which is how a test tells an unused slot.
  platform::SqliteKeyValueStore store(platform::StoreFilePath(dataFolder));
  return store.FindString(key);
}

// ---- saving into a slot and loading it in a later run -----------------------------------------

TEST(TrialSaveSlotTest, SlotSevenSavedOnPageTwoGivesTheSavedGameBackInASecondRun) {
  // Both runs get this one folder; the slot in its store is what the second run loads from.
  test_support::TempFolder dataFolder("trial-slot");
  CheckScript("trial_save", PlayScript("trial_save", dataFolder.Path()));
  const std::optional<std::string> slot = StoredText(dataFolder.Path(), "TrialSaveData7");
  ASSERT_TRUE(slot.has_value());
  rapidjson::Document save;
  save.Parse(slot->c_str());
  ASSERT_FALSE(save.HasParseError());
  EXPECT_EQ(save["playerAttributes"]["yellowKey"].GetInt(), 0);
  ASSERT_TRUE(save["photo"].IsString());
  EXPECT_GT(save["photo"].GetStringLength(), 0u);
  // Only slot 7 was written by hand.
  for (int other : {1, 2, 5, 6, 8, 12, 15}) {
    // Slot 0 is not in the list because it is the automatic slot, which the game may fill without
    // the player asking.
    EXPECT_FALSE(StoredText(dataFolder.Path(), ("TrialSaveData" + std::to_string(other)).c_str())) << other;
  }
  CheckScript("trial_load", PlayScript("trial_load", dataFolder.Path()));
}

// A game scene over the fixtures and a data folder, with its headless driver.
class InProcessGame {
 public:
  explicit InProcessGame(const fs::path& dataFolder)
      : game_(std::string(STAIRWISE_TEST_FIXTURES), dataFolder.string()) {
    platform::DiagnosticLog::SetEcho(false);
    loaded_ = game_.Load();
    // The driver exists only after a successful load, so check Loaded() before calling Run, which
    // uses the pointer unchecked.
    if (loaded_) driver_ = std::make_unique<stairwise::HeadlessDriver>(game_);
  }
  bool Loaded() const { return loaded_; }
  stairwise::GameScene& Game() { return game_; }

  // Runs driver commands; returns the state lines they printed, or fails the test.
  std::vector<rapidjson::Document> Run(const std::string& commands) {
    std::istringstream input(commands);
    std::ostringstream output, errors;
    // ASSERT_EQ cannot be used in a function that returns a value. A failing command therefore
    // marks the test as failed but still returns the states printed so far, possibly none.
    EXPECT_EQ(driver_->Run(input, output, errors), 0) << errors.str();
    return ParseStates(output.str());
  }

 private:
  // Declared before driver_, which is built on it, so that the driver is destroyed first.
  stairwise::GameScene game_;
  bool loaded_ = false;
  std::unique_ptr<stairwise::HeadlessDriver> driver_;
};

TEST(TrialAutoSaveTest, TheClimbWritesTheNewFloorToTheAutomaticSlotAndLoadingItShowsThatFloor) {
  test_support::TempFolder dataFolder("trial-autosave");
  const RunResult run = PlayScript("trial_autosave", dataFolder.Path());
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<rapidjson::Document> states = ParseStates(run.output);
  ASSERT_FALSE(states.empty());
  // A reference into states, which has to stay alive for the comparisons further down.
  const rapidjson::Value& arrived = states.back();

  // The slot in the store file holds the state the hero arrived in.
  const std::optional<std::string> slot = StoredText(dataFolder.Path(), kAutoSlot);
  ASSERT_TRUE(slot.has_value());
  rapidjson::Document save;
  save.Parse(slot->c_str());
  ASSERT_FALSE(save.HasParseError());
  // RapidJSON compares objects member by member whatever their order, so the save and the state
  // line may list the same values differently.
  EXPECT_EQ(save["playerAttributes"], arrived["hero"]);
  EXPECT_EQ(save["vkPlayerFlags"], arrived["flags"]);
  EXPECT_EQ(save["mapDatas"]["2"], arrived["map"]);
  const rapidjson::Value& firstFloor = save["mapDatas"]["1"];
  // A floor is a flat array, eleven cells to a line: 4 * 11 + 7 is cell 51, 5 * 11 + 7 is 62 and 6
  // * 11 + 7 is 73. An emptied cell holds 0.
  EXPECT_EQ(firstFloor[4 * 11 + 7].GetInt(), 0);  // both guards and the gate are gone
  EXPECT_EQ(firstFloor[6 * 11 + 7].GetInt(), 0);
  EXPECT_EQ(firstFloor[5 * 11 + 7].GetInt(), 0);
  ASSERT_TRUE(save["photo"].IsString());
  EXPECT_GT(save["photo"].GetStringLength(), 0u);
  ASSERT_TRUE(save["saveDate"].IsString());

  // A later session on the same data folder: a new game, then the slot loaded over it.
  InProcessGame session(dataFolder.Path());
  ASSERT_TRUE(session.Loaded());
  // The new game is seen on floor 1 first, so the floor 2 found after loading can only have come
  // from the slot.
  ASSERT_EQ(session.Run("start Trial\nstate\n").back()["floor"].GetInt(), 1);
  GameRunTimeData& data = MainGameManager::Get<GameRunTimeData>();
  MainGameManager::Get<GameProcessManager>().LoadGame(data.Load(kAutoSlot));
  const std::vector<rapidjson::Document> loaded = session.Run("settle\nstate\n");
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0]["floor"].GetInt(), 2);
  EXPECT_EQ(loaded[0]["hero"], arrived["hero"]);
  EXPECT_EQ(loaded[0]["map"], arrived["map"]);
  EXPECT_EQ(loaded[0]["flags"], arrived["flags"]);
  // Looks at the game's own data as well, since the state line shows just the current floor and
  // would not reveal a gate that came back on floor 1.
  const auto& firstFloorLoaded = data.mapDatas.At(1);
  ASSERT_TRUE(firstFloorLoaded);
  EXPECT_EQ((*firstFloorLoaded)[5 * 11 + 7], 0);
}

TEST(TrialAutoSaveTest, TheSlotIsWrittenOneFrameAfterTheNewFloorIsShown) {
  test_support::TempFolder dataFolder("trial-autosave-frame");
  // The autosave script up to the tap on the stairs of the first floor.
  std::string climb;
  for (const std::string& line : SplitLines(ReadFile(ScriptPath("trial_autosave")))) {
    // rfind with position 0 matches only at the start of the line. The tap itself is left out here
    // and added by hand below, so nothing that follows it in the script is played.
    if (line.rfind("tap 5 9", 0) == 0) break;
    climb += line + "\n";
  }
  InProcessGame session(dataFolder.Path());
  ASSERT_TRUE(session.Loaded());
  // No settle follows the tap, so the walk and the change of floor are left for the loop below to
  // step through.
  session.Run(climb + "tap 5 9\n");
  GameRunTimeData& data = MainGameManager::Get<GameRunTimeData>();
  platform::Scene& scene = session.Game().GetScene();
  // Gives up after 120 steps of 1/60 second, two seconds of game time, so a climb that never
  // happens fails at the assertion below instead of hanging.
  for (int frame = 0; frame < 120 && data.playerAttributes.layer != 2; ++frame) {
    EXPECT_FALSE(platform::Services::Store().HasKey(kAutoSlot)) << "frame " << frame;
    scene.Step(1.0f / 60.0f);
  }
  ASSERT_EQ(data.playerAttributes.layer, 2);
  // The floor number has already changed but the slot must still be missing; exactly one more step
  // has to write it. Saving earlier or later fails one of these two checks.
  EXPECT_FALSE(platform::Services::Store().HasKey(kAutoSlot));
  scene.Step(1.0f / 60.0f);
  EXPECT_TRUE(platform::Services::Store().HasKey(kAutoSlot));
}

// ---- the content check -----------------------------------------------------------------------

TEST(TrialCheckTest, TheFixtureAndTheSharedModPassTheCheck) {
  const RunResult check = RunStairwise({"check", "--mods", STAIRWISE_TEST_FIXTURES, "Trial", "Common"});
  EXPECT_EQ(check.exitCode, 0) << check.output << check.errors;
  // Problems would be listed on the output, so it must be empty; the closing summary goes to the
  // error stream even when the check passes.
  EXPECT_EQ(check.output, "");
  EXPECT_NE(check.errors.find("no problems (Trial, Common)"), std::string::npos) << check.errors;
}

}  // namespace
