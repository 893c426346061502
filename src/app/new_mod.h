// stairwise new: writes a small mod to start from, three floors over the shared mod.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace stairwise {

// The files of the starting mod `name`, as paths below the mods folder ("ModsConfig/NAME/…")
// with their texts: a global record, three drawn floors (keys and doors, monsters, a shop, a
// character with options, a boss behind a dialogue), the mod's own elements and dialogue, and
// the story that wins the game.
struct ModFile {
  std::string path;
  std::string text;
};
std::vector<ModFile> StartingModFiles(const std::string& name);

// A name that can be a mod folder: letters, digits, '_' and '-', not starting with '.'.
bool IsModName(const std::string& name);

// Writes the starting mod into `modsFolder` (default: "mods"), refusing a bad name and a mod
// folder that exists already. Prints what it wrote and how to check and play it; the exit
// code is 0, or 1 when nothing could be written (2 for a bad name).
int RunNewCommand(const std::string& name, const std::optional<std::string>& modsFolder);

}  // namespace stairwise
