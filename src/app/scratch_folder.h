// ScratchFolder: a fresh folder under the system's temporary folder, removed with its contents.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace stairwise {

// Commands that play a game without touching the player's own store (replay, soak) keep its
// saves and settings here. The folder is made with a unique name ("stairwise-<label>-XXXXXX");
// Path() is empty when it could not be made.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view label) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("stairwise-" + std::string(label) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace stairwise
