// A game world for the battle presentation tests: a scene loaded from JSON with the real managers, the battle panel and
// templates.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/battle_canvas.h"
#include "battle/battle_manager.h"
#include "battle/battle_panel.h"
#include "framework/input_manager.h"
#include "map/map_manager.h"
#include "map/me_factory.h"
#include "model/map_element_model.h"
#include "platform/audio_backend.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/support/temp_asset_root.h"
#include "platform/ui/ui_canvas.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "state/setting_manager.h"
#include "support/temp_folder.h"

class Player;

namespace battle_test {

using platform::Vector2Int;
using Record = GameConfigDataManager::ElementRecord;

// The damage-number template: a text with a physics body, pushed by the launch.
inline constexpr const char* kDanmageTextTemplate = R"({
  "name": "DanmageText",
  "components": [
    { "type": "Text", "fields": { "fontSize": 28, "alignment": "MiddleCenter", "richText": false } },
    { "type": "PhysicsBody2D", "fields": { "mass": 50, "gravityScale": 1, "drag": 0.5 } }
  ]
})";

// The monster template with its damage preview: the BattleCanvas component on "Preview" and,
// under it, the "BattleCanvas" object that a fade-out hides, holding the two texts.
inline constexpr const char* kMonsterTemplate = R"({
  "name": "Monster",
  "components": [
    { "type": "SpriteRenderer" }, { "type": "MEAnimator" }, { "type": "RecordMotor" }, { "type": "Monster" }
  ],
  "children": [
    { "name": "Preview",
      "components": [
        { "type": "BattleCanvas",
          "fields": { "Danmage": "Preview/BattleCanvas/Danmage#Text",
                      "Critical": "Preview/BattleCanvas/Critical#Text" } }
      ],
      "children": [
        { "name": "BattleCanvas",
          "children": [
            { "name": "Danmage", "transform": { "position": [0, -0.3, 0] },
              "components": [ { "type": "Text",
                "fields": { "fontSize": 10, "alignment": "LowerCenter", "richText": false } } ] },
            { "name": "Critical", "transform": { "position": [0, 0.3, 0] },
              "components": [ { "type": "Text",
                "fields": { "fontSize": 10, "alignment": "UpperCenter", "richText": false,
                            "color": [1, 1, 0, 1] } } ] }
          ] }
      ] }
  ]
})";

// The scene of a game in progress, built from one scene text:
//
//   Managers       GameConfigDataManager, GameRunTimeData, SettingManager, InputManager (pause
//                  panel "Canvas/Pause_Panel"), AudioManager, EventParser, MEFactory (hero,
//                  terrain and monster templates), ActorAnimUpdater, UiViewManager,
//                  TimerManager, BattleManager
//   Map            TileMap (cells of 1 × 1 at the origin) and MapManager, child "Elements"
//   DanmageCanvas  the parent of the damage numbers, in world space
//   MainCamera     the main camera, 100 pixels per layout unit, centred on the floor
//   Canvas         the battle panel (hidden) and the pause panel (hidden)
//
// The registry (VKGameManager) sits on the root, as in the game scene.
class BattleWorld {
 public:
  static constexpr std::int32_t kFloor = 1;

  BattleWorld();
  ~BattleWorld();

  // Adds a monster record to the mod and returns the shared record.
  Record AddMonster(std::string tileID, std::int32_t tileIndex, model::MonsterAttributes attributes);
  // Adds a floor record and its live data (121 zeros unless given).
  void AddFloor(std::int32_t layer, std::vector<std::int32_t> data = {});
  std::vector<std::int32_t>& FloorData(std::int32_t layer);
  // Creates the hero (once), puts him on the cell and rebuilds the floor.
  Player& Enter(std::int32_t layer, Vector2Int heroCell);
  Player& Hero();
  model::PlayerAttributes& HeroAttributes() { return data->playerAttributes; }
  MapElement* ElementAt(Vector2Int cell);
  BattleCanvas* PreviewAt(Vector2Int cell);

  // Stores the setting as the main screen does (broadcasting OnSettingChange).
  void SetSetting(const std::string& key, const std::string& value);

  // The damage numbers under the canvas, not yet destroyed, oldest first.
  std::vector<platform::SceneObject*> Numbers() const;
  // The sound effects requested of the backend since the last call, oldest first.
  std::vector<std::string> TakeEffects();

  // One headless frame.
  void Frame();
  void Run(double seconds) { scene.Advance(seconds); }
  // Steps frames until the condition holds; false after `limit` seconds.
  bool RunUntil(const std::function<bool()>& condition, double limit = 10.0);
  double Time() const { return scene.Clock().Time(); }

  platform::Scene scene{"Game"};
  GameConfigDataManager* config = nullptr;
  GameRunTimeData* data = nullptr;
  SettingManager* settings = nullptr;
  InputManager* gate = nullptr;
  MEFactory* factory = nullptr;
  MapManager* map = nullptr;
  BattleManager* battle = nullptr;
  BattlePanel* panel = nullptr;
  platform::SceneObject* danmageCanvas = nullptr;
  platform::SceneObject* pausePanel = nullptr;
  platform::Camera* camera = nullptr;
  platform::Canvas* canvas = nullptr;

 private:
  platform::SceneLoader loader_;
};

// Sets up the process-wide services for one test — a real SQLite store on a temporary file,
// an asset root holding the battle's sound effects, a silent audio backend that records every
// request, a quiet and empty log, a clean message bus, a seeded random source — registers the
// component types and builds the world.
class BattleTest : public testing::Test {
 protected:
  BattleTest();
  ~BattleTest() override;

  test_support::TempFolder storeFolder{"battle"};
  platform_test::TempAssetRoot assets;
  platform::SilentAudioBackend* audio = nullptr;
  std::unique_ptr<BattleWorld> world;
};

}  // namespace battle_test
