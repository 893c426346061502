// The dialogue tests' world: services, the scene built from scene text, the fixture mod and a started game.
#include "app/game_components.h"
#include "dialogue/support/dialogue_world.h"

#include <filesystem>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "dialogue/dialogue_components.h"
#include "framework/input_manager.h"
#include "framework/message_center.h"
#include "map/vk_game_manager.h"
#include "media/audio_manager.h"
#include "platform/asset_loader.h"
#include "platform/canvas_group.h"
#include "platform/component_registry.h"
#include "platform/key_value_store.h"
#include "platform/scene_loader.h"
#include "platform/services.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_text.h"
#include "script/event_parser.h"
#include "state/game_config_data_manager.h"
#include "state/setting_manager.h"
#include "dialogue/support/dialogue_scene_text.h"
#include "ui/log_panel.h"

namespace dialogue_test {
namespace {

// tests/dialogue/fixtures: the mod "DialogTest" and the panels' sounds.
std::string FixtureRoot() {
  // The path steps up from the configured fixtures folder and back down, and lexically_normal
  // folds the ".." textually without touching the disk: "/t/fixtures" becomes
  // "/t/dialogue/fixtures".
  return (std::filesystem::path(STAIRWISE_TEST_FIXTURES) / ".." / "dialogue" / "fixtures").lexically_normal().string();
}

// Doubled braces are fmt's escape for literal JSON braces; the single pair takes the number, so 2
// gives "Line2". Each line starts with alpha 0, which Messages() reads as not showing.
std::string LogLine(int number) {
  return fmt::format(R"({{ "name": "Line{}", "rect": {{ "size": [900, 60] }},
      "components": [ {{ "type": "CanvasGroup", "fields": {{ "alpha": 0 }} }}, {{ "type": "Text" }} ],
      "children": [ {{ "name": "Image", "active": false, "components": [ {{ "type": "Image" }} ] }} ] }})",
                     number);
}

