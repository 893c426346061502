// The solve command: search, check the route through the run path, write it.
#pragma once

#include "app/command_line.h"

namespace stairwise::solver {

// `stairwise solve MOD [--mods DIR] [--seed N] [--time S] [--out FILE] [--greedy]`: 0 when a
// route was found and won again through the run path (written to --out or standard output),
// 1 when not (saying how far it got on standard error).
int RunSolveCommand(const CommandLine& commandLine);

// Whether the script's last state line shows a won game: back at the start menu with the
// winning line in its log.
bool StateShowsWin(const std::string& stateLine);

}  // namespace stairwise::solver
