// A game scene for the hero's actions and the interaction events: every manager, the floor, the screen and panels.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/game_components.h"
#include "support/mod_setup.h"
#include "battle/battle_manager.h"
#include "dialogue/dialog_manager.h"
#include "dialogue/dialog_panel.h"
#include "dialogue/dialogue_components.h"
#include "dialogue/support/dialogue_scene_text.h"
#include "framework/input_manager.h"
#include "framework/message_center.h"
#include "map/vk_game_manager.h"
#include "map/map_element.h"
#include "map/map_manager.h"
#include "map/me_factory.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "media/ad_video_manager.h"
#include "model/const_game_data.h"
#include "platform/asset_loader.h"
#include "platform/audio_backend.h"
#include "platform/canvas_group.h"
#include "platform/component_registry.h"
#include "platform/diagnostic_log.h"
#include "platform/key_value_store.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/services.h"
#include "platform/tile_map.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "script/event_parser.h"
#include "state/game_config_data_manager.h"
#include "state/game_process_manager.h"
#include "state/game_run_time_data.h"
#include "state/setting_manager.h"
#include "support/rewarded_video_double.h"
#include "support/temp_folder.h"
#include "ui/main_ui.h"

namespace hero_test {

using platform::Vector2Int;
using Record = GameConfigDataManager::ElementRecord;
using model::ElementType;

// Builds a whole running game for a test and gives it handles to drive and inspect it. The
// HeroWorld constructor installs the services, loads a scene from text, fills a mod in code and
// runs one frame, in that order, since each step uses what the one before it made. A test then
// adds records, floors and dialogues, calls Enter to build a floor, acts through the components or
// Run, and moves time with Advance or RunUntil. Results are read from the stored floor, the live
// elements, the message log, the recorded sounds and the error log. The services, the diagnostic
// log and VKGameManager::player are shared statics, not members of the fixture.
inline constexpr const char* kModName = "HeroTest";
// A stored floor holds these numbers in its cells, and BuildMod gives them to the two stair
// records, so a test's own records need other indices.
inline constexpr std::int32_t kUpStairsIndex = 3;
inline constexpr std::int32_t kDownStairsIndex = 2;

// ---- records ---------------------------------------------------------------------------------

inline model::MapElementModel ElementRecord(std::string tileID, std::int32_t tileIndex, ElementType type) {
  // The icon is built from tileID before the string is moved away, and showName is then copied
  // from the record, since the parameter no longer holds the text.
  model::MapElementModel record;
  record.icon = "Sprites/" + tileID;
  record.tileID = std::move(tileID);
  record.tileIndex = tileIndex;
  record.showName = record.tileID;
  record.elementType = type;
  record.passWeight = 1;
  return record;
}

// An aggregate, so a test can name the leading stats and leave the rest: MonsterStats{30, 5} has
// hp 30 and atk 5, with def, coin and exp at 0.
struct MonsterStats {
  std::int32_t hp = 50;
  std::int32_t atk = 20;
  std::int32_t def = 0;
  std::int32_t coin = 0;
  std::int32_t exp = 0;
};

// Starts from the plain element record and copies the five stats over; other monster attributes
// keep the model's defaults.
inline model::MapElementModel MonsterRecord(std::string tileID, std::int32_t tileIndex, MonsterStats stats = {}) {
  model::MapElementModel record = ElementRecord(std::move(tileID), tileIndex, ElementType::Monster);
  model::MonsterAttributes& monster = record.monsterAttributes;
  monster.hp = stats.hp;
  monster.atk = stats.atk;
  monster.def = stats.def;
  monster.coin = stats.coin;
  monster.exp = stats.exp;
  return record;
}

// Keeps the order of the texts; an empty list gives an empty list. The vector is taken by value so
// that its strings can be moved out.
inline std::vector<model::EventConfig> Events(std::vector<std::string> texts) {
  std::vector<model::EventConfig> events;
  for (std::string& text : texts) events.push_back(model::EventConfig{std::move(text)});
  return events;
}

// The counterpart of Events for conditions, with the same order and the same moves.
inline std::vector<model::ConditionConfig> Conditions(std::vector<std::string> texts) {
  std::vector<model::ConditionConfig> conditions;
  for (std::string& text : texts) conditions.push_back(model::ConditionConfig{std::move(text)});
  return conditions;
}

// A dialogue candidate of one page spoken by `speaker`, shown when the conditions hold.
inline model::DialogStruct Candidate(const std::string& text, const model::MapElementModel* speaker,
                                     std::vector<std::string> conditions = {},
                                     std::vector<std::string> pageEvents = {}) {
  // The speaker must not be null, and the page keeps the bare pointer, so the record has to
  // outlive the dialogue.
  model::DialogItem page;
  page.Pawn.tileID = speaker->tileID;
  page.Pawn.model = speaker;
  page.content = text;
  page.mute = true;
  page.gameEvent = Events(std::move(pageEvents));
  // The dialogName stays unset here. AddDialog files a dialogue under that name, so set it before
  // passing the result there.
  model::DialogStruct candidate;
  candidate.startConditions = Conditions(std::move(conditions));
  candidate.dialogItems.push_back(std::move(page));
  return candidate;
}

// ---- the scene -------------------------------------------------------------------------------

namespace detail {

// Each row is a template path and its JSON. BuildScene pairs row i with entry i of its list of
// factory sources, so the order here and there must stay the same.
constexpr const char* kElementTemplates[][2] = {
    {"Templates/Player",
     R"({ "name": "Player", "components": [ { "type": "SpriteRenderer" }, { "type": "MEAnimator" },
          { "type": "PlayerMotor" }, { "type": "Player" } ] })"},
    {"Templates/Terrain",
     R"({ "name": "Terrain", "components": [ { "type": "SpriteRenderer" }, { "type": "MEAnimator" },
          { "type": "MapElement" } ] })"},
    {"Templates/Prop",
     R"({ "name": "Prop", "components": [ { "type": "SpriteRenderer" }, { "type": "MEAnimator" },
          { "type": "Prop" } ] })"},
    {"Templates/Block",
     R"({ "name": "Block", "components": [ { "type": "SpriteRenderer" },
          { "type": "MEAnimator", "fields": { "interval": 4 } }, { "type": "Block" } ] })"},
    {"Templates/Monster",
     R"({ "name": "Monster", "components": [ { "type": "SpriteRenderer" }, { "type": "MEAnimator" },
          { "type": "RecordMotor" }, { "type": "Monster" } ] })"},
    {"Templates/Npc",
     R"({ "name": "Npc", "components": [ { "type": "SpriteRenderer" }, { "type": "MEAnimator" },
          { "type": "RecordMotor" }, { "type": "Npc" } ] })"},
    {"Templates/Effect",
     R"({ "name": "Effect", "components": [ { "type": "SpriteRenderer" }, { "type": "MEAnimator" },
          { "type": "Effect" } ] })"},
};

