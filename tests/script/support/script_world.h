// The scene the script tests run in: the real managers and floor on the small "ScriptTest" mod, a real store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/input_manager.h"
#include "map/map_element.h"
#include "map/map_manager.h"
#include "map/me_factory.h"
#include "media/audio_manager.h"
#include "platform/audio_backend.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "script/event_parser.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "state/setting_manager.h"
#include "ui/log_panel.h"
#include "ui/main_ui.h"

class Player;

namespace script_test {

using platform::Vector2Int;

// A folder of its own for the test's SQLite store, removed afterwards.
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

// The fixture mod "ScriptTest" (tests/script/fixtures), as a started game holds it:
//
//   floor 1 (itemRatio 3): the hero at (5, 5) facing up; a green slime (201) in front at
//   (5, 6), the yellow door (81) on the left at (4, 5), an iron slime (202, CannotSpeedKill)
//   on the right at (6, 5); green slimes at (2, 2) and (9, 9), a red gem (27) at (1, 1), a wall
//   (1) at (0, 0), stairs up (3) at (10, 10). Listeners: on (2, 2), while the hero is on floor
//   1, one appends "a" to the flag "heard" (absent reads "0"), on (9, 9) one appends "b". The
//   door's open events add 5 coins, set the flag "opened" to [PlayerPosX] and log "门开了".
//   floor 2 (itemRatio 1): stairs down (2) at (0, 0).
//
// The hero: hp 1000, atk 10, def 10, crit 5, dodge 3, level 2, coin 30, exp 7, keys 5/1/0,
// buyTime 3, floors reached 1 to 2, an empty inventory. Sounds: "Audio/SE/coin" and
// "Audio/BGM/boss".
//
// The scene: the managers (GameRunTimeData, GameConfigDataManager, SettingManager,
// AudioManager, InputManager with its pause panel, MEFactory with element templates made of
// the element kind and a sprite, EventParser), the floor (MapManager with its tile map and
// element parent, the hero under it), the main screen with a message log of eight lines, and
// the registry, created last.
class ScriptWorld : public testing::Test {
 protected:
  ScriptWorld();
  ~ScriptWorld() override;

  model::PlayerAttributes& Hero() { return data->playerAttributes; }
  std::vector<std::int32_t>& Floor(std::int32_t layer) { return *data->mapDatas.At(layer); }
  std::int32_t DataAt(std::int32_t layer, Vector2Int cell);
  // The tileID of the element table's entry at the cell, "" for none.
  std::string TableAt(Vector2Int cell);
  // The live element object of the cell, or nullptr.
  MapElement* ElementAt(Vector2Int cell);
  // How many element objects of the floor still exist (destroyed ones do not count).
  int ElementObjectCount();
  // Moves the hero element and the live state to the cell and direction.
  void PlaceHero(Vector2Int cell, std::int32_t toward);

  // Starts a list of event texts, or a list of one.
  void RunAll(const std::vector<std::string>& texts) { parser->ParseEvents(texts); }
  void Run(const std::string& text) { RunAll(std::vector<std::string>{text}); }
  bool Holds(const std::string& condition);

  // The message log's visible lines, oldest first.
  std::vector<std::string> Messages();
  static std::vector<std::string> LinesOf(platform::LogLevel level);
  static std::vector<std::string> Errors() { return LinesOf(platform::LogLevel::Error); }
  static std::vector<std::string> Infos() { return LinesOf(platform::LogLevel::Info); }

  TempFolder storeFolder;
  platform::Scene scene{"Game"};
  platform::SilentAudioBackend* sound = nullptr;
  GameRunTimeData* data = nullptr;
  GameConfigDataManager* config = nullptr;
  SettingManager* settings = nullptr;
  AudioManager* audio = nullptr;
  InputManager* input = nullptr;
  MEFactory* factory = nullptr;
  EventParser* parser = nullptr;
  MapManager* map = nullptr;
  platform::SceneObject* elements = nullptr;
  LogPanel* logPanel = nullptr;

 private:
  void InstallServices();
  void BuildScene();
  void BuildTemplates();
  void BuildMainScreen();
  void StartGame();
};

}  // namespace script_test
