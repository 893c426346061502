// Sound playback: the channels' rules, the silent backend and the SDL2_mixer backend.
#include "platform/audio_backend.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/mixer_library.h"

#include "platform/asset_loader.h"
#include "platform/diagnostic_log.h"
#include "platform/peak_limiter.h"
#include "platform/services.h"

namespace platform {
namespace {

// The NaN test comes first because std::clamp would pass NaN through; here it becomes silence
// instead.
float ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

// Rounds to the nearest mixer step: with MIX_MAX_VOLUME at 128, 0.5 gives 64 and 0.89 (113.92)
// gives 114.
int MixerVolume(float volume) { return static_cast<int>(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME)); }

}  // namespace

// --- the channels

bool AudioBackend::HasClip(std::string_view clip) const {
  if (clip.empty()) return false;
  const std::string key(clip);
  if (const auto known = clipExists_.find(key); known != clipExists_.end()) return known->second;
  bool exists = false;
  try {
    exists = assets_.Exists(clip, AssetKind::Sound);
  } catch (const AssetPathError& error) {
    // The refusal is swallowed, so `exists` stays false and is stored below; asking for the same
    // path again finds that entry and logs nothing until ForgetClips().
    DiagnosticLog::ErrorFormat("sound '{}' refused: {}", clip, error.what());
  }
  clipExists_.emplace(key, exists);
  return exists;
}

// Has three outcomes: an empty clip clears the channel, a known clip becomes current, and an
// unknown clip leaves the state alone. Observe() sees all three, with `audible` still false for
// the first and last.
void AudioBackend::PlayMusic(std::string_view clip, float volume, bool loop) {
  AudioRequest request{AudioChannel::Music, AudioAction::Play, std::string(clip), ClampVolume(volume), loop, false};
  if (clip.empty()) {
    musicClip_.clear();
    HaltMusic();
  } else if (HasClip(clip)) {
    musicClip_ = request.clip;
    musicVolume_ = request.volume;
    musicLoop_ = loop;
    request.audible = musicEnabled_;
    if (musicEnabled_) StartMusic(musicClip_, musicVolume_ * musicLevel_, musicLoop_);
  }
  Observe(request);
}

void AudioBackend::StopMusic() {
  musicClip_.clear();
  HaltMusic();
  Observe({AudioChannel::Music, AudioAction::Stop, "", 1.0f, false, false});
}

// Halting leaves musicClip_, musicVolume_ and musicLoop_ as they were, which is what lets a
// looping track start again, from its beginning, on re-enabling.
void AudioBackend::SetMusicEnabled(bool enabled) {
  if (enabled == musicEnabled_) return;
  musicEnabled_ = enabled;
  if (!enabled) {
    HaltMusic();
  } else if (!musicClip_.empty() && musicLoop_) {
    StartMusic(musicClip_, musicVolume_ * musicLevel_, musicLoop_);
  }
}

void AudioBackend::PlayEffect(std::string_view clip, float volume) {
  AudioRequest request{AudioChannel::Effects, AudioAction::Play, std::string(clip), ClampVolume(volume), false, false};
  // HasClip() is tested last, so a clip asked for while effects are off or paused is neither
  // looked up nor reported.
  if (effectsEnabled_ && !paused_ && HasClip(clip)) {
    request.audible = true;
    StartEffect(request.clip, request.volume * effectsLevel_);
  }
  Observe(request);
}

void AudioBackend::StopEffects() {
  HaltEffects();
  Observe({AudioChannel::Effects, AudioAction::Stop, "", 1.0f, false, false});
}

void AudioBackend::SetEffectsEnabled(bool enabled) {
  if (enabled == effectsEnabled_) return;
  effectsEnabled_ = enabled;
  if (!enabled) HaltEffects();
}

// musicVolume_ is kept without the level, so repeated level changes do not compound: volume 0.5 at
// level 0.5 sounds at 0.25, and back at level 1 it is 0.5 again.
void AudioBackend::SetMusicLevel(float level) {
  musicLevel_ = ClampVolume(level);
  if (musicEnabled_ && !musicClip_.empty()) SetMusicVolume(musicVolume_ * musicLevel_);
}

// Applies to effects started from now on; those already sounding keep their volume.
void AudioBackend::SetEffectsLevel(float level) { effectsLevel_ = ClampVolume(level); }

void AudioBackend::SetPaused(bool paused) {
  if (paused == paused_) return;
  // Must change before PauseOutput(): on resuming, the mixer backend calls Update() from there,
  // which starts a waiting track only if Paused() is already false.
  paused_ = paused;
  PauseOutput(paused);
}

// --- silent

SilentAudioBackend::SilentAudioBackend() : AudioBackend(Services::Assets()) {}

void SilentAudioBackend::Observe(const AudioRequest& request) {
  // At 4096 records the oldest 2048 go, and the new one makes 2049. Dropping half at once avoids
  // shifting the whole vector on each later request.
  if (requests_.size() >= kRecordLimit) {
    requests_.erase(requests_.begin(), requests_.begin() + static_cast<std::ptrdiff_t>(kRecordLimit / 2));
  }
  requests_.push_back(request);
}