// The template of one damage number. The scene also has an object called "Danmage", which is a
// different thing: the battle manager receives it as danmageCanvas.
constexpr const char* kDanmageNumber =
    R"({ "name": "Danmage", "components": [ { "type": "Text" }, { "type": "PhysicsBody2D" } ] })";

// LogLines makes this many objects, Line0 to Line7, as children of the log panel.
constexpr int kLogLines = 8;

// The sounds the actions, the battle and the panels play; empty files are enough for the loader.
constexpr const char* kSounds[] = {"Decision2", "开门",     "slide", "handN",  "handC",
                                   "bravefang", "dialogue", "error", "queren", "Load"};

// The doubled braces are fmt's escape for a single brace in the output. The comma goes before each
// line but the first, so the result can stand between the brackets of a JSON array. Lines start
// with alpha 0 and an inactive image, which IconOf reads as not shown and without an icon.
inline std::string LogLines() {
  std::string lines;
  for (int i = 0; i < kLogLines; ++i) {
    lines += fmt::format(R"({}{{ "name": "Line{}", "rect": {{ "size": [900, 60] }},
      "components": [ {{ "type": "CanvasGroup", "fields": {{ "alpha": 0 }} }}, {{ "type": "Text" }} ],
      "children": [ {{ "name": "Image", "active": false, "components": [ {{ "type": "Image" }} ] }} ] }})",
                         i > 0 ? "," : "", i);
  }
  return lines;
}

