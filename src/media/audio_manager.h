// AudioManager: the manager through which every sound of the game is played, music and effects.
#pragma once

#include <string>

#include "framework/game_manager_base.h"
#include "platform/audio_backend.h"

// A sound as the game holds it: the asset path of a sound the loader found, or the empty clip
// (path ""). Two clips are the same clip when their paths are equal, so two empty clips are
// the same clip too.
struct AudioClip {
  std::string path;

  // The clip at `path`: that sound when the path names one the sound output finds, otherwise
  // the empty clip.
  static AudioClip Load(const platform::AudioBackend& audio, const std::string& path);

  bool IsEmpty() const { return path.empty(); }
  bool operator==(const AudioClip&) const = default;
};

// One channel of the sound output of its owner's runtime, as the game sees it.
class AudioSource {
 public:
  AudioSource(const platform::Component& owner, platform::AudioChannel channel) : owner_(owner), channel_(channel) {}

  bool Enabled() const;
  void SetEnabled(bool enabled);
  // The current clip with its volume and loop flag; the effects channel holds no current clip
  // (the empty clip, volume 1, not looping).
  AudioClip Clip() const;
  float Volume() const;
  bool Loop() const;

 private:
  platform::AudioBackend& Audio() const;

  const platform::Component& owner_;
  platform::AudioChannel channel_;
};

// Plays music and effects on the two channels of the platform's sound output. The music
// channel's current clip is the only record of what plays: requesting the current clip again
// does nothing, so floors that share a track do not restart it.
class AudioManager : public QFrame::GameManagerBase {
 public:
  // Makes `clip` the music track with this volume and loop flag and starts it from the
  // beginning, unless it is the current clip already (both empty included): then neither the
  // track nor its volume nor its loop flag changes. The empty clip stops the music. Ignores
  // the channel's enabled flag (a disabled channel keeps the clip without sounding it). A clip
  // whose path names no sound counts as the empty clip.
  void PlayBackgroundMusic(const AudioClip& clip, float volume, bool loop);
  // As the clip variant, only when `path` names a sound and the music channel is enabled;
  // otherwise nothing happens and nothing is remembered.
  void PlayBackgroundMusic(const std::string& path, float volume, bool loop);
  // Plays `clip` once over whatever the effects channel plays, when that channel is enabled
  // (the empty clip plays nothing).
  void PlaySoundEffect(const AudioClip& clip, float volume);
  // As the clip variant, only when `path` names a sound.
  void PlaySoundEffect(const std::string& path, float volume);
  // Stops the music and clears the current clip, so the same track starts again when asked.
  void StopBackgroundMusic();
  // Stops everything the effects channel plays.
  void StopSoundEffect();

  void DescribeFields(platform::FieldVisitor& visitor) override;

  AudioSource backgroundMusicSource{*this, platform::AudioChannel::Music};
  AudioSource soundEffectSource{*this, platform::AudioChannel::Effects};
  // The channels' enabled flags as the scene gives them, applied when the manager is created;
  // afterwards the channels' own flags (the sources above) are the truth.
  bool musicEnabled = true;
  bool effectsEnabled = true;

 protected:
  void OnCreate() override;

 private:
  // The sound output of the manager's runtime.
  platform::AudioBackend& Audio() const;
};
