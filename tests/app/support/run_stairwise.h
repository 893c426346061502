// Runs the stairwise executable in a child process, keeping its exit code, output and errors apart.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace test_support {

struct RunResult {
  int exitCode = -1;
  std::string output;
  std::string errors;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline RunResult RunStairwise(const std::vector<std::string>& arguments) {
  TempFolder scratch("run");
  const std::filesystem::path errorsFile = scratch.Path() / "errors.txt";
  std::string command = ShellQuoted(STAIRWISE_EXECUTABLE);
  for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
  command += " 2>" + ShellQuoted(errorsFile.string());
  RunResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, read);
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.errors = ReadWholeFile(errorsFile);
  return result;
}

// The last non-empty line of a text.
inline std::string LastLineOf(const std::string& text) {
  std::istringstream lines(text);
  std::string last;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) last = line;
  }
  return last;
}

}  // namespace test_support
