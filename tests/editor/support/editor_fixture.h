// Opening a mod in the editor for a test: the shipped mods, or a copy of one in a temporary folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/tower_editor.h"
#include "support/temp_folder.h"

namespace editor_test {

inline const std::string kAssets = STAIRWISE_ASSET_ROOT_FOR_TESTS;
inline const std::string kFixtures = STAIRWISE_TEST_FIXTURES;
inline const std::string kSharedMod = "Common";

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The editor on `mod` read from `roots` (the shipped assets when empty); stops the test program
// when it does not open, since every later step would fail with it.
inline editor::TowerEditor OpenEditor(const std::string& mod, std::vector<std::string> roots = {}) {
  if (roots.empty()) roots = {kAssets};
  std::string error;
  std::optional<editor::EditorContent> content = editor::LoadEditorContent(mod, kSharedMod, roots, error);
  if (!content) {
    ADD_FAILURE() << error;
    std::abort();
  }
  std::optional<editor::TowerEditor> tower = editor::TowerEditor::Open(std::move(*content), error);
  if (!tower) {
    ADD_FAILURE() << error;
    std::abort();
  }
  return std::move(*tower);
}

// A copy of a mod of `source` (the shipped assets, or the test fixtures) in a folder of its
// own, searched before `source`.
class CopiedMod {
 public:
  explicit CopiedMod(const std::string& mod, std::string source = kAssets) : mod_(mod), source_(std::move(source)) {
    const std::filesystem::path target = folder_.Path() / "ModsConfig" / mod;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy(std::filesystem::path(source_) / "ModsConfig" / mod, target,
                          std::filesystem::copy_options::recursive);
  }
  std::vector<std::string> Roots() const { return {folder_.Path().string(), source_}; }
  editor::TowerEditor Open() const { return OpenEditor(mod_, Roots()); }
  std::filesystem::path ModFolder() const { return folder_.Path() / "ModsConfig" / mod_; }

 private:
  test_support::TempFolder folder_{"editor"};
  std::string mod_;
  std::string source_;
};

}  // namespace editor_test
