// The battle tests' world: the scene text, its templates and mod, and the per-test services.
#include "battle/support/battle_world.h"

#include <map>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "support/mod_setup.h"
#include "app/game_components.h"
#include "framework/message_center.h"
#include "map/vk_game_manager.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "model/const_game_data.h"
#include "platform/asset_loader.h"
#include "platform/component_registry.h"
#include "platform/diagnostic_log.h"
#include "platform/key_value_store.h"
#include "platform/random_source.h"
#include "platform/services.h"
#include "state/game_setting_item.h"

namespace battle_test {
namespace {

// Builds a complete game scene out of JSON text and gives tests direct pointers to the components
// inside it. BattleTest first installs the process-wide services and registers the component
// types, and only then constructs BattleWorld, whose constructor formats the scene text, loads it
// and looks the components up. A test then adds monster records and floors, enters a floor, and
// steps frames while reading elements, damage numbers and sound requests. The scene owns
// everything the pointers refer to, so they last no longer than the world.
constexpr std::uint64_t kSeed = 20240611;

// The two templates here are handed to the loader as they stand, so their braces are single. The
// scene pieces below pass through fmt::format, where each literal brace must be doubled.
constexpr const char* kHeroTemplate = R"({ "name": "Player", "components": [ { "type": "SpriteRenderer" },
    { "type": "MEAnimator" }, { "type": "PlayerMotor" }, { "type": "Player" } ] })";
constexpr const char* kTerrainTemplate = R"({ "name": "Terrain", "components": [ { "type": "SpriteRenderer" },
    { "type": "MEAnimator" }, { "type": "MapElement" } ] })";

// A column of the battle panel: the portrait on top, then one row per number, each a label-less
// parent holding the value text (the dodge and crit rows are what the mod's switch hides).
std::string PanelColumn(const char* name, float x) {
  // {0} serves as both the column's name and its sprite, {1} as its horizontal position. The child
  // names must match the paths that PanelFields writes: renaming "HP" here would break the
  // reference ending in "Player/HP/Value#Text".
  return fmt::format(R"({{ "name": "{0}", "rect": {{ "position": [{1}, 0], "size": [400, 560] }},
      "children": [
        {{ "name": "Icon", "rect": {{ "position": [0, 150], "size": [160, 160] }},
          "components": [ {{ "type": "Image", "fields": {{ "sprite": "Sprites/{0}" }} }} ] }},
        {{ "name": "Name", "rect": {{ "position": [0, 40], "size": [300, 40] }}, "components": [ {{ "type": "Text" }} ] }},
        {{ "name": "HP", "children": [ {{ "name": "Value", "components": [ {{ "type": "Text" }} ] }} ] }},
        {{ "name": "ATK", "children": [ {{ "name": "Value", "components": [ {{ "type": "Text" }} ] }} ] }},
        {{ "name": "DEF", "children": [ {{ "name": "Value", "components": [ {{ "type": "Text" }} ] }} ] }},
        {{ "name": "Dodge", "children": [ {{ "name": "Value", "components": [ {{ "type": "Text" }} ] }} ] }},
        {{ "name": "Crit", "children": [ {{ "name": "Value", "components": [ {{ "type": "Text" }} ] }} ] }}
      ] }})",
                     name, x);
}

// Gives the inside of a JSON object without its outer braces, because SceneText puts it between
// the braces of the BattlePanel's fields. For the side "monster" the column is
// "Canvas/BattlePanel/Monster", which yields entries such as "monsterHP":
// "Canvas/BattlePanel/Monster/HP/Value#Text".
std::string PanelFields() {
  std::string fields;
  for (const char* side : {"monster", "player"}) {
    const std::string column = std::string("Canvas/BattlePanel/") + (side[0] == 'm' ? "Monster" : "Player");
    fields += fmt::format(R"("{0}Icon": "{1}/Icon#Image", "{0}HP": "{1}/HP/Value#Text",
        "{0}ATK": "{1}/ATK/Value#Text", "{0}DEF": "{1}/DEF/Value#Text",
        "{0}Dodge": "{1}/Dodge/Value#Text", "{0}Crit": "{1}/Crit/Value#Text", )",
                          side, column);
  }
  // Each pass of the loop ends in a comma, so these last entries close the list without one. Only
  // the monster has a name field, and the two icons are the shared labels rather than part of a
  // column.
  return fields + R"("monsterName": "Canvas/BattlePanel/Monster/Name#Text",
      "dodgeIcon": "Canvas/BattlePanel/Labels/Dodge", "critIcon": "Canvas/BattlePanel/Labels/Crit")";
}

