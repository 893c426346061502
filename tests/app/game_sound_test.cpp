// The sound of a short game of Base played in real time, captured with SDL's disk audio driver and read back.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_scene.h"
#include "app/play_command.h"
#include "app/play_loop.h"
#include "platform/asset_loader.h"
#include "platform/audio_backend.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/services.h"
#include "platform/ui/ui_canvas.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::WindowEvent;

// Environment variables set for the test's lifetime, the previous values restored afterwards.
class ChangedVariables {
 public:
  ChangedVariables(std::initializer_list<std::pair<const char*, std::string>> values) {
    for (const auto& [name, value] : values) {
      const char* previous = std::getenv(name);
      saved_.emplace_back(name, previous == nullptr ? std::nullopt : std::optional<std::string>(previous));
      setenv(name, value.c_str(), 1);
    }
  }
  ~ChangedVariables() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }
  ChangedVariables(const ChangedVariables&) = delete;
  ChangedVariables& operator=(const ChangedVariables&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The mixer, noting where in its output stream each request was made.
class TimedMixer : public platform::SdlMixerAudioBackend {
 public:
  struct Heard {
    platform::AudioRequest request;
    std::int64_t frame;
  };
  using SdlMixerAudioBackend::SdlMixerAudioBackend;
  std::vector<Heard> heard;

 protected:
  void Observe(const platform::AudioRequest& request) override { heard.push_back({request, MixedFrames()}); }
};

double Decibels(double level) { return 20.0 * std::log10(std::max(level, 1e-9)); }

// The interleaved samples the disk driver wrote, with the output's rate and channels.
struct Capture {
  std::vector<float> samples;
  int rate = 0;
  int channels = 0;

  std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  std::size_t At(double seconds) const { return static_cast<std::size_t>(std::max(0.0, seconds) * rate); }
  float Peak(std::size_t from, std::size_t to) const {
    float peak = 0.0f;
    for (std::size_t i = from * channels; i < std::min(to, Frames()) * channels; ++i) {
      peak = std::max(peak, std::abs(samples[i]));
    }
    return peak;
  }
  double Rms(std::size_t from, std::size_t to) const {
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t i = from * channels; i < std::min(to, Frames()) * channels; ++i, ++count) {
      sum += static_cast<double>(samples[i]) * samples[i];
    }
    return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
  }
};

// Base from the start menu, in real time: the menu, the fairy's dialogue, the music switched
// off, a fight, a door, another fight and the stairs, then the effects switched off as well.
class GameSoundTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::DiagnosticLog::SetEcho(false);
    ASSERT_TRUE(game.Load());
    if (!platform::Services::Assets().Exists("Audio/BGM/menu", platform::AssetKind::Sound)) {
      GTEST_SKIP() << "the build made no sounds";
    }
    auto mixer = std::make_unique<TimedMixer>(platform::Services::Assets());
    if (!mixer->HasDevice()) GTEST_SKIP() << "SDL has no disk audio driver here";
    audio = mixer.get();
    platform::Services::SetAudio(std::move(mixer));
    loop.StepFrame();
    start = std::chrono::steady_clock::now();
  }

  // Frames of 1/60 s, each when its time has come.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      loop.StepFrame();
      audio->Update();
      std::this_thread::sleep_until(start + std::chrono::microseconds(loop.Frame() * 1000000 / 60));
    }
  }
  void Key(const std::string& key, int frames = 24) {
    loop.OnWindowEvent({WindowEvent::Kind::Key, {}, 0, key, 0.0f});
    Frames(frames);
  }
  // A click on the centre of the active object of that name.
  void Click(const std::string& name, int frames = 30) {
    const platform::SceneObject* object = game.GetScene().Root().FindDescendant(name);
    ASSERT_NE(object, nullptr) << name;
    const platform::Vector2 point = game.GetScene().FindFirstComponent<platform::Canvas>()->BoundsOf(*object).Center();
    loop.OnWindowEvent({WindowEvent::Kind::PointerDown, point, 0, "", 0.0f});
    loop.OnWindowEvent({WindowEvent::Kind::PointerUp, point, 0, "", 0.0f});
    Frames(frames);
  }
  double Now() const { return audio->MixedFrames() / static_cast<double>(audio->OutputRate()); }
  // Closes the mixer and reads what it wrote.
  Capture Finish() {
    Capture capture{{}, audio->OutputRate(), audio->OutputChannels()};
    heard = audio->heard;
    platform::Services::SetAudio(std::make_unique<platform::SilentAudioBackend>());
    std::ifstream in(captureFile, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    capture.samples.resize(bytes.size() / sizeof(float));
    std::memcpy(capture.samples.data(), bytes.data(), capture.samples.size() * sizeof(float));
    return capture;
  }

  test_support::TempFolder folder{"game-sound"};
  fs::path captureFile = folder.Path() / "sound.raw";
  ChangedVariables environment{{"SDL_AUDIODRIVER", "disk"},
                               {"SDL_DISKAUDIOFILE", captureFile.string()},
                               {"HOME", folder.Path().string()},
                               {"XDG_RUNTIME_DIR", folder.Path().string()}};
  stairwise::GameScene game{std::nullopt, (folder.Path() / "data").string()};
  stairwise::PlayLoop loop{game};
  TimedMixer* audio = nullptr;
  std::vector<TimedMixer::Heard> heard;
  std::chrono::steady_clock::time_point start;
};

