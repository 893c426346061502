// Tests of the sound channels: the silent backend's record, the channels' rules, and the mixer without a device.
#include "platform/audio_backend.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/asset_loader.h"
#include "platform/diagnostic_log.h"
#include "support/temp_asset_root.h"
#include "support/temp_folder.h"

namespace {

using platform::AudioAction;
using platform::AudioChannel;
using platform::AudioRequest;
using testing::ElementsAre;

// A short silent clip in the WAV format: 16-bit mono PCM at 8 kHz.
std::vector<std::uint8_t> SilentWav(std::uint32_t samples) {
  std::vector<std::uint8_t> bytes;
  // Copies exactly four characters, so each tag must have four; "fmt " needs its trailing space.
  const auto text = [&](const char* chars) { bytes.insert(bytes.end(), chars, chars + 4); };
  // Writes the low byte first, as WAV requires: 16000 is 0x3E80 and becomes 80 3E 00 00 in four
  // bytes.
  const auto number = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const std::uint32_t dataSize = samples * 2;
  text("RIFF");
  // The RIFF size leaves out its own tag and size field: the 44 header bytes less 8 give 36, plus
  // the data. For 80 samples that is 36 + 160 = 196.
  number(36 + dataSize, 4);
  text("WAVE");
  text("fmt ");
  number(16, 4);
  number(1, 2);      // PCM
  number(1, 2);      // mono
  number(8000, 4);   // samples per second
  number(16000, 4);  // bytes per second
  number(2, 2);      // bytes per frame
  number(16, 2);     // bits per sample
  text("data");
  number(dataSize, 4);
  // Zero is silence in signed 16-bit samples. The count must equal dataSize, or the header would
  // promise a different length than the file has.
  bytes.resize(bytes.size() + dataSize, 0);
  return bytes;
}

// The silent backend, also noting when a sound would actually start or stop.
class ListeningBackend : public platform::SilentAudioBackend {
 public:
  using SilentAudioBackend::SilentAudioBackend;
  // One entry for each hook call, in order. Requests() tells what was asked for, and this list
  // tells what would have been heard, so a refused or muted request appears only there.
  std::vector<std::string> sounds;

 protected:
  void StartMusic(const std::string& clip, float volume, bool loop) override {
    // The braces print a float in its shortest form, so volume 1.0f reads "1" and 0.5f reads "0.5"
    // in the expected texts.
    sounds.push_back(fmt::format("music {} {} {}", clip, volume, loop ? "loop" : "once"));
  }
  void HaltMusic() override { sounds.push_back("music halt"); }
  void StartEffect(const std::string& clip, float volume) override {
    sounds.push_back(fmt::format("effect {} {}", clip, volume));
  }
  void HaltEffects() override { sounds.push_back("effects halt"); }
};

// These three helpers build the requests the tests expect, with the fields in AudioRequest's own
// order. An effect never loops, and a stop carries an empty clip, volume 1 and audible false.
AudioRequest Music(std::string clip, float volume, bool loop, bool audible) {
  return {AudioChannel::Music, AudioAction::Play, std::move(clip), volume, loop, audible};
}
AudioRequest Effect(std::string clip, float volume, bool audible) {
  return {AudioChannel::Effects, AudioAction::Play, std::move(clip), volume, false, audible};
}
AudioRequest Stop(AudioChannel channel) { return {channel, AudioAction::Stop, "", 1.0f, false, false}; }

class AudioBackendTest : public testing::Test {
 protected:
  AudioBackendTest() {
    platform::DiagnosticLog::SetEcho(false);
    // The log is shared by the whole process, so lines left by an earlier test would spoil the
    // checks that it is empty or holds one line.
    platform::DiagnosticLog::Clear();
    const std::vector<std::uint8_t> wav = SilentWav(80);
    root.Put("Audio/BGM/town.wav", wav);
    root.Put("Audio/BGM/tower.wav", wav);
    root.Put("Audio/SE/hit.wav", wav);
    root.Put("Audio/SE/door.wav", wav);
    // 80000 samples at 8 kHz last ten seconds, against ten milliseconds for the other clips. The
    // voice count in the mixer test needs effects that are still playing when it is read.
    root.Put("Audio/SE/long.wav", SilentWav(80000));
  }

