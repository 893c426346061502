// Tests of AudioManager: which requests reach the sound channels, read from the silent backend's record.
#include "media/audio_manager.h"

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/asset_loader.h"
#include "platform/component_registry.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/services.h"
#include "platform/support/temp_asset_root.h"

namespace {

using platform::AudioAction;
using platform::AudioChannel;
using platform::AudioRequest;
using testing::ElementsAre;
using testing::IsEmpty;

// Checks what AudioManager asks of the sound channels, using a silent backend that records
// requests instead of playing them. The fixture's constructor fills a temporary asset root,
// installs the assets and the backend as process-wide services and registers the manager's type.
// Load then builds a scene from JSON with the two switches and returns its manager. The tests call
// the manager and compare the recorded requests, turned into text by Describe, with the state of
// the music source.
constexpr const char* kTown = "Audio/BGM/town";
constexpr const char* kTower = "Audio/BGM/tower";
constexpr const char* kHit = "Audio/SE/handN";
constexpr const char* kDoor = "Audio/SE/开门";

// Each request as one readable line: "music town 0.5 loop", "effect hit 1", "music stop";
// "(silent)" marks a request that made no sound.
std::string Describe(const AudioRequest& request) {
  const std::string channel = request.channel == AudioChannel::Music ? "music" : "effect";
  if (request.action == AudioAction::Stop) return channel + " stop";
  // The volume prints in its shortest form, so 1.0f gives "1" and 0.5f gives "0.5". An empty clip
  // name leaves two spaces in a row, as in "music  1 loop (silent)".
  std::string line = fmt::format("{} {} {}", channel, request.clip, request.volume);
  if (request.channel == AudioChannel::Music) line += request.loop ? " loop" : " once";
  if (!request.audible) line += " (silent)";
  return line;
}

class AudioManagerTest : public testing::Test {
 protected:
  AudioManagerTest() {
    platform::DiagnosticLog::SetEcho(false);
    platform::DiagnosticLog::Clear();
    // The constants carry no extension while the files end in .wav. Four bytes of content are
    // enough, since the silent backend plays nothing.
    for (const char* clip : {kTown, kTower, kHit, kDoor}) root.Put(std::string(clip) + ".wav", "RIFF");
    platform::Services::SetAssets(platform::AssetLoader({root.Path()}));
    auto silent = std::make_unique<platform::SilentAudioBackend>();
    // The raw pointer is taken before ownership moves to the services. It stays valid as long as
    // this backend remains installed.
    audio = silent.get();
    platform::Services::SetAudio(std::move(silent));
    platform::ComponentRegistry::Register<AudioManager>("AudioManager");
  }

  // The manager as the game scene places it, with the scene's switches.
  AudioManager& Load(bool musicEnabled, bool effectsEnabled) {
    // The doubled braces are fmt's escape for single ones. The two booleans print as true and
    // false, which are valid JSON values.
    platform::SceneLoader loader;
    auto file = loader.Parse(fmt::format(R"({{ "name": "Game", "children": [ {{ "name": "Audio",
        "components": [ {{ "type": "AudioManager",
          "fields": {{ "musicEnabled": {}, "effectsEnabled": {} }} }} ] }} ] }})",
                                         musicEnabled, effectsEnabled),
                             "audio scene");
    loader.LoadInto(scene, *file);
    // A loader problem is reported here, at its cause, rather than later as a puzzling list of
    // requests.
    EXPECT_THAT(loader.Problems(), IsEmpty());
    // The scene owns the manager, so the reference is good until its object is destroyed.
    return *scene.FindFirstComponent<AudioManager>();
  }

  std::vector<std::string> Requests() const {
    // The backend's record keeps growing through a test, so an expected list covers everything
    // since the fixture was built, not just the last call.
    std::vector<std::string> lines;
    for (const AudioRequest& request : audio->Requests()) lines.push_back(Describe(request));
    return lines;
  }

  platform_test::TempAssetRoot root;
  platform::SilentAudioBackend* audio = nullptr;
  // Declared last and so destroyed first, while the asset folder still exists.
  platform::Scene scene;
};

