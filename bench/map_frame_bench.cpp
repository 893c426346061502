// Benchmark of one headless frame on a full floor (121 animated elements) while the hero walks (budget 0.5 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/input_manager.h"
#include "framework/message_center.h"
#include "map/vk_game_manager.h"
#include "map/actor_anim_updater.h"
#include "map/draw_line_manager.h"
#include "map/map_clicker.h"
#include "map/map_element_kinds.h"
#include "map/map_manager.h"
#include "map/me_animator.h"
#include "map/me_factory.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "map/record_motor.h"
#include "model/const_game_data.h"
#include "platform/component_registry.h"
#include "platform/diagnostic_log.h"
#include "platform/line_renderer.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "platform/tile_map.h"
#include "script/event_parser.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"

namespace {

using platform::Vector2Int;

// Tile indices serve twice: as the tileIndex each record is registered under, and as the cell
// values written into the floor data. A value in the floor without a matching record would have no
// model in indexToMEModelDic.
constexpr std::int32_t kGrass = 10;
constexpr std::int32_t kSlime = 201;
constexpr std::int32_t kPincer = 202;
constexpr std::int32_t kCorridorRow = 5;

constexpr const char* kHeroTemplate = R"({ "name": "Player", "components": [ { "type": "SpriteRenderer" },
    { "type": "MEAnimator" }, { "type": "PlayerMotor" }, { "type": "Player" } ] })";
constexpr const char* kTerrainTemplate = R"({ "name": "Terrain", "components": [ { "type": "SpriteRenderer" },
    { "type": "MEAnimator" }, { "type": "MapElement" } ] })";
constexpr const char* kMonsterTemplate = R"({ "name": "Monster", "components": [ { "type": "SpriteRenderer" },
    { "type": "MEAnimator" }, { "type": "RecordMotor" }, { "type": "Monster" } ],
    "children": [ { "name": "Preview", "children": [ { "name": "BattleCanvas" } ] } ] })";

// The registered names have to match the "type" strings in the templates above exactly, since the
// templates refer to their components only by these strings.
void RegisterTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<platform::SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<MEAnimator>("MEAnimator");
  ComponentRegistry::Register<RecordMotor>("RecordMotor");
  ComponentRegistry::Register<PlayerMotor>("PlayerMotor");
  ComponentRegistry::Register<MapElement>("MapElement");
  ComponentRegistry::Register<Monster>("Monster");
  ComponentRegistry::Register<Player>("Player");
}

std::shared_ptr<const model::MapElementModel> Record(std::string id, std::int32_t index, model::ElementType type,
                                                     std::vector<std::string> sprites, bool canPass) {
  model::MapElementModel record;
  record.tileID = std::move(id);
  record.tileIndex = index;
  // Reads record.tileID rather than id, because id was moved from three lines earlier; "slime"
  // gives "Sprites/slime".
  record.icon = "Sprites/" + record.tileID;
  record.elementType = type;
  record.animSprites = std::move(sprites);
  record.canPass = canPass;
  record.passWeight = 1;
  return std::make_shared<const model::MapElementModel>(std::move(record));
}

