// Tests of the sound channels: the silent backend's record, the channels' rules, and the mixer without a device.
#include "platform/audio_backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <iterator>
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
  // The header comes to 44 bytes: 12 for RIFF, 24 for the format chunk and 8 for the data heading.
  // ToneWav patches this layout at fixed offsets, so adding or moving a field here breaks it.
  std::vector<std::uint8_t> bytes;
  // Copies exactly four characters without the terminating null, which is why the format tag below
  // needs its trailing space.
  const auto text = [&](const char* chars) { bytes.insert(bytes.end(), chars, chars + 4); };
  const auto number = [&](std::uint32_t value, int size) {
    // Least significant byte first, as WAV requires: 8000 is 0x1F40 and is written as 40 1F 00 00.
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const std::uint32_t dataSize = samples * 2;
  text("RIFF");
  // The RIFF size counts what follows this field: 4 bytes of WAVE, 24 of format chunk, 8 of data
  // heading, then the samples. For 80 samples that is 36 + 160 = 196.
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
  // Zero is the silent level of signed 16-bit samples.
  bytes.resize(bytes.size() + dataSize, 0);
  return bytes;
}

// The silent backend, also noting when a sound would actually start or stop.
class ListeningBackend : public platform::SilentAudioBackend {
 public:
  using SilentAudioBackend::SilentAudioBackend;
  // Holds what got past the channel rules, in order, whereas Requests() also records the requests
  // that made no sound. Comparing the two shows whether a request was merely noted or really
  // played.
  std::vector<std::string> sounds;

 protected:
  void StartMusic(const std::string& clip, float volume, bool loop) override {
    // fmt prints the shortest form of a float, so 1.0f appears as "1" and 0.5f as "0.5" in the
    // expected strings.
    sounds.push_back(fmt::format("music {} {} {}", clip, volume, loop ? "loop" : "once"));
  }
  void HaltMusic() override { sounds.push_back("music halt"); }
  void StartEffect(const std::string& clip, float volume) override {
    sounds.push_back(fmt::format("effect {} {}", clip, volume));
  }
  void HaltEffects() override { sounds.push_back("effects halt"); }
};

// Builds the expected record, which the tests compare as a whole; `audible` tells whether the
// request was to be heard.
AudioRequest Music(std::string clip, float volume, bool loop, bool audible) {
  return {AudioChannel::Music, AudioAction::Play, std::move(clip), volume, loop, audible};
}
AudioRequest Effect(std::string clip, float volume, bool audible) {
  return {AudioChannel::Effects, AudioAction::Play, std::move(clip), volume, false, audible};
}
// A stop is recorded with an empty clip, full volume and both flags false; a record differing in
// one of these would not compare equal.
AudioRequest Stop(AudioChannel channel) { return {channel, AudioAction::Stop, "", 1.0f, false, false}; }

class AudioBackendTest : public testing::Test {
 protected:
  AudioBackendTest() {
    platform::DiagnosticLog::SetEcho(false);
    // The log is shared by the whole process, so lines left by an earlier test would upset the
    // checks that it is empty or holds one line.
    platform::DiagnosticLog::Clear();
    // 80 samples at 8 kHz last 10 ms.
    const std::vector<std::uint8_t> wav = SilentWav(80);
    root.Put("Audio/BGM/town.wav", wav);
    root.Put("Audio/BGM/tower.wav", wav);
    root.Put("Audio/SE/hit.wav", wav);
    root.Put("Audio/SE/door.wav", wav);
    // 80000 samples last ten seconds, so that these effects are all still sounding when the voice
    // limit is tested.
    root.Put("Audio/SE/long.wav", SilentWav(80000));
  }

  // The order of these three members matters: the loader is built from the root's path and the
  // backend from the loader, and they are destroyed in reverse.
  platform_test::TempAssetRoot root;
  platform::AssetLoader loader{{root.Path()}};
  ListeningBackend audio{loader};
};