TEST_F(AudioManagerTest, TheCurrentTrackRequestedAgainKeepsPlayingWithItsVolumeAndLoop) {
  AudioManager& manager = Load(true, true);
  manager.PlayBackgroundMusic(kTown, 0.5f, true);
  // Both repeats differ in volume and loop, one by path and one by clip. The clip alone decides
  // whether a track is new, so neither is requested and the first settings of 0.5 and looping
  // stay.
  manager.PlayBackgroundMusic(kTown, 1.0f, false);
  manager.PlayBackgroundMusic(AudioClip::Load(*audio, kTown), 0.2f, false);
  EXPECT_THAT(Requests(), ElementsAre("music Audio/BGM/town 0.5 loop"));
  EXPECT_EQ(manager.backgroundMusicSource.Clip(), AudioClip{kTown});
  EXPECT_EQ(manager.backgroundMusicSource.Volume(), 0.5f);
  EXPECT_TRUE(manager.backgroundMusicSource.Loop());
}

TEST_F(AudioManagerTest, ANewTrackTakesItsOwnVolumeAndLoop) {
  AudioManager& manager = Load(true, true);
  manager.PlayBackgroundMusic(kTown, 1.0f, true);
  manager.PlayBackgroundMusic(kTower, 0.25f, false);
  EXPECT_THAT(Requests(), ElementsAre("music Audio/BGM/town 1 loop", "music Audio/BGM/tower 0.25 once"));
  EXPECT_EQ(manager.backgroundMusicSource.Volume(), 0.25f);
  EXPECT_FALSE(manager.backgroundMusicSource.Loop());
}

TEST_F(AudioManagerTest, AfterStoppingTheSameTrackStartsAgain) {
  AudioManager& manager = Load(true, true);
  manager.PlayBackgroundMusic(kTown, 1.0f, true);
  // Stopping also empties the source's clip. Otherwise the next call would take the town track for
  // one still playing and do nothing.
  manager.StopBackgroundMusic();
  EXPECT_TRUE(manager.backgroundMusicSource.Clip().IsEmpty());
  manager.PlayBackgroundMusic(kTown, 1.0f, true);
  EXPECT_THAT(Requests(), ElementsAre("music Audio/BGM/town 1 loop", "music stop", "music Audio/BGM/town 1 loop"));
}

TEST_F(AudioManagerTest, TheEmptyClipStopsATrackAndIsTheSameClipAsAnEmptyChannel) {
  AudioManager& manager = Load(true, true);
  manager.PlayBackgroundMusic(AudioClip{}, 1.0f, true);  // nothing plays: nothing to do
  EXPECT_THAT(Requests(), IsEmpty());
  manager.PlayBackgroundMusic(AudioClip::Load(*audio, kTown), 1.0f, true);
  // Over a playing track the empty clip is sent as a silent play request, not as a stop. The
  // repeat matches the clip that is now current and adds nothing, so three calls give two lines.
  manager.PlayBackgroundMusic(AudioClip{}, 1.0f, true);
  manager.PlayBackgroundMusic(AudioClip{}, 1.0f, true);
  EXPECT_THAT(Requests(), ElementsAre("music Audio/BGM/town 1 loop", "music  1 loop (silent)"));
  EXPECT_TRUE(manager.backgroundMusicSource.Clip().IsEmpty());

  // A floor whose track names no sound has no clip: it stops the music too.
  manager.PlayBackgroundMusic(AudioClip::Load(*audio, kTower), 1.0f, true);
  // This clip is made straight from a path without Load, so it is not empty when it reaches the
  // manager. The manager must still treat it as no clip.
  manager.PlayBackgroundMusic(AudioClip{"Audio/BGM/missing"}, 1.0f, true);
  EXPECT_TRUE(manager.backgroundMusicSource.Clip().IsEmpty());
  EXPECT_EQ(Requests().back(), "music  1 loop (silent)");
}

