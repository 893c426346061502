// The map tests' world: scene, managers, templates and mod, and the per-test services.
#include "map/support/map_world.h"

#include <charconv>
#include <random>

#include <fmt/format.h>

#include "support/mod_setup.h"
#include "app/game_components.h"

#include "framework/message_center.h"
#include "map/vk_game_manager.h"
#include "map/map_element_kinds.h"
#include "map/me_animator.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "map/record_motor.h"
#include "media/audio_manager.h"
#include "model/const_game_data.h"
#include "platform/audio_backend.h"
#include "platform/component_registry.h"
#include "platform/diagnostic_log.h"
#include "platform/key_value_store.h"
#include "platform/line_renderer.h"
#include "platform/services.h"
#include "platform/sprite_renderer.h"
#include "platform/tile_map.h"

namespace map_test {
namespace {

// The camera below shows 11 cells over 1100 pixels, which makes 100 for each. ScreenPointOf
// depends on this, so the constant must change together with the camera's pixelSize or
// orthographicSize.
constexpr float kPixelsPerCell = 100.0f;
// Compared with the start of each log line, including the final space, because the amount is read
// directly behind it.
constexpr std::string_view kPassingDanmage = "passing damage ";

// Element templates: the element class of each type with a sprite, an animator and, for
// walkers, a recording mover. The monster carries its preview child.
constexpr const char* kTemplates[][2] = {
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
          { "type": "RecordMotor" }, { "type": "Monster" } ],
          "children": [ { "name": "Preview", "children": [ { "name": "BattleCanvas" } ] } ] })"},
    {"Templates/Npc",
     R"({ "name": "Npc", "components": [ { "type": "SpriteRenderer" }, { "type": "MEAnimator" },
          { "type": "RecordMotor" }, { "type": "Npc" } ] })"},
    {"Templates/Effect",
     R"({ "name": "Effect", "components": [ { "type": "SpriteRenderer" }, { "type": "MEAnimator" },
          { "type": "Effect" } ] })"},
};

// The templates name their components by text, so the types must be registered before any template
// is used.
void RegisterTypes() { stairwise::RegisterGameComponents(); }

template <typename T>
T* AddManager(platform::SceneObject& parent, const char* name) {
  // Each manager gets an object of its own below the parent. The scene owns it, and the returned
  // pointer is valid as long as that object lives.
  return parent.CreateChild(name).AddComponent<T>();
}

}  // namespace

