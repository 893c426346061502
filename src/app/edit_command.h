// The edit command: a mod's floors in the floor editor, in a window, with play-tests on F5.
#pragma once

#include "app/command_line.h"

namespace stairwise {

// Opens the editor window on the mod named on the command line until it is closed (exit 0).
// A mod that does not open: its problem on standard error, exit 1; no display: exit 2.
int RunEdit(const CommandLine& commandLine);

}  // namespace stairwise
