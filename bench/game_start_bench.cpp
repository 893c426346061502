// Benchmarks of starting: the game scene up to the start menu, and a new game of a 50-floor mod.
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "app/game_scene.h"
#include "framework/main_game_manager.h"
#include "platform/diagnostic_log.h"
#include "map/map_manager.h"
#include "state/game_process_manager.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A shared mod with walls, stairs, a key, a door and two monsters, and two mods of 50 floors
// each, every floor a walled room with monsters, items and both stairs.
fs::path WriteMods() {
  const fs::path root = fs::temp_directory_path() / "stairwise-bench-mods";
  fs::remove_all(root);
  const fs::path common = root / "ModsConfig" / "Common";
  Write(common / "MapElement" / "all.element.json", R"([
    { "tileID": "墙", "tileIndex": 1, "elementType": "Terrain", "canPass": false, "passWeight": 100 },
    { "tileID": "上楼梯", "tileIndex": 2, "elementType": "Terrain", "canPass": false },
    { "tileID": "下楼梯", "tileIndex": 3, "elementType": "Terrain", "canPass": false },
    { "tileID": "黄钥匙", "tileIndex": 21, "elementType": "Prop", "propAttributes": { "propType": "Item" } },
    { "tileID": "黄门", "tileIndex": 81, "elementType": "Block", "canPass": false },
    { "tileID": "史莱姆", "tileIndex": 201, "elementType": "Monster", "canPass": false,
      "monsterAttributes": { "hp": 50, "atk": 20, "def": 1, "coin": 1, "exp": 1 } },
    { "tileID": "巫师", "tileIndex": 202, "elementType": "Monster", "canPass": false,
      "monsterAttributes": { "hp": 80, "atk": 30, "def": 5, "coin": 3, "exp": 2,
                             "abilities": ["AroundDanmage"], "abilitiesArgs": ["20"] } } ])");
  Write(common / "Dialogs" / "Dialogs.dialogs.json", R"({ "dialogStructs": [] })");
  for (const char* mod : {"BigA", "BigB"}) {
    const fs::path folder = root / "ModsConfig" / mod;
    Write(folder / fmt::format("{}.global.json", mod),
          R"({ "playerAttributes": { "hp": 1000, "atk": 10, "def": 10, "layer": 1, "cellPos": { "x": 1, "y": 1 } } })");
    Write(folder / "Dialogs" / "Dialogs.dialogs.json", R"({ "dialogStructs": [] })");
    for (int floor = 1; floor <= 50; ++floor) {
      std::string cells;
      for (int x = 0; x < 11; ++x) {
        for (int y = 0; y < 11; ++y) {
          int value = 0;
          if (x == 0 || y == 0 || x == 10 || y == 10) value = 1;
          else if (x == 9 && y == 9) value = 2;
          else if (x == 1 && y == 9) value = 3;
          else if ((x + y) % 4 == 0) value = 201;
          else if ((x * y) % 7 == 0) value = 202;
          else if ((x + 2 * y) % 9 == 0) value = 21;
          else if (x == 5) value = 81;
          cells += fmt::format("{}{}", cells.empty() ? "" : ",", value);
        }
      }
      Write(folder / "Layer" / fmt::format("floor_{:02}.layer.json", floor),
            fmt::format(R"({{ "layerIndex": {}, "layerName": "第{}层", "mapData": [{}] }})", floor, floor, cells));
    }
  }
  return root;
}

class StartFixture {
 public:
  StartFixture() : mods_(WriteMods()), game_(mods_.string(), (mods_ / "data").string()) {
    platform::DiagnosticLog::SetEcho(false);
    if (!game_.Load()) throw std::runtime_error("the game scene does not load");
  }
  GameProcessManager& Process() { return QFrame::MainGameManager::Get<GameProcessManager>(); }
  // True when the floor shown holds elements: a mod that failed to load would make the figures meaningless.
  static bool FloorIsBuilt() { return QFrame::MainGameManager::Get<MapManager>().mapElementDic.Count() > 50; }
  stairwise::GameScene& Game() { return game_; }

 private:
  fs::path mods_;
  stairwise::GameScene game_;
};

void BM_LoadGameSceneToTheStartMenu(benchmark::State& state) {
  platform::DiagnosticLog::SetEcho(false);
  const fs::path data = fs::temp_directory_path() / "stairwise-bench-data";
  for (auto _ : state) {
    stairwise::GameScene game(std::nullopt, data.string());
    benchmark::DoNotOptimize(game.Load());
    game.GetScene().RunFrames(1);
  }
}
BENCHMARK(BM_LoadGameSceneToTheStartMenu)->Unit(benchmark::kMillisecond);

// The mod's records are loaded once; each new game builds the live state, the hero and floor 1.
void BM_StartGameOf50FloorMod(benchmark::State& state) {
  StartFixture fixture;
  fixture.Process().StartGame("BigA");
  if (!StartFixture::FloorIsBuilt()) state.SkipWithError("the 50-floor mod did not load");
  for (auto _ : state) {
    fixture.Process().StartGame("BigA");
    fixture.Game().GetScene().RunFrames(1);
  }
}
BENCHMARK(BM_StartGameOf50FloorMod)->Unit(benchmark::kMillisecond);

// Switching mods on every start: reading all records of a 50-floor mod as well.
void BM_LoadAndStart50FloorMod(benchmark::State& state) {
  StartFixture fixture;
  fixture.Process().StartGame("BigB");
  if (!StartFixture::FloorIsBuilt()) state.SkipWithError("the 50-floor mod did not load");
  bool first = true;
  for (auto _ : state) {
    fixture.Process().StartGame(first ? "BigA" : "BigB");
    fixture.Game().GetScene().RunFrames(1);
    first = !first;
  }
}
BENCHMARK(BM_LoadAndStart50FloorMod)->Unit(benchmark::kMillisecond);

}  // namespace
