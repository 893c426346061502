// Tests of stairwise solve: a won route that replays to the win, greedy play that a small fixture defeats.
#include "app/solver/solve_command.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/run_stairwise.h"
#include "support/temp_folder.h"

namespace {

using test_support::LastLineOf;
using test_support::ReadWholeFile;
using test_support::RunStairwise;
using testing::HasSubstr;

const std::string kFixtures = STAIRWISE_TEST_FIXTURES;

TEST(SolverTest, SolvesTheTrialFixtureWithARouteThatWinsWhenRun) {
  test_support::TempFolder folder("solve");
  const std::string route = (folder.Path() / "route.txt").string();
  const test_support::RunResult solved =
      RunStairwise({"solve", "Trial", "--mods", kFixtures, "--seed", "3", "--time", "120", "--out", route});
  ASSERT_EQ(solved.exitCode, 0) << solved.errors;
  EXPECT_THAT(solved.errors, HasSubstr("solve: won with hp"));
  EXPECT_THAT(solved.errors, HasSubstr("states seen"));

  const std::string script = ReadWholeFile(route);
  EXPECT_THAT(script, HasSubstr("seed 3\n"));
  EXPECT_THAT(script, HasSubstr("start Trial\n"));
  EXPECT_EQ(LastLineOf(script), "state");

  // The route is a plain driver script: run on its own, it ends at the start menu, won.
  const test_support::RunResult played =
      RunStairwise({"run", "--mods", kFixtures, "--data", (folder.Path() / "data").string(), route});
  ASSERT_EQ(played.exitCode, 0) << played.errors;
  EXPECT_TRUE(stairwise::solver::StateShowsWin(LastLineOf(played.output))) << LastLineOf(played.output);
}

// CheapFirst: 100 hp; a side soldier costs 10 hp and gains nothing, the gatekeeper who ends the
// game costs 99. Cheapest first fights the soldier and can no longer afford the gatekeeper.
TEST(SolverTest, GreedyPlayLosesWhereTheCheapestMoveFirstDoesAndTheSearchWins) {
  const test_support::RunResult greedy = RunStairwise({"solve", "CheapFirst", "--mods", kFixtures, "--greedy"});
  EXPECT_EQ(greedy.exitCode, 1);
  EXPECT_THAT(greedy.errors, HasSubstr("greedy: stuck on floor 1"));
  EXPECT_THAT(greedy.errors, HasSubstr("hp 90"));
  EXPECT_THAT(greedy.errors, HasSubstr("守门人, would cost 99 hp"));
  EXPECT_EQ(greedy.output, "");

  // With --out, where it stopped is kept as a script that plays up to that point.
  test_support::TempFolder folder("greedy");
  const std::string out = (folder.Path() / "route.txt").string();
  ASSERT_EQ(RunStairwise({"solve", "CheapFirst", "--mods", kFixtures, "--greedy", "--out", out}).exitCode, 1);
  const test_support::RunResult replayed =
      RunStairwise({"run", "--mods", kFixtures, "--data", (folder.Path() / "data").string(), out + ".partial"});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.errors;
  EXPECT_THAT(LastLineOf(replayed.output), HasSubstr(R"("hp":90,)"));

  const test_support::RunResult searched = RunStairwise({"solve", "CheapFirst", "--mods", kFixtures});
  ASSERT_EQ(searched.exitCode, 0) << searched.errors;
  EXPECT_THAT(searched.output, HasSubstr("tap 5 9\n"));
  EXPECT_THAT(searched.output, testing::Not(HasSubstr("tap 2 2\n")));
  EXPECT_THAT(searched.errors, HasSubstr("won with hp 1 "));
}

// --from plays a script first and searches from where it ends: after the side soldier CheapFirst
// can no longer be won, and a route from a script that only walks keeps the script's lines.
TEST(SolverTest, SearchesFromWhereAScriptEnds) {
  test_support::TempFolder folder("from");
  const auto script = [&](const std::string& name, const std::string& text) {
    std::string path = (folder.Path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  };
  const test_support::RunResult trapped =
      RunStairwise({"solve", "CheapFirst", "--mods", kFixtures, "--from",
                    script("soldier.txt", "# the side soldier\ntap 2 2\nsettle\nstate\n")});
  EXPECT_EQ(trapped.exitCode, 1);
  EXPECT_THAT(trapped.errors, HasSubstr("the search is exhausted"));
  EXPECT_THAT(trapped.errors, HasSubstr("hp 90"));

  const test_support::RunResult walked =
      RunStairwise({"solve", "CheapFirst", "--mods", kFixtures, "--from", script("walk.txt", "tap 8 8\nsettle\n")});
  ASSERT_EQ(walked.exitCode, 0) << walked.errors;
  EXPECT_THAT(walked.output, HasSubstr("start CheapFirst\ntap 8 8\nsettle\n"));
  EXPECT_THAT(walked.errors, HasSubstr("won with hp 1 "));

  const test_support::RunResult missing =
      RunStairwise({"solve", "CheapFirst", "--mods", kFixtures, "--from", (folder.Path() / "none.txt").string()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_THAT(missing.errors, HasSubstr("cannot read"));
  const test_support::RunResult failing =
      RunStairwise({"solve", "CheapFirst", "--mods", kFixtures, "--from", script("bad.txt", "tap 20 20\n")});
  EXPECT_EQ(failing.exitCode, 1);
  EXPECT_THAT(failing.errors, HasSubstr("the search cannot start after"));
}

TEST(SolverTest, ReportsFailureAndBadCommandLines) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string error;
  };
  const Case cases[] = {
      {{"solve", "NoSuchMod", "--mods", kFixtures, "--time", "5"}, 1, "NoSuchMod"},
      {{"solve"}, 2, "solve takes one mod name"},
      {{"solve", "Trial", "--time", "0"}, 2, "--time needs a number of seconds above 0"},
      {{"solve", "Trial", "--time", "soon"}, 2, "--time needs a number of seconds above 0"},
      {{"run", "--greedy"}, 2, "--greedy belongs to solve"},
      {{"run", "--out", "x"}, 2, "--out belongs to solve"},
      {{"run", "--from", "x"}, 2, "--from belongs to solve"},
      {{"solve", "Trial", "--data", "x"}, 2, "--data does not apply"},
  };
  for (const Case& c : cases) {
    const test_support::RunResult result = RunStairwise(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.back();
    EXPECT_THAT(result.errors, HasSubstr(c.error)) << c.arguments.back();
  }
}

// A mods folder holding a copy of the fixture Trial whose global record is `global`.
class TrialCopy {
 public:
  explicit TrialCopy(const std::string& global) : mods_("solve-trial") {
    const std::filesystem::path trial = mods_.Path() / "ModsConfig" / "Trial";
    std::filesystem::create_directories(trial.parent_path());
    std::filesystem::copy(std::filesystem::path(kFixtures) / "ModsConfig" / "Trial", trial,
                          std::filesystem::copy_options::recursive);
    std::ofstream(trial / "Trial.global.json", std::ios::binary | std::ios::trunc) << global;
  }
  std::string Path() const { return mods_.Path().string(); }

 private:
  test_support::TempFolder mods_;
};

// The search scores states by sums of the hero's numbers: at their largest they must not wrap
// round (the sanitized build stops at an overflow).
TEST(SolverTest, AHeroOfTheLargestAttackAndDefenceIsScoredWithoutOverflow) {
  std::string global = ReadWholeFile(std::filesystem::path(kFixtures) / "ModsConfig/Trial/Trial.global.json");
  const std::string numbers = R"("atk": 10, "def": 10)";
  global.replace(global.find(numbers), numbers.size(), R"("atk": 2147483647, "def": 2147483647)");
  const TrialCopy mods(global);
  const test_support::RunResult result = RunStairwise({"solve", "Trial", "--mods", mods.Path(), "--time", "30"});
  EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 1) << result.exitCode << result.errors;
  EXPECT_THAT(result.errors, HasSubstr("atk 2147483647 def 2147483647"));
}

TEST(SolverTest, AModWhoseGlobalRecordCannotBeReadSaysWhatIsWrongWithIt) {
  const TrialCopy mods(R"({ "playerAttributes": )");
  const test_support::RunResult result = RunStairwise({"solve", "Trial", "--mods", mods.Path()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(result.errors, HasSubstr("mod Trial has no global record that can be read"));
  EXPECT_THAT(result.errors, HasSubstr("Trial/Trial.global.json: unreadable JSON"));
  EXPECT_THAT(result.errors, testing::Not(HasSubstr("no mod named")));
}

TEST(SolverTest, AWonStateIsTheMenuWithTheWinningLine) {
  struct Case {
    std::string line;
    bool won;
  };
  const Case cases[] = {
      {R"({"screen":"menu","log":["打败魔王","恭喜你通关游戏！"]})", true},
      {R"({"screen":"game","log":["恭喜你通关游戏！"]})", false},
      {R"({"screen":"menu","log":["你死了..."]})", false},
      {R"({"screen":"menu"})", false},
      {"not json", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(stairwise::solver::StateShowsWin(c.line), c.won) << c.line;
}

}  // namespace
