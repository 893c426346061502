// A fresh folder under the system's temporary folder for one test, removed with its contents.
#pragma once

#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

namespace test_support {

class TempFolder {
 public:
  // `label` names the folder ("stairwise-<label>-<random>") so a leftover is easy to trace.
  explicit TempFolder(std::string_view label = "test") {
    std::random_device seed;
    std::mt19937_64 generator(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    do {
      path_ = base / fmt::format("stairwise-{}-{:016x}", label, generator());
    } while (!std::filesystem::create_directory(path_));
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
