// Tests of `stairwise play`: a real window under Xvfb clicked with xdotool, and the answer without a display.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "platform/png.h"
#include "platform/vector.h"
#include "support/child_process.h"
#include "support/xvfb_display.h"
#include "support/temp_folder.h"
#include "support/trial_as_base.h"

namespace {

namespace fs = std::filesystem;
using test_support::ChangedEnvironment;
using test_support::ChildProcess;

using test_support::FindProgram;
using test_support::XvfbScreen;

bool Near(platform::RgbPixel a, platform::RgbPixel b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Runs xdotool with the arguments on the display; its standard output, or nothing on failure.
std::optional<std::string> XDoTool(const std::string& display, std::vector<std::string> arguments,
                                   const fs::path& folder, double seconds = 10.0) {
  arguments.insert(arguments.begin(), "xdotool");
  ChildProcess tool(arguments, ChangedEnvironment({"DISPLAY=" + display}, {}), folder);
  const std::optional<int> code = tool.Wait(seconds);
  if (code != 0) return std::nullopt;
  return tool.Output();
}

// Where the game scene puts a start-menu button: its centre from the screen's centre and its size.
struct ButtonPlace {
  platform::Vector2 position;
  platform::Vector2 size;
};

ButtonPlace FindButton(const std::string& name) {
  std::ifstream in(fs::path(STAIRWISE_ASSET_ROOT_FOR_TESTS) / "Scenes" / "Game.scene.json");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  rapidjson::Document scene;
  scene.Parse(text.c_str());
  const rapidjson::Value* object = &scene;
  for (const char* step : {"Canvas", "StartMenuPanel", name.c_str()}) {
    const rapidjson::Value* next = nullptr;
    for (const auto& child : (*object)["children"].GetArray()) {
      if (std::string(child["name"].GetString()) == step) next = &child;
    }
    if (next == nullptr) throw std::runtime_error("the scene has no " + name);
    object = next;
  }
  const auto& rect = (*object)["rect"];
  return {{rect["position"][0].GetFloat(), rect["position"][1].GetFloat()},
          {rect["size"][0].GetFloat(), rect["size"][1].GetFloat()}};
}

class WindowTest : public testing::Test {
 protected:
  // Starts Xvfb on a free display; false when it cannot, with the reason.
  bool StartXvfb(std::string& reason) {
    const std::optional<fs::path> xvfb = FindProgram("Xvfb");
    if (!xvfb) {
      reason = "Xvfb is not installed (scripts/setup.sh installs xvfb)";
      return false;
    }
    if (!FindProgram("xdotool")) {
      reason = "xdotool is not installed (scripts/setup.sh installs it)";
      return false;
    }
    fs::create_directories(folder.Path() / "fb");
    fs::create_directories(folder.Path() / "xvfb");
    for (int number = 90; number < 140; ++number) {
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
          fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
        continue;
      }
      display = ":" + std::to_string(number);
      server = std::make_unique<ChildProcess>(
          std::vector<std::string>{xvfb->string(), display, "-screen", "0", "720x1080x24", "-nolisten", "tcp", "-fbdir",
                                   (folder.Path() / "fb").string()},
          ChangedEnvironment({}, {}), folder.Path() / "xvfb");
      for (int i = 0; i < 500; ++i) {
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) && fs::exists(FrameBuffer())) return true;
        if (server->Wait(0.01)) break;
      }
      // Another test may have taken the number meanwhile: the next one is tried.
      reason = "Xvfb did not start: " + server->Errors();
      server.reset();
    }
    if (reason.empty()) reason = "no free X display number";
    return false;
  }
  fs::path FrameBuffer() const { return folder.Path() / "fb" / "Xvfb_screen0"; }

  // Xvfb removes its lock file and socket when asked to stop, not when killed.
  void TearDown() override {
    if (!server) return;
    server->Signal(SIGTERM);
    server->Wait(5.0);
  }

  // Waits until the screen satisfies the test; the last screen read.
  template <typename Test>
  std::optional<XvfbScreen> WaitForScreen(Test test, double seconds) {
    std::optional<XvfbScreen> last;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      last = XvfbScreen::Read(FrameBuffer());
      if (last && test(*last)) return last;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }

  test_support::TempFolder folder{"window"};
  std::string display;
  std::unique_ptr<ChildProcess> server;
};

