// Tests of the command line: parsing, exit codes and the headless play run.
#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

using stairwise::ParseCommandLine;

TEST(CommandLineTest, ParsesEachCommandWithItsOptions) {
  auto play = ParseCommandLine({});
  ASSERT_TRUE(play);
  EXPECT_EQ(play->command, "play");

  auto run = ParseCommandLine({"run", "--mods", "m", "--data", "d", "--seed", "42", "script.txt"});
  ASSERT_TRUE(run);
  EXPECT_EQ(run->command, "run");
  EXPECT_EQ(run->modsFolder, "m");
  EXPECT_EQ(run->dataFolder, "d");
  EXPECT_EQ(run->seed, 42u);
  EXPECT_EQ(run->positional, (std::vector<std::string>{"script.txt"}));

  auto check = ParseCommandLine({"check", "Base", "Vesk24"});
  ASSERT_TRUE(check);
  EXPECT_EQ(check->positional, (std::vector<std::string>{"Base", "Vesk24"}));
}

TEST(CommandLineTest, RefusesBadCommandLines) {
  const std::vector<std::vector<std::string>> bad = {
      {"--mods"},                  // missing value
      {"run", "--seed", "x"},      // not a number
      {"run", "--seed", "12abc"},  // trailing junk
      {"play", "--seed", "3"},     // seed belongs to run
      {"run", "a.txt", "b.txt"},   // two files
      {"play", "extra"},           // play takes no names
      {"--frobnicate"},            // unknown option
  };
  for (const auto& arguments : bad) {
    EXPECT_FALSE(ParseCommandLine(arguments)) << arguments.front();
    EXPECT_EQ(stairwise::RunCommandLine(arguments), 2) << arguments.front();
  }
}

TEST(CommandLineTest, HeadlessPlayRunsTheGameSceneAndKeepsItsStoreInTheDataFolder) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("stairwise-play-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  const std::string command = std::string(STAIRWISE_EXECUTABLE) + " play --data " + folder.string() + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int status = ::pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("managers ran 120 frames"), std::string::npos) << output;
  EXPECT_TRUE(std::filesystem::exists(folder / "store.sqlite3"));
  std::filesystem::remove_all(folder);
}

}  // namespace