// The game scene's layout: the managers, then the canvas with the log, the pause panel and the
// two panels exactly as dialogue_scene_text.h gives them.
std::string SceneText() {
  std::string lines;
  // The comma goes before each line but the first, since JSON allows no trailing comma in the
  // LogPanel's children.
  for (int i = 1; i <= 4; ++i) lines += (i > 1 ? "," : "") + LogLine(i);
  // Starting from a std::string makes each + a string concatenation, as two raw literals cannot be
  // added. Field values such as "Canvas/LogPanel#LogPanel" are paths through the object names
  // here, so renaming an object means changing the paths that lead to it.
  return std::string(R"({ "name": "Game", "components": [ { "type": "VKGameManager" } ], "children": [
    { "name": "Managers", "children": [
      { "name": "GameConfigDataManager", "components": [ { "type": "GameConfigDataManager" } ] },
      { "name": "GameRunTimeData", "components": [ { "type": "GameRunTimeData" } ] },
      { "name": "SettingManager", "components": [ { "type": "SettingManager" } ] },
      { "name": "InputManager", "components": [
        { "type": "InputManager", "fields": { "pause_Panel": "Canvas/Pause_Panel" } } ] },
      { "name": "AudioManager", "components": [ { "type": "AudioManager" } ] },
      { "name": "EventParser", "components": [ { "type": "EventParser" } ] },
      )") +
         kDialogManagerObject + R"( ] },
    { "name": "Canvas", "rect": { "size": [1080, 1920] },
      "components": [
        { "type": "Canvas", "fields": { "pixelSize": [1080, 1920], "referenceResolution": [1080, 1920] } },
        { "type": "MainUI", "fields": { "logPanel": "Canvas/LogPanel#LogPanel", "storyPanel": "Canvas/StoryPanel" } } ],
      "children": [
        { "name": "LogPanel", "rect": { "position": [0, -560], "size": [900, 260] },
          "components": [ { "type": "LogPanel" } ], "children": [ )" +
         lines + R"( ] },
        { "name": "Pause_Panel", "active": false, "rect": { "size": [1080, 1920] },
          "components": [ { "type": "TapCatcher" } ] },
        )" +
         kDialogPanelTree + ",\n" + kStoryPanelTree + R"( ] } ] })";
}

}  // namespace

// The order matters: services and component types must exist before the scene is built, and
// StartGame uses the pointers BuildScene finds. The last two calls drop the sounds and log lines
// of the start-up, so a test sees only what it causes itself.
DialogueWorld::DialogueWorld() {
  InstallServices();
  BuildScene();
  StartGame();
  TakeSounds();
  platform::DiagnosticLog::Clear();
}

// Resetting here destroys the scene before any of the fixture's own members, whatever order they
// are declared in.
DialogueWorld::~DialogueWorld() { scene.reset(); }

void DialogueWorld::InstallServices() {
  platform::DiagnosticLog::SetEcho(false);
  platform::Services::SetStore(std::make_unique<platform::SqliteKeyValueStore>(storeFolder.Path() / "store.sqlite3"));
  platform::Services::SetAssets(platform::AssetLoader({FixtureRoot()}));
  auto backend = std::make_unique<platform::SilentAudioBackend>();
  // The raw pointer is taken before the move hands ownership to Services; TakeSounds reads the
  // recorded requests through it.
  sound = backend.get();
  platform::Services::SetAudio(std::move(backend));

  stairwise::RegisterGameComponents();
}

// The ASSERT macros return from the enclosing function, so they need a void function and could not
// stand in the constructor itself.
void DialogueWorld::BuildScene() {
  scene = std::make_unique<platform::Scene>("Game");
  platform::SceneLoader loader;
  auto file = loader.Parse(SceneText(), "dialogue test scene");
  ASSERT_NE(file, nullptr);
  loader.LoadInto(*scene, *file);
  EXPECT_THAT(loader.Problems(), testing::IsEmpty());
  // The dialogue and story panels start inactive in the scene text, so these searches have to
  // reach inactive objects too.
  data = scene->FindFirstComponent<GameRunTimeData>(true);
  dialogs = scene->FindFirstComponent<DialogManager>(true);
  panel = scene->FindFirstComponent<DialogPanel>(true);
  storyPanel = scene->FindFirstComponent<StoryPanel>(true);
  screen = scene->FindFirstComponent<MainUI>(true);
  ASSERT_NE(panel, nullptr);
  // Confirms that the path in the manager's "dialogPanel" field resolved to the same panel the
  // tests inspect.
  ASSERT_EQ(dialogs->dialogPanel.Get(), panel);
}

void DialogueWorld::StartGame() {
  auto& config = QFrame::MainGameManager::Get<GameConfigDataManager>();
  config.ChangeMod("DialogTest");
  EXPECT_THAT(config.LoadProblems(), testing::IsEmpty());
  // The mod has to be chosen first, because the run-time data is derived from its config; it is
  // set before the first frame so that the start handlers find it in place.
  data->SetData(config.GetRunTiimeDataByConfig());
  // The first frame runs the start handlers: the main screen binds its buttons, the log
  // collects its lines.
  scene->Step(1.0f / 60.0f);
}

bool DialogueWorld::PanelShown() const { return panel->Object().ActiveInHierarchy(); }
std::string DialogueWorld::Speaker() const { return panel->speakerName->text; }
std::string DialogueWorld::SpeakerIcon() const { return panel->speakerIcon->Sprite(); }
std::string DialogueWorld::Text() const { return panel->textContent->text; }
// Reads the option container's own flag, so unlike PanelShown it does not depend on whether the
// panel around it is active.
bool DialogueWorld::OptionsShown() const { return panel->optionContent->ActiveSelf(); }
float DialogueWorld::PanelHeight() const { return panel->Object().Rect().size.y; }

std::vector<std::string> DialogueWorld::ShownOptions() const {
  std::vector<std::string> texts;
  for (const PlayerOptionItem* entry : panel->OptionPool()) {
    // Pool entries are reused between pages, so the active flag, not the leftover text, decides
    // whether an entry counts as shown.
    if (entry->Object().ActiveSelf()) texts.push_back(entry->S_OptionText->text);
  }
  return texts;
}

// The bounds-checked at() throws for an index beyond the pool instead of reading past its end.
PlayerOptionItem& DialogueWorld::Option(std::size_t index) const { return *panel->OptionPool().at(index); }

// Expecting the result of Click makes a refused click fail the test at once, rather than leaving
// later checks to pass or fail for the wrong reason.
void DialogueWorld::ClickNext() { EXPECT_TRUE(panel->nextBtn->Click()) << "the next button is not usable"; }

void DialogueWorld::ClickOption(std::size_t index) {
  EXPECT_TRUE(Option(index).S_Button->Click()) << "option " << index << " is not usable";
}

// Reading also empties the record, so a second call in a row returns nothing; tests call it after
// their set-up to isolate the sounds of the next action.
std::vector<std::string> DialogueWorld::TakeSounds() {
  std::vector<std::string> clips;
  for (const platform::AudioRequest& request : sound->Requests()) {
    if (request.channel != platform::AudioChannel::Effects) continue;
    // An inaudible request is kept but marked, so "Audio/SE/error" becomes "Audio/SE/error
    // (silent)" and cannot match an expected audible clip.
    clips.push_back(request.audible ? request.clip : request.clip + " (silent)");
  }
  // Clears requests of every channel, including those the loop skipped.
  sound->ClearRequests();
  return clips;
}

std::vector<std::string> DialogueWorld::Messages() const {
  std::vector<std::string> lines;
  const platform::SceneObject& log = *scene->Root().FindPath("Canvas/LogPanel");
  for (std::size_t i = 0; i < log.ChildCount(); ++i) {
    const platform::SceneObject& line = log.Child(i);
    const auto* group = line.GetComponent<platform::CanvasGroup>();
    const auto* text = line.GetComponent<platform::Text>();
    // Visibility is judged by alpha above 0, so a line that has faded out completely is left out
    // even if it still holds text. Nothing is cleared, so repeated calls can return the same
    // lines.
    if (group != nullptr && group->alpha > 0.0f && text != nullptr) lines.push_back(text->text);
  }
  return lines;
}

// The default "(absent)" lets a test tell a flag that was never set from one set to an empty
// string.
std::string DialogueWorld::Flag(const std::string& key) const { return data->GetPrefsString(key, "(absent)"); }

// The log is left as it is, so errors add up from the constructor's Clear onward.
std::vector<std::string> DialogueWorld::Errors() {
  std::vector<std::string> lines;
  for (const platform::LogLine& line : platform::DiagnosticLog::Lines()) {
    if (line.level == platform::LogLevel::Error) lines.push_back(line.text);
  }
  return lines;
}

}  // namespace dialogue_test