TEST_F(WindowTest, PlayOpensTheWindowAndAClickOnBaseStartsTheGameOnTheBoard) {
  std::string reason;
  if (!StartXvfb(reason)) GTEST_SKIP() << "no real-window test: " << reason;
  const std::string mods = test_support::MakeTrialAsBase(folder.Path() / "mods");
  fs::create_directories(folder.Path() / "game");
  ChildProcess game(
      {STAIRWISE_EXECUTABLE, "play", "--mods", mods, "--data", (folder.Path() / "data").string()},
      // Under the sanitizers the display's libraries (X11, D-Bus, GL) leave allocations
      // at exit that are not the game's: the windowed process is not leak-checked.
      ChangedEnvironment({"DISPLAY=" + display, "ASAN_OPTIONS=detect_leaks=0"}, {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}),
      folder.Path() / "game");

  const std::optional<std::string> found =
      XDoTool(display, {"search", "--sync", "--onlyvisible", "--name", "^Stairwise$"}, folder.Path());
  ASSERT_TRUE(found) << "no window titled Stairwise appeared; the game said: " << game.Errors();
  const std::string window = found->substr(0, found->find('\n'));
  const std::optional<std::string> shell = XDoTool(display, {"getwindowgeometry", "--shell", window}, folder.Path());
  ASSERT_TRUE(shell);
  std::map<std::string, int> geometry;
  std::stringstream lines(*shell);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) geometry[line.substr(0, equals)] = std::stoi(line.substr(equals + 1));
  }
  const int left = geometry["X"], top = geometry["Y"], width = geometry["WIDTH"], height = geometry["HEIGHT"];
  ASSERT_EQ(width * 16, height * 9) << "a portrait, phone-shaped window";
  const float scale = static_cast<float>(width) / 540.0f;
  auto at = [&](const XvfbScreen& screen, int x, int y) {
    return screen.Pixel(left + static_cast<int>(x * scale), top + static_cast<int>(y * scale));
  };

  // The start menu: the gold frame of the "Base" button, where the scene places it (its
  // rectangle is centred at `position` from the screen's centre, y up).
  const ButtonPlace base = FindButton("StartGame_Btn");
  const int baseX = 270 + static_cast<int>(base.position.x), baseY = 480 - static_cast<int>(base.position.y);
  const int baseEdge = baseX - static_cast<int>(base.size.x / 2) + 1;
  const platform::RgbPixel gold{0xE8, 0xB8, 0x4A};
  ASSERT_TRUE(WaitForScreen([&](const XvfbScreen& s) { return Near(at(s, baseEdge, baseY), gold, 24); }, 10.0))
      << "the start menu was not shown; the game said: " << game.Errors();

  ASSERT_TRUE(XDoTool(display,
                      {"mousemove", "--window", window, std::to_string(static_cast<int>(baseX * scale)),
                       std::to_string(static_cast<int>(baseY * scale)), "click", "1"},
                      folder.Path()));

  // The board: its frame left of the first column, and the menu gone.
  const platform::RgbPixel frame{0x3A, 0x42, 0x66};
  const std::optional<XvfbScreen> board = WaitForScreen(
      [&](const XvfbScreen& s) { return Near(at(s, 2, 396), frame) && !Near(at(s, baseEdge, baseY), gold, 24); }, 10.0);
  EXPECT_TRUE(board) << "the board was not shown after the click; the game said: " << game.Errors();

  game.Signal(SIGTERM);  // as a desktop asks a program to quit
  EXPECT_EQ(game.Wait(10.0), 0) << game.Errors();
}

TEST(PlayWithoutDisplayTest, SaysSoInOneLinePointingToRunAndExitsWithTwo) {
  test_support::TempFolder folder{"no-display"};
  ChildProcess game({STAIRWISE_EXECUTABLE, "play", "--data", (folder.Path() / "data").string()},
                    ChangedEnvironment({}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}), folder.Path());
  EXPECT_EQ(game.Wait(20.0), 2);
  const std::string errors = game.Errors();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_THAT(errors, testing::HasSubstr("stairwise run"));
  EXPECT_EQ(game.Output(), "");
}

}  // namespace