  // Members are built in this order, and each needs the one before it: the loader takes the root's
  // path and the backend takes the loader. The files are written later, in the constructor body,
  // so the backend must look clips up on request.
  platform_test::TempAssetRoot root;
  platform::AssetLoader loader{{root.Path()}};
  ListeningBackend audio{loader};
};

TEST_F(AudioBackendTest, MusicBecomesTheCurrentClipAndStartsOverWhenPlayedAgain) {
  audio.PlayMusic("Audio/BGM/town", 0.5f, true);
  audio.PlayMusic("Audio/BGM/town", 1.0f, false);
  EXPECT_EQ(audio.MusicClip(), "Audio/BGM/town");
  EXPECT_EQ(audio.MusicVolume(), 1.0f);
  EXPECT_FALSE(audio.MusicLoops());
  EXPECT_THAT(audio.Requests(),
              ElementsAre(Music("Audio/BGM/town", 0.5f, true, true), Music("Audio/BGM/town", 1.0f, false, true)));
  EXPECT_THAT(audio.sounds, ElementsAre("music Audio/BGM/town 0.5 loop", "music Audio/BGM/town 1 once"));
}

TEST_F(AudioBackendTest, AClipThatNamesNoSoundIsIgnoredAndTheEmptyClipStopsTheMusic) {
  audio.PlayMusic("Audio/BGM/town", 1.0f, true);
  audio.PlayMusic("Audio/BGM/missing", 1.0f, true);
  audio.PlayEffect("Audio/SE/missing", 1.0f);
  EXPECT_EQ(audio.MusicClip(), "Audio/BGM/town");
  // An empty clip is recorded as a Play request that is not audible, yet it halts the music and
  // clears the current clip. A missing clip, by contrast, leaves the music running.
  audio.PlayMusic("", 1.0f, true);
  EXPECT_EQ(audio.MusicClip(), "");
  EXPECT_THAT(audio.Requests(),
              ElementsAre(Music("Audio/BGM/town", 1.0f, true, true), Music("Audio/BGM/missing", 1.0f, true, false),
                          Effect("Audio/SE/missing", 1.0f, false), Music("", 1.0f, true, false)));
  EXPECT_THAT(audio.sounds, ElementsAre("music Audio/BGM/town 1 loop", "music halt"));
  // A clip that merely does not exist is not logged, unlike a path outside the asset root.
  EXPECT_TRUE(platform::DiagnosticLog::Lines().empty());
}

TEST_F(AudioBackendTest, StoppingMusicClearsTheCurrentClip) {
  audio.PlayMusic("Audio/BGM/town", 1.0f, true);
  audio.StopMusic();
  EXPECT_EQ(audio.MusicClip(), "");
  EXPECT_EQ(audio.Requests().back(), Stop(AudioChannel::Music));
}

TEST_F(AudioBackendTest, EffectsOverlapAndStopTogether) {
  audio.PlayEffect("Audio/SE/hit", 1.0f);
  audio.PlayEffect("Audio/SE/door", 0.25f);
  audio.StopEffects();
  EXPECT_THAT(audio.Requests(), ElementsAre(Effect("Audio/SE/hit", 1.0f, true), Effect("Audio/SE/door", 0.25f, true),
                                            Stop(AudioChannel::Effects)));
  EXPECT_THAT(audio.sounds, ElementsAre("effect Audio/SE/hit 1", "effect Audio/SE/door 0.25", "effects halt"));
}

TEST_F(AudioBackendTest, ADisabledMusicChannelKeepsItsClipSilentlyAndResumesALoopWhenEnabled) {
  audio.SetMusicEnabled(false);
  audio.PlayMusic("Audio/BGM/tower", 1.0f, true);
  EXPECT_EQ(audio.MusicClip(), "Audio/BGM/tower");
  EXPECT_FALSE(audio.Requests().back().audible);
  // Enabling the channel starts the kept loop with its own volume. The "music halt" before it
  // comes from disabling, which halts even when nothing was playing.
  audio.SetMusicEnabled(true);
  EXPECT_THAT(audio.sounds, ElementsAre("music halt", "music Audio/BGM/tower 1 loop"));

  audio.sounds.clear();
  audio.PlayMusic("Audio/BGM/town", 1.0f, false);
  audio.SetMusicEnabled(false);
  audio.SetMusicEnabled(true);  // a track played once is not resumed
  EXPECT_THAT(audio.sounds, ElementsAre("music Audio/BGM/town 1 once", "music halt"));
}

TEST_F(AudioBackendTest, ADisabledEffectsChannelPlaysNothingAndStopsWhatItPlayed) {
  audio.PlayEffect("Audio/SE/hit", 1.0f);
  audio.SetEffectsEnabled(false);
  audio.PlayEffect("Audio/SE/door", 1.0f);
  EXPECT_FALSE(audio.EffectsEnabled());
  // The request is still recorded while the channel is off, but marked as not audible, and no
  // effect starts.
  EXPECT_FALSE(audio.Requests().back().audible);
  EXPECT_THAT(audio.sounds, ElementsAre("effect Audio/SE/hit 1", "effects halt"));
}

TEST_F(AudioBackendTest, VolumesAreClampedToSilentAndFull) {
  const struct {
    float asked;
    // NaN compares false with everything, so a clamp made of plain comparisons could let it
    // through; it has to end as 0. The request keeps the clamped volume, not the one asked for.
    float kept;
  } cases[] = {{1.5f, 1.0f}, {-0.5f, 0.0f}, {0.3f, 0.3f}, {std::nanf(""), 0.0f}};
  for (const auto& c : cases) {
    audio.PlayEffect("Audio/SE/hit", c.asked);
    EXPECT_EQ(audio.Requests().back().volume, c.kept) << c.asked;
  }
}

// The loader throws AssetPathError for such paths. The backend must turn that into an error line
// and play nothing, for an exception leaving PlayEffect or PlayMusic would fail this test.
TEST_F(AudioBackendTest, PathsOutsideTheAssetRootNameNoSoundAndAreReported) {
  audio.PlayEffect("../Audio/SE/hit", 1.0f);
  audio.PlayMusic("/etc/passwd", 1.0f, true);
  EXPECT_TRUE(audio.sounds.empty());
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "../Audio/SE/hit"));
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "/etc/passwd"));
}

