// Tests of the replay check: random games in the window's loop replay headless to the states they ended in.
#include "app/replay_check.h"

#include <filesystem>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/diagnostic_log.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A mods folder where each of the start menu's three mods is a copy of the Trial fixture, so that
// every start-menu button starts a small, whole game.
std::string MakeTrialForEveryStartButton(const fs::path& folder) {
  const fs::path fixtures = STAIRWISE_TEST_FIXTURES;
  fs::create_directories(folder / "ModsConfig");
  for (const char* mod : {"Base", "Vesk24", "VeskEmber"})
    fs::copy(fixtures / "ModsConfig" / "Trial", folder / "ModsConfig" / mod, fs::copy_options::recursive);
  fs::copy(fixtures / "ModsConfig" / "Common", folder / "ModsConfig" / "Common", fs::copy_options::recursive);
  fs::copy(fixtures / "Sprites", folder / "Sprites", fs::copy_options::recursive);
  return folder.string();
}

class ReplayCheckTest : public testing::TestWithParam<std::uint64_t> {};

TEST_P(ReplayCheckTest, RandomWindowGamesReplayToTheStatesTheyEndedIn) {
  platform::DiagnosticLog::SetEcho(false);
  test_support::TempFolder mods("replay-check-mods");
  const stairwise::ReplayCheckOptions options{.modsFolder = MakeTrialForEveryStartButton(mods.Path()),
                                              .modName = "Base",
                                              .games = 4,
                                              .actionsPerGame = 40,
                                              .seed = GetParam()};
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(stairwise::RunReplayCheck(options, out, errors), 0) << errors.str();
  EXPECT_THAT(out.str(), testing::HasSubstr("replayed to the same state"));
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, ReplayCheckTest, testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));

// With searches on worker threads, the answers reach the window's game at frames that hang on
// the machine's speed; recorded as inputs, they reach the replay at the same frames.
class ReplayCheckWithLiveHintsTest : public testing::TestWithParam<std::uint64_t> {};

TEST_P(ReplayCheckWithLiveHintsTest, RandomWindowGamesWithAnswersComingInRealTimeReplayToTheSameState) {
  platform::DiagnosticLog::SetEcho(false);
  test_support::TempFolder mods("replay-check-hints");
  const stairwise::ReplayCheckOptions options{.modsFolder = MakeTrialForEveryStartButton(mods.Path()),
                                              .modName = "Base",
                                              .games = 3,
                                              .actionsPerGame = 40,
                                              .seed = GetParam(),
                                              .liveHints = true};
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(stairwise::RunReplayCheck(options, out, errors), 0) << errors.str();
  EXPECT_THAT(out.str(), testing::HasSubstr("replayed to the same state"));
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, ReplayCheckWithLiveHintsTest, testing::Values(1, 2, 3));

}  // namespace
