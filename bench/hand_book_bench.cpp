// Benchmark of the monster handbook: binding the rows of a floor of 40 monster kinds and scrolling through to the end
// (budget 1 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "framework/main_game_manager.h"
#include "map/map_manager.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "ui/hand_book.h"

namespace {

namespace fs = std::filesystem;

// Sizes the record file and the floor as well as the check before the timed loop. It can't exceed
// 121, since each kind takes one cell of the single floor.
constexpr int kKinds = 40;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A mod of one floor holding 40 monster kinds, a few with abilities; the hero carries the handbook.
fs::path WriteMod() {
  const fs::path root = fs::temp_directory_path() / "stairwise-bench-handbook";
  // Clears what an earlier run left, including the game's data folder, which the benchmark places
  // under this same root.
  fs::remove_all(root);
  const fs::path mod = root / "ModsConfig" / "Zoo";
  std::string elements = "[";
  for (int i = 0; i < kKinds; ++i) {
    // Kinds 0, 3, 6 up to 39 get two abilities, 14 of the 40. The arguments pair with the
    // abilities by position, so Solid has an empty one.
    const char* abilities = i % 3 == 0 ? R"("abilities": ["Combo", "Solid"], "abilitiesArgs": ["2", ""])"
                                       : R"("abilities": [], "abilitiesArgs": [])";
    // Doubled braces are literal ones for fmt. Kind 39, for example, gets tileIndex 339, hp 440,
    // atk 137 and def 41.
    elements += fmt::format(
        R"({}{{ "tileID": "怪{}", "tileIndex": {}, "showName": "怪物{}", "elementType": "Monster",
             "monsterAttributes": {{ "hp": {}, "atk": {}, "def": {}, "coin": 3, "exp": 2, {} }} }})",
        i == 0 ? "" : ",", i, 300 + i, i, 50 + 10 * i, 20 + 3 * i, 2 + i, abilities);
  }
  Write(mod / "MapElement" / "monsters.element.json", elements + "]");
  std::string cells;
  // Cells 0 to 39 hold indices 300 to 339, one of each kind, and the other 81 hold 0. The hero's
  // cell (10, 10) is the last one and so stays free of monsters.
  for (int cell = 0; cell < 121; ++cell)
    cells += fmt::format("{}{}", cell == 0 ? "" : ",", cell < kKinds ? 300 + cell : 0);
  Write(mod / "Layer" / "floor.layer.json",
        fmt::format(R"({{ "layerIndex": 1, "layerName": "动物园", "mapData": [{}] }})", cells));
  Write(mod / "Zoo.global.json",
        R"({ "showExp": true, "dodgeCritEnable": true, "playerAttributes": { "hp": 1000, "atk": 30, "def": 10,
             "layer": 1, "cellPos": { "x": 10, "y": 10 }, "maxLayer": 1, "minLayer": 1,
             "inventory": { "怪物图鉴": 1 } } })");
  Write(mod / "Dialogs" / "Dialogs.dialogs.json", R"({ "dialogStructs": [] })");
  return root;
}

void BM_HandBookBindAndScrollForty(benchmark::State& state) {
  const fs::path mods = WriteMod();
  platform::DiagnosticLog::SetEcho(false);
  stairwise::GameScene game(mods.string(), (mods / "data").string());
  if (!game.Load()) throw std::runtime_error("the game scene does not load");
  stairwise::HeadlessDriver driver(game);
  std::istringstream script("start Zoo\nclick HandBook_Btn\n");
  std::ostringstream output, errors;
  if (driver.Run(script, output, errors) != 0) throw std::runtime_error(errors.str());
  HandBoolSV& list = *game.GetScene().FindFirstComponent<HandBoolSV>(true);
  MapManager& map = QFrame::MainGameManager::Get<MapManager>();
  // A floor that loaded only partly would still scroll, but over fewer rows, and the figure would
  // not be for 40 kinds.
  if (map.GetCurrentMonsterList().size() != static_cast<std::size_t>(kKinds)) throw std::runtime_error("not 40 kinds");
  platform::ScrollView& view = *list._scrollView.Get();
  for (auto _ : state) {
    list.ShowMonsters(map.GetCurrentMonsterList());
    // Steps one row height at a time, so the loop ends only if _itemHeight is above zero. The
    // steps need not land on the end: with a height of 100 and a maximum of 250 they stop at 200,
    // and the call after the loop covers the rest.
    for (float y = 0.0f; y <= view.MaxPosition(); y += list._itemHeight) view.ScrollTo(y);
    view.ScrollTo(view.MaxPosition());
    benchmark::DoNotOptimize(list._startIndex);
  }
  // Reports the first row index after the last scroll, which shows whether the list really moved.
  state.counters["lastStart"] = list._startIndex;
}
BENCHMARK(BM_HandBookBindAndScrollForty)->Unit(benchmark::kMicrosecond);

}  // namespace
