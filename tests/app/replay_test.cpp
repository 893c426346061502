// Tests of stairwise replay: a recording played to its end, and one cut off in the middle of a line.
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/command_line.h"
#include "platform/png.h"
#include "support/png_header.h"
#include "support/run_stairwise.h"
#include "support/temp_folder.h"

namespace {

using test_support::LastLineOf;
using test_support::RunStairwise;
using testing::HasSubstr;

// The folder given as --mods; the sprite test copies its ModsConfig into a folder of its own.
const std::string kFixtures = STAIRWISE_TEST_FIXTURES;

// Binary mode keeps line ends and byte-order marks exactly as the tests spell them. The stream
// closes on return, so a child process started next reads the whole text.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

// EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a value.
// After a failed parse the test goes on with the document as it is.
rapidjson::Document Parse(const std::string& line) {
  rapidjson::Document document;
  document.Parse(line.c_str());
  EXPECT_FALSE(document.HasParseError()) << line;
  return document;
}

// Ends with a line end, so whatever a test appends starts a line of its own: "tap 9 " becomes the
// cut line, "state\n" a seventh command.
constexpr const char* kWholeLines =
    "seed 3\n"
    "start Trial\n"
    "tap 7 3\n"
    "frames 80\n"
    "tap 8 1\n"
    "settle\n";

// The same commands go through replay, with a cut line after them, and through run, with a state
// line after them. Both print the state last, so equal fields show that the cut line did nothing.
TEST(ReplayTest, ACutOffRecordingReplaysUpToItsLastWholeCommand) {
  test_support::TempFolder folder("replay");
  const auto recording = folder.Path() / "cut.txt";
  WriteFile(recording, std::string(kWholeLines) + "tap 9 ");
  const test_support::RunResult replayed = RunStairwise({"replay", recording.string(), "--mods", kFixtures});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.errors;
  // A cut recording is no failure: the exit code stays 0 and the error stream carries the notice.
  EXPECT_THAT(replayed.errors, HasSubstr("cut off"));

  const auto whole = folder.Path() / "whole.txt";
  // Here the state line is written out; for a replay, ReadReplay adds one when the last command is
  // not a state already.
  WriteFile(whole, std::string(kWholeLines) + "state\n");
  const test_support::RunResult run =
      RunStairwise({"run", "--mods", kFixtures, "--data", (folder.Path() / "data").string(), whole.string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  rapidjson::Document expected = Parse(LastLineOf(run.output));
  rapidjson::Document actual = Parse(LastLineOf(replayed.output));
  // Values are compared as JSON, so the order of members inside an object such as hero does not
  // matter.
  for (const char* field : {"hero", "floor", "map", "time", "flags"}) {
    EXPECT_TRUE(actual[field] == expected[field]) << field;
  }
  // The cut line would have taken the ruby at (9, 2); the door (7, 3) and the coin are gone.
  EXPECT_EQ(actual["hero"]["atk"].GetInt(), 10);
  // The map is a flat array, row by row with 11 cells to a row: row 7, column 3 is index 7 * 11 +
  // 3 = 80. A 0 there is the cell with its door gone.
  EXPECT_EQ(actual["map"][7 * 11 + 3].GetInt(), 0);
}

// Exit code 1 stands for a command that fails while the script runs, 2 for a replay that cannot
// begin because its file is absent or not named.
TEST(ReplayTest, PrintsTheLastStateOnceAndKeepsTheExitCodesOfRun) {
  test_support::TempFolder folder("replay");
  const auto ending = folder.Path() / "ending.txt";
  WriteFile(ending, "start Trial\nstate\n");
  const test_support::RunResult once = RunStairwise({"replay", ending.string(), "--mods", kFixtures});
  ASSERT_EQ(once.exitCode, 0) << once.errors;
  // The recording already ends in a state line, so no second one is added and the output is a
  // single line.
  EXPECT_EQ(std::count(once.output.begin(), once.output.end(), '\n'), 1);

  const auto failing = folder.Path() / "failing.txt";
  WriteFile(failing, "start Trial\nfly\n");
  const test_support::RunResult failed = RunStairwise({"replay", failing.string(), "--mods", kFixtures});
  EXPECT_EQ(failed.exitCode, 1);
  // The line number counts from 1 in the recording itself, so a user can find the command there.
  EXPECT_THAT(failed.errors, HasSubstr("error: line 2: unknown command 'fly'"));

  EXPECT_EQ(RunStairwise({"replay", (folder.Path() / "absent.txt").string()}).exitCode, 2);
  EXPECT_EQ(RunStairwise({"replay"}).exitCode, 2);
}

// The line end alone decides. "seed 1" looks complete but could be the start of "seed 12", so
// without its line end nothing of it is kept and cut is set. An empty recording is whole, not cut.
TEST(ReplayTest, OnlyLinesWithTheirLineEndAreWholeCommands) {
  struct Case {
    std::string recording;
    std::string whole;
    bool cut;
  };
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

// Each case gives ReadReplay a recording and checks the script it builds: a leading mark dropped,
// shot lines blanked or redirected, a cut line left out, and a state line added unless the last
// command is one.
TEST(ReplayTest, TheReaderDropsAByteOrderMarkAndWritesShotsOnlyIntoTheShotsFolder) {
  const std::filesystem::path shots = "/tmp/shots";
  struct Case {  // NOLINT(clang-analyzer-optin.performance.Padding): a table of cases, laid out as it reads
    const char* name;
    std::string recording;
    bool withShots;
    // The full text expected back, with the added state line: "shot a b\n" must come back as "shot
    // a b\nstate\n".
    std::string commands;  // "" with a problem
    int skippedShots;
    // The beginning of the expected message; empty when the recording must be accepted.
    std::string problem;
  };
  const Case cases[] = {
      {"a byte-order mark", "\xEF\xBB\xBFstart Trial\n", false, "start Trial\nstate\n", 0, ""},
      {"a mark later is part of the line", "state\n\xEF\xBB\xBFstate\n", false, "state\n\xEF\xBB\xBFstate\nstate\n", 0,
       ""},
      {"a shot without a folder is blank", "start Trial\nshot /etc/x.png\n  shot a.png # b\nstate\n", false,
       "start Trial\n\n\nstate\n", 2, ""},
      {"a shot goes into the folder by its name", "shot ../../x.png\nshot y.png # z\n", true,
       "shot /tmp/shots/x.png\nshot /tmp/shots/y.png\nstate\n", 0, ""},
      {"a shot of no file is a problem", "state\nshot dir/..\n", true, "", 0, "line 2: shot: 'dir/..' names no file"},
      {"a shot with two files is left to the driver", "shot a b\n", true, "shot a b\nstate\n", 0, ""},
      {"a commented shot is no shot", "# shot a.png\n", false, "# shot a.png\nstate\n", 0, ""},
      {"a last state with a comment counts", "start Trial\nstate # end\n", false, "start Trial\nstate # end\n", 0, ""},
      {"a cut line is left out", "state\nshot a.p", false, "state\n", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const stairwise::ReplayScript script =
        stairwise::ReadReplay(c.recording, c.withShots ? std::optional(shots) : std::nullopt);
    EXPECT_EQ(script.commands, c.commands);
    EXPECT_EQ(script.skippedShots, c.skippedShots);
    EXPECT_THAT(script.problem, testing::StartsWith(c.problem));
    // An empty prefix matches any message, so the check above would let an unexpected problem
    // pass; this one compares whether there is a problem at all.
    EXPECT_EQ(script.problem.empty(), c.problem.empty());
  }
}

// Both commands must refuse the same files with exit code 2 and the same reason. The type of the
// file matters as well as its size: /dev/zero never comes to an end when read.
TEST(ReplayTest, OnlyRegularFilesWithinTheLimitAreReadAndTheErrorSaysWhy) {
  test_support::TempFolder folder("replay-files");
  const auto large = folder.Path() / "large.txt";
  WriteFile(large, "");
  // One byte over the limit: 64 × 1024 × 1024 + 1 = 67108865, the number in the expected message.
  // A change of kMaxScriptBytes needs a change of that text too.
  std::filesystem::resize_file(large, stairwise::kMaxScriptBytes + 1);
  const auto marked = folder.Path() / "marked.txt";
  WriteFile(marked, "\xEF\xBB\xBFstart Trial\n");
  struct Case {
    std::string file;
    std::string why;
  };
  const Case cases[] = {
      {folder.Path().string(), "is a folder, not a file"},
      {"/dev/zero", "is not a regular file"},
      {large.string(), "has 67108865 bytes, more than the 64 MB"},
      {(folder.Path() / "absent.txt").string(), "no such file"},
  };
  for (const Case& c : cases) {
    for (const char* command : {"replay", "run"}) {
      SCOPED_TRACE(std::string(command) + " " + c.file);
      const test_support::RunResult result = RunStairwise({command, c.file, "--mods", kFixtures});
      EXPECT_EQ(result.exitCode, 2);
      EXPECT_THAT(result.errors, HasSubstr("cannot read " + c.file + ": " + c.why));
    }
  }
  std::string problem;
  // The mark is already gone from the text ReadScriptFile returns, so run accepts the marked file
  // as well.
  EXPECT_EQ(stairwise::ReadScriptFile(marked, problem), "start Trial\n");
  const test_support::RunResult run = RunStairwise({"run", marked.string(), "--mods", kFixtures});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
}

// The recording names an absolute path outside the shots folder. Without --shots nothing is
// written and the skipped line is reported; with it, just the file name is kept and the picture
// lands inside the folder.
TEST(ReplayTest, AReplayWritesPicturesOnlyIntoTheShotsFolder) {
  test_support::TempFolder folder("replay-shots");
  const auto recording = folder.Path() / "shots.txt";
  const auto outside = folder.Path() / "outside.png";
  WriteFile(recording, "\xEF\xBB\xBFstart Trial\nshot " + outside.string() + "\n");
  const test_support::RunResult without = RunStairwise({"replay", recording.string(), "--mods", kFixtures});
  EXPECT_EQ(without.exitCode, 0) << without.errors;
  EXPECT_THAT(without.errors, HasSubstr("1 shot line not written; --shots DIR writes them into DIR"));
  EXPECT_FALSE(std::filesystem::exists(outside));

  const auto shots = folder.Path() / "shots";
  // The folder must exist before the replay starts: the first of the bad command lines below is
  // refused because its folder is absent.
  std::filesystem::create_directory(shots);
  const test_support::RunResult with =
      RunStairwise({"replay", recording.string(), "--mods", kFixtures, "--shots", shots.string()});
  EXPECT_EQ(with.exitCode, 0) << with.errors;
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_GT(std::filesystem::file_size(shots / "outside.png"), 0u);

  // Refused while parsing, before any game starts: a shots folder that does not exist, --shots
  // given to run, and --shots without a value.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"replay", recording.string(), "--shots", (folder.Path() / "absent").string()},
           {"run", recording.string(), "--shots", shots.string()},
           {"replay", recording.string(), "--shots"}}) {
    EXPECT_FALSE(stairwise::ParseCommandLine(bad)) << bad.back();
  }
}

// A sprite whose header claims 26800 × 26800 pixels is not decoded: the shot is taken without
// it, and the error line names the sprite and why.
TEST(ReplayTest, AShotOverASpriteBeyondTheSizeLimitIsTakenWithoutIt) {
  test_support::TempFolder mods("huge-sprite");
  // Copying ModsConfig alone leaves Sprites to the test, which puts a single picture there and
  // leaves the shared fixtures untouched.
  std::filesystem::copy(std::filesystem::path(kFixtures) / "ModsConfig", mods.Path() / "ModsConfig",
                        std::filesystem::copy_options::recursive);
  // A valid picture of 2 × 2 pixels with 3 bytes each, hence 12 bytes. Its header is then changed
  // to claim 26800 × 26800, which would need 26800 × 26800 × 3 = 2154720000 bytes once decoded.
  const std::vector<std::uint8_t> small = platform::EncodePng({2, 2, std::vector<std::uint8_t>(12, 0x80)});
  const std::vector<std::uint8_t> huge = test_support::WithHeaderSize(small, 26800, 26800);
  std::filesystem::create_directories(mods.Path() / "Sprites" / "Terrain");
  // The temporary stream closes at the end of this statement, so the sprite is complete on disk
  // before the run reads it.
  std::ofstream(mods.Path() / "Sprites/Terrain/wall_stone.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(huge.data()), static_cast<std::streamsize>(huge.size()));
  const auto script = mods.Path() / "shot.txt";
  const auto shot = mods.Path() / "shot.png";
  WriteFile(script, "start Tiny\nshot " + shot.string() + "\n");
  const test_support::RunResult run = RunStairwise({"run", "--mods", mods.Path().string(), script.string()});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  // The sprite is named by its path under the mods folder without the extension, and the message
  // gives both the claimed size and the limit.
  EXPECT_THAT(run.errors, HasSubstr("'Sprites/Terrain/wall_stone' cannot be read (a picture of 26800 × 26800 pixels, "
                                    "larger than 4096 × 4096)"));
  EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

}  // namespace
