// Benchmarks of the save JSON of a 50-floor game: taking a snapshot as text, and reading it back.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/const_game_data.h"
#include "platform/scene.h"
#include "state/game_run_time_data.h"
#include "state/save_json.h"

namespace {

constexpr std::int32_t kFloorCount = 50;

// A game late in play: 50 full floors of walls, monsters, items and doors, a hero with a
// Chinese inventory and abilities, and a few dozen flags.
class FiftyFloorGame {
 public:
  FiftyFloorGame() {
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return seed >> 8;
    };
    for (std::int32_t floor = 1; floor <= kFloorCount; ++floor) {
      auto cells = std::make_shared<std::vector<std::int32_t>>(model::ConstGameData::mapCellCount);
      for (std::int32_t& cell : *cells) {
        const std::uint32_t roll = next() % 10;
        cell = roll < 4 ? 0 : roll < 7 ? 1 : static_cast<std::int32_t>(100 + next() % 300);
      }
      data.mapDatas.Add(floor, cells);
    }
    model::PlayerAttributes& hero = data.playerAttributes;
    hero.hp = 123456;
    hero.atk = 2345;
    hero.def = 1987;
    hero.level = 42;
    hero.coin = 9876;
    hero.layer = 37;
    hero.cellPos = {5, 6};
    hero.profession = "剑士";
    hero.maxLayer = 50;
    hero.minLayer = 1;
    hero.inventory.emplace();
    for (const char* item : {"幸运金币", "十字架", "圣水", "飞行器", "破墙镐", "炸弹", "怪物手册", "pickaxe"}) {
      hero.inventory->Add(item, static_cast<std::int32_t>(next() % 9 + 1));
    }
    using Ability = model::PlayerAbilitiesType;
    hero.abilities = {Ability::InjuryFree, Ability::Combo, Ability::AtkMultiplier, Ability::GrowDEF};
    hero.abilitiesArgs = {"3", "2", "150", "0.5"};
    for (int flag = 0; flag < 40; ++flag)
      data.vkPlayerFlags.Add("flag" + std::to_string(flag), std::to_string(flag * 7));
  }

  platform::Scene scene;
  GameRunTimeData& data = *scene.Root().CreateChild("GameRunTimeData").AddComponent<GameRunTimeData>();
};

void BM_SnapshotAsSaveJson(benchmark::State& state) {
  FiftyFloorGame game;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = game.data.GenerateSaveDataJson(false);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SnapshotAsSaveJson)->Unit(benchmark::kMicrosecond);

void BM_ReadSaveJsonBack(benchmark::State& state) {
  FiftyFloorGame game;
  const std::string text = game.data.GenerateSaveDataJson(false);
  for (auto _ : state) {
    state::JsonReadResult<SaveDataModel> read = state::ReadSaveJson(text);
    if (!read) state.SkipWithError(read.error.c_str());
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_ReadSaveJsonBack)->Unit(benchmark::kMicrosecond);

// What an undo does with the text: read the entry and make it the live state.
void BM_LoadAutoAndSetData(benchmark::State& state) {
  FiftyFloorGame game;
  game.data.AddList(game.data.GenerateSaveDataJson(false), false);
  for (auto _ : state) {
    game.data.SetData(game.data.LoadAuto(0));
    benchmark::DoNotOptimize(game.data.mapDatas);
  }
}
BENCHMARK(BM_LoadAutoAndSetData)->Unit(benchmark::kMicrosecond);

}  // namespace