// {0} takes the panel's field references, {1} the hero's column and {2} the monster's. fmt does
// not scan inserted arguments again, so the single braces those strings already hold come through
// unchanged.
std::string SceneText() {
  return fmt::format(R"({{
  "name": "Game",
  "components": [ {{ "type": "VKGameManager" }} ],
  "children": [
    {{ "name": "Managers", "children": [
      {{ "name": "GameConfigDataManager", "components": [ {{ "type": "GameConfigDataManager" }} ] }},
      {{ "name": "GameRunTimeData", "components": [ {{ "type": "GameRunTimeData" }} ] }},
      {{ "name": "SettingManager", "components": [ {{ "type": "SettingManager" }} ] }},
      {{ "name": "InputManager", "components": [ {{ "type": "InputManager",
          "fields": {{ "pause_Panel": "Canvas/Pause_Panel" }} }} ] }},
      {{ "name": "AudioManager", "components": [ {{ "type": "AudioManager" }} ] }},
      {{ "name": "EventParser", "components": [ {{ "type": "EventParser" }} ] }},
      {{ "name": "MEFactory", "components": [ {{ "type": "MEFactory", "fields": {{
          "playerSource": "Templates/Player", "terrainSource": "Templates/Terrain",
          "monsterSource": "Templates/Monster" }} }} ] }},
      {{ "name": "ActorAnimUpdater", "components": [ {{ "type": "ActorAnimUpdater" }} ] }},
      {{ "name": "UiViewManager", "components": [ {{ "type": "UiViewManager" }} ] }},
      {{ "name": "TimerManager", "components": [ {{ "type": "TimerManager" }} ] }},
      {{ "name": "BattleManager", "components": [ {{ "type": "BattleManager", "fields": {{
          "danmageCanvas": "DanmageCanvas", "maxTurn": 40, "IsBattling": false,
          "danmageSource": "Templates/DanmageText",
          "normalColor": "#FFFFFF", "missColor": "#8080807F", "critColor": "#FFCC00",
          "battlePanel": "Canvas/BattlePanel#BattlePanel" }} }} ] }}
    ] }},
    {{ "name": "Map",
      "components": [ {{ "type": "TileMap", "fields": {{ "cellSize": [1, 1] }} }},
                      {{ "type": "MapManager", "fields": {{ "tilemap": "Map#TileMap", "elementParent": "Map/Elements" }} }} ],
      "children": [ {{ "name": "Elements" }} ] }},
    {{ "name": "DanmageCanvas" }},
    {{ "name": "MainCamera", "transform": {{ "position": [5.5, 5.5, -10] }},
      "components": [ {{ "type": "Camera", "fields": {{ "isMain": true, "pixelSize": [1100, 1100] }} }} ] }},
    {{ "name": "Canvas", "rect": {{ "size": [1100, 1100] }},
      "components": [ {{ "type": "Canvas", "fields": {{ "pixelSize": [1100, 1100] }} }} ],
      "children": [
        {{ "name": "BattlePanel", "active": false, "rect": {{ "size": [1000, 600] }},
          "components": [ {{ "type": "Image" }}, {{ "type": "BattlePanel", "fields": {{ {0} }} }} ],
          "children": [ {1}, {2},
            {{ "name": "Labels", "children": [
              {{ "name": "Dodge", "components": [ {{ "type": "Text", "fields": {{ "text": "闪避" }} }} ] }},
              {{ "name": "Crit", "components": [ {{ "type": "Text", "fields": {{ "text": "暴击" }} }} ] }}
            ] }}
          ] }},
        {{ "name": "Pause_Panel", "active": false, "rect": {{ "size": [1100, 1100] }},
          "components": [ {{ "type": "TapCatcher" }} ] }}
      ] }}
  ]
}})",
                     PanelFields(), PanelColumn("Player", -300), PanelColumn("Monster", 300));
}

