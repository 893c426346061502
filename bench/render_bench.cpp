// Benchmarks of drawing: a full 540 x 960 frame with the software renderer (budget 4 ms), a steady
// frame with everything cached (2 ms), and the start of the executable to the window's first frame (300 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "platform/diagnostic_log.h"
#include "platform/render/offscreen_screen.h"
#include "platform/services.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "ui/main_ui.h"

namespace {

namespace fs = std::filesystem;

// A mod whose only floor is full of slimes around the hero, over the test fixtures' shared mod.
std::string MakeFullFloorMods(const fs::path& folder) {
  const fs::path fixtures = STAIRWISE_BENCH_FIXTURES;
  fs::create_directories(folder / "ModsConfig" / "Full" / "Layer");
  fs::copy(fixtures / "ModsConfig" / "Common", folder / "ModsConfig" / "Common", fs::copy_options::recursive);
  fs::copy(fixtures / "Sprites", folder / "Sprites", fs::copy_options::recursive);
  std::ofstream(folder / "ModsConfig" / "Full" / "Full.global.json")
      << R"({ "showExp": true, "dodgeCritEnable": true, "topUiName": "Default",
  "playerAttributes": { "hp": 900, "atk": 12, "def": 4, "layer": 1, "cellPos": { "x": 5, "y": 5 }, "toward": 3,
                        "maxLayer": 1, "minLayer": 1, "abilities": [], "abilitiesArgs": [] } })";
  std::string rows;
  for (int y = 0; y < 11; ++y) {
    rows +=
        std::string(y == 0 ? "" : ", ") + "\"" + (y == 5 ? std::string("sssss.sssss") : std::string(11, 's')) + "\"";
  }
  std::ofstream(folder / "ModsConfig" / "Full" / "Layer" / "full.layer.json")
      << R"({ "layerIndex": 1, "layerName": "满层", "mapRows": [ )" << rows
      << R"( ], "legend": { "s": "绿色史莱姆" } })";
  return folder.string();
}

class FullScreen {
 public:
  FullScreen() : game_(MakeFullFloorMods(mods_.Path()), data_.Path().string()) {
    platform::DiagnosticLog::SetEcho(false);
    if (!game_.Load()) throw std::runtime_error("the game scene did not load");
    stairwise::HeadlessDriver driver(game_);
    std::ostringstream out;
    for (const char* line : {"start Full", "setting ShowDanmage True", "setting ShowCritical True", "settle"}) {
      driver.RunLine(line, out);
    }
    MainUI* screen = MainUI::Find();
    for (const char* text : {"欢迎来到满层", "黄钥匙增加 1", "打败绿色史莱姆 获得金币 2", "伤害显示：开"})
      screen->Log(text, "");
    screen_ = std::make_unique<platform::OffscreenScreen>(platform::Vector2Int{540, 960}, platform::Services::Assets(),
                                                          stairwise::GameScene::FontFile());
    screen_->DrawFrame(game_.GetScene().Root());  // pictures loaded once, as in play
  }
  void Draw() { screen_->DrawFrame(game_.GetScene().Root()); }
  platform::SceneRenderer& Renderer() { return screen_->Renderer(); }

 private:
  test_support::TempFolder mods_{"bench-mods"};
  test_support::TempFolder data_{"bench-data"};
  stairwise::GameScene game_;
  std::unique_ptr<platform::OffscreenScreen> screen_;
};

FullScreen& Screen() {
  static FullScreen screen;
  return screen;
}

// Everything drawn and every text (242 damage and critical previews, buttons, log) rendered
// again, as after a fight changes the hero's numbers: the worst frame of play.
void BM_FullFrameSoftware(benchmark::State& state) {
  FullScreen& screen = Screen();
  for (auto _ : state) {
    screen.Renderer().Texts().Clear();
    screen.Draw();
  }
  state.counters["texts"] = static_cast<double>(screen.Renderer().Texts().Size());
}
BENCHMARK(BM_FullFrameSoftware)->Unit(benchmark::kMillisecond);

// Nothing changed since the last frame: pictures and texts come from the caches.
void BM_SteadyFrameSoftware(benchmark::State& state) {
  FullScreen& screen = Screen();
  screen.Draw();
  for (auto _ : state) screen.Draw();
}
BENCHMARK(BM_SteadyFrameSoftware)->Unit(benchmark::kMillisecond);

// The executable under Xvfb to its first presented frame, as it reports it; skipped without Xvfb.
void BM_StartToFirstWindowFrame(benchmark::State& state) {
  test_support::TempFolder folder{"bench-window"};
  const std::string display = ":" + std::to_string(150 + (::getpid() % 50));
  fs::create_directories(folder.Path() / "xvfb");
  test_support::ChildProcess server({"Xvfb", display, "-screen", "0", "720x1080x24", "-nolisten", "tcp"},
                                    test_support::ChangedEnvironment({}, {}), folder.Path() / "xvfb");
  const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
  for (int i = 0; i < 300 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!fs::exists(socket)) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  const std::string mods = MakeFullFloorMods(folder.Path() / "mods");
  double total = 0.0;
  int runs = 0;
  for (auto _ : state) {
    const fs::path out = folder.Path() / ("run" + std::to_string(runs));
    fs::create_directories(out);
    test_support::ChildProcess game(
        {STAIRWISE_BENCH_EXECUTABLE, "play", "--mods", mods, "--data", (out / "data").string()},
        test_support::ChangedEnvironment({"DISPLAY=" + display}, {"WAYLAND_DISPLAY"}), out);
    double ms = -1.0;
    for (int i = 0; i < 1000 && ms < 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const std::string errors = game.Errors();
      const std::size_t at = errors.find("first frame shown ");
      if (at != std::string::npos && errors.find(" ms", at) != std::string::npos)
        ms = std::stod(errors.substr(at + 18));
    }
    game.Signal(SIGTERM);
    game.Wait(10.0);
    if (ms < 0) {
      state.SkipWithError("no first frame reported");
      break;
    }
    state.SetIterationTime(ms / 1000.0);
    total += ms;
    ++runs;
  }
  if (runs > 0) state.counters["first_frame_ms"] = total / runs;
  server.Signal(SIGTERM);
  server.Wait(5.0);
}
BENCHMARK(BM_StartToFirstWindowFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
