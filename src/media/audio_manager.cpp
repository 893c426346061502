// AudioManager: the music and effect rules over the platform's two sound channels.
#include "media/audio_manager.h"

#include "platform/field_visitor.h"
#include "platform/runtime.h"
#include "platform/scene.h"

using platform::AudioChannel;

// The lookup happens once, here; the clip keeps just the path, with no hold on the sound itself.
AudioClip AudioClip::Load(const platform::AudioBackend& audio, const std::string& path) {
  return audio.HasClip(path) ? AudioClip{path} : AudioClip{};
}

// Looked up through the owner's scene on each call rather than stored, so the owner must be in a
// scene whenever the source is used.
platform::AudioBackend& AudioSource::Audio() const { return owner_.GetScene().Runtime().Audio(); }

platform::AudioBackend& AudioManager::Audio() const { return GetScene().Runtime().Audio(); }

bool AudioSource::Enabled() const {
  const platform::AudioBackend& audio = Audio();
  return channel_ == AudioChannel::Music ? audio.MusicEnabled() : audio.EffectsEnabled();
}

void AudioSource::SetEnabled(bool enabled) {
  platform::AudioBackend& audio = Audio();
  if (channel_ == AudioChannel::Music) {
    audio.SetMusicEnabled(enabled);
  } else {
    audio.SetEffectsEnabled(enabled);
  }
}

AudioClip AudioSource::Clip() const {
  return channel_ == AudioChannel::Music ? AudioClip{Audio().MusicClip()} : AudioClip{};
}

float AudioSource::Volume() const { return channel_ == AudioChannel::Music ? Audio().MusicVolume() : 1.0f; }

bool AudioSource::Loop() const { return channel_ == AudioChannel::Music && Audio().MusicLoops(); }

void AudioManager::PlayBackgroundMusic(const AudioClip& clip, float volume, bool loop) {
  // A path that names no sound could not have been loaded: it stands for no clip at all.
  const AudioClip requested = clip.IsEmpty() || Audio().HasClip(clip.path) ? clip : AudioClip{};
  // An unknown path has become the empty clip by now. With no current clip that compares equal and
  // returns; with a track set it differs, and the call below clears that track.
  if (requested == backgroundMusicSource.Clip()) return;
  // The empty clip clears the channel, which stops the music.
  Audio().PlayMusic(requested.path, volume, loop);
}

void AudioManager::PlayBackgroundMusic(const std::string& path, float volume, bool loop) {
  const AudioClip clip = AudioClip::Load(Audio(), path);
  // Unlike an unknown path in the clip variant, one given here leaves the current music alone. A
  // request made while the channel is disabled is dropped, so enabling it later does not start
  // that track.
  if (clip.IsEmpty() || !backgroundMusicSource.Enabled()) return;
  PlayBackgroundMusic(clip, volume, loop);
}

void AudioManager::PlaySoundEffect(const AudioClip& clip, float volume) {
  // The enabled test sits here so that the path variant, which forwards to this one, is covered as
  // well.
  if (clip.IsEmpty() || !soundEffectSource.Enabled()) return;
  Audio().PlayEffect(clip.path, volume);
}

void AudioManager::PlaySoundEffect(const std::string& path, float volume) {
  const AudioClip clip = AudioClip::Load(Audio(), path);
  if (clip.IsEmpty()) return;
  PlaySoundEffect(clip, volume);
}

void AudioManager::StopBackgroundMusic() { Audio().StopMusic(); }

void AudioManager::StopSoundEffect() { Audio().StopEffects(); }

void AudioManager::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("musicEnabled", musicEnabled);
  visitor.Field("effectsEnabled", effectsEnabled);
}

// Until this has run, the channels still have whatever flags the sound output held before, and
// requests that depend on Enabled are judged by those.
void AudioManager::OnCreate() {
  backgroundMusicSource.SetEnabled(musicEnabled);
  soundEffectSource.SetEnabled(effectsEnabled);
}
