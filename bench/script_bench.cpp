// Benchmarks of the script subsystem: expanding a text template and reading one event text.
#include <benchmark/benchmark.h>

#include "map/vk_game_manager.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "script/event_parser.h"
#include "script/script_reader.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"

namespace {

// Two calls, one with an argument, and a formula that uses a call's result.
void BM_ParseStrTwoCallsAndAFormula(benchmark::State& state) {
  platform::DiagnosticLog::SetEcho(false);
  platform::Scene scene;
  platform::SceneObject& managers = scene.Root().CreateChild("Managers");
  GameRunTimeData& data = *managers.CreateChild("GameRunTimeData").AddComponent<GameRunTimeData>();
  managers.CreateChild("GameConfigDataManager").AddComponent<GameConfigDataManager>();
  EventParser& parser = *managers.CreateChild("EventParser").AddComponent<EventParser>();
  scene.Root().CreateChild("Registry").AddComponent<VKGameManager>();
  data.playerAttributes.hp = 1000;
  const std::string text = "生命 [HP]，[ToRed(注意)]：还能承受 &[HP]/7+3& 点伤害";
  for (auto _ : state) benchmark::DoNotOptimize(parser.ParseStr(text));
}
BENCHMARK(BM_ParseStrTwoCallsAndAFormula);

void BM_ReadOneEventText(benchmark::State& state) {
  const std::string text =
      R"({"eventType":"AddHP","Value":"200","FloatValue":"0.5","Switch":"true","Switch2":"true","Pos":"3,4",)"
      R"("Delay":"0.5"})";
  for (auto _ : state) benchmark::DoNotOptimize(script::ReadEvent(text));
}
BENCHMARK(BM_ReadOneEventText);

}  // namespace
