// A small game world for the map tests: a real scene with the real managers, element templates and a mod built in code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/input_manager.h"
#include "map/actor_anim_updater.h"
#include "map/draw_line_manager.h"
#include "map/map_clicker.h"
#include "map/map_element.h"
#include "map/map_manager.h"
#include "map/me_factory.h"
#include "model/map_element_model.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "script/event_parser.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"

class Player;

namespace map_test {

using platform::Vector2Int;
using Record = GameConfigDataManager::ElementRecord;

// A folder under the system's temporary folder, removed with its contents.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Element records for tests; `tileIndex` doubles as the value written into floor data.
model::MapElementModel ElementRecord(std::string tileID, std::int32_t tileIndex, model::ElementType type);
model::MapElementModel MonsterRecord(std::string tileID, std::int32_t tileIndex,
                                     std::vector<model::MonsterAbilitiesType> abilities = {},
                                     std::vector<std::string> abilitiesArgs = {});

// The scene of a game in progress, built in code:
//
//   Managers   GameRunTimeData, GameConfigDataManager, EventParser, InputManager (pause panel
//              "PausePanel"), MEFactory (templates as JSON texts), DrawLineManager, the clock
//   Map        MapManager and its TileMap (cells of 1 × 1 at the origin), child "Elements"
//   Lines      the moving and obstacle lines
//   Camera     the main camera, 100 pixels per cell, showing the whole floor
//   Clicker    MapClicker
//   Registry   VKGameManager, created last so that every manager is initialised
//
// The mod has the stairs "上楼梯" (index 3) and "下楼梯" (index 2); floors are added with AddFloor.
class MapWorld {
 public:
  static constexpr std::int32_t kUpStairsIndex = 3;
  static constexpr std::int32_t kDownStairsIndex = 2;
  static constexpr const char* kModName = "TestMod";

  MapWorld();
  ~MapWorld();

  // Adds a record to both element tables of the mod and returns the shared record.
  Record AddElement(model::MapElementModel record);
  // Adds a floor record (layerIndex set to `layer`) and its live data (121 zeros unless given).
  void AddFloor(std::int32_t layer, model::LayerModel record = {}, std::vector<std::int32_t> data = {});
  std::vector<std::int32_t>& FloorData(std::int32_t layer);
  // Creates the hero (once), puts him on the cell and the floor and rebuilds the floor.
  Player& Enter(std::int32_t layer, Vector2Int heroCell);
  Player& Hero();
  model::PlayerAttributes& HeroAttributes() { return data->playerAttributes; }

  // The live element object of the cell, or nullptr.
  MapElement* ElementAt(Vector2Int cell);
  // The screen point at the centre of the cell.
  platform::Vector2 ScreenPointOf(Vector2Int cell) const;
  // Steps frames of the headless frame time until the condition holds (false after `limit` s).
  bool RunUntil(const std::function<bool()>& condition, double limit = 5.0);
  // Steps frames for `seconds` of game time.
  void Run(double seconds) { scene.Advance(seconds); }

  // Passing-damage amounts written to the diagnostic log since the last call, oldest first.
  static std::vector<int> TakePassingDanmage();

  platform::Scene scene{"Game"};
  platform::SceneObject* pausePanel = nullptr;
  GameRunTimeData* data = nullptr;
  GameConfigDataManager* config = nullptr;
  EventParser* parser = nullptr;
  InputManager* gate = nullptr;
  MEFactory* factory = nullptr;
  DrawLineManager* lines = nullptr;
  ActorAnimUpdater* animClock = nullptr;
  MapManager* map = nullptr;
  platform::TileMap* tilemap = nullptr;
  platform::SceneObject* elements = nullptr;
  platform::Camera* camera = nullptr;
  MapClicker* clicker = nullptr;

 private:
  void BuildTemplates();

  platform::SceneLoader loader_;
};

// Sets up the process-wide services for one test (a real SQLite store on a temporary file, a
// silent audio backend, a quiet and empty log, a clean message bus), registers the types the
// element templates name, and builds the world.
class MapTest : public testing::Test {
 protected:
  MapTest();
  ~MapTest() override;

  TempFolder storeFolder;
  std::unique_ptr<MapWorld> world;
};

}  // namespace map_test