// The text is joined from raw strings, the generated log lines and the dialogue parts shared with
// other tests. In a reference such as "Canvas/Fade/Caption#Text" the part before '#' is the
// object's path and the part after it the component; a bare path names the object. Renaming an
// object therefore means changing the references to it, and the paths used in IconOf and
// StoryShown.
inline std::string SceneText() {
  return std::string(R"({ "name": "Game", "components": [ { "type": "VKGameManager" } ], "children": [
    { "name": "Managers", "children": [
      { "name": "GameConfigDataManager", "components": [ { "type": "GameConfigDataManager" } ] },
      { "name": "GameRunTimeData", "components": [ { "type": "GameRunTimeData", "fields": { "maxAutoSaveCount": 5 } } ] },
      { "name": "SettingManager", "components": [ { "type": "SettingManager" } ] },
      { "name": "InputManager", "components": [
        { "type": "InputManager", "fields": { "pause_Panel": "Canvas/Pause_Panel" } } ] },
      { "name": "AudioManager", "components": [ { "type": "AudioManager" } ] },
      { "name": "EventParser", "components": [ { "type": "EventParser" } ] },
      { "name": "TimerManager", "components": [ { "type": "TimerManager" } ] },
      { "name": "GameProcessManager", "components": [ { "type": "GameProcessManager" } ] },
      { "name": "UiViewManager", "components": [ { "type": "UiViewManager", "fields": { "MainUI": "Canvas#MainUI" } } ] },
      { "name": "MEFactory", "components": [ { "type": "MEFactory" } ] },
      { "name": "BattleManager", "components": [ { "type": "BattleManager", "fields": { "danmageCanvas": "Danmage" } } ] },
      { "name": "ADVideoManager", "components": [ { "type": "ADVideoManager" } ] },
      { "name": "ActorAnimUpdater", "components": [ { "type": "ActorAnimUpdater" } ] },
      )") +
         dialogue_test::kDialogManagerObject + R"( ] },
    { "name": "Map", "components": [ { "type": "TileMap" },
        { "type": "MapManager", "fields": { "tilemap": "Map#TileMap", "elementParent": "Map/Elements" } } ],
      "children": [ { "name": "Elements" } ] },
    { "name": "Danmage" },
    { "name": "Canvas", "rect": { "size": [1080, 1920] },
      "components": [
        { "type": "Canvas", "fields": { "pixelSize": [1080, 1920], "referenceResolution": [1080, 1920] } },
        { "type": "MainUI", "fields": { "logPanel": "Canvas/LogPanel#LogPanel", "storyPanel": "Canvas/StoryPanel",
            "fadeCanvasGroup": "Canvas/Fade#CanvasGroup", "fadeLayerShow": "Canvas/Fade/Caption#Text",
            "StartMenuPanel": "Canvas/StartMenu", "GamingPanel": "Canvas/Gaming" } } ],
      "children": [
        { "name": "StartMenu", "active": false },
        { "name": "Gaming", "children": [
          { "name": "Undo_Btn", "components": [ { "type": "Button" } ] } ] },
        { "name": "LogPanel", "rect": { "position": [0, -560], "size": [900, 260] },
          "components": [ { "type": "LogPanel" } ], "children": [ )" +
         LogLines() + R"( ] },
        { "name": "Pause_Panel", "active": false, "rect": { "size": [1080, 1920] },
          "components": [ { "type": "TapCatcher" } ] },
        { "name": "Fade", "rect": { "size": [1080, 1920] },
          "components": [ { "type": "CanvasGroup", "fields": { "alpha": 0 } } ],
          "children": [ { "name": "Caption", "components": [ { "type": "Text" } ] } ] },
        )" +
         dialogue_test::kDialogPanelTree + ",\n" + dialogue_test::kStoryPanelTree + R"( ] } ] })";
}

// An output stream does not create missing folders, so they are made first. An empty text still
// creates the file, which is how the sounds are made.
inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace detail

// The scene of a game of the mod "HeroTest" in progress, built from scene text with every
// manager the hero's actions and the events reach: the live state, the mod (its records made in
// code, its story "Die" and the sounds in a temporary asset folder), settings, audio (silent,
// recording), the input gate, the script runner, timers, game flow, the view manager, the
// element factory, the battle manager (damage numbers under "Danmage"), the advert manager
// with a RewardedVideoDouble, the animation clock, the dialogue manager; the floor; the main
// screen with its message log, fade cover, start menu, game screen (with "Undo_Btn"), pause
// panel, dialogue panel and story panel. The registry is on the root.
//
// The mod has floors 1 and 2 (empty unless a test fills them), the stairs "上楼梯" (3) and
// "下楼梯" (2), and 16 walking sprites. The hero: hp 1000, atk 10, def 10, an empty inventory,
// on floor 1 at (5, 5) facing up once Enter runs.
class HeroWorld : public testing::Test {
 protected:
  // The services come first because the component names must be registered before the scene is
  // loaded, and the mod comes last because it writes through the config and data pointers
  // BuildScene finds.
  HeroWorld() {
    InstallServices();
    BuildScene();
    BuildMod();
    // The first frame runs the start handlers: buttons bound, log lines collected, adverts set up.
    scene->Step(1.0f / 60.0f);
    // Whatever the first frame played, showed or logged is dropped, so a test's first TakeSounds,
    // TakeMessages or Errors starts from nothing.
    TakeSounds();
    messages.clear();
    platform::DiagnosticLog::Clear();
  }

  ~HeroWorld() override {
    // Setting this variable to any value, even an empty one, prints the error lines left at the
    // end of each test.
    if (std::getenv("HERO_TEST_ERRORS") != nullptr) {
      for (const std::string& line : Errors()) std::fprintf(stderr, "  error line: %s\n", line.c_str());
    }
    // The messages, the log connection and the video double are declared after the scene and would
    // be destroyed before it. Resetting it here lets its components go while those still exist.
    scene.reset();
  }

  // --- the mod
  Record AddElement(model::MapElementModel record) { return test_support::AddElement(*config, std::move(record)); }
  // Without a record the floor gets a default LayerModel.
  void AddFloor(std::int32_t layer, model::LayerModel record = {}) {
    test_support::AddFloor(*config, *data, layer, std::move(record));
  }
  // Writes the record's index into the stored floor (the floor shows it once entered or rebuilt).
  void Put(const Record& record, Vector2Int cell, std::int32_t layer = 1) {
    // Cells are stored column by column, 11 to a column, so (5, 5) is entry 5 × 11 + 5 = 60. Keep
    // both coordinates within 0 … 10: at() throws past the end of the vector, but (0, 11) gives
    // entry 11, which is cell (1, 0).
    Floor(layer).at(static_cast<std::size_t>(cell.x * 11 + cell.y)) = record->tileIndex;
  }
  void AddDialog(model::DialogStruct dialog) {
    // The dialogues are optional in the config, so they are created if a test has cleared them.
    if (!config->dialogsModel) config->dialogsModel.emplace();
    // The key is copied first, because the dialogue that holds it is moved in the next call.
    const std::string name = dialog.dialogName;
    config->dialogsModel->Set(name, std::move(dialog));
  }
  // Valid once BuildMod has emplaced the model, which happens before a test body runs.
  model::GlobalConfigModel& Global() { return *config->globalConfigModel; }

  // --- the game
  // Puts the hero on the floor at the cell and facing, creating him once, and builds the floor.
  Player& Enter(std::int32_t layer = 1, Vector2Int cell = {5, 5}, std::int32_t toward = 3) {
    // The facing is set before the floor is built, so the hero is already turned the right way
    // when EnterFloor works on him. The cell and layer are passed on to that helper.
    Hero().toward = toward;
    return test_support::EnterFloor(*data, *factory, *map, layer, cell);
  }
  // Call Enter first: until then the hero has no element to refer to.
  Player& HeroElement() { return *VKGameManager::player.Get(); }
  model::PlayerAttributes& Hero() { return data->playerAttributes; }
  // The stored numbers themselves, by reference, so a write here changes the game's data but not
  // the elements already standing on the floor.
  std::vector<std::int32_t>& Floor(std::int32_t layer) { return *data->mapDatas.At(layer); }
  // Reads the stored number with the same index rule as Put. It may differ from ElementAt, which
  // asks the element table, and from ShownAt, which asks the scene.
  std::int32_t DataAt(Vector2Int cell, std::int32_t layer = 1) {
    return Floor(layer).at(static_cast<std::size_t>(cell.x * 11 + cell.y));
  }
  // The live element of the cell in the element table, or nullptr.
  MapElement* ElementAt(Vector2Int cell) {
    // A cell may have no entry, an entry with an empty reference, or one whose element is already
    // destroyed; all three give nullptr.
    const MapElementEntry* entry = map->mapElementDic.Find(cell);
    MapElement* element = entry == nullptr ? nullptr : entry->element.Get();
    return element != nullptr && !element->IsDestroyed() ? element : nullptr;
  }
  // Whether an element object of the floor (recorded or not) still stands at the cell.
  bool ShownAt(Vector2Int cell) {
    // Walks the objects themselves instead of the table, so it also finds an element that has left
    // the table but not yet the scene.
    platform::SceneObject& parent = *map->elementParent.Get();
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
      const MapElement* element = parent.Child(i).GetComponent<MapElement>();
      // Compares the element's own cell, not the position of its transform.
      if (element != nullptr && !element->IsDestroyed() && element->cellPosition == cell) return true;
    }
    return false;
  }
  // Gives 0 both for an item that is missing and for an inventory that does not exist, so it
  // cannot tell the two apart.
  std::int32_t Inventory(const std::string& tileID) {
    if (!Hero().inventory) return 0;
    const std::int32_t* count = Hero().inventory->Find(tileID);
    return count == nullptr ? 0 : *count;
  }
  // Goes through the manager's ChangeSetting instead of writing to the store, the way a change
  // made in the game is passed on.
  void SetSetting(const std::string& key, const std::string& value) {
    GameSettingItem item;
    item.value = value;
    settings->ChangeSetting(key, item);
  }
  // Hands the parser a list of one text; a script of several events needs ParseEvents itself.
  void Run(const std::string& text) { parser->ParseEvents(std::vector<std::string>{text}); }

  // --- time
  void Advance(double seconds) { scene->Advance(seconds); }
  // The limit is in seconds of the scene's clock, not real time. The condition is tested before
  // the first frame, so one that already holds costs no frame, and again after the last, so one
  // met on the final frame still counts. Returns false on a timeout and leaves the failure to the
  // caller.
  bool RunUntil(const std::function<bool()>& condition, double limit = 10.0) {
    const double end = scene->Clock().Time() + limit;
    while (!condition()) {
      if (scene->Clock().Time() >= end) return false;
      scene->Step(static_cast<float>(platform::GameClock::kHeadlessFrameTime));
    }
    return true;
  }
  bool Battling() const { return input->IsBattling.Value(); }
  // Runs frames until the battle playback has ended.
  void FinishBattle() {
    ASSERT_TRUE(RunUntil([this] { return !Battling(); })) << "the battle never ended";
  }

  // --- what was shown and played
  // Message log lines written since the last call, oldest first.
  std::vector<std::string> TakeMessages() {
    // The swap hands over the collected lines and leaves the member empty for the next call, with
    // no copying.
    std::vector<std::string> taken;
    taken.swap(messages);
    return taken;
  }
  // The icon shown beside the visible log line with this text; "" for none or no such line.
  std::string IconOf(const std::string& text) {
    platform::SceneObject& log = *scene->Root().FindPath("Canvas/LogPanel");
    for (std::size_t i = 0; i < log.ChildCount(); ++i) {
      platform::SceneObject& line = log.Child(i);
      const auto* group = line.GetComponent<platform::CanvasGroup>();
      const auto* label = line.GetComponent<platform::Text>();
      // Lines that are fully faded out are passed over even if their text matches. Where two
      // visible lines carry the same text, the first child wins.
      if (group == nullptr || group->alpha <= 0.0f || label == nullptr || label->text != text) continue;
      platform::SceneObject* image = line.FindChild("Image");
      // An inactive image means that no icon is shown, whatever sprite it may hold.
      if (image == nullptr || !image->ActiveSelf()) return "";
      return image->GetComponent<platform::Image>()->Sprite();
    }
    return "";
  }
  // The effects requested since the last call, in order.
  std::vector<std::string> TakeSounds() {
    std::vector<std::string> clips;
    for (const platform::AudioRequest& request : sound->Requests()) {
      // Music and other channels, and requests that were not audible, are left out of the result.
      if (request.channel == platform::AudioChannel::Effects && request.audible) clips.push_back(request.clip);
    }
    // Clears the whole record, so requests filtered out above are gone as well; read
    // sound->Requests() first if a test needs them.
    sound->ClearRequests();
    return clips;
  }
  // Unlike the Take methods this leaves the log as it is, so a second call returns the same lines
  // again.
  static std::vector<std::string> Errors() {
    std::vector<std::string> lines;
    for (const platform::LogLine& line : platform::DiagnosticLog::Lines()) {
      if (line.level == platform::LogLevel::Error) lines.push_back(line.text);
    }
    return lines;
  }
  // Looks at the whole chain of parents, so an active panel under an inactive object counts as
  // hidden.
  bool DialogShown() const { return dialogPanel->Object().ActiveInHierarchy(); }
  // Reads the label whether or not the panel is shown; pair it with DialogShown to learn what the
  // player sees.
  std::string DialogText() const { return dialogPanel->textContent->text; }
  // The names of the objects under the story panel's "Content", while the panel is shown.
  std::vector<std::string> StoryShown() {
    std::vector<std::string> names;
    platform::SceneObject& panel = *scene->Root().FindPath("Canvas/StoryPanel");
    // A hidden panel gives an empty list, the same as a shown panel whose "Content" has no
    // children.
    if (!panel.ActiveInHierarchy()) return names;
    platform::SceneObject& content = *panel.FindChild("Content");
    for (std::size_t i = 0; i < content.ChildCount(); ++i) names.push_back(content.Child(i).Name());
    return names;
  }

  // Both folders are declared before the scene and are therefore destroyed after it.
  test_support::TempFolder storeFolder{"hero-store"};
  test_support::TempFolder assetFolder{"hero-assets"};
  std::unique_ptr<platform::Scene> scene;
  // Points at the backend that Services owns, so it must not be deleted here.
  platform::SilentAudioBackend* sound = nullptr;
  // Shared with the advert manager, so a test can steer the double while the game uses it.
  std::shared_ptr<test_support::RewardedVideoDouble> video = std::make_shared<test_support::RewardedVideoDouble>();
  std::vector<std::string> messages;
  platform::Connection logConnection;
  // This pointer and those below refer to components owned by the scene. They are found once in
  // BuildScene and dangle if a test destroys the object behind them.
  GameRunTimeData* data = nullptr;
  GameConfigDataManager* config = nullptr;
  SettingManager* settings = nullptr;
  InputManager* input = nullptr;
  EventParser* parser = nullptr;
  MEFactory* factory = nullptr;
  BattleManager* battle = nullptr;
  DialogManager* dialogs = nullptr;
  DialogPanel* dialogPanel = nullptr;
  ADVideoManager* adverts = nullptr;
  MapManager* map = nullptr;
  MainUI* screen = nullptr;

 private:
  void InstallServices() {
    platform::DiagnosticLog::SetEcho(false);
    platform::Services::SetStore(std::make_unique<platform::SqliteKeyValueStore>(storeFolder.Path() / "store.sqlite3"));
    const std::filesystem::path root = assetFolder.Path();
    // The sounds are written under "Audio/SE" with the ".wav" ending, while kSounds holds the bare
    // names.
    for (const char* name : detail::kSounds) detail::WriteFile(root / "Audio/SE" / (std::string(name) + ".wav"), "");
    // The two stories are bare objects with names of their own, so StoryShown can tell by name
    // which one was put up.
    detail::WriteFile(root / "ModsConfig" / kModName / "Story/Die.scene.json", R"({ "name": "DieStory" })");
    detail::WriteFile(root / "ModsConfig" / kModName / "Story/Ending.scene.json", R"({ "name": "EndingStory" })");
    platform::Services::SetAssets(platform::AssetLoader({root.string()}));
    auto backend = std::make_unique<platform::SilentAudioBackend>();
    // The plain pointer is taken before the move, since the unique_ptr is empty afterwards.
    sound = backend.get();
    platform::Services::SetAudio(std::move(backend));
    // Must come before BuildScene, whose loader finds component classes by their registered names.
    stairwise::RegisterGameComponents();
  }

  // Kept apart from the constructor because a fatal googletest assertion needs a function that
  // returns void.
  void BuildScene() {
    scene = std::make_unique<platform::Scene>("Game");
    platform::SceneLoader loader;
    auto file = loader.Parse(detail::SceneText(), "hero test scene");
    ASSERT_NE(file, nullptr);
    loader.LoadInto(*scene, *file);
    // Reports each loading problem as a failure of its own and goes on, so one run lists them all.
    for (const auto& problem : loader.Problems()) ADD_FAILURE() << problem.ToString();
    data = scene->FindFirstComponent<GameRunTimeData>(true);
    config = scene->FindFirstComponent<GameConfigDataManager>(true);
    settings = scene->FindFirstComponent<SettingManager>(true);
    input = scene->FindFirstComponent<InputManager>(true);
    parser = scene->FindFirstComponent<EventParser>(true);
    factory = scene->FindFirstComponent<MEFactory>(true);
    battle = scene->FindFirstComponent<BattleManager>(true);
    dialogs = scene->FindFirstComponent<DialogManager>(true);
    dialogPanel = scene->FindFirstComponent<DialogPanel>(true);
    adverts = scene->FindFirstComponent<ADVideoManager>(true);
    map = scene->FindFirstComponent<MapManager>(true);
    screen = scene->FindFirstComponent<MainUI>(true);
    // Connected before the first frame, so lines written during start-up arrive too; the
    // constructor then clears them.
    logConnection = screen->onLog.Connect([this](const std::string& text) { messages.push_back(text); });
    // The double has to be in place before the first frame, when the adverts are set up.
    adverts->SetRewardedVideo(video);

    // In the order of kElementTemplates: player, terrain, prop, block, monster, npc, effect.
    platform::TemplateRef* sources[] = {&factory->playerSource, &factory->terrainSource, &factory->propSource,
                                        &factory->blockSource,  &factory->monsterSource, &factory->npcSource,
                                        &factory->effectSource};
    // The loop runs over the template rows and indexes sources with the same i, so a new template
    // needs its source added at the same position.
    for (std::size_t i = 0; i < std::size(detail::kElementTemplates); ++i) {
      sources[i]->path = detail::kElementTemplates[i][0];
      sources[i]->loaded = loader.Parse(detail::kElementTemplates[i][1], detail::kElementTemplates[i][0]);
    }
    battle->danmageSource = {"Templates/Danmage", loader.Parse(detail::kDanmageNumber, "Templates/Danmage")};
  }

  void BuildMod() {
    config->currentModName = kModName;
    config->globalConfigModel.emplace();
    // Gives the names "Hero/0" to "Hero/15". InstallServices writes no image files for them.
    for (int i = 0; i < 16; ++i) Global().playerInfo.moveSprites.push_back(fmt::format("Hero/{}", i));
    data->playerInfo.icon = "Hero/icon";
    config->dialogsModel.emplace();
    // The stairs carry the map manager's own names as tile IDs, so the records and the manager
    // agree on what a staircase is called.
    AddElement(ElementRecord(MapManager::kUpStairs, kUpStairsIndex, ElementType::Terrain));
    AddElement(ElementRecord(MapManager::kDownStairs, kDownStairsIndex, ElementType::Terrain));
    AddFloor(1);
    AddFloor(2);
    model::PlayerAttributes& hero = data->playerAttributes;
    hero.hp = 1000;
    hero.atk = 10;
    hero.def = 10;
    hero.layer = 1;
    hero.minLayer = 1;
    // Floor 2 exists in the mod, but the hero starts with both layer bounds at 1, so a test can
    // watch maxLayer change.
    hero.maxLayer = 1;
    // The inventory is optional; this makes it present and empty, so a test can add items straight
    // away.
    hero.inventory.emplace();
  }
};

}  // namespace hero_test
