// Tests of the command line: parsing, exit codes and the headless play run.
#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

using stairwise::ParseCommandLine;

// Parsing alone is tested here: the mods, files and folders named need not exist, since no command
// is run.
TEST(CommandLineTest, ParsesEachCommandWithItsOptions) {
  // No arguments at all mean play, which is why the usage text puts that word in brackets.
  auto play = ParseCommandLine({});
  ASSERT_TRUE(play);
  EXPECT_EQ(play->command, "play");

  auto run = ParseCommandLine({"run", "--mods", "m", "--data", "d", "--seed", "42", "script.txt"});
  ASSERT_TRUE(run);
  EXPECT_EQ(run->command, "run");
  EXPECT_EQ(run->modsFolder, "m");
  EXPECT_EQ(run->dataFolder, "d");
  EXPECT_EQ(run->seed, 42u);
  // Only the script is left over; the options' values "m", "d" and "42" must not turn up among the
  // names.
  EXPECT_EQ(run->positional, (std::vector<std::string>{"script.txt"}));

  auto soak = ParseCommandLine({"soak", "Base", "--replays", "12", "--seed", "5"});
  ASSERT_TRUE(soak);
  EXPECT_EQ(soak->replays, 12);

  auto check = ParseCommandLine({"check", "Base", "Vesk24"});
  ASSERT_TRUE(check);
  // The names keep the order in which they were given.
  EXPECT_EQ(check->positional, (std::vector<std::string>{"Base", "Vesk24"}));

  auto edit = ParseCommandLine({"edit", "Base", "--route", "base.route"});
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->routeFile, "base.route");
}

// Each line is refused twice over: the parser gives no result, and the whole command line entry
// returns 2 instead of starting the command.
TEST(CommandLineTest, RefusesBadCommandLines) {
  const std::vector<std::vector<std::string>> bad = {
      {"--mods"},                             // missing value
      {"run", "--seed", "x"},                 // not a number
      {"run", "--seed", "12abc"},             // trailing junk
      {"play", "--seed", "3"},                // seed belongs to run
      {"run", "a.txt", "b.txt"},              // two files
      {"play", "extra"},                      // play takes no names
      {"--frobnicate"},                       // unknown option
      {"run", "--replays", "4"},              // replays belong to soak
      {"solve", "Base", "--route", "r.txt"},  // a route belongs to edit
      {"edit", "Base", "--route"},            // missing value
      {"soak", "Base", "--replays", "0"},
      {"soak", "Base", "--replays", "many"},
  };
  for (const auto& arguments : bad) {
    // The first word labels a failure, so a case added to the list must not be empty.
    EXPECT_FALSE(ParseCommandLine(arguments)) << arguments.front();
    EXPECT_EQ(stairwise::RunCommandLine(arguments), 2) << arguments.front();
  }
}

// The options build on each other: a hero needs a floor and a floor needs a mod. The accepted line
// has all three, and the refused ones leave out one that another depends on or give an option to
// the wrong command.
TEST(CommandLineTest, PlayTakesAModAFloorAndAHeroOnlyInThatOrderOfNeed) {
  auto play = ParseCommandLine({"play", "--mod", "Tiny", "--floor", "2", "--hero", R"({"hp":5})"});
  ASSERT_TRUE(play);
  EXPECT_EQ(play->startMod, "Tiny");
  EXPECT_EQ(play->startFloor, "2");
  // Parsing hands the hero on as the text given; his numbers are not read at this stage.
  EXPECT_EQ(play->heroText, R"({"hp":5})");
  auto check = ParseCommandLine({"check", "--strict", "Tiny"});
  ASSERT_TRUE(check);
  EXPECT_TRUE(check->strict);
  const std::vector<std::vector<std::string>> bad = {
      {"play", "--floor", "2"},                   // no mod to start
      {"play", "--mod", "Tiny", "--hero", "{}"},  // no floor for the hero
      {"run", "--mod", "Tiny"},                   // play's own
      {"solve", "Tiny", "--strict"},              // check's own
      {"help", "check", "run"},                   // one command at most
  };
  // The second word is the label here, as the first is often just "play"; a case therefore needs
  // at least two words.
  for (const auto& arguments : bad) EXPECT_FALSE(ParseCommandLine(arguments)) << arguments[1];
}

