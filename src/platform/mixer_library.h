// MixerLibrary: the SDL2_mixer functions the sound backend calls, loaded when sound first starts.
#pragma once

#include <string>
#include <vector>

#include <SDL_mixer.h>

namespace platform {

// SDL2_mixer and the codec libraries it pulls in (a dozen, some large) cost every start of the
// program several milliseconds before its first frame, although sound starts only after it.
// So the mixer is not linked but loaded on first use (SDL_LoadObject), and its functions are
// called through this table. Where libraries are linked statically (the browser build), the
// table holds the linked functions.
struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_Init) Init = nullptr;
  decltype(&Mix_Quit) Quit = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_SetPostMix) SetPostMix = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  decltype(&Mix_GroupAvailable) GroupAvailable = nullptr;
  decltype(&Mix_GroupOldest) GroupOldest = nullptr;
  decltype(&Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
  decltype(&Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&Mix_FadeInMusic) FadeInMusic = nullptr;
  decltype(&Mix_FadeOutMusic) FadeOutMusic = nullptr;
  decltype(&Mix_FadingMusic) FadingMusic = nullptr;
  decltype(&Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
  decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
  decltype(&Mix_PauseMusic) PauseMusic = nullptr;
  decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;

  // The library's file names on this system, the usual one first.
  static std::vector<std::string> FileNames();
  // The table of the first of `fileNames` that loads with every function, loaded once and kept
  // for the life of the process; nullptr and, in `problem`, why, when none does.
  static const MixerLibrary* Get(std::string& problem);
  // The same from these file names, without keeping anything: for tests.
  static bool LoadFrom(const std::vector<std::string>& fileNames, MixerLibrary& table, std::string& problem);
};

}  // namespace platform