// A game on one floor whose every cell holds an element: animated grass along row 5, where the
// hero walks to and fro, and animated monsters everywhere else, pincers among them.
class FullFloorGame {
 public:
  // Builds managers first, then the records and floor data, and only then the hero and the map,
  // which are made from that data. The raw pointers kept here point at components owned by the
  // scene.
  FullFloorGame() {
    runtime.Log().SetEcho(false);
    RegisterTypes();
    platform::SceneObject& managers = scene.Root().CreateChild("Managers");
    data = managers.CreateChild("GameRunTimeData").AddComponent<GameRunTimeData>();
    config = managers.CreateChild("GameConfigDataManager").AddComponent<GameConfigDataManager>();
    managers.CreateChild("EventParser").AddComponent<EventParser>();
    managers.CreateChild("InputManager").AddComponent<InputManager>();
    factory = managers.CreateChild("MEFactory").AddComponent<MEFactory>();
    auto* lines = managers.CreateChild("DrawLineManager").AddComponent<DrawLineManager>();
    lines->movingLine.Reset(managers.CreateChild("MovingLine").AddComponent<platform::LineRenderer>());
    lines->obstacleLine.Reset(managers.CreateChild("ObstacleLine").AddComponent<platform::LineRenderer>());
    managers.CreateChild("ActorAnimUpdater").AddComponent<ActorAnimUpdater>();
    platform::SceneObject& mapObject = scene.Root().CreateChild("Map");
    auto* tilemap = mapObject.AddComponent<platform::TileMap>();
    map = mapObject.AddComponent<MapManager>();
    map->tilemap.Reset(tilemap);
    map->elementParent.Reset(&mapObject.CreateChild("Elements"));
    factory->playerSource = {"Player", loader.Parse(kHeroTemplate, "Player")};
    factory->terrainSource = {"Terrain", loader.Parse(kTerrainTemplate, "Terrain")};
    factory->monsterSource = {"Monster", loader.Parse(kMonsterTemplate, "Monster")};
    scene.Root().CreateChild("Registry").AddComponent<VKGameManager>();

    AddRecord(Record("grass", kGrass, model::ElementType::Terrain, {"grass/0", "grass/1"}, true));
    AddRecord(Record("slime", kSlime, model::ElementType::Monster, {"slime/0", "slime/1", "slime/2"}, false));
    // Record returns a shared pointer to const, so the model is copied here to add the ability
    // before the copy is shared in turn.
    model::MapElementModel pincer = *Record("pincer", kPincer, model::ElementType::Monster, {"p/0", "p/1"}, false);
    pincer.monsterAttributes.abilities = {model::MonsterAbilitiesType::Clamp};
    // The arguments run parallel to the abilities, so an ability without an argument still gets an
    // empty entry.
    pincer.monsterAttributes.abilitiesArgs = {""};
    AddRecord(std::make_shared<const model::MapElementModel>(pincer));
    // The model is optional and has to exist before the loop below appends sprites through it.
    config->globalConfigModel.emplace();
    for (int i = 0; i < 16; ++i)
      config->globalConfigModel->playerInfo.moveSprites.push_back("hero/" + std::to_string(i));
    config->layerModels.Set(1, {});
    auto floor = std::make_shared<std::vector<std::int32_t>>(model::ConstGameData::mapCellCount);
    for (std::size_t index = 0; index < floor->size(); ++index) {
      // The row is the remainder of the index by 11, so consecutive indices run up one column.
      // Index 5 is row 5 and becomes grass; index 7 is row 7 and a multiple of 7, so a pincer;
      // index 28 is also a multiple of 7 but lies in row 6, so it stays a slime. Keeping pincers
      // out of row 6 means none stands directly above the corridor, though row 4 can hold one, as
      // at index 70.
      const auto y = static_cast<std::int32_t>(index % 11);
      (*floor)[index] = y == kCorridorRow ? kGrass : (index % 7 == 0 && y != kCorridorRow + 1) ? kPincer : kSlime;
    }
    data->mapDatas.Set(1, floor);
    data->playerAttributes.hp = 1000;
    data->playerAttributes.layer = 1;
    data->playerAttributes.cellPos = {0, kCorridorRow};
    data->playerAttributes.inventory.emplace();
    factory->GeneratePlayer();
    map->ReflasCurrentMap();
    hero = VKGameManager::player.Get();
    hero->playerMotor->UpdatePos();
    // Runs two frames here so that work done in the first frames stays out of the timed loop.
    scene.RunFrames(2);
  }

  // Destroys the objects while the runtime, loader and scene members are all still alive, as
  // members go only after this body ends.
  ~FullFloorGame() { scene.DestroyImmediate(scene.Root()); }

  // Counts a cell change left by the previous step, gives an idle hero a new route, then advances
  // the game by one frame. A change made in the last step is therefore not counted.
  void Frame() {
    PlayerMotor& motor = *hero->playerMotor;
    if (hero->cellPosition != lastCell) {
      lastCell = hero->cellPosition;
      ++cellsWalked;
    }
    if (!motor.isMoving) {
      // At x = 0 the goal is x = 10; from any other column it is x = 0, so a hero who stops midway
      // heads back to the left end.
      const Vector2Int goal{hero->cellPosition.x == 0 ? 10 : 0, kCorridorRow};
      motor.StartMove(map->GetANormalPath(hero->cellPosition, goal), goal, {});
    }
    // The step is a fixed game time, so the walk doesn't depend on how long a frame takes to
    // compute.
    scene.Step(static_cast<float>(platform::GameClock::kHeadlessFrameTime));
  }

  std::size_t ElementCount() const { return map->mapElementDic.Count(); }

  platform::Runtime runtime;  // the game's own: its listeners and log end with it
  // Declared after the runtime it is built on, so it is also destroyed before it.
  platform::Scene scene{runtime};
  platform::SceneLoader loader;
  GameRunTimeData* data = nullptr;
  GameConfigDataManager* config = nullptr;
  MEFactory* factory = nullptr;
  MapManager* map = nullptr;
  Player* hero = nullptr;
  Vector2Int lastCell{0, kCorridorRow};
  long long cellsWalked = 0;

 private:
  // Enters the same shared record in both dictionaries, by tile ID and by tile index, so the two
  // lookups can't disagree.
  void AddRecord(const std::shared_ptr<const model::MapElementModel>& record) {
    config->mapElementConfigDic.Set(record->tileID, record);
    config->indexToMEModelDic.Set(record->tileIndex, record);
  }
};

void BM_FullFloorFrameWhileWalking(benchmark::State& state) {
  FullFloorGame game;
  if (game.ElementCount() != model::ConstGameData::mapCellCount) state.SkipWithError("the floor is not full");
  for (auto _ : state) game.Frame();
  // The hero starts with 1000 hp, so any other value means that a fight or monster ability was
  // measured along with the walking.
  if (game.data->playerAttributes.hp != 1000) state.SkipWithError("the hero took damage on the corridor");
  // The library may first call this with very few iterations, too few for the hero to leave his
  // cell, so only runs of more than 60 frames are held to this check.
  if (state.iterations() > 60 && game.cellsWalked == 0) state.SkipWithError("the hero did not walk");
  state.counters["elements"] = static_cast<double>(game.ElementCount());
}
BENCHMARK(BM_FullFloorFrameWhileWalking)->Unit(benchmark::kMicrosecond);

}  // namespace
