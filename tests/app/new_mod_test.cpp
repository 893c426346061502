// Tests of stairwise new: the starting mod passes check --strict, the solver wins it, and what new refuses.
#include "app/new_mod.h"

#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/content_check.h"
#include "platform/diagnostic_log.h"
#include "support/driver_script.h"
#include "support/temp_folder.h"

namespace {

using test_support::RunStairwise;
using testing::HasSubstr;
using testing::IsEmpty;

// Runs the stairwise commands against a mods folder inside a temporary folder and judges them by
// exit code, output and what is left on disk. The first test takes one mod from creation through
// the content check to the solver, so each step needs the files of the one before. The second
// expects exit code 2 for a bad or absent name and 1 for a mod that is there already.
TEST(NewModTest, TheStartingModPassesStrictCheckAndTheSolverWinsIt) {
  platform::DiagnosticLog::SetEcho(false);
  test_support::TempFolder folder("new-mod");
  const std::string mods = (folder.Path() / "mods").string();
  const test_support::RunResult made = RunStairwise({"new", "Sample", "--mods", mods});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  // The paths are relative to the mods folder, and the output has to name them in that same form.
  for (const stairwise::ModFile& file : stairwise::StartingModFiles("Sample")) {
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(mods) / file.path)) << file.path;
    EXPECT_THAT(made.output, HasSubstr(file.path));
  }

  const stairwise::ContentCheckReport report = stairwise::RunContentCheckReport({"Sample"}, mods);
  EXPECT_THAT(report.problems, IsEmpty());
  EXPECT_THAT(report.warnings, IsEmpty());
  EXPECT_EQ(RunStairwise({"check", "--strict", "--mods", mods, "Sample"}).exitCode, 0);

  const test_support::RunResult solved = RunStairwise({"solve", "Sample", "--mods", mods});
  EXPECT_EQ(solved.exitCode, 0) << solved.errors;
  EXPECT_THAT(solved.errors, HasSubstr("won"));
}

TEST(NewModTest, ABadNameAndAModThatExistsAreRefusedWithoutWriting) {
  test_support::TempFolder folder("new-mod-refused");
  const std::string mods = (folder.Path() / "mods").string();
  for (const char* name : {"../up", "a b", ".hidden", "", "名字"}) {
    EXPECT_FALSE(stairwise::IsModName(name)) << name;
  }
  // Joined to the mods folder, ../up would land beside it in the temporary folder, which is the
  // path looked at next.
  EXPECT_EQ(RunStairwise({"new", "../up", "--mods", mods}).exitCode, 2);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "up"));
  // An ASSERT, because the second refusal means something only once the first call has made the
  // mod.
  ASSERT_EQ(RunStairwise({"new", "Twice", "--mods", mods}).exitCode, 0);
  const test_support::RunResult again = RunStairwise({"new", "Twice", "--mods", mods});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_THAT(again.errors, HasSubstr("exists already"));
  EXPECT_EQ(RunStairwise({"new"}).exitCode, 2);
}

}  // namespace