// Without a display, play has to end with code 2 and name `stairwise run` as the way on, but only
// after its store has been made in the folder given by --data.
TEST(CommandLineTest, PlayWithoutADisplayKeepsItsStoreInTheDataFolderAndPointsToRun) {
  // The process number keeps test processes running at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("stairwise-play-" + std::to_string(::getpid()));
  // A folder left by an earlier process of the same number could already hold a store and make the
  // check below pass by itself.
  std::filesystem::remove_all(folder);
  // The display variables are taken out of the child's environment only, so the test gives the
  // same result on a desktop. Both output streams are joined, since the hint may be on either.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                              std::string(STAIRWISE_EXECUTABLE) + " play --data " + folder.string() + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // Waits for the program to end, so the store is looked for only after the run is over. The
  // result is a wait status, from which WEXITSTATUS takes the exit code.
  const int status = ::pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 2) << output;
  EXPECT_NE(output.find("stairwise run"), std::string::npos) << output;
  EXPECT_TRUE(std::filesystem::exists(folder / "store.sqlite3"));
  std::filesystem::remove_all(folder);
}

// Runs the executable through the shell with standard output dropped; returns its exit code,
// with what it wrote to standard error in `errors`.
int RunExecutable(const std::string& arguments, std::string& errors, const std::filesystem::path& folder) {
  // A file in the test's folder takes the error output. The shell empties it at each call, so a
  // second run does not see the lines of the first.
  const std::filesystem::path errorFile = folder / "stderr.txt";
  const std::string command =
      std::string(STAIRWISE_EXECUTABLE) + " " + arguments + " >/dev/null 2>" + errorFile.string();
  const int status = std::system(command.c_str());
  std::ifstream in(errorFile);
  errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return WEXITSTATUS(status);
}