// Resolves the template paths named in the scene text, such as "Templates/Monster". An unknown
// path gives nullopt; a known one gives a fresh copy of the text.
std::optional<std::string> TemplateText(std::string_view path) {
  static const std::map<std::string, std::string, std::less<>> templates = {
      {"Templates/DanmageText", kDanmageTextTemplate},
      {"Templates/Monster", kMonsterTemplate},
      {"Templates/Player", kHeroTemplate},
      {"Templates/Terrain", kTerrainTemplate},
  };
  // The map's std::less<> comparator lets the string_view be looked up without first building a
  // std::string.
  const auto found = templates.find(path);
  if (found == templates.end()) return std::nullopt;
  return found->second;
}

void RegisterTypes() { stairwise::RegisterGameComponents(); }

template <typename T>
T* Find(const platform::Scene& scene) {
  // With several matches the first one found is taken; with none the result is null, so a
  // component left out of the scene text shows up as a null member of the world.
  const std::vector<T*> found = scene.FindAllComponents<T>();
  return found.empty() ? nullptr : found.front();
}

}  // namespace

BattleWorld::BattleWorld() : loader_(TemplateText) {
  const auto file = loader_.Parse(SceneText(), "battle test scene");
  // Fatal assertions cannot be used in a constructor, so a scene that fails to parse is recorded
  // as a non-fatal failure and the load is skipped.
  EXPECT_NE(file, nullptr);
  if (file) loader_.LoadInto(scene, *file);
  // Each problem becomes its own failure of the running test, which makes a mistyped path in the
  // scene text visible by its message.
  for (const platform::SceneProblem& problem : loader_.Problems()) ADD_FAILURE() << problem.ToString();

  config = Find<GameConfigDataManager>(scene);
  data = Find<GameRunTimeData>(scene);
  settings = Find<SettingManager>(scene);
  gate = Find<InputManager>(scene);
  factory = Find<MEFactory>(scene);
  map = Find<MapManager>(scene);
  battle = Find<BattleManager>(scene);
  panel = Find<BattlePanel>(scene);
  camera = Find<platform::Camera>(scene);
  canvas = Find<platform::Canvas>(scene);
  danmageCanvas = scene.Root().FindChild("DanmageCanvas");
  pausePanel = scene.Root().FindPath("Canvas/Pause_Panel");

  config->currentModName = "BattleMod";
  config->globalConfigModel.emplace();
  // A reference into the run-time data, so these writes set the live hero. Tests start from 1000
  // hp, 30 attack and no defence, and change them through HeroAttributes().
  model::PlayerAttributes& hero = data->playerAttributes;
  hero.hp = 1000;
  hero.atk = 30;
  hero.def = 0;
  hero.toward = 3;
  hero.inventory.emplace();
}

BattleWorld::~BattleWorld() = default;

Record BattleWorld::AddMonster(std::string tileID, std::int32_t tileIndex, model::MonsterAttributes attributes) {
  model::MapElementModel record;
  // The icon path is built before tileID is moved away, and the shown name after it from the
  // record's own copy. For "slime" they become "Sprites/Monsters/slime" and "怪物slime".
  record.icon = "Sprites/Monsters/" + tileID;
  record.tileID = std::move(tileID);
  record.showName = "怪物" + record.tileID;
  record.tileIndex = tileIndex;
  record.elementType = model::ElementType::Monster;
  record.passWeight = 1;
  record.monsterAttributes = std::move(attributes);
  return test_support::AddElement(*config, std::move(record));
}

void BattleWorld::AddFloor(std::int32_t layer, std::vector<std::int32_t> floor) {
  test_support::AddFloor(*config, *data, layer, {}, std::move(floor));
}

// Hands out the live vector, so a test's writes change the floor itself. The layer must have been
// added with AddFloor first.
std::vector<std::int32_t>& BattleWorld::FloorData(std::int32_t layer) { return *data->mapDatas.At(layer); }

