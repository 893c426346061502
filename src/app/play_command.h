// The play command: the game in a window.
#pragma once

#include "app/command_line.h"

namespace stairwise {

// Opens the window and plays until it is closed (exit 0). Without a display: one line on
// standard error pointing to `stairwise run`, exit 2; a scene that cannot be built: exit 1.
int RunPlay(const CommandLine& commandLine);

// The start menu's music, looping: the window plays it once the sound device is open. (Going
// home from a game stops the music, as it always has.)
void PlayStartMenuMusic();

}  // namespace stairwise