TEST_F(AudioBackendTest, MusicBecomesTheCurrentClipAndStartsOverWhenPlayedAgain) {
  audio.PlayMusic("Audio/BGM/town", 0.5f, true);
  // Asking for the clip that is already current is not skipped: it starts again and takes the new
  // volume and loop flag.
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
  // A missing clip is recorded as inaudible but leaves the current track playing; there is no halt
  // for it in the sounds below.
  audio.PlayMusic("Audio/BGM/missing", 1.0f, true);
  audio.PlayEffect("Audio/SE/missing", 1.0f);
  EXPECT_EQ(audio.MusicClip(), "Audio/BGM/town");
  // The empty clip halts the music, yet it is recorded as a Play request with an empty name and
  // not as a Stop.
  audio.PlayMusic("", 1.0f, true);
  EXPECT_EQ(audio.MusicClip(), "");
  EXPECT_THAT(audio.Requests(),
              ElementsAre(Music("Audio/BGM/town", 1.0f, true, true), Music("Audio/BGM/missing", 1.0f, true, false),
                          Effect("Audio/SE/missing", 1.0f, false), Music("", 1.0f, true, false)));
  EXPECT_THAT(audio.sounds, ElementsAre("music Audio/BGM/town 1 loop", "music halt"));
  // A missing clip inside the asset root is not reported, unlike a path that leads outside it.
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
  // The second effect starts with no halt before it, so the first one is not cut off.
  EXPECT_THAT(audio.sounds, ElementsAre("effect Audio/SE/hit 1", "effect Audio/SE/door 0.25", "effects halt"));
}

TEST_F(AudioBackendTest, ADisabledMusicChannelKeepsItsClipSilentlyAndResumesALoopWhenEnabled) {
  audio.SetMusicEnabled(false);
  audio.PlayMusic("Audio/BGM/tower", 1.0f, true);
  EXPECT_EQ(audio.MusicClip(), "Audio/BGM/tower");
  EXPECT_FALSE(audio.Requests().back().audible);
  audio.SetMusicEnabled(true);
  // Disabling the channel halts it even though nothing was playing, hence the leading halt. The
  // clip asked for meanwhile is first started by the enabling.
  EXPECT_THAT(audio.sounds, ElementsAre("music halt", "music Audio/BGM/tower 1 loop"));

  audio.sounds.clear();
  audio.PlayMusic("Audio/BGM/town", 1.0f, false);
  audio.SetMusicEnabled(false);
  audio.SetMusicEnabled(true);  // a track played once is not resumed
  EXPECT_THAT(audio.sounds, ElementsAre("music Audio/BGM/town 1 once", "music halt"));
}

TEST_F(AudioBackendTest, ADisabledEffectsChannelPlaysNothingAndStopsWhatItPlayed) {
  audio.PlayEffect("Audio/SE/hit", 1.0f);
  // Disabling halts the effect already started; the door effect asked for next is still recorded,
  // but never reaches StartEffect.
  audio.SetEffectsEnabled(false);
  audio.PlayEffect("Audio/SE/door", 1.0f);
  EXPECT_FALSE(audio.EffectsEnabled());
  EXPECT_FALSE(audio.Requests().back().audible);
  EXPECT_THAT(audio.sounds, ElementsAre("effect Audio/SE/hit 1", "effects halt"));
}

TEST_F(AudioBackendTest, VolumesAreClampedToSilentAndFull) {
  // The NaN case needs care in the backend: NaN fails every ordered comparison, so a plain clamp
  // would let it through. It has to come out as 0, since EXPECT_EQ could not match a NaN either.
  const struct {
    float asked;
    float kept;
  } cases[] = {{1.5f, 1.0f}, {-0.5f, 0.0f}, {0.3f, 0.3f}, {std::nanf(""), 0.0f}};
  for (const auto& c : cases) {
    audio.PlayEffect("Audio/SE/hit", c.asked);
    EXPECT_EQ(audio.Requests().back().volume, c.kept) << c.asked;
  }
}

TEST_F(AudioBackendTest, PathsOutsideTheAssetRootNameNoSoundAndAreReported) {
  audio.PlayEffect("../Audio/SE/hit", 1.0f);
  audio.PlayMusic("/etc/passwd", 1.0f, true);
  EXPECT_TRUE(audio.sounds.empty());
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "../Audio/SE/hit"));
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "/etc/passwd"));
}

TEST_F(AudioBackendTest, WhetherAPathNamesASoundIsLookedUpOncePerPath) {
  EXPECT_TRUE(audio.HasClip("Audio/SE/hit"));
  // Deleting the file behind the backend's back shows that the second answer is remembered. After
  // ForgetClips the path is looked up afresh and the clip is gone.
  std::filesystem::remove(std::filesystem::path(root.Path()) / "Audio/SE/hit.wav");
  EXPECT_TRUE(audio.HasClip("Audio/SE/hit"));
  audio.ForgetClips();
  EXPECT_FALSE(audio.HasClip("Audio/SE/hit"));

  platform::DiagnosticLog::Clear();
  // A negative answer is remembered too: three requests for the same bad path give one error line,
  // not three.
  for (int i = 0; i < 3; ++i) audio.PlayEffect("../outside", 1.0f);
  EXPECT_EQ(platform::DiagnosticLog::Lines().size(), 1u);
  EXPECT_TRUE(audio.sounds.empty());
}