Player& BattleWorld::Enter(std::int32_t layer, Vector2Int heroCell) {
  return test_support::EnterFloor(*data, *factory, *map, layer, heroCell);
}

// Valid only after Enter has created the hero, since the registry's reference is dereferenced
// unchecked.
Player& BattleWorld::Hero() { return *VKGameManager::player.Get(); }

MapElement* BattleWorld::ElementAt(Vector2Int cell) {
  const MapElementEntry* entry = map->mapElementDic.Find(cell);
  return entry == nullptr ? nullptr : entry->element.Get();
}

BattleCanvas* BattleWorld::PreviewAt(Vector2Int cell) {
  MapElement* element = ElementAt(cell);
  // The monster template carries its BattleCanvas on the "Preview" child, so the search goes down
  // from the element's object.
  return element == nullptr ? nullptr : element->Object().GetComponentInChildren<BattleCanvas>(true);
}

void BattleWorld::SetSetting(const std::string& key, const std::string& value) {
  GameSettingItem item;
  item.value = value;
  settings->ChangeSetting(key, item);
}

std::vector<platform::SceneObject*> BattleWorld::Numbers() const {
  std::vector<platform::SceneObject*> numbers;
  for (std::size_t i = 0; i < danmageCanvas->ChildCount(); ++i) {
    platform::SceneObject& number = danmageCanvas->Child(i);
    // A number already marked for destruction can still be listed among the children, so it is
    // filtered out here.
    if (!number.IsBeingDestroyed()) numbers.push_back(&number);
  }
  return numbers;
}

std::vector<std::string> BattleWorld::TakeEffects() {
  // The cast throws std::bad_cast unless the installed backend is the silent one that BattleTest
  // sets up.
  auto& audio = dynamic_cast<platform::SilentAudioBackend&>(platform::Services::Audio());
  std::vector<std::string> effects;
  for (const platform::AudioRequest& request : audio.Requests()) {
    if (request.channel == platform::AudioChannel::Effects && request.action == platform::AudioAction::Play) {
      effects.push_back(request.clip);
    }
  }
  // Clears the whole record, including requests on other channels and actions other than Play, so
  // a second call straight after returns an empty list.
  audio.ClearRequests();
  return effects;
}

void BattleWorld::Frame() { scene.Step(static_cast<float>(platform::GameClock::kHeadlessFrameTime)); }

// The condition is tested before any frame, so one that already holds costs no time. The limit is
// counted on the scene's clock: started at 2 s with a limit of 10, it gives up at the first frame
// reaching 12 s, and a condition met by that very frame still returns true.
bool BattleWorld::RunUntil(const std::function<bool()>& condition, double limit) {
  const double end = Time() + limit;
  while (!condition()) {
    if (Time() >= end) return false;
    Frame();
  }
  return true;
}

BattleTest::BattleTest() {
  platform::DiagnosticLog::SetEcho(false);
  // The sound constants carry no extension, so ".wav" is added for the file name. The content is
  // only the four letters RIFF, enough for the file to exist.
  for (const char* clip :
       {BattleManager::kEndSound, BattleManager::kHitSound, BattleManager::kCritSound, BattleManager::kMissSound}) {
    assets.Put(std::string(clip) + ".wav", "RIFF");
  }
  platform::Services::SetAssets(platform::AssetLoader({assets.Path()}));
  auto silent = std::make_unique<platform::SilentAudioBackend>();
  // The raw pointer is taken before the move, which leaves the unique_ptr empty. The services own
  // the backend from then on.
  audio = silent.get();
  platform::Services::SetAudio(std::move(silent));
  platform::Services::SetStore(std::make_unique<platform::SqliteKeyValueStore>(storeFolder.Path() / "store.sqlite3"));
  // Reseeding for each test keeps random outcomes repeatable whatever order the tests run in.
  platform::RandomSource::Seed(kSeed);
  // The types must be known before the world is built, because its constructor creates components
  // from the type names in the JSON.
  RegisterTypes();
  world = std::make_unique<BattleWorld>();
}

// Destroys the scene while the store's temporary folder and the asset root, members that outlive
// this body, still exist.
BattleTest::~BattleTest() { world.reset(); }

}  // namespace battle_test
