// Tests of stairwise replay: a recording played to its end, and one cut off in the middle of a line.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/command_line.h"
#include "support/run_stairwise.h"
#include "support/temp_folder.h"

namespace {

using test_support::LastLineOf;
using test_support::RunStairwise;
using testing::HasSubstr;

const std::string kFixtures = STAIRWISE_TEST_FIXTURES;

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  // Binary mode keeps each line end a single byte on every platform, which matters here because
  // the line end decides whether a command is whole. The stream closes on return, before the
  // program under test opens the file.
  std::ofstream file(path, std::ios::binary);
  file << text;
}

rapidjson::Document Parse(const std::string& line) {
  rapidjson::Document document;
  document.Parse(line.c_str());
  // A parse error is reported with the offending line but does not stop the test by itself.
  EXPECT_FALSE(document.HasParseError()) << line;
  return document;
}

constexpr const char* kWholeLines =
    "seed 3\n"
    "start Trial\n"
    "tap 7 3\n"
    "frames 80\n"
    "tap 8 1\n"
    "settle\n";

TEST(ReplayTest, ACutOffRecordingReplaysUpToItsLastWholeCommand) {
  test_support::TempFolder folder("replay");
  const auto recording = folder.Path() / "cut.txt";
  // The shared script ends with a line end, so the appended "tap 9 " is a line of its own, and
  // lacking its line end it is the only part dropped.
  WriteFile(recording, std::string(kWholeLines) + "tap 9 ");
  const test_support::RunResult replayed = RunStairwise({"replay", recording.string(), "--mods", kFixtures});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.errors;
  EXPECT_THAT(replayed.errors, HasSubstr("cut off"));

  const auto whole = folder.Path() / "whole.txt";
  // The same commands go through run for comparison. They need an explicit state command at the
  // end, whereas replay prints the last state by itself.
  WriteFile(whole, std::string(kWholeLines) + "state\n");
  const test_support::RunResult run =
      RunStairwise({"run", "--mods", kFixtures, "--data", (folder.Path() / "data").string(), whole.string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  rapidjson::Document expected = Parse(LastLineOf(run.output));
  rapidjson::Document actual = Parse(LastLineOf(replayed.output));
  for (const char* field : {"hero", "floor", "map", "time", "flags"}) {
    // These are deep comparisons of the JSON values, so hero and map must agree in every entry.
    EXPECT_TRUE(actual[field] == expected[field]) << field;
  }
  // The cut line would have taken the ruby at (9, 2); the door (7, 3) and the coin are gone.
  EXPECT_EQ(actual["hero"]["atk"].GetInt(), 10);
  // The map is a flat list in which the first coordinate counts in steps of eleven: (7, 3) is
  // entry 7 * 11 + 3 = 80, and 0 there means the cell is empty.
  EXPECT_EQ(actual["map"][7 * 11 + 3].GetInt(), 0);
}

TEST(ReplayTest, PrintsTheLastStateOnceAndKeepsTheExitCodesOfRun) {
  test_support::TempFolder folder("replay");
  const auto ending = folder.Path() / "ending.txt";
  WriteFile(ending, "start Trial\nstate\n");
  const test_support::RunResult once = RunStairwise({"replay", ending.string(), "--mods", kFixtures});
  ASSERT_EQ(once.exitCode, 0) << once.errors;
  // The recording asks for the state itself, and replay must not print it a second time, so
  // exactly one line end is expected.
  EXPECT_EQ(std::count(once.output.begin(), once.output.end(), '\n'), 1);

  const auto failing = folder.Path() / "failing.txt";
  WriteFile(failing, "start Trial\nfly\n");
  const test_support::RunResult failed = RunStairwise({"replay", failing.string(), "--mods", kFixtures});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_THAT(failed.errors, HasSubstr("error: line 2: unknown command 'fly'"));

  // A recording that cannot be found and a missing argument both give 2, apart from the 1 of a
  // command that fails while playing.
  EXPECT_EQ(RunStairwise({"replay", (folder.Path() / "absent.txt").string()}).exitCode, 2);
  EXPECT_EQ(RunStairwise({"replay"}).exitCode, 2);
}

TEST(ReplayTest, OnlyLinesWithTheirLineEndAreWholeCommands) {
  struct Case {
    std::string recording;
    std::string whole;
    bool cut;
  };
  // An unfinished last line is dropped and sets cut, even when it is the only line, as in "seed
  // 1". An empty recording is not cut, and blank lines are kept.
  const Case cases[] = {
      {"", "", false},      {"seed 1\n", "seed 1\n", false},     {"seed 1\nstart Tr", "seed 1\n", true},
      {"seed 1", "", true}, {"seed 1\n\n", "seed 1\n\n", false},
  };
  for (const Case& c : cases) {
    bool cut = false;
    EXPECT_EQ(stairwise::WholeCommands(c.recording, cut), c.whole) << c.recording;
    EXPECT_EQ(cut, c.cut) << c.recording;
  }
}

}  // namespace