TEST_F(AudioBackendTest, TheSilentRecordKeepsTheLatestRequestsWithinItsLimit) {
  const std::size_t limit = platform::SilentAudioBackend::kRecordLimit;
  // The last index is 3 * limit - 1, which is odd when the limit is even, so the last effect is
  // the door, as checked below. An odd limit would make it the hit.
  for (std::size_t i = 0; i < limit * 3; ++i) audio.PlayEffect(i % 2 == 0 ? "Audio/SE/hit" : "Audio/SE/door", 1.0f);
  audio.PlayMusic("Audio/BGM/town", 1.0f, true);
  EXPECT_LE(audio.Requests().size(), limit);
  // The record may drop old requests in blocks, so its size is checked as a range and not as an
  // exact count.
  EXPECT_GE(audio.Requests().size(), limit / 2);
  EXPECT_EQ(audio.Requests().back(), Music("Audio/BGM/town", 1.0f, true, true));
  EXPECT_EQ(audio.Requests()[audio.Requests().size() - 2], Effect("Audio/SE/door", 1.0f, true));
}

TEST_F(AudioBackendTest, ChannelLevelsScaleTheVolumesThatReachTheSoundAndPausingDropsEffects) {
  audio.SetMusicLevel(0.5f);
  audio.SetEffectsLevel(2.0f);  // clamped to full
  // The level multiplies the request's volume on its way to the sound: 0.8 * 0.5 = 0.4. Halving a
  // float is exact, so the result prints as "0.4" without rounding noise.
  audio.PlayMusic("Audio/BGM/town", 0.8f, true);
  audio.PlayEffect("Audio/SE/hit", 0.5f);
  audio.SetPaused(true);
  // Asked for while paused, this effect is recorded as inaudible and is not made up for after the
  // pause.
  audio.PlayEffect("Audio/SE/door", 1.0f);
  audio.SetPaused(false);
  EXPECT_THAT(audio.sounds, ElementsAre("music Audio/BGM/town 0.4 loop", "effect Audio/SE/hit 0.5"));
  EXPECT_EQ(audio.MusicVolume(), 0.8f) << "the request's own volume is kept";
  EXPECT_FALSE(audio.Requests().back().audible);
}