TEST_F(GameSoundTest, ThePlayersSoundNeverClipsAndEveryPartIsHeardWhenItShouldAndNotWhenSwitchedOff) {
  stairwise::PlayStartMenuMusic();
  Frames(150);
  const double menuEnd = Now();
  Click("StartGame_Btn", 150);
  const double floorEnd = Now();
  Key("right", 40);  // the fairy's dialogue, a page sound each
  for (int page = 0; page < 4; ++page) Key("confirm", 40);
  Key("m", 40);  // the music off: the effects alone from here
  for (const char* key : {"up", "up", "up", "up", "up", "left"}) Key(key);
  Key("left", 240);  // the first fight
  for (const char* key : {"right", "down", "down"}) Key(key);
  Key("left", 60);  // the yellow door
  for (const char* key : {"up", "up", "up"}) Key(key);
  Key("up", 240);  // the second fight
  Key("up");
  Key("up", 120);  // the stairs
  Click("Setting_Btn");
  Click("Sound_Btn");
  Click("BackToGame_Btn", 40);
  const double silentFrom = Now();
  Key("z", 60);  // an undo, whose sound is not heard now
  const double silentTo = Now();
  const Capture capture = Finish();
  ASSERT_GT(capture.Frames(), capture.At(silentTo - 0.2)) << "the capture is shorter than the game";

  const float peak = capture.Peak(0, capture.Frames());
  const double rms = capture.Rms(0, capture.Frames());
  std::cout << "captured " << capture.Frames() / static_cast<double>(capture.rate) << " s: peak " << Decibels(peak)
            << " dBFS, RMS " << Decibels(rms) << " dB\n";
  RecordProperty("peak_dbfs", std::to_string(Decibels(peak)));
  RecordProperty("rms_db", std::to_string(Decibels(rms)));
  EXPECT_LT(peak, 1.0f) << "a full-scale sample";

  EXPECT_GT(Decibels(capture.Rms(capture.At(0.5), capture.At(menuEnd))), -35.0) << "music on the start menu";
  EXPECT_GT(Decibels(capture.Rms(capture.At(floorEnd - 1.0), capture.At(floorEnd))), -35.0) << "music on the floor";

  // The door and the fights' strikes, over silence: each heard within 100 ms of being asked for.
  int timed = 0;
  for (const TimedMixer::Heard& sound : heard) {
    const std::string& clip = sound.request.clip;
    const bool strike = clip == "Audio/SE/handN" || clip == "Audio/SE/handC" || clip == "Audio/SE/bravefang";
    if (!(strike || clip == "Audio/SE/开门") || !sound.request.audible) continue;
    const auto asked = static_cast<std::size_t>(sound.frame);
    std::size_t onset = asked;
    while (onset < capture.Frames() && capture.Peak(onset, onset + 1) < 0.02f) ++onset;
    EXPECT_LE(static_cast<double>(onset - asked) / capture.rate, 0.1) << clip << " asked for at " << asked;
    ++timed;
  }
  EXPECT_GE(timed, 3) << "the door and at least two strikes";
  const auto door = std::find_if(heard.begin(), heard.end(), [](const TimedMixer::Heard& h) {
    return h.request.clip == "Audio/SE/开门" && h.request.audible;
  });
  EXPECT_NE(door, heard.end()) << "the door was opened with its sound";

  EXPECT_LT(capture.Peak(capture.At(silentFrom), capture.At(silentTo)), 1e-4f) << "music and sound switched off";
}

}  // namespace
