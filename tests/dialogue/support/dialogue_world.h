// The scene the dialogue tests run in: the real managers, main screen and panels on the small "DialogTest" mod.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue/dialog_manager.h"
#include "dialogue/dialog_panel.h"
#include "dialogue/player_option_item.h"
#include "dialogue/story_panel.h"
#include "platform/audio_backend.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "state/game_run_time_data.h"
#include "support/temp_folder.h"
#include "ui/main_ui.h"

namespace dialogue_test {

// Names the instances of a parameterised test by the `label` of their case.
inline constexpr auto ByLabel = [](const auto& testCase) { return std::string(testCase.param.label); };

// The game scene's managers (GameConfigDataManager, GameRunTimeData, SettingManager,
// InputManager, AudioManager, EventParser, DialogManager) and its canvas with the main screen,
// a message log of four lines, the pause panel and the dialogue and story panels of
// dialogue_scene_text.h, built from scene text; the registry on the root. The fixture mod
// "DialogTest" (tests/dialogue/fixtures) is loaded and a game of it started: the hero has
// hp 1000, coin 30 and one yellow key. The store is SQLite in a temporary folder; sounds go to
// the silent backend, which finds "Audio/SE/dialogue", "error" and "queren". The fixture's
// scripts drive the panel with the StartDialogue, ReflashDialogPanel and EndDialogue events,
// which the EventParser runs through the DialogManager; the scene has no floor or hero, which
// those events do not need.
class DialogueWorld : public testing::Test {
 protected:
  DialogueWorld();
  ~DialogueWorld() override;

  // --- what the dialogue panel shows
  bool PanelShown() const;
  std::string Speaker() const;
  std::string SpeakerIcon() const;
  std::string Text() const;
  bool OptionsShown() const;
  // The texts of the option entries shown, in pool order.
  std::vector<std::string> ShownOptions() const;
  // The pool entry at `index`; fails the test when the pool is smaller.
  PlayerOptionItem& Option(std::size_t index) const;
  float PanelHeight() const;

  // --- the player's actions, through the buttons
  void ClickNext();
  void ClickOption(std::size_t index);

  // --- what the game did
  // The effects requested since the last call, "Audio/SE/dialogue", in order.
  std::vector<std::string> TakeSounds();
  // The message log's visible lines, newest first.
  std::vector<std::string> Messages() const;
  std::string Flag(const std::string& key) const;
  static std::vector<std::string> Errors();

  void Advance(double seconds) { scene->Advance(seconds); }

  test_support::TempFolder storeFolder{"dialogue"};
  std::unique_ptr<platform::Scene> scene;
  platform::SilentAudioBackend* sound = nullptr;
  GameRunTimeData* data = nullptr;
  DialogManager* dialogs = nullptr;
  DialogPanel* panel = nullptr;
  StoryPanel* storyPanel = nullptr;
  MainUI* screen = nullptr;

 private:
  void InstallServices();
  void BuildScene();
  void StartGame();
};

}  // namespace dialogue_test
