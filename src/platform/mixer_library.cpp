// MixerLibrary: finding SDL2_mixer's file and its functions, or taking the linked ones.
#include "platform/mixer_library.h"

#include <SDL.h>
#include <fmt/format.h>

namespace platform {
namespace {

#ifndef STAIRWISE_MIXER_LINKED
// Looks the function up by its name in the library; false when it is not there.
template <typename Function>
bool Bind(void* library, const char* name, Function& function, std::string& problem) {
  // The cast takes its type from the member being filled, so nothing checks that the library's
  // function really has that signature; a wrong member type would show only when the function is
  // called.
  function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  if (function == nullptr) problem = fmt::format("{} is missing from it", name);
  return function != nullptr;
}

// The && chain stops at the first name that is not found, so the problem names that one function
// and the members after it stay unset. On false the table may be half filled, and LoadFrom clears
// it.
bool BindAll(void* library, MixerLibrary& t, std::string& problem) {
  return Bind(library, "Mix_OpenAudio", t.OpenAudio, problem) && Bind(library, "Mix_Init", t.Init, problem) &&
         Bind(library, "Mix_Quit", t.Quit, problem) && Bind(library, "Mix_CloseAudio", t.CloseAudio, problem) &&
         Bind(library, "Mix_QuerySpec", t.QuerySpec, problem) &&
         Bind(library, "Mix_AllocateChannels", t.AllocateChannels, problem) &&
         Bind(library, "Mix_SetPostMix", t.SetPostMix, problem) &&
         Bind(library, "Mix_LoadWAV_RW", t.LoadWAV_RW, problem) &&
         Bind(library, "Mix_FreeChunk", t.FreeChunk, problem) &&
         Bind(library, "Mix_PlayChannelTimed", t.PlayChannelTimed, problem) &&
         Bind(library, "Mix_HaltChannel", t.HaltChannel, problem) && Bind(library, "Mix_Volume", t.Volume, problem) &&
         Bind(library, "Mix_Pause", t.Pause, problem) && Bind(library, "Mix_Resume", t.Resume, problem) &&
         Bind(library, "Mix_GroupAvailable", t.GroupAvailable, problem) &&
         Bind(library, "Mix_GroupOldest", t.GroupOldest, problem) &&
         Bind(library, "Mix_LoadMUS_RW", t.LoadMUS_RW, problem) &&
         Bind(library, "Mix_FreeMusic", t.FreeMusic, problem) &&
         Bind(library, "Mix_FadeInMusic", t.FadeInMusic, problem) &&
         Bind(library, "Mix_FadeOutMusic", t.FadeOutMusic, problem) &&
         Bind(library, "Mix_FadingMusic", t.FadingMusic, problem) &&
         Bind(library, "Mix_HaltMusic", t.HaltMusic, problem) &&
         Bind(library, "Mix_PlayingMusic", t.PlayingMusic, problem) &&
         Bind(library, "Mix_VolumeMusic", t.VolumeMusic, problem) &&
         Bind(library, "Mix_PauseMusic", t.PauseMusic, problem) &&
         Bind(library, "Mix_ResumeMusic", t.ResumeMusic, problem);
}
#else
void TakeLinked(MixerLibrary& t) {
  // The values go in by position, so this order must match the order in which MixerLibrary
  // declares its members. Swapping two functions of the same type, such as Mix_Pause and
  // Mix_Resume, would still compile.
  t = {&Mix_OpenAudio,        &Mix_Init,       &Mix_Quit,         &Mix_CloseAudio,  &Mix_QuerySpec,
       &Mix_AllocateChannels, &Mix_SetPostMix, &Mix_LoadWAV_RW,   &Mix_FreeChunk,   &Mix_PlayChannelTimed,
       &Mix_HaltChannel,      &Mix_Volume,     &Mix_Pause,        &Mix_Resume,      &Mix_GroupAvailable,
       &Mix_GroupOldest,      &Mix_LoadMUS_RW, &Mix_FreeMusic,    &Mix_FadeInMusic, &Mix_FadeOutMusic,
       &Mix_FadingMusic,      &Mix_HaltMusic,  &Mix_PlayingMusic, &Mix_VolumeMusic, &Mix_PauseMusic,
       &Mix_ResumeMusic};
}
#endif

}  // namespace

std::vector<std::string> MixerLibrary::FileNames() {
#if defined(_WIN32)
  return {"SDL2_mixer.dll"};
#elif defined(__APPLE__)
  return {"libSDL2_mixer-2.0.0.dylib", "libSDL2_mixer.dylib"};
#elif defined(__ANDROID__)
  return {"libSDL2_mixer.so"};
#else
  // LoadFrom tries the names in this order, so the versioned name wins when both files are
  // present.
  return {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
#endif
}

// The first file that loads and has every function wins. The problem text means something only
// when the result is false: after a success it can still hold the starting text or the reason an
// earlier name failed.
bool MixerLibrary::LoadFrom(const std::vector<std::string>& fileNames, MixerLibrary& table, std::string& problem) {
#ifdef STAIRWISE_MIXER_LINKED
  (void)fileNames;
  (void)problem;
  TakeLinked(table);
  return true;
#else
  // Stays as the answer when the list of names is empty.
  problem = "no library file to look for";
  for (const std::string& name : fileNames) {
    void* library = SDL_LoadObject(name.c_str());
    if (library == nullptr) {
      problem = fmt::format("{} cannot be loaded ({})", name, SDL_GetError());
      continue;
    }
    std::string missing;
    if (BindAll(library, table, missing)) return true;
    problem = fmt::format("{}: {}", name, missing);
    // Needed before the next name is tried, and the table is cleared after it because its pointers
    // lead into the unloaded library.
    SDL_UnloadObject(library);
    table = {};
  }
  return false;
#endif
}

const MixerLibrary* MixerLibrary::Get(std::string& problem) {
  // Loaded once: the library stays loaded until the process ends, as a linked one would.
  static MixerLibrary table;
  static std::string failure;
  // The initialiser runs on the first call only, so a failure is kept too: later calls do not
  // search again but return null with the same reason. The table and the failure text are declared
  // above because LoadFrom fills them here.
  static const bool loaded = LoadFrom(FileNames(), table, failure);
  problem = failure;
  return loaded ? &table : nullptr;
}

}  // namespace platform