TEST_F(AudioBackendTest, WhetherAPathNamesASoundIsLookedUpOncePerPath) {
  EXPECT_TRUE(audio.HasClip("Audio/SE/hit"));
  // The file vanishes behind the backend's back, and the remembered answer stays true until
  // ForgetClips drops it.
  std::filesystem::remove(std::filesystem::path(root.Path()) / "Audio/SE/hit.wav");
  EXPECT_TRUE(audio.HasClip("Audio/SE/hit"));
  audio.ForgetClips();
  EXPECT_FALSE(audio.HasClip("Audio/SE/hit"));

  platform::DiagnosticLog::Clear();
  // The answer for a refused path is remembered as well, so three plays leave one line in the log
  // instead of three.
  for (int i = 0; i < 3; ++i) audio.PlayEffect("../outside", 1.0f);
  EXPECT_EQ(platform::DiagnosticLog::Lines().size(), 1u);
  EXPECT_TRUE(audio.sounds.empty());
}

TEST_F(AudioBackendTest, TheSilentRecordKeepsTheLatestRequestsWithinItsLimit) {
  const std::size_t limit = platform::SilentAudioBackend::kRecordLimit;
  for (std::size_t i = 0; i < limit * 3; ++i) audio.PlayEffect(i % 2 == 0 ? "Audio/SE/hit" : "Audio/SE/door", 1.0f);
  audio.PlayMusic("Audio/BGM/town", 1.0f, true);
  EXPECT_LE(audio.Requests().size(), limit);
  // The lower bound lets the record drop up to half its entries at once, but not start again from
  // empty.
  EXPECT_GE(audio.Requests().size(), limit / 2);
  EXPECT_EQ(audio.Requests().back(), Music("Audio/BGM/town", 1.0f, true, true));
  // The last effect has index limit * 3 - 1. That is odd, and therefore "door", only while
  // kRecordLimit is even.
  EXPECT_EQ(audio.Requests()[audio.Requests().size() - 2], Effect("Audio/SE/door", 1.0f, true));
}

