// A temporary asset root for tests: a fresh folder that files can be written into, removed afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string_view>

#include <fmt/format.h>

namespace platform_test {

class TempAssetRoot {
 public:
  TempAssetRoot() {
    std::random_device seed;
    std::mt19937_64 generator(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    do {
      path_ = base / fmt::format("stairwise-test-root-{:016x}", generator());
    } while (!std::filesystem::create_directory(path_));
  }
  ~TempAssetRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempAssetRoot(const TempAssetRoot&) = delete;
  TempAssetRoot& operator=(const TempAssetRoot&) = delete;

  std::string Path() const { return path_.string(); }

  // Writes the bytes to the file at `relative` (with its suffix), creating folders.
  void Put(std::string_view relative, std::span<const std::uint8_t> bytes) const {
    const std::filesystem::path file = path_ / std::filesystem::path(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void Put(std::string_view relative, std::string_view text) const {
    Put(relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }

 private:
  std::filesystem::path path_;
};

}  // namespace platform_test
