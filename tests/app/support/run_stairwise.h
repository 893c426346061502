// Runs the stairwise executable in a child process (RunStairwise), and small helpers over its output.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>

#include "support/driver_script.h"

namespace test_support {

inline std::string ReadWholeFile(const std::filesystem::path& path) { return ReadFile(path); }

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