// Points the variables a sound server reads at a private folder and asks SDL for its dummy audio
// driver, so the mixer test neither opens the real device nor writes into the user's home; the
// previous values come back afterwards.
class PrivateAudioEnvironment {
 public:
  explicit PrivateAudioEnvironment(const std::filesystem::path& folder) {
    Set("SDL_AUDIODRIVER", "dummy");
    Set("HOME", folder.string());
    Set("XDG_RUNTIME_DIR", folder.string());
    Set("XDG_CONFIG_HOME", (folder / "config").string());
  }
  ~PrivateAudioEnvironment() {
    // Restores in reverse order, so if a variable were set twice, its oldest value would be
    // written last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      // A variable that did not exist before is removed again; setting it to an empty text would
      // not be the same.
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }
  // A copy would restore the variables a second time, possibly over values set in between.
  PrivateAudioEnvironment(const PrivateAudioEnvironment&) = delete;
  PrivateAudioEnvironment& operator=(const PrivateAudioEnvironment&) = delete;

 private:
  void Set(const char* name, const std::string& value) {
    const char* previous = std::getenv(name);
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid after the variable changes.
    saved_.emplace_back(name, previous == nullptr ? std::nullopt : std::optional<std::string>(previous));
    setenv(name, value.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(AudioBackendTest, TheMixerBackendWorksWithOrWithoutASoundDevice) {
  // The order of declaration matters: the environment has to be in place before a mixer opens and
  // is restored only after the last one is gone. The folder outlives both.
  test_support::TempFolder home("audio-home");
  PrivateAudioEnvironment environment(home.Path());
  {
    platform::SdlMixerAudioBackend mixer(loader);
    // A machine without a device is a valid case: the backend says so in the log, and the calls
    // below must still work and keep the current clip.
    if (!mixer.HasDevice()) {
      EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Info, "no sound"));
    }
    mixer.PlayMusic("Audio/BGM/town", 0.5f, true);
    mixer.PlayEffect("Audio/SE/hit", 1.0f);
    mixer.PlayEffect("Audio/SE/hit", 1.0f);
    mixer.SetMusicEnabled(false);
    mixer.SetMusicEnabled(true);
    EXPECT_EQ(mixer.MusicClip(), "Audio/BGM/town");
    mixer.StopEffects();
  }
  {
    // More effects at once than there are voices: the oldest voice is taken, the mix stays capped.
    platform::SdlMixerAudioBackend mixer(loader);
    // Three times as many ten-second effects as voices, so none has finished by itself when the
    // voices are counted. Without a device no voice exists and the count is 0.
    for (int i = 0; i < 3 * platform::SdlMixerAudioBackend::kEffectVoices; ++i) mixer.PlayEffect("Audio/SE/long", 1.0f);
    EXPECT_EQ(mixer.EffectVoiceCount(), mixer.HasDevice() ? platform::SdlMixerAudioBackend::kEffectVoices : 0);
  }
  // A second one opens and closes cleanly after the first.
  platform::SdlMixerAudioBackend again(loader);
  again.PlayMusic("Audio/BGM/missing", 1.0f, true);
  EXPECT_EQ(again.MusicClip(), "");
}

}  // namespace
