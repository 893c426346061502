// What is wrong with a --mods folder, told with where the game looked and what it expected there.
#include "app/mods_folder.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

namespace stairwise {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLayout =
    "a mods folder is laid out as assets/ is: DIR/ModsConfig/MOD/MOD.global.json, its pictures in DIR/Sprites/";

// A mod folder's name is repeated in its main file: Forest counts only if
// Forest/Forest.global.json is a regular file. The path must not end in a slash, since its
// filename would then be empty.
bool IsMod(const fs::path& folder) {
  std::error_code error;
  const fs::path global = folder / (folder.filename().string() + ".global.json");
  return fs::is_regular_file(global, error);
}

// Looks one level down and stops at the first mod; a folder that cannot be opened counts as
// holding none.
bool HoldsMods(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return false;
  for (const fs::directory_entry& entry : entries) {
    if (entry.is_directory(error) && IsMod(entry.path())) return true;
  }
  return false;
}

// The folder's parent as the user would pass it: "." for a bare name.
std::string ParentText(const fs::path& folder) {
  const fs::path parent = fs::path(folder).lexically_normal().parent_path();
  if (parent.empty()) return ".";
  const std::string text = parent.generic_string();
  // The size test keeps a root of "/" whole instead of cutting it to nothing.
  return text.ends_with('/') && text.size() > 1 ? text.substr(0, text.size() - 1) : text;
}

}  // namespace

// Returns the message for the first check that fails, or nullopt once ModsConfig holds at least
// one mod; the JSON itself is not read.
std::optional<std::string> ModsFolderProblem(const std::string& folder) {
  std::error_code error;
  const fs::path path(folder);
  if (!fs::is_directory(path, error)) return fmt::format("{}: the --mods folder does not exist", folder);
  const fs::path modsConfig = path / "ModsConfig";
  const std::string looked = (modsConfig / "MOD" / "MOD.global.json").generic_string();
  if (!fs::is_directory(modsConfig, error)) {
    fs::path normal = path.lexically_normal();
    // "data/ModsConfig/" normalizes with its trailing slash and so has an empty filename;
    // parent_path then gives "data/ModsConfig", the form IsMod and ParentText need.
    if (normal.filename().empty()) normal = normal.parent_path();
    if (HoldsMods(path)) {
      return fmt::format(
          "{}: the --mods folder has no ModsConfig folder (looked for {}); it holds mods itself, so it "
          "is a ModsConfig folder: pass the folder above it, --mods {}",
          folder, looked, ParentText(normal));
    }
    if (IsMod(normal)) {
      // Two levels up: for data/ModsConfig/Forest, parent_path gives data/ModsConfig and
      // ParentText then suggests "data".
      return fmt::format(
          "{}: the --mods folder has no ModsConfig folder (looked for {}); it is a mod folder itself: "
          "pass the folder above its ModsConfig folder, --mods {}",
          folder, looked, ParentText(normal.parent_path()));
    }
    return fmt::format("{}: the --mods folder has no ModsConfig folder (looked for {}); {}", folder, looked, kLayout);
  }
  if (!HoldsMods(modsConfig)) {
    return fmt::format("{}: the --mods folder holds no mod (looked for {}); {}", folder, looked, kLayout);
  }
  return std::nullopt;
}

}  // namespace stairwise