// Points the variables a sound server reads at a private folder and asks SDL for its dummy audio
// driver (or its disk driver, which writes the mix into `capture`), so the mixer test neither
// opens the real device nor writes into the user's home; the previous values come back afterwards.
class PrivateAudioEnvironment {
 public:
  // The environment belongs to the whole process and is read when the audio device opens, so this
  // object must be created before the mixer and outlive it.
  explicit PrivateAudioEnvironment(const std::filesystem::path& folder, const std::filesystem::path& capture = {}) {
    Set("SDL_AUDIODRIVER", capture.empty() ? "dummy" : "disk");
    if (!capture.empty()) Set("SDL_DISKAUDIOFILE", capture.string());
    Set("HOME", folder.string());
    Set("XDG_RUNTIME_DIR", folder.string());
    Set("XDG_CONFIG_HOME", (folder / "config").string());
  }
  ~PrivateAudioEnvironment() {
    // Undone in reverse, so a variable set twice would end with its oldest value.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        // A variable that did not exist before is removed, because an empty value is not the same
        // as none.
        unsetenv(it->first.c_str());
      }
    }
  }
  // A copy would restore the variables a second time, possibly over later changes.
  PrivateAudioEnvironment(const PrivateAudioEnvironment&) = delete;
  PrivateAudioEnvironment& operator=(const PrivateAudioEnvironment&) = delete;

 private:
  void Set(const char* name, const std::string& value) {
    const char* previous = std::getenv(name);
    // The old value is copied into a string before setenv runs, since setenv may invalidate the
    // pointer getenv returned.
    saved_.emplace_back(name, previous == nullptr ? std::nullopt : std::optional<std::string>(previous));
    setenv(name, value.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(AudioBackendTest, TheMixerBackendWorksWithOrWithoutASoundDevice) {
  // Declared before the environment, so the folder is still there until the variables have their
  // old values back.
  test_support::TempFolder home("audio-home");
  PrivateAudioEnvironment environment(home.Path());
  {
    platform::SdlMixerAudioBackend mixer(loader);
    // Having no device is not a failure: it is logged as information, and the calls below must
    // work all the same.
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
    for (int i = 0; i < 3 * platform::SdlMixerAudioBackend::kEffectVoices; ++i) mixer.PlayEffect("Audio/SE/long", 1.0f);
    // The long clips cannot end during the loop, so with a device the count stands exactly at the
    // limit; without one no voice is ever taken.
    EXPECT_EQ(mixer.EffectVoiceCount(), mixer.HasDevice() ? platform::SdlMixerAudioBackend::kEffectVoices : 0);
  }
  // A second one opens and closes cleanly after the first.
  platform::SdlMixerAudioBackend again(loader);
  again.PlayMusic("Audio/BGM/missing", 1.0f, true);
  EXPECT_EQ(again.MusicClip(), "");
}

// A clip in the WAV format, 16-bit mono PCM at 44.1 kHz: `wave` (full scale 1) for each of `frames` samples.
std::vector<std::uint8_t> ToneWav(std::uint32_t frames, const std::function<float(std::uint32_t)>& wave) {
  // The sizes in the header already fit, as both formats use two bytes per sample. What remains is
  // to overwrite the sample rate at offset 24, the byte rate at 28 (44100 * 2 = 88200) and the
  // silent samples from 44 on.
  std::vector<std::uint8_t> bytes = SilentWav(frames);
  const auto number = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  number(24, 44100);
  number(28, 88200);
  for (std::uint32_t i = 0; i < frames; ++i) {
    // Clamped before scaling, so the result stays within ±32767 and the conversion to 16 bits
    // cannot overflow.
    const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(wave(i), -1.0f, 1.0f) * 32767.0f));
    bytes[44 + 2 * i] = static_cast<std::uint8_t>(sample & 0xFF);
    // The shift works on a sign-extended int, and the mask keeps just the high byte: -32767 is
    // 0x8001 and is stored as 01 80.
    bytes[45 + 2 * i] = static_cast<std::uint8_t>((sample >> 8) & 0xFF);
  }
  return bytes;
}

float Sine(std::uint32_t frame, float amplitude, float hertz) {
  // 44100 must match the rate ToneWav writes, or the tone would play at another pitch.
  return amplitude * std::sin(2.0f * 3.14159265f * hertz * static_cast<float>(frame) / 44100.0f);
}

// The mixer on SDL's disk driver: what it mixed is read back from the file, one level per 10 ms.
class DiskMixTest : public AudioBackendTest {
 protected:
  DiskMixTest() {
    // The sign flips every 60 frames, giving a square wave of 44100 / 120 = 367.5 Hz that is at
    // full scale in every sample.
    root.Put("Audio/BGM/square.wav", ToneWav(44100, [](std::uint32_t f) { return (f / 60) % 2 ? 1.0f : -1.0f; }));
    // This track and the next have the same amplitude, so the fade test can measure both against
    // one level.
    root.Put("Audio/BGM/low.wav", ToneWav(44100, [](std::uint32_t f) { return Sine(f, 0.5f, 220.0f); }));
    root.Put("Audio/BGM/high.wav", ToneWav(44100, [](std::uint32_t f) { return Sine(f, 0.5f, 660.0f); }));
    // Louder and louder over four seconds: how loud it is tells where in the track it is.
    root.Put("Audio/BGM/swell.wav", ToneWav(4 * 44100, [](std::uint32_t f) {
               return Sine(f, 0.1f + 0.8f * static_cast<float>(f) / (4.0f * 44100.0f), 330.0f);
             }));
    // 11025 frames last a quarter of a second.
    root.Put("Audio/SE/bang.wav", ToneWav(11025, [](std::uint32_t f) { return (f / 37) % 2 ? 1.0f : -1.0f; }));
  }