// --- SDL2_mixer

struct SdlMixerAudioBackend::Decoded {
  Mix_Music* music = nullptr;
  // The music is decoded while it plays, from these bytes.
  std::vector<std::uint8_t> musicBytes;
  // A null chunk records a clip that failed to load, so it is not tried again.
  std::unordered_map<std::string, Mix_Chunk*> effects;
  // Runs on the audio thread, after every mix; made before the mix is hooked and kept until it is unhooked.
  std::unique_ptr<PeakLimiter> limiter;
};

SdlMixerAudioBackend::SdlMixerAudioBackend() : SdlMixerAudioBackend(Services::Assets()) {}

SdlMixerAudioBackend::SdlMixerAudioBackend(const AssetLoader& assets)
    : AudioBackend(assets), decoded_(std::make_unique<Decoded>()) {
  Open();
}

// Each early return leaves open_ false, which turns the sound overrides and the destructor into
// no-ops. A step that fails after the audio subsystem has started must therefore shut it down
// here.
void SdlMixerAudioBackend::Open() {
  std::string problem;
  mixer_ = MixerLibrary::Get(problem);
  if (mixer_ == nullptr) {
    DiagnosticLog::InfoFormat("no sound: the mixer library is not there ({})", problem);
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    DiagnosticLog::InfoFormat("no sound: the audio system did not start ({})", SDL_GetError());
    return;
  }
  // Float samples: summing them does not clip, so the limiter sees the true peaks of the mix.
  // SDL converts to whatever the device takes. A buffer of 1024 frames is 23 ms at 44.1 kHz.
  if (mixer_->OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_F32SYS, 2, 1024) != 0) {
    DiagnosticLog::InfoFormat("no sound: no sound device could be opened ({})", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // Without the Ogg decoder, WAV clips still play; Ogg ones are reported as unreadable.
  mixer_->Init(MIX_INIT_OGG);
  mixer_->AllocateChannels(kEffectVoices);
  Uint16 format = 0;
  mixer_->QuerySpec(&rate_, &format, &channels_);
  // Float stereo gives 32 / 8 * 2 = 8 bytes per frame.
  bytesPerFrame_ = SDL_AUDIO_BITSIZE(format) / 8 * channels_;
  // AfterMix() reads the stream as floats whenever a limiter exists, so one is made for that
  // format alone.
  if (format == AUDIO_F32SYS) {
    decoded_->limiter = std::make_unique<PeakLimiter>(channels_, rate_, kCeiling);
  } else {
    DiagnosticLog::InfoFormat("sound: the mixer works in format {:#x}, not float: the mix is not limited", format);
  }
  // Hooked last, because the audio thread may call AfterMix() at once and it reads bytesPerFrame_
  // and the limiter.
  mixer_->SetPostMix(&SdlMixerAudioBackend::AfterMix, this);
  open_ = true;
}

void SdlMixerAudioBackend::AfterMix(void* self, std::uint8_t* stream, int length) {
  auto& backend = *static_cast<SdlMixerAudioBackend*>(self);
  if (backend.bytesPerFrame_ <= 0) return;
  // At 8 bytes per frame, a stream of 8192 bytes holds 1024 frames.
  const int frames = length / backend.bytesPerFrame_;
  if (PeakLimiter* limiter = backend.decoded_->limiter.get()) {
    limiter->Process(reinterpret_cast<float*>(stream), static_cast<std::size_t>(frames));
  }
  backend.mixedFrames_ += frames;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
  if (!open_) return;
  // Unhooking comes first so the audio thread no longer reaches this object. Playback is then
  // halted before chunks and music are freed, and they are freed before the device closes.
  mixer_->SetPostMix(nullptr, nullptr);
  mixer_->HaltChannel(-1);
  ReleaseMusic();
  for (auto& [clip, chunk] : decoded_->effects) {
    if (chunk != nullptr) mixer_->FreeChunk(chunk);
  }
  mixer_->CloseAudio();
  mixer_->Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// An argument of -1 returns the current number of channels without changing it.
int SdlMixerAudioBackend::EffectVoiceCount() const { return open_ ? mixer_->AllocateChannels(-1) : 0; }

bool SdlMixerAudioBackend::MusicSounds() const { return open_ && mixer_->PlayingMusic() != 0; }

// The music must be freed before its bytes are cleared, since it decodes from them while it plays.
void SdlMixerAudioBackend::ReleaseMusic() {
  if (decoded_->music != nullptr) {
    mixer_->HaltMusic();
    mixer_->FreeMusic(decoded_->music);
    decoded_->music = nullptr;
  }
  decoded_->musicBytes.clear();
}

void SdlMixerAudioBackend::StartMusic(const std::string& clip, float volume, bool loop) {
  if (!open_) return;
  // Replaces a track still waiting, so of several requests made during one fade-out the last is
  // the one that starts.
  pending_ = std::make_unique<PendingMusic>(PendingMusic{clip, volume, loop});
  if (Paused()) return;  // started when the sound resumes
  if (!MusicSounds()) {
    StartPendingMusic();
  } else if (mixer_->FadingMusic() != MIX_FADING_OUT) {
    mixer_->FadeOutMusic(kMusicFadeMs);
  }
}

void SdlMixerAudioBackend::Update() {
  if (pending_ && !Paused() && !MusicSounds()) StartPendingMusic();
}

void SdlMixerAudioBackend::StartPendingMusic() {
  // Copied out because resetting pending_ destroys the original.
  const PendingMusic next = *pending_;
  pending_.reset();
  ReleaseMusic();
  try {
    std::optional<std::vector<std::uint8_t>> bytes = Assets().ReadBytes(next.clip, AssetKind::Sound);
    if (!bytes) return;
    decoded_->musicBytes = std::move(*bytes);
  } catch (const AssetError& error) {
    DiagnosticLog::ErrorFormat("music '{}' cannot be read: {}", next.clip, error.what());
    return;
  }
  // The stream does not copy the bytes, so it is made over decoded_->musicBytes, which outlives
  // this call, and not over a local buffer.
  SDL_RWops* stream = SDL_RWFromConstMem(decoded_->musicBytes.data(), static_cast<int>(decoded_->musicBytes.size()));
  decoded_->music = stream == nullptr ? nullptr : mixer_->LoadMUS_RW(stream, 1);
  if (decoded_->music == nullptr) {
    DiagnosticLog::ErrorFormat("music '{}' cannot be decoded: {}", next.clip, SDL_GetError());
    decoded_->musicBytes.clear();
    return;
  }
  // Set before the fade-in, which rises to this volume.
  mixer_->VolumeMusic(MixerVolume(next.volume));
  if (mixer_->FadeInMusic(decoded_->music, next.loop ? -1 : 1, kMusicFadeMs) != 0) {
    DiagnosticLog::ErrorFormat("music '{}' cannot be played: {}", next.clip, SDL_GetError());
  }
}

void SdlMixerAudioBackend::HaltMusic() {
  if (!open_) return;
  // Also cancels a track waiting for the fade-out, or Update() would start it after the stop.
  pending_.reset();
  if (!MusicSounds()) return;
  // Paused music is not mixed, so a fade would not advance; it is cut off directly.
  if (Paused()) {
    mixer_->HaltMusic();
  } else if (mixer_->FadingMusic() != MIX_FADING_OUT) {
    mixer_->FadeOutMusic(kMusicFadeMs);
  }
}

void SdlMixerAudioBackend::SetMusicVolume(float volume) {
  if (open_) mixer_->VolumeMusic(MixerVolume(volume));
}

void SdlMixerAudioBackend::PauseOutput(bool paused) {
  if (!open_) return;
  if (paused) {
    mixer_->PauseMusic();
    mixer_->Pause(-1);
    return;
  }
  mixer_->ResumeMusic();
  mixer_->Resume(-1);
  // A track asked for while paused waits for the one sounding to fade out first.
  if (pending_ && MusicSounds() && mixer_->FadingMusic() != MIX_FADING_OUT) mixer_->FadeOutMusic(kMusicFadeMs);
  // Starts the waiting track right away when no music sounds, without waiting for the next frame.
  Update();
}

void SdlMixerAudioBackend::StartEffect(const std::string& clip, float volume) {
  if (!open_) return;
  // The first request for a clip inserts a null entry and tries to load it; later ones reuse the
  // result, so a failure is logged once.
  auto [found, added] = decoded_->effects.try_emplace(clip, nullptr);
  if (added) {
    try {
      const std::optional<std::vector<std::uint8_t>> bytes = Assets().ReadBytes(clip, AssetKind::Sound);
      if (bytes) {
        SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        // Unlike music, an effect is decoded whole here, so `bytes` may go out of scope
        // afterwards.
        found->second = stream == nullptr ? nullptr : mixer_->LoadWAV_RW(stream, 1);
        if (found->second == nullptr) {
          DiagnosticLog::ErrorFormat("sound '{}' cannot be decoded: {}", clip, SDL_GetError());
        }
      }
    } catch (const AssetError& error) {
      DiagnosticLog::ErrorFormat("sound '{}' cannot be read: {}", clip, error.what());
    }
  }
  if (found->second == nullptr) return;
  // Volume is per mixing channel: a free one, or else the one playing the oldest effect.
  int channel = mixer_->GroupAvailable(-1);
  if (channel == -1) channel = mixer_->GroupOldest(-1);
  // An effect can end between the two calls above, leaving no oldest one to find; channel 0 is
  // used then.
  if (channel == -1) channel = 0;
  mixer_->Volume(channel, MixerVolume(volume));
  // Zero extra loops plays the clip once, and -1 sets no time limit.
  mixer_->PlayChannelTimed(channel, found->second, 0, -1);
}

void SdlMixerAudioBackend::HaltEffects() {
  if (open_) mixer_->HaltChannel(-1);
}

}  // namespace platform