TEST_F(AudioManagerTest, PathsThatNameNoSoundAreIgnored) {
  AudioManager& manager = Load(true, true);
  manager.PlayBackgroundMusic(kTown, 1.0f, true);
  // A missing sound given as a path leaves the current track alone, unlike the same name given as
  // a clip, which stops the music.
  manager.PlayBackgroundMusic("Audio/BGM/missing", 1.0f, true);
  manager.PlaySoundEffect("Audio/SE/missing", 1.0f);
  manager.PlaySoundEffect("", 1.0f);
  EXPECT_EQ(AudioClip::Load(*audio, "Audio/BGM/missing"), AudioClip{});
  EXPECT_THAT(Requests(), ElementsAre("music Audio/BGM/town 1 loop"));
  EXPECT_EQ(manager.backgroundMusicSource.Clip(), AudioClip{kTown});
  // A path without a sound is passed over quietly, with no log entry.
  EXPECT_TRUE(platform::DiagnosticLog::Lines().empty());
}

TEST_F(AudioManagerTest, EffectsRequestedInTheSameFrameAllSound) {
  AudioManager& manager = Load(true, true);
  manager.PlaySoundEffect(kHit, 1.0f);
  // Effects have no check for a repeated clip, so the same hit twice gives two requests.
  manager.PlaySoundEffect(kHit, 1.0f);
  manager.PlaySoundEffect(AudioClip::Load(*audio, kDoor), 0.5f);
  manager.StopSoundEffect();
  EXPECT_THAT(Requests(), ElementsAre("effect Audio/SE/handN 1", "effect Audio/SE/handN 1", "effect Audio/SE/开门 0.5",
                                      "effect stop"));
}

TEST_F(AudioManagerTest, WithMusicOffAScriptTrackIsForgottenWhileAFloorTrackBecomesCurrent) {
  AudioManager& manager = Load(false, true);
  // The switch in the scene file has reached the backend, which is why the floor track below is
  // recorded as silent.
  EXPECT_FALSE(audio->MusicEnabled());
  manager.PlayBackgroundMusic(kTower, 1.0f, false);  // a script's track
  EXPECT_THAT(Requests(), IsEmpty());
  EXPECT_TRUE(manager.backgroundMusicSource.Clip().IsEmpty());

  // The clip overload goes through even with music off. The source remembers the town track
  // although nothing is heard, while the path overload above left no trace.
  manager.PlayBackgroundMusic(AudioClip::Load(*audio, kTown), 1.0f, true);  // entering a floor
  EXPECT_THAT(Requests(), ElementsAre("music Audio/BGM/town 1 loop (silent)"));
  EXPECT_EQ(manager.backgroundMusicSource.Clip(), AudioClip{kTown});
}

TEST_F(AudioManagerTest, WithEffectsOffNoEffectIsRequested) {
  AudioManager& manager = Load(true, false);
  manager.PlaySoundEffect(kHit, 1.0f);
  manager.PlaySoundEffect(AudioClip::Load(*audio, kDoor), 1.0f);
  // The effects are dropped before the backend, so there is not even a silent entry. Once the
  // source is enabled, the next effect is recorded and the two dropped ones do not come back.
  EXPECT_THAT(Requests(), IsEmpty());
  manager.soundEffectSource.SetEnabled(true);
  manager.PlaySoundEffect(kHit, 1.0f);
  EXPECT_THAT(Requests(), ElementsAre("effect Audio/SE/handN 1"));
}

TEST_F(AudioManagerTest, TheScenesSwitchesAreAppliedWhenTheManagerIsCreated) {
  const struct {
    bool music;
    bool effects;
  } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const auto& c : cases) {
    // The backend starts each case with the opposite values, so a setting left over from before
    // cannot pass for one the manager applied.
    audio->SetMusicEnabled(!c.music);
    audio->SetEffectsEnabled(!c.effects);
    AudioManager& manager = Load(c.music, c.effects);
    EXPECT_EQ(manager.backgroundMusicSource.Enabled(), c.music);
    EXPECT_EQ(manager.soundEffectSource.Enabled(), c.effects);
    // The old manager must be gone at once, or the next Load would find it first and return it in
    // place of the new one.
    scene.DestroyImmediate(scene.Root().Child(0));
  }
}

}  // namespace
