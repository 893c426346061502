// What is wrong with a --mods folder: where it was looked into and what a mods folder holds.
#pragma once

#include <optional>
#include <string>

namespace stairwise {

// Nothing when `folder` holds at least one mod (DIR/ModsConfig/MOD/MOD.global.json); otherwise
// one line that names the folder, where mods were looked for and how a mods folder is laid out,
// with the folder to pass instead when `folder` is itself a ModsConfig folder or a mod folder.
std::optional<std::string> ModsFolderProblem(const std::string& folder);

}  // namespace stairwise
