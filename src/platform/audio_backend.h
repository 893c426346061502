// Sound playback: a music channel and an effects channel over a backend that makes (or skips) the sound.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class AssetLoader;
struct MixerLibrary;

enum class AudioChannel { Music, Effects };
enum class AudioAction { Play, Stop };

// One request made of a backend, as made.
struct AudioRequest {
  AudioChannel channel = AudioChannel::Music;
  AudioAction action = AudioAction::Play;
  std::string clip;
  float volume = 1.0f;
  bool loop = false;
  // Whether the request made (or, headless, would have made) a sound: the channel was enabled
  // and the clip was found.
  bool audible = false;

  bool operator==(const AudioRequest&) const = default;
};

// Two channels of sound. Clips are asset paths of sounds (AssetKind::Sound, ".ogg" or ".wav");
// whether a path names a sound is looked up once per path and remembered (ForgetClips() after the
// asset roots change).
//
// The music channel holds one current clip with its volume and loop flag. Playing a clip
// makes it the current one and starts it from the beginning (also when it was already
// current: deciding not to restart is the caller's business). The empty clip "" clears the
// channel and stops the music. A clip that names no sound is ignored: the channel keeps what
// it had.
//
// The effects channel plays each clip once, on top of whatever it is already playing.
//
// Each channel has an enabled flag; a disabled channel makes no sound. Playing music on a
// disabled channel still sets its current clip; enabling the channel again starts the
// current clip when it loops (a track played once is not resumed). Disabling a channel stops
// what it plays. Volumes are factors from 0 (silent) to 1 (full), clamped to that range.
// Invalid asset paths (absolute, "..") name no sound and are reported as error lines.
//
// Each channel also has a level, a factor from 0 to 1 (1 by default) that every volume of the
// channel is multiplied by: how loud music and effects are against each other. Pausing holds
// everything where it is (the music resumes where it was); effects asked for while paused are
// dropped, since they would sound late and out of place. Update() is called now and then (every
// frame of a window) for what a backend does over time, such as the fade from one track to the next.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;

  // Whether the asset path names a sound ("" names none). A refused path is reported once.
  bool HasClip(std::string_view clip) const;
  // Forgets which paths name sounds, for when the asset roots changed.
  void ForgetClips() { clipExists_.clear(); }

  void PlayMusic(std::string_view clip, float volume, bool loop);
  void StopMusic();
  const std::string& MusicClip() const { return musicClip_; }
  float MusicVolume() const { return musicVolume_; }
  bool MusicLoops() const { return musicLoop_; }
  bool MusicEnabled() const { return musicEnabled_; }
  void SetMusicEnabled(bool enabled);

  void PlayEffect(std::string_view clip, float volume);
  void StopEffects();
  bool EffectsEnabled() const { return effectsEnabled_; }
  void SetEffectsEnabled(bool enabled);

  float MusicLevel() const { return musicLevel_; }
  float EffectsLevel() const { return effectsLevel_; }
  // Levels are clamped to [0, 1]; a changed music level applies to the music sounding now.
  void SetMusicLevel(float level);
  void SetEffectsLevel(float level);

  bool Paused() const { return paused_; }
  void SetPaused(bool paused);

  virtual void Update() {}

 protected:
  // The loader must outlive the backend.
  explicit AudioBackend(const AssetLoader& assets) : assets_(assets) {}
  const AssetLoader& Assets() const { return assets_; }

  // The sound itself. StartMusic replaces whatever music sounds; clips given exist. Volumes
  // given are the request's volume times the channel's level.
  virtual void StartMusic(const std::string& clip, float volume, bool loop) = 0;
  virtual void HaltMusic() = 0;
  virtual void StartEffect(const std::string& clip, float volume) = 0;
  virtual void HaltEffects() = 0;
  virtual void SetMusicVolume(float volume) { (void)volume; }
  virtual void PauseOutput(bool paused) { (void)paused; }
  // Sees every request after it was handled.
  virtual void Observe(const AudioRequest& request) { (void)request; }

 private:
  const AssetLoader& assets_;
  mutable std::unordered_map<std::string, bool> clipExists_;
  std::string musicClip_;
  float musicVolume_ = 1.0f;
  bool musicLoop_ = false;
  bool musicEnabled_ = true;
  bool effectsEnabled_ = true;
  float musicLevel_ = 1.0f;
  float effectsLevel_ = 1.0f;
  bool paused_ = false;
};