TempFolder::TempFolder() {
  std::random_device seed;
  std::mt19937_64 generator(seed());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  // create_directory returns false when the folder already exists, so the loop draws another name
  // until it has made a new one. Two test processes running at once therefore do not share a
  // folder. Other failures throw.
  do {
    path_ = base / fmt::format("stairwise-map-{:016x}", generator());
  } while (!std::filesystem::create_directory(path_));
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports failure without throwing one of its filesystem errors
  // out of the destructor; a folder that cannot be deleted is simply left.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

model::MapElementModel ElementRecord(std::string tileID, std::int32_t tileIndex, model::ElementType type) {
  model::MapElementModel record;
  // The icon must be built before tileID is moved from in the next statement. For the same reason
  // showName is copied from the record and not from the parameter.
  record.icon = "Sprites/" + tileID;
  record.tileID = std::move(tileID);
  record.tileIndex = tileIndex;
  record.showName = record.tileID;
  record.elementType = type;
  // The same weight as an empty cell, so an element made here does not influence paths unless a
  // test raises it.
  record.passWeight = 1;
  return record;
}

model::MapElementModel MonsterRecord(std::string tileID, std::int32_t tileIndex,
                                     std::vector<model::MonsterAbilitiesType> abilities,
                                     std::vector<std::string> abilitiesArgs) {
  // Monsters share the plain record's fields and add fighting values; a test that needs an ability
  // passes it together with its arguments.
  model::MapElementModel record = ElementRecord(std::move(tileID), tileIndex, model::ElementType::Monster);
  record.monsterAttributes.hp = 50;
  record.monsterAttributes.atk = 20;
  record.monsterAttributes.abilities = std::move(abilities);
  record.monsterAttributes.abilitiesArgs = std::move(abilitiesArgs);
  return record;
}

MapWorld::MapWorld() {
  platform::SceneObject& managers = scene.Root().CreateChild("Managers");
  pausePanel = &scene.Root().CreateChild("PausePanel");
  // The gate shows and hides this panel, so it starts hidden, as in a game that is not paused.
  pausePanel->SetActive(false);
  data = AddManager<GameRunTimeData>(managers, "GameRunTimeData");
  config = AddManager<GameConfigDataManager>(managers, "GameConfigDataManager");
  parser = AddManager<EventParser>(managers, "EventParser");
  gate = AddManager<InputManager>(managers, "InputManager");
  gate->pause_Panel.Reset(pausePanel);
  factory = AddManager<MEFactory>(managers, "MEFactory");
  lines = AddManager<DrawLineManager>(managers, "DrawLineManager");
  lines->speed = 2.0f;
  AddManager<AudioManager>(managers, "AudioManager");
  animClock = AddManager<ActorAnimUpdater>(managers, "ActorAnimUpdater");

  platform::SceneObject& mapObject = scene.Root().CreateChild("Map");
  tilemap = mapObject.AddComponent<platform::TileMap>();
  // With cells of size 1 a cell's centre is its coordinates plus 0.5, which the expected positions
  // in the tests rely on.
  tilemap->cellSize = {1.0f, 1.0f};
  map = mapObject.AddComponent<MapManager>();
  elements = &mapObject.CreateChild("Elements");
  map->tilemap.Reset(tilemap);
  map->elementParent.Reset(elements);

  platform::SceneObject& lineObjects = scene.Root().CreateChild("Lines");
  lines->movingLine.Reset(lineObjects.CreateChild("MovingLine").AddComponent<platform::LineRenderer>());
  lines->obstacleLine.Reset(lineObjects.CreateChild("ObstacleLine").AddComponent<platform::LineRenderer>());

  platform::SceneObject& cameraObject = scene.Root().CreateChild("Camera");
  // The middle of a grid of 11 by 11 cells. Together with the half height of 5.5 the view covers
  // exactly 0 to 11 on both axes.
  cameraObject.LocalTransform().position = {5.5f, 5.5f, -10.0f};
  camera = cameraObject.AddComponent<platform::Camera>();
  camera->isMain = true;
  camera->orthographicSize = 5.5f;
  camera->pixelSize = {1100, 1100};

  // The factory needs its templates before it can create anything, and Enter creates the hero and
  // the elements.
  BuildTemplates();
  clicker = scene.Root().CreateChild("Clicker").AddComponent<MapClicker>();
  scene.Root().CreateChild("Registry").AddComponent<VKGameManager>();

  config->currentModName = kModName;
  // The configuration is optional and empty at first, so it must be created before the loop
  // reaches into it.
  config->globalConfigModel.emplace();
  // Sixteen names, "Hero/0" to "Hero/15", which the hero's motor takes over as its walking
  // sprites.
  for (int i = 0; i < 16; ++i) config->globalConfigModel->playerInfo.moveSprites.push_back(fmt::format("Hero/{}", i));
  data->playerInfo.icon = "Hero/icon";
  AddElement(ElementRecord(MapManager::kUpStairs, kUpStairsIndex, model::ElementType::Terrain));
  AddElement(ElementRecord(MapManager::kDownStairs, kDownStairsIndex, model::ElementType::Terrain));

  model::PlayerAttributes& hero = data->playerAttributes;
  hero.hp = 1000;
  hero.atk = 10;
  hero.def = 10;
  // The hero starts with an inventory that is empty, as opposed to having none.
  hero.inventory.emplace();
}

MapWorld::~MapWorld() = default;

void MapWorld::BuildTemplates() {
  // Paired with kTemplates by position: player, terrain, prop, block, monster, npc, effect. A
  // template added or moved there needs the same change here, since the loop runs over the length
  // of kTemplates and would otherwise fill the wrong source.
  platform::TemplateRef* sources[] = {&factory->playerSource, &factory->terrainSource, &factory->propSource,
                                      &factory->blockSource,  &factory->monsterSource, &factory->npcSource,
                                      &factory->effectSource};
  for (std::size_t i = 0; i < std::size(kTemplates); ++i) {
    sources[i]->path = kTemplates[i][0];
    // Parsed from the text above, so no template file has to exist; the path also serves as the
    // name of the source.
    sources[i]->loaded = loader_.Parse(kTemplates[i][1], kTemplates[i][0]);
  }
}

Record MapWorld::AddElement(model::MapElementModel record) {
  return test_support::AddElement(*config, std::move(record));
}

void MapWorld::AddFloor(std::int32_t layer, model::LayerModel record, std::vector<std::int32_t> floor) {
  test_support::AddFloor(*config, *data, layer, std::move(record), std::move(floor));
}

// The reference is to the array that the manager itself works on after Enter.
std::vector<std::int32_t>& MapWorld::FloorData(std::int32_t layer) { return *data->mapDatas.At(layer); }

Player& MapWorld::Enter(std::int32_t layer, Vector2Int heroCell) {
  return test_support::EnterFloor(*data, *factory, *map, layer, heroCell);
}

// Dereferenced without a check, so the hero must exist: call Enter or GeneratePlayer first.
Player& MapWorld::Hero() { return *VKGameManager::player.Get(); }

MapElement* MapWorld::ElementAt(Vector2Int cell) {
  const MapElementEntry* entry = map->mapElementDic.Find(cell);
  // Null has two meanings here: the cell has no entry, or its entry remains after an unrecorded
  // removal and the element is gone.
  return entry == nullptr ? nullptr : entry->element.Get();
}

platform::Vector2 MapWorld::ScreenPointOf(Vector2Int cell) const {
  // The middle of the cell in pixels: (2, 3) gives (250, 350).
  return {(cell.x + 0.5f) * kPixelsPerCell, (cell.y + 0.5f) * kPixelsPerCell};
}

bool MapWorld::RunUntil(const std::function<bool()>& condition, double limit) {
  const double end = scene.Clock().Time() + limit;
  // The condition is tested before the first step, so one that already holds returns true without
  // moving the clock. When the limit in game seconds is reached first, the result is false, and
  // callers must check it.
  while (!condition()) {
    if (scene.Clock().Time() >= end) return false;
    scene.Step(static_cast<float>(platform::GameClock::kHeadlessFrameTime));
  }
  return true;
}

std::vector<int> MapWorld::TakePassingDanmage() {
  // The position is kept between calls and across worlds, so each call returns the amounts logged
  // since the one before.
  static std::size_t seen = 0;
  const auto& lines = platform::DiagnosticLog::Lines();
  // A log shorter than the remembered position has been emptied in the meantime, so reading starts
  // again at its first line.
  if (seen > lines.size()) seen = 0;
  std::vector<int> amounts;
  for (; seen < lines.size(); ++seen) {
    const std::string& text = lines[seen].text;
    if (!text.starts_with(kPassingDanmage)) continue;
    int amount = 0;
    // Reads the digits behind the prefix and stops at the first other character: "passing damage
    // 12" gives 12. Without a number the amount stays 0 and is still added.
    std::from_chars(text.data() + kPassingDanmage.size(), text.data() + text.size(), amount);
    amounts.push_back(amount);
  }
  return amounts;
}

MapTest::MapTest() {
  platform::DiagnosticLog::SetEcho(false);
  // The result is dropped on purpose: it moves the read position past the lines of earlier tests,
  // so they are not counted in this one.
  MapWorld::TakePassingDanmage();
  // The store and the audio are replaced before the world is built, so its managers find the
  // test's services from the start. Each test has its own database in its own folder.
  platform::Services::SetStore(std::make_unique<platform::SqliteKeyValueStore>(storeFolder.Path() / "store.sqlite3"));
  platform::Services::SetAudio(std::make_unique<platform::SilentAudioBackend>());
  // Must come before the world, whose constructor prepares the templates.
  RegisterTypes();
  world = std::make_unique<MapWorld>();
}

MapTest::~MapTest() {
  // Destroyed first, so that errors logged while the scene is taken down are among the lines
  // printed below.
  world.reset();
  // Echoing is off during the tests; setting this variable to any value prints the error lines at
  // the end of each test.
  if (std::getenv("MAP_TEST_ERRORS") != nullptr) {
    for (const auto& line : platform::DiagnosticLog::Lines()) {
      if (line.level == platform::LogLevel::Error) std::fprintf(stderr, "  error line: %s\n", line.text.c_str());
    }
  }
}

}  // namespace map_test
