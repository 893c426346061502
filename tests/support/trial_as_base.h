// A mods folder whose "Base" is a copy of the Trial fixture, for what the start menu's Base button starts.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// Fills `folder` with ModsConfig/Base (the Trial fixture), ModsConfig/Common and the fixture
// pictures; returns the folder as a --mods argument.
inline std::string MakeTrialAsBase(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  const fs::path fixtures = STAIRWISE_TEST_FIXTURES;
  fs::create_directories(folder / "ModsConfig");
  fs::copy(fixtures / "ModsConfig" / "Trial", folder / "ModsConfig" / "Base", fs::copy_options::recursive);
  fs::copy(fixtures / "ModsConfig" / "Common", folder / "ModsConfig" / "Common", fs::copy_options::recursive);
  fs::copy(fixtures / "Sprites", folder / "Sprites", fs::copy_options::recursive);
  return folder.string();
}

}  // namespace test_support