// A backend that makes no sound and keeps the requests made of it, for headless runs and tests.
// The record is bounded: past kRecordLimit requests the oldest half is dropped, so a long
// headless run does not grow it without end.
class SilentAudioBackend : public AudioBackend {
 public:
  static constexpr std::size_t kRecordLimit = 4096;

  // Clips are looked up in `assets` (Services::Assets() by default).
  SilentAudioBackend();
  explicit SilentAudioBackend(const AssetLoader& assets) : AudioBackend(assets) {}

  const std::vector<AudioRequest>& Requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }

 protected:
  void StartMusic(const std::string&, float, bool) override {}
  void HaltMusic() override {}
  void StartEffect(const std::string&, float) override {}
  void HaltEffects() override {}
  void Observe(const AudioRequest& request) override;

 private:
  std::vector<AudioRequest> requests_;
};

// The window build's backend, on SDL2_mixer. Without a sound device (or when the mixer cannot
// open it) it stays silent and says so in one information line; the channels keep their
// state either way. At most kEffectVoices effects sound at once: a further one takes the voice
// of the oldest. A clip file that cannot be decoded is reported as an error line and not
// played. Only one of these should exist at a time: the mixer is process-wide.
//
// The mix is summed in floating point and passes a peak limiter (PeakLimiter) with its ceiling
// at kCeiling before it reaches the device, so no mix of music and effects clips. A new track
// does not cut in: the one sounding fades out over kMusicFadeMs, and the next fades in (Update()
// starts it once the fade is over).
class SdlMixerAudioBackend : public AudioBackend {
 public:
  static constexpr int kEffectVoices = 16;
  static constexpr float kCeiling = 0.89f;  // -1 dBFS
  static constexpr int kMusicFadeMs = 250;

  SdlMixerAudioBackend();
  explicit SdlMixerAudioBackend(const AssetLoader& assets);
  ~SdlMixerAudioBackend() override;

  bool HasDevice() const { return open_; }
  // The mixing channels effects are played on: kEffectVoices once open, 0 without a device.
  int EffectVoiceCount() const;
  // Frames (one sample per channel) the mixer has handed to the device so far, and its rate:
  // where in the output stream a request made now starts to sound, give or take a buffer.
  std::int64_t MixedFrames() const { return mixedFrames_.load(); }
  int OutputRate() const { return rate_; }
  int OutputChannels() const { return channels_; }
  // Whether a music track sounds or fades now (a paused one counts).
  bool MusicSounds() const;

  void Update() override;

 protected:
  void StartMusic(const std::string& clip, float volume, bool loop) override;
  void HaltMusic() override;
  void StartEffect(const std::string& clip, float volume) override;
  void HaltEffects() override;
  void SetMusicVolume(float volume) override;
  void PauseOutput(bool paused) override;

 private:
  struct Decoded;
  struct PendingMusic {
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
  };
  void Open();
  void ReleaseMusic();
  void StartPendingMusic();
  static void AfterMix(void* self, std::uint8_t* stream, int length);

  bool open_ = false;
  // Set by Open once the mixer library is loaded; every mixer call after that goes through it.
  const MixerLibrary* mixer_ = nullptr;
  int rate_ = 0;
  int channels_ = 0;
  int bytesPerFrame_ = 0;
  std::unique_ptr<Decoded> decoded_;
  std::unique_ptr<PendingMusic> pending_;
  std::atomic<std::int64_t> mixedFrames_{0};
};

}  // namespace platform