// An event in the game's start list names a thing that does not exist. The game must report it on
// standard error and play on, so the run still ends with 0.
TEST(CommandLineTest, RunWritesTheGamesErrorLinesToStandardErrorAsTheyHappen) {
  test_support::TempFolder folder("run-errors");
  std::filesystem::create_directories(folder.Path() / "mods" / "ModsConfig");
  // The fixtures are copied because the test changes one of them.
  for (const char* mod : {"Tiny", "Common"}) {
    std::filesystem::copy(std::filesystem::path(STAIRWISE_TEST_FIXTURES) / "ModsConfig" / mod,
                          folder.Path() / "mods" / "ModsConfig" / mod, std::filesystem::copy_options::recursive);
  }
  const std::filesystem::path global = folder.Path() / "mods" / "ModsConfig" / "Tiny" / "Tiny.global.json";
  std::ifstream in(global);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed before the same file is written again below.
  in.close();
  const std::string start = R"("onGameStart": [ )";
  // Goes in right behind the opening bracket, before the list's first event. The searched text
  // must match the fixture to the space, and the comma at the end needs an event to follow it.
  text.insert(text.find(start) + start.size(), R"({ "eventType": "Insert", "Pos": "1,1", "Str": "不存在的东西" }, )");
  // The unnamed stream is closed at the end of the statement, so the text is on disk before the
  // program starts.
  std::ofstream(global) << text;
  std::ofstream(folder.Path() / "script.txt") << "start Tiny\nstate\n";

  std::string errors;
  const int code =
      RunExecutable(fmt::format("run --mods {} --data {} {}", (folder.Path() / "mods").string(),
                                (folder.Path() / "data").string(), (folder.Path() / "script.txt").string()),
                    errors, folder.Path());
  EXPECT_EQ(code, 0) << errors;  // the driver's commands all ran
  EXPECT_NE(errors.find("[error] "), std::string::npos) << errors;
  EXPECT_NE(errors.find("不存在的东西"), std::string::npos) << errors;
  // "error: line" is how a failed script command is reported, as the next test shows; here the
  // commands succeed and only the game complains.
  EXPECT_EQ(errors.find("error: line"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("[info]"), std::string::npos) << errors;
}

// Unlike the unknown thing above, a formula that breaks off after its multiplication sign stops
// the start itself. The script command then fails and the run ends with 1.
TEST(CommandLineTest, AStartThatFailsInOnGameStartNamesTheListAndTheFormula) {
  test_support::TempFolder folder("start-fails");
  std::filesystem::create_directories(folder.Path() / "mods" / "ModsConfig");
  for (const char* mod : {"Tiny", "Common"}) {
    std::filesystem::copy(std::filesystem::path(STAIRWISE_TEST_FIXTURES) / "ModsConfig" / mod,
                          folder.Path() / "mods" / "ModsConfig" / mod, std::filesystem::copy_options::recursive);
  }
  const std::filesystem::path global = folder.Path() / "mods" / "ModsConfig" / "Tiny" / "Tiny.global.json";
  std::ifstream in(global);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::string start = R"("onGameStart": [ )";
  text.insert(text.find(start) + start.size(), R"({ "eventType": "AddHP", "Value": "&2*&" }, )");
  std::ofstream(global) << text;
  std::ofstream(folder.Path() / "script.txt") << "start Tiny\nstate\n";

  std::string errors;
  const int code =
      RunExecutable(fmt::format("run --mods {} --data {} {}", (folder.Path() / "mods").string(),
                                (folder.Path() / "data").string(), (folder.Path() / "script.txt").string()),
                    errors, folder.Path());
  EXPECT_EQ(code, 1) << errors;
  const std::size_t line = errors.find("error: line 1: start: the game did not start: ");
  ASSERT_NE(line, std::string::npos) << errors;
  // Cut from the driver's message on, so that log lines written before it cannot satisfy the two
  // searches below.
  const std::string message = errors.substr(line);
  EXPECT_NE(message.find("the onGameStart of \"Tiny"), std::string::npos) << message;
  EXPECT_NE(message.find("&2*&"), std::string::npos) << message;
}

// Three data folders that cannot hold a store are each tried with run and play, six runs in all.
// Each must end with 2, the code of a bad command line, and give its own reason.
TEST(CommandLineTest, ADataFolderThatCannotHoldTheStoreIsABadCommandLine) {
  test_support::TempFolder folder("bad-data");
  // A folder stands where the store's file should be.
  std::filesystem::create_directories(folder.Path() / "folder" / "store.sqlite3");
  std::filesystem::create_directories(folder.Path() / "device");
  // The link leads to a device, which exists and opens but is no regular file; the check has to
  // look at the link's target.
  std::filesystem::create_symlink("/dev/zero", folder.Path() / "device" / "store.sqlite3");
  std::ofstream(folder.Path() / "plain-file") << "not a folder";
  std::ofstream(folder.Path() / "script.txt") << "state\n";
  struct Case {
    const char* data;
    const char* reason;
  };
  const Case cases[] = {{"folder", "cannot open: it is a folder"},
                        {"device", "cannot open: it is not a regular file"},
                        {"plain-file", "cannot create its folder"}};
  for (const Case& c : cases) {
    for (const char* command : {"run", "play"}) {
      std::string errors;
      // Only run takes a script; play refuses names, and would then fail with 2 for the wrong
      // reason.
      const std::string script = std::string(command) == "run" ? (folder.Path() / "script.txt").string() : "";
      const int code = RunExecutable(fmt::format("{} --data {} {}", command, (folder.Path() / c.data).string(), script),
                                     errors, folder.Path());
      EXPECT_EQ(code, 2) << command << " " << c.data << ": " << errors;
      EXPECT_NE(errors.find("stairwise: key-value store"), std::string::npos) << errors;
      EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
    }
  }
}

// Runs the executable through the shell; its exit code, with standard output in `output` and
// standard error in `errors`.
int RunCapturing(const std::string& arguments, std::string& output, std::string& errors,
                 const std::filesystem::path& folder) {
  // The streams go to separate files, so a test can require that one of them is empty.
  const std::filesystem::path outFile = folder / "stdout.txt";
  const std::filesystem::path errorFile = folder / "stderr.txt";
  const std::string command =
      std::string(STAIRWISE_EXECUTABLE) + " " + arguments + " >" + outFile.string() + " 2>" + errorFile.string();
  const int status = std::system(command.c_str());
  std::ifstream out(outFile);
  output.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
  std::ifstream err(errorFile);
  errors.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  return WEXITSTATUS(status);
}

// Help is a success: it goes to standard output, leaves standard error empty and exits with 0.
// Asking for help on an unknown command is an error with code 2.
TEST(CommandLineTest, HelpPrintsTheUsageOrTheHelpOfOneCommandAndExitsZero) {
  test_support::TempFolder folder("help");
  struct Case {
    std::string arguments;
    std::string expected;  // the first line of the output
  };
  // In the last case the seed "x" alone would be refused, but --help on the same line wins over
  // the bad value.
  const Case cases[] = {
      {"--help", "usage: stairwise [play]"},
      {"-h", "usage: stairwise [play]"},
      {"help", "usage: stairwise [play]"},
      {"help check", "usage: stairwise check [--mods DIR] [--strict] [MOD...]"},
      {"check --help", "usage: stairwise check [--mods DIR] [--strict] [MOD...]"},
      {"solve -h", "usage: stairwise solve MOD"},
      {"run --seed x --help", "usage: stairwise run"},
  };
  for (const Case& c : cases) {
    std::string output;
    std::string errors;
    EXPECT_EQ(RunCapturing(c.arguments, output, errors, folder.Path()), 0) << c.arguments << ": " << errors;
    // Only as much of the output as is expected gets compared, so the text may go on after it.
    EXPECT_EQ(output.substr(0, c.expected.size()), c.expected) << c.arguments << ": " << output;
    EXPECT_EQ(errors, "") << c.arguments;
  }
  // Every command has its help, and the usage names each.
  std::string usage;
  std::string errors;
  ASSERT_EQ(RunCapturing("help", usage, errors, folder.Path()), 0);
  for (const char* command : {"play", "run", "check", "replay", "solve", "soak"}) {
    std::string output;
    EXPECT_EQ(RunCapturing(fmt::format("help {}", command), output, errors, folder.Path()), 0) << command;
    // The first 7 characters, "usage: ", are skipped and the rest of the first line is taken, such
    // as "stairwise check [--mods DIR] [--strict] [MOD...]". The general usage must contain that
    // line word for word, so the two texts cannot drift apart.
    EXPECT_NE(usage.find(output.substr(7, output.find('\n') - 7)), std::string::npos) << command;
  }
  std::string output;
  EXPECT_EQ(RunCapturing("help frobnicate", output, errors, folder.Path()), 2);
  EXPECT_NE(errors.find("no command 'frobnicate'"), std::string::npos) << errors;
}

// The folder given is ModsConfig itself, one level too deep. The message must name the folder that
// was given and also suggest the one above it.
TEST(CommandLineTest, AModsFolderWithoutModsIsSaidBeforeTheCommandRuns) {
  test_support::TempFolder folder("mods-level");
  const std::filesystem::path mods = std::filesystem::path(STAIRWISE_TEST_FIXTURES) / "ModsConfig";
  std::ofstream(folder.Path() / "script.txt") << "state\n";
  std::string errors;
  // The exit code is left unchecked, as this test is about the message alone.
  RunExecutable(fmt::format("run --mods {} --data {} {}", mods.string(), (folder.Path() / "data").string(),
                            (folder.Path() / "script.txt").string()),
                errors, folder.Path());
  EXPECT_NE(errors.find("stairwise: " + mods.string() + ": the --mods folder has no ModsConfig folder"),
            std::string::npos)
      << errors;
  // The suggestion is written as an option ready to be typed, with the parent folder as its value.
  EXPECT_NE(errors.find("--mods " + mods.parent_path().string()), std::string::npos) << errors;
}

}  // namespace
