// Tests of the replay check: random games in the window's loop replay headless to the states they ended in.
#include "app/replay_check.h"

#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/diagnostic_log.h"
#include "support/temp_folder.h"
#include "support/trial_as_base.h"

namespace {

class ReplayCheckTest : public testing::TestWithParam<std::uint64_t> {};

TEST_P(ReplayCheckTest, RandomWindowGamesReplayToTheStatesTheyEndedIn) {
  platform::DiagnosticLog::SetEcho(false);
  test_support::TempFolder mods("replay-check-mods");
  const stairwise::ReplayCheckOptions options{.modsFolder = test_support::MakeTrialAsBase(mods.Path()),
                                              .modName = "Base",
                                              .games = 4,
                                              .actionsPerGame = 40,
                                              .seed = GetParam()};
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(stairwise::RunReplayCheck(options, out, errors), 0) << errors.str();
  EXPECT_THAT(out.str(), testing::HasSubstr("replayed to the same state"));
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, ReplayCheckTest, testing::Values(1, 2, 3, 4, 5, 6));

}  // namespace