  // Opens the mixer on the disk driver, runs `play` with it and reads back the mix; false (and
  // the test skipped) when SDL has no disk driver.
  bool Capture(const std::function<void(platform::SdlMixerAudioBackend&)>& play) {
    const std::filesystem::path file = home.Path() / "mix.raw";
    {
      // Destroyed in reverse order: the mixer closes first, then the environment is restored. The
      // file is read after this block, once the mixer is done writing it.
      PrivateAudioEnvironment environment(home.Path(), file);
      platform::SdlMixerAudioBackend mixer(loader);
      if (!mixer.HasDevice()) return false;
      // Kept for after the mixer is gone: frames in the file follow the output's rate and channel
      // count, not those of the clips.
      rate = mixer.OutputRate();
      channels = mixer.OutputChannels();
      play(mixer);
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The mix is read as raw floats, and an incomplete one at the end is dropped by the division.
    samples.resize(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return !samples.empty();
  }
  // Waits `seconds` of real time, letting the mixer do what it does over time.
  static void Wait(platform::SdlMixerAudioBackend& mixer, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      // Update is called about every 5 ms, as a running program would do it, so that work spread
      // over time can go on.
      mixer.Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // The channels are interleaved, so a frame is one sample of each. Before a capture there are no
  // channels, and the check avoids dividing by zero.
  std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  // The largest magnitude of the frames [from, to).
  float Peak(std::size_t from, std::size_t to) const {
    float peak = 0.0f;
    // The end is cut to the length of the mix; a range that lies wholly beyond it gives 0.
    for (std::size_t i = from * channels; i < std::min(to, Frames()) * channels; ++i) {
      peak = std::max(peak, std::abs(samples[i]));
    }
    return peak;
  }
  // The peak of each 10 ms of the mix.
  std::vector<float> Levels() const {
    std::vector<float> levels;
    // At 44100 Hz a window is 441 frames, which holds two full periods of the 220 Hz tone, so its
    // peak shows the tone's amplitude. A partial window at the end is left out.
    const std::size_t window = static_cast<std::size_t>(rate) / 100;
    for (std::size_t f = 0; f + window <= Frames(); f += window) levels.push_back(Peak(f, f + window));
    return levels;
  }

  test_support::TempFolder home{"audio-disk"};
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;
};

TEST_F(DiskMixTest, FullScaleMusicUnderSixteenFullScaleEffectsNeverReachesFullScale) {
  if (!Capture([](platform::SdlMixerAudioBackend& mixer) {
        mixer.PlayMusic("Audio/BGM/square", 1.0f, true);
        // Lets the music get past its fade-in, so the effects land on top of it at its full level.
        Wait(mixer, 0.4);
        for (int i = 0; i < platform::SdlMixerAudioBackend::kEffectVoices; ++i) mixer.PlayEffect("Audio/SE/bang", 1.0f);
        Wait(mixer, 0.5);
      })) {
    GTEST_SKIP() << "SDL has no disk audio driver here";
  }
  const float peak = Peak(0, Frames());
  // Simply added up, the music and effects could reach kEffectVoices + 1 times full scale, so the
  // mixer has to limit the sum. The small allowance is for float rounding.
  EXPECT_LE(peak, platform::SdlMixerAudioBackend::kCeiling + 1e-6f);
  EXPECT_GT(peak, 0.8f) << "the mix is heard at all";
}

TEST_F(DiskMixTest, AnEffectSoundsWithinATenthOfASecondOfItsRequest) {
  std::int64_t requested = 0;
  if (!Capture([&](platform::SdlMixerAudioBackend& mixer) {
        Wait(mixer, 0.3);
        // Taken just before the request. The count of mixed frames is also the position in the
        // file, so it can be compared with the onset found there.
        requested = mixer.MixedFrames();
        mixer.PlayEffect("Audio/SE/bang", 0.5f);
        Wait(mixer, 0.3);
      })) {
    GTEST_SKIP() << "SDL has no disk audio driver here";
  }
  // No music plays here, so the first frame above the threshold belongs to the effect; 0.05 is a
  // tenth of its volume.
  std::size_t onset = 0;
  while (onset < Frames() && Peak(onset, onset + 1) < 0.05f) ++onset;
  ASSERT_LT(onset, Frames()) << "the effect was never heard";
  // Compared as signed numbers, because the onset may come out slightly before the count. At 48000
  // Hz the bounds allow 480 frames early and 4800 late.
  EXPECT_GE(static_cast<std::int64_t>(onset), requested - rate / 100);
  EXPECT_LE(static_cast<std::int64_t>(onset) - requested, rate / 10);
}

TEST_F(DiskMixTest, ANewTrackFadesTheOldOneOutAndItselfInInsteadOfCuttingOver) {
  if (!Capture([](platform::SdlMixerAudioBackend& mixer) {
        mixer.PlayMusic("Audio/BGM/low", 1.0f, true);
        Wait(mixer, 0.6);
        mixer.PlayMusic("Audio/BGM/high", 1.0f, true);
        Wait(mixer, 1.0);
      })) {
    GTEST_SKIP() << "SDL has no disk audio driver here";
  }
  const std::vector<float> levels = Levels();
  ASSERT_GT(levels.size(), 100u);
  // After the first track's fade-in it plays at its level; then it sinks through the middle
  // range over several windows (a cut would take one), and the next one rises again.
  const auto steady = static_cast<std::size_t>(40);
  // Window 40 is 0.4 s in: after the first track's fade-in, and before the second is requested at
  // about 0.6 s.
  const float full = levels[steady];
  EXPECT_NEAR(full, 0.5f, 0.05f);
  const auto quiet = std::find_if(levels.begin() + steady, levels.end(), [&](float l) { return l < 0.1f * full; });
  ASSERT_NE(quiet, levels.end()) << "the first track never faded";
  // Counts the windows below 0.4 but before the first one under 0.05. Five of them mean a fade of
  // at least 50 ms.
  const auto sinking = std::count_if(levels.begin() + steady, quiet, [&](float l) { return l < 0.8f * full; });
  EXPECT_GE(sinking, 5);
  const auto back = std::find_if(quiet, levels.end(), [&](float l) { return l > 0.9f * full; });
  ASSERT_NE(back, levels.end()) << "the second track never came in";
  // The same test for the rise: a track that cut straight in would leave no windows between a
  // fifth and nine tenths of the level.
  EXPECT_GE(std::count_if(quiet, back, [&](float l) { return l > 0.2f * full; }), 5);
}

TEST_F(DiskMixTest, PausedTheMixIsSilentAndTheMusicGoesOnWhereItWas) {
  std::int64_t pausedAt = 0, resumedAt = 0;
  if (!Capture([&](platform::SdlMixerAudioBackend& mixer) {
        mixer.PlayMusic("Audio/BGM/swell", 1.0f, true);
        Wait(mixer, 1.5);
        mixer.SetPaused(true);
        // Read after pausing, and the other count before resuming, so the frames between the two
        // were mixed during the pause.
        pausedAt = mixer.MixedFrames();
        mixer.PlayEffect("Audio/SE/bang", 1.0f);  // dropped: it would sound late
        Wait(mixer, 0.6);
        resumedAt = mixer.MixedFrames();
        mixer.SetPaused(false);
        Wait(mixer, 0.4);
      })) {
    GTEST_SKIP() << "SDL has no disk audio driver here";
  }
  const auto at = [](std::int64_t frame) { return static_cast<std::size_t>(frame); };
  // 50 ms, left out on either side of a pause or resume so that the transition itself is not
  // measured.
  const std::size_t margin = static_cast<std::size_t>(rate) / 20;
  EXPECT_LT(Peak(at(pausedAt) + margin, at(resumedAt)), 1e-4f) << "silent while paused";
  const float before = Peak(at(pausedAt) - 2 * margin, at(pausedAt) - margin);
  const float after = Peak(at(resumedAt) + margin, at(resumedAt) + 2 * margin);
  // 1.5 s into the swell: a third of the way up, far from its start (0.1) or its end (0.9).
  EXPECT_NEAR(before, 0.1f + 0.8f * 1.5f / 4.0f, 0.06f);
  // The swell stands near 0.4 when paused. Had it run on through the 0.6 s pause it would be at
  // 0.52 or more, and a restart would bring it near 0.1; both fall outside the tolerance.
  EXPECT_NEAR(after, before, 0.06f);
}

TEST_F(DiskMixTest, EachChannelsLevelScalesWhatItPlays) {
  if (!Capture([](platform::SdlMixerAudioBackend& mixer) {
        mixer.SetMusicLevel(0.5f);
        mixer.PlayMusic("Audio/BGM/low", 1.0f, true);
        Wait(mixer, 0.6);
        // Changed while the track is playing, so the new level must reach music already started
        // and not just the next request.
        mixer.SetMusicLevel(1.0f);
        Wait(mixer, 0.3);
      })) {
    GTEST_SKIP() << "SDL has no disk audio driver here";
  }
  const std::vector<float> levels = Levels();
  ASSERT_GT(levels.size(), 80u);
  // Window 45 lies before the change at about 0.6 s: amplitude 0.5 times level 0.5 gives 0.25.
  // Near the end the full level gives 0.5.
  EXPECT_NEAR(levels[45], 0.25f, 0.03f);
  EXPECT_NEAR(levels[levels.size() - 5], 0.5f, 0.05f);
}

}  // namespace
