// The script tests' world: services, scene, element templates, the fixture mod and a started game.
#include "app/game_components.h"
#include "script/support/script_world.h"

#include <memory>
#include <random>

#include <fmt/format.h>

#include "framework/message_center.h"
#include "map/vk_game_manager.h"
#include "map/map_element_kinds.h"
#include "map/player.h"
#include "platform/asset_loader.h"
#include "platform/canvas_group.h"
#include "platform/component_registry.h"
#include "platform/key_value_store.h"
#include "platform/scene_loader.h"
#include "platform/services.h"
#include "platform/sprite_renderer.h"
#include "platform/tile_map.h"
#include "platform/ui/ui_text.h"

namespace script_test {
namespace {

// tests/script/fixtures: the mod "ScriptTest" and its sounds.
std::string FixtureRoot() {
  // Goes from the general fixture folder to its sibling for scripts. The path is folded as text,
  // without touching the disk: "tests/fixtures" would become "tests/script/fixtures".
  return (std::filesystem::path(STAIRWISE_TEST_FIXTURES) / ".." / "script" / "fixtures").lexically_normal().string();
}

// Messages returns one entry per line object at most, so a test can see no more than this many
// messages at a time.
constexpr int kLogLines = 8;

}  // namespace

// Draws random names until create_directory reports that it made a new folder. It returns false
// for one that already exists, so two tests running at the same time never share a store; other
// failures throw.
TempFolder::TempFolder() {
  std::random_device seed;
  std::mt19937_64 generator(seed());
  do {
    path_ = std::filesystem::temp_directory_path() / fmt::format("stairwise-script-{:016x}", generator());
  } while (!std::filesystem::create_directory(path_));
}

// The overload with an error code keeps a failed removal from throwing out of the destructor,
// which would end the program.
TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// The order matters: the managers are built on top of the services, and the game starts in the
// finished scene. Clearing the log last keeps lines from the setup out of Errors and Infos.
ScriptWorld::ScriptWorld() {
  InstallServices();
  BuildScene();
  StartGame();
  platform::DiagnosticLog::Clear();
}

// Members are destroyed in reverse order of declaration, so the scene and its components go before
// storeFolder. The raw pointers of the fixture point into that scene and are not owned.
ScriptWorld::~ScriptWorld() = default;

void ScriptWorld::InstallServices() {
  platform::DiagnosticLog::SetEcho(false);
  platform::Services::SetStore(std::make_unique<platform::SqliteKeyValueStore>(storeFolder.Path() / "store.sqlite3"));
  platform::Services::SetAssets(platform::AssetLoader({FixtureRoot()}));
  auto backend = std::make_unique<platform::SilentAudioBackend>();
  // Taken before the move, since the services own the backend from then on. The pointer is only
  // borrowed, for reading the recorded requests.
  sound = backend.get();
  platform::Services::SetAudio(std::move(backend));
  // Has to come before BuildTemplates, whose texts refer to components by their type names.
  stairwise::RegisterGameComponents();
}

// Creates the managers, the floor and the main screen, and wires by hand the handles between them,
// such as the pause panel and the element parent. Everything must exist before the registry is
// added at the end.
void ScriptWorld::BuildScene() {
  platform::SceneObject& managers = scene.Root().CreateChild("Managers");
  data = managers.CreateChild("GameRunTimeData").AddComponent<GameRunTimeData>();
  config = managers.CreateChild("GameConfigDataManager").AddComponent<GameConfigDataManager>();
  settings = managers.CreateChild("SettingManager").AddComponent<SettingManager>();
  audio = managers.CreateChild("AudioManager").AddComponent<AudioManager>();
  platform::SceneObject& pausePanel = scene.Root().CreateChild("Pause_Panel");
  pausePanel.SetActive(false);
  input = managers.CreateChild("InputManager").AddComponent<InputManager>();
  input->pause_Panel = platform::Handle<platform::SceneObject>(&pausePanel);
  factory = managers.CreateChild("MEFactory").AddComponent<MEFactory>();
  // Fills the sources of the factory, so it can only run once the factory has been created.
  BuildTemplates();
  parser = managers.CreateChild("EventParser").AddComponent<EventParser>();

  platform::SceneObject& floor = scene.Root().CreateChild("Map");
  map = floor.AddComponent<MapManager>();
  platform::TileMap* tiles = floor.AddComponent<platform::TileMap>();
  tiles->cellSize = {1.0f, 1.0f};
  map->tilemap = platform::Handle<platform::TileMap>(tiles);
  elements = &floor.CreateChild("Elements");
  map->elementParent = platform::Handle<platform::SceneObject>(elements);

  BuildMainScreen();
  // The registry, created last, collects the managers and runs every InitSelf.
  scene.Root().CreateChild("Registry").AddComponent<VKGameManager>();
}

// Each template is a tiny scene text with the element kind, which serves as both object name and
// component type, and a sprite. Terrain uses the plain MapElement.
void ScriptWorld::BuildTemplates() {
  platform::SceneLoader loader;
  auto element = [&loader](const char* kind) {
    // {0} is used twice for the same argument, and the doubled braces come out as single JSON
    // braces.
    const std::string text =
        fmt::format(R"({{"name":"{0}","components":[{{"type":"{0}"}},{{"type":"SpriteRenderer"}}]}})", kind);
    return platform::TemplateRef{kind, loader.Parse(text, kind)};
  };
  factory->playerSource = element("Player");
  factory->monsterSource = element("Monster");
  factory->npcSource = element("Npc");
  factory->blockSource = element("Block");
  factory->propSource = element("Prop");
  factory->terrainSource = element("MapElement");
  factory->effectSource = element("Effect");
}

void ScriptWorld::BuildMainScreen() {
  platform::SceneObject& screen = scene.Root().CreateChild("MainUI");
  MainUI* ui = screen.AddComponent<MainUI>();
  platform::SceneObject& log = screen.CreateChild("LogPanel");
  for (int i = 0; i < kLogLines; ++i) {
    platform::SceneObject& line = log.CreateChild(fmt::format("Line{}", i));
    // Fully transparent lines count as unused: Messages skips them until the panel makes them
    // visible.
    line.AddComponent<platform::CanvasGroup>()->alpha = 0.0f;
    line.CreateChild("Text").AddComponent<platform::Text>();
    line.CreateChild("Image");
  }
  logPanel = log.AddComponent<LogPanel>();
  ui->logPanel = platform::Handle<LogPanel>(logPanel);
}

// The mod has to be chosen before its starting data is read, and the data set before the hero and
// the floor are built from it.
void ScriptWorld::StartGame() {
  config->ChangeMod("ScriptTest");
  data->SetData(config->GetRunTiimeDataByConfig());
  factory->GeneratePlayer();
  // The live state already holds these values; the call is made to give the hero element the same
  // cell.
  PlaceHero(Hero().cellPos, Hero().toward);
  map->ReflasCurrentMap();
  // The floor's first change watch happens now, not during a test.
  scene.Step(1.0f / 60.0f);
}

// Changes the live state in any case, but the element only while a hero exists. No movement and no
// events are involved.
void ScriptWorld::PlaceHero(Vector2Int cell, std::int32_t toward) {
  Hero().cellPos = cell;
  Hero().toward = toward;
  if (Player* hero = VKGameManager::player.Get()) hero->cellPosition = cell;
}

// Cells are stored column by column, 11 to a column: (5, 6) is at 5 * 11 + 6 = 61. Both
// coordinates must lie in 0 to 10, since a y of 11 would read the next column.
std::int32_t ScriptWorld::DataAt(std::int32_t layer, Vector2Int cell) {
  return Floor(layer).at(static_cast<std::size_t>(cell.x * 11 + cell.y));
}

// Reads the table only. The scene may differ from it, for instance after an unrecorded insert or
// during a fade.
std::string ScriptWorld::TableAt(Vector2Int cell) {
  const MapElementEntry* entry = map->mapElementDic.Find(cell);
  return entry != nullptr && entry->model ? entry->model->tileID : std::string();
}

// A destroyed object can still be listed as a child, so it has to be skipped explicitly. With
// several live objects on a cell the first child wins.
MapElement* ScriptWorld::ElementAt(Vector2Int cell) {
  for (std::size_t i = 0; i < elements->ChildCount(); ++i) {
    MapElement* element = elements->Child(i).GetComponent<MapElement>();
    if (element != nullptr && !element->IsDestroyed() && element->cellPosition == cell) return element;
  }
  return nullptr;
}

int ScriptWorld::ElementObjectCount() {
  int count = 0;
  for (std::size_t i = 0; i < elements->ChildCount(); ++i) {
    MapElement* element = elements->Child(i).GetComponent<MapElement>();
    if (element != nullptr && !element->IsDestroyed()) ++count;
  }
  return count;
}

bool ScriptWorld::Holds(const std::string& condition) {
  return parser->ParseConditions(std::vector<model::ConditionConfig>{{condition}});
}

// A line counts as visible while its alpha is above zero. The argument true lets the search for
// the text include inactive children.
std::vector<std::string> ScriptWorld::Messages() {
  std::vector<std::string> lines;
  platform::SceneObject& log = logPanel->Object();
  for (std::size_t i = 0; i < log.ChildCount(); ++i) {
    platform::SceneObject& line = log.Child(i);
    const platform::CanvasGroup* group = line.GetComponent<platform::CanvasGroup>();
    const platform::Text* text = line.GetComponentInChildren<platform::Text>(true);
    if (group != nullptr && group->alpha > 0.0f && text != nullptr) lines.push_back(text->text);
  }
  return lines;
}

// Filters the process-wide log, which the constructor empties at its end, so the lines come from
// the running test.
std::vector<std::string> ScriptWorld::LinesOf(platform::LogLevel level) {
  std::vector<std::string> lines;
  for (const platform::LogLine& line : platform::DiagnosticLog::Lines()) {
    if (line.level == level) lines.push_back(line.text);
  }
  return lines;
}

}  // namespace script_test
