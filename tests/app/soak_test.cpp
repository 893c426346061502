// Tests of stairwise soak: random play that holds, a mod that breaks an invariant, a mod that is not there.
#include "app/soak.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/diagnostic_log.h"
#include "support/temp_folder.h"

namespace {

using testing::HasSubstr;
using testing::IsEmpty;

// Calls RunSoak inside the test process and judges each run by its return code and by the text
// left in two string streams. Code 0 comes with a summary on the first stream, 1 with the broken
// invariant on the second, and 2 with a mod that cannot be found. Runs read the fixtures in place,
// except where a mod has to be altered, which is done in a temporary copy.
const std::filesystem::path kFixtures = STAIRWISE_TEST_FIXTURES;

TEST(SoakTest, RandomPlayOnASoundModHoldsEveryInvariant) {
  std::ostringstream out;
  std::ostringstream errors;
  const stairwise::SoakOptions options{.modName = "Tiny", .modsFolder = kFixtures.string(), .actions = 400, .seed = 3};
  EXPECT_EQ(stairwise::RunSoak(options, out, errors), 0) << errors.str();
  EXPECT_THAT(out.str(), HasSubstr("soak: 400 actions on Tiny (seed 3), every invariant held"));
  EXPECT_THAT(errors.str(), IsEmpty());
}

TEST(SoakTest, TheSameSeedPlaysTheSameGame) {
  // The actions are drawn from the game's own generator, whose numbers no standard library changes.
  const stairwise::SoakOptions options{.modName = "Tiny", .modsFolder = kFixtures.string(), .actions = 200, .seed = 11};
  // Both runs get fresh streams and the same options, so a difference between the summaries can
  // only come from the play itself.
  std::string summaries[2];
  for (std::string& summary : summaries) {
    std::ostringstream out;
    std::ostringstream errors;
    ASSERT_EQ(stairwise::RunSoak(options, out, errors), 0) << errors.str();
    summary = out.str();
  }
  EXPECT_EQ(summaries[0], summaries[1]);
}

TEST(SoakTest, AHeroStartingOffTheFloorBreaksAnInvariantAtTheFirstAction) {
  test_support::TempFolder folder("soak");
  std::filesystem::create_directories(folder.Path() / "ModsConfig");
  for (const char* mod : {"Tiny", "Common"}) {
    std::filesystem::copy(kFixtures / "ModsConfig" / mod, folder.Path() / "ModsConfig" / mod,
                          std::filesystem::copy_options::recursive);
  }
  const std::filesystem::path global = folder.Path() / "ModsConfig" / "Tiny" / "Tiny.global.json";
  std::ifstream in(global);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::string start = R"("cellPos": { "x": 5, "y": 1 })";
  // Without a match, replace would be given npos and throw std::out_of_range, so a reworded
  // fixture stops here with a plain failure.
  ASSERT_NE(text.find(start), std::string::npos);
  // Floors are 11 cells wide, columns 0 to 10, so x = 11 is the first column past the edge.
  text.replace(text.find(start), start.size(), R"("cellPos": { "x": 11, "y": 1 })");
  // The temporary stream closes at the end of this statement, so the new text is on disk before
  // RunSoak reads it.
  std::ofstream(global) << text;

  std::ostringstream out;
  std::ostringstream errors;
  const stairwise::SoakOptions options{.modName = "Tiny", .modsFolder = folder.Path().string(), .actions = 50};
  EXPECT_EQ(stairwise::RunSoak(options, out, errors), 1);
  EXPECT_THAT(errors.str(), HasSubstr("soak: action 1 (start Tiny): the hero stands off the floor at (11, 1)"));
}

TEST(SoakTest, AModThatIsNotThereIsABadCommandLine) {
  std::ostringstream out;
  std::ostringstream errors;
  const stairwise::SoakOptions options{.modName = "Nope", .modsFolder = kFixtures.string(), .actions = 10};
  EXPECT_EQ(stairwise::RunSoak(options, out, errors), 2);
  EXPECT_THAT(errors.str(), HasSubstr("no mod \"Nope\""));
}

}  // namespace
