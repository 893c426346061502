// An author's tools in the real window under Xvfb: `play --mod --floor --hero`, and F5 reading a changed floor again.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/new_mod.h"
#include "platform/png.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using test_support::ChildProcess;
using test_support::WindowPlace;
using test_support::XvfbScreen;

// The board of the game screen, in window pixels at the window's own size (540 x 960): 11 cells
// of 48 px from (6, 132), y counted from the bottom row up as the floors count it.
constexpr int kBoardLeft = 6, kBoardTop = 132, kCell = 48;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Replace(const fs::path& file, const std::string& find, const std::string& with) {
  std::string text = ReadText(file);
  const std::size_t at = text.find(find);
  ASSERT_NE(at, std::string::npos) << find;
  text.replace(at, find.size(), with);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class AuthorWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    if (!display_.Start(reason)) GTEST_SKIP() << "no real-window test: " << reason;
    for (const stairwise::ModFile& file : stairwise::StartingModFiles("Sample")) {
      const fs::path path = Mods() / file.path;
      fs::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << file.text;
    }
  }

  fs::path Mods() const { return folder_.Path() / "mods"; }
  fs::path Data() const { return folder_.Path() / "data"; }
  fs::path FloorsFile() const { return Mods() / "ModsConfig" / "Sample" / "Layer" / "floors.layer.json"; }

  // `stairwise play --mods … --data … ARGUMENTS`, once its window shows the game's board.
  void Play(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{STAIRWISE_EXECUTABLE, "play",   "--mods",
                                     Mods().string(),      "--data", Data().string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    fs::create_directories(folder_.Path() / "game");
    // The display's libraries leave allocations at exit that are not the game's.
    game_ = std::make_unique<ChildProcess>(
        command,
        test_support::ChangedEnvironment({"DISPLAY=" + display_.Name(), "ASAN_OPTIONS=detect_leaks=0"},
                                         {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}),
        folder_.Path() / "game");
    const std::optional<WindowPlace> found = display_.FindWindow("^Stairwise$", 30.0);
    ASSERT_TRUE(found) << "no game window; the game said: " << game_->Errors();
    window_ = *found;
    ASSERT_EQ(window_.width, 540) << "the board's place below is that of the window's own size";
    const platform::RgbPixel frame{0x3A, 0x42, 0x66};
    ASSERT_TRUE(WaitForScreen([&](const XvfbScreen& s) { return Near(At(s, 2, 396), frame); }, 20.0))
        << "the game's board was not shown; the game said: " << game_->Errors();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the start's fade ends
  }

  // Closes the window as a desktop asks a program to quit.
  void Quit() {
    game_->Signal(SIGTERM);
    EXPECT_EQ(game_->Wait(20.0), 0) << game_->Errors();
  }

  // The game as the automatic save holds it: `state` after `continue Sample`, headless.
  rapidjson::Document SavedState() {
    const fs::path script = folder_.Path() / "state.txt";
    std::ofstream(script) << "continue Sample\nstate\n";
    fs::create_directories(folder_.Path() / "run");
    ChildProcess run(
        {STAIRWISE_EXECUTABLE, "run", "--mods", Mods().string(), "--data", Data().string(), script.string()},
        test_support::ChangedEnvironment({}, {"DISPLAY", "WAYLAND_DISPLAY"}), folder_.Path() / "run");
    EXPECT_EQ(run.Wait(60.0), 0) << run.Errors();
    rapidjson::Document state;
    state.Parse(run.Output().c_str());
    if (!state.IsObject() || !state.HasMember("hero")) ADD_FAILURE() << "no state: " << run.Output() << run.Errors();
    return state;
  }

  void Key(const std::string& key) {
    ASSERT_TRUE(display_.Key(window_, key));
    std::this_thread::sleep_for(std::chrono::milliseconds(900));  // the step, or the floor change, is made
  }

  // Whether a toast is shown: its gold frame beside its dark fill on the row through its middle.
  bool ToastShown(const XvfbScreen& screen) const {
    const platform::RgbPixel gold{0xE8, 0xB8, 0x4A}, fill{0x1A, 0x1A, 0x22};
    for (int x = 0; x + 3 < window_.width / 2; ++x) {
      if (Near(At(screen, x, kToastMiddle), gold) && Near(At(screen, x + 3, kToastMiddle), fill)) return true;
    }
    return false;
  }
  static constexpr int kToastMiddle = 330;

  static bool Near(platform::RgbPixel a, platform::RgbPixel b) {
    return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
  }
  platform::RgbPixel At(const XvfbScreen& screen, int x, int y) const {
    return screen.Pixel(window_.left + x, window_.top + y);
  }
  // The pixels of the board's cells from (x, y) rightwards, `count` of them.
  platform::RgbImage Cells(const XvfbScreen& screen, int x, int y, int count) const {
    return screen.Crop(window_.left + kBoardLeft + x * kCell, window_.top + kBoardTop + (10 - y) * kCell, count * kCell,
                       kCell);
  }
  template <typename Test>
  std::optional<XvfbScreen> WaitForScreen(Test test, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      std::optional<XvfbScreen> screen = display_.Screen();
      if (screen && test(*screen)) return screen;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }
  // The window as a PNG in STAIRWISE_WINDOW_SHOTS, when it is set, to be looked at.
  void Shot(const std::string& name) {
    const char* shots = std::getenv("STAIRWISE_WINDOW_SHOTS");
    const std::optional<XvfbScreen> screen = display_.Screen();
    if (shots == nullptr || !screen) return;
    const std::vector<std::uint8_t> png =
        platform::EncodePng(screen->Crop(window_.left, window_.top, window_.width, window_.height));
    std::ofstream out(fs::path(shots) / (name + ".png"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  test_support::TempFolder folder_{"author-window"};
  test_support::XvfbDisplay display_{folder_.Path() / "x"};
  std::unique_ptr<ChildProcess> game_;
  WindowPlace window_;
};

// Started on floor 3 with the given numbers, the hero stands on its down stairs; a step off and
// back takes him down to floor 2, whose automatic save tells where he came from and with what.
TEST_F(AuthorWindowTest, PlayOnAFloorStartsThereWithTheGivenHero) {
  Play({"--mod", "Sample", "--floor", "3", "--hero", R"({"hp":4321,"atk":77})"});
  Shot("floor-3-start");
  Key("Right");
  Key("Left");
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));  // the fade, and the save a frame after it
  Shot("floor-3-down-to-2");
  Quit();

  const rapidjson::Document state = SavedState();
  ASSERT_TRUE(state.IsObject() && state.HasMember("hero"));
  const auto& hero = state["hero"];
  EXPECT_EQ(hero["layer"].GetInt(), 2);
  EXPECT_EQ(hero["maxLayer"].GetInt(), 3) << "floor 3 was reached: he started there";
  EXPECT_EQ(hero["cellPos"]["x"].GetInt(), 1) << "on floor 2's up stairs, as from above";
  EXPECT_EQ(hero["cellPos"]["y"].GetInt(), 9);
  EXPECT_EQ(hero["hp"].GetInt(), 4321);
  EXPECT_EQ(hero["atk"].GetInt(), 77);
}

// F5 reads the floor file again even when no change of it was noticed (here it is a link to a
// file elsewhere, whose writes the watch of the mods folder does not see): the floor is rebuilt
// with the new cells, the hero keeps his numbers and cell, and a toast says so.
TEST_F(AuthorWindowTest, F5RebuildsTheFloorFromAChangedFileAndTheHeroPlaysOnWithHisNumbers) {
  const fs::path outside = folder_.Path() / "elsewhere" / "floors.layer.json";
  fs::create_directories(outside.parent_path());
  fs::rename(FloorsFile(), outside);
  fs::create_symlink(outside, FloorsFile());
  Play({"--mod", "Sample", "--floor", "1", "--hero", R"({"hp":4321,"atk":77})"});
  const std::optional<XvfbScreen> before = display_.Screen();
  ASSERT_TRUE(before);

  // A red potion above the hero and the up stairs beside it; the old up stairs walled up.
  Replace(outside, R"("#####U#####")", R"("###########")");
  Replace(outside, R"("#...导.....#")", R"("#...导pU...#")");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const std::optional<XvfbScreen> unseen = display_.Screen();
  ASSERT_TRUE(unseen);
  ASSERT_EQ(Cells(*unseen, 5, 2, 2).pixels, Cells(*before, 5, 2, 2).pixels) << "the change was read without F5";

  ASSERT_FALSE(ToastShown(*unseen));
  ASSERT_TRUE(display_.Key(window_, "F5"));
  EXPECT_TRUE(WaitForScreen(
      [&](const XvfbScreen& s) { return Cells(s, 5, 2, 2).pixels != Cells(*before, 5, 2, 2).pixels; }, 5.0))
      << "F5 did not rebuild the floor; the game said: " << game_->Errors();
  EXPECT_TRUE(WaitForScreen([&](const XvfbScreen& s) { return ToastShown(s); }, 2.0)) << "no toast said so";
  Shot("f5-reloaded");
  const std::optional<XvfbScreen> reloaded = display_.Screen();
  ASSERT_TRUE(reloaded);

  // Each step is waited for on the screen, not for a fixed time: a loaded machine draws slowly.
  ASSERT_TRUE(display_.Key(window_, "Up"));  // the new potion
  EXPECT_TRUE(WaitForScreen(
      [&](const XvfbScreen& s) { return Cells(s, 5, 2, 1).pixels != Cells(*reloaded, 5, 2, 1).pixels; }, 10.0))
      << "the hero did not step onto the potion";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(display_.Key(window_, "Right"));  // the new stairs
  EXPECT_TRUE(WaitForScreen(
      [&](const XvfbScreen& s) { return Cells(s, 0, 5, 11).pixels != Cells(*reloaded, 0, 5, 11).pixels; }, 10.0))
      << "the floor did not change";
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // the fade, and the save a frame after it
  Shot("f5-then-up");
  Quit();

  const rapidjson::Document state = SavedState();
  ASSERT_TRUE(state.IsObject() && state.HasMember("hero"));
  const auto& hero = state["hero"];
  EXPECT_EQ(hero["layer"].GetInt(), 2) << "the stairs of the rebuilt floor were taken";
  EXPECT_GT(hero["hp"].GetInt(), 4321) << "the potion of the rebuilt floor was drunk";
  EXPECT_EQ(hero["atk"].GetInt(), 77);
}

// A picture of the mods folder saved while the game plays (here into folders made meanwhile) is
// drawn on the board within a second, in place of the shipped one of the same path.
TEST_F(AuthorWindowTest, APictureSavedWhilePlayingIsDrawnAnew) {
  Play({"--mod", "Sample"});
  const platform::RgbPixel magenta{0xFF, 0x00, 0xFF};
  auto guideIsMagenta = [&](const XvfbScreen& s) {
    return Near(At(s, kBoardLeft + 4 * kCell + kCell / 2, kBoardTop + (10 - 2) * kCell + kCell / 2), magenta);
  };
  const std::optional<XvfbScreen> before = display_.Screen();
  ASSERT_TRUE(before);
  ASSERT_FALSE(guideIsMagenta(*before));

  // The guide of the starting mod is drawn from Sprites/Npcs/old_man.
  const fs::path picture = Mods() / "Sprites" / "Npcs" / "old_man.png";
  fs::create_directories(picture.parent_path());
  const std::vector<std::uint8_t> filled = platform::EncodePng([] {
    platform::RgbImage image{64, 64, std::vector<std::uint8_t>(static_cast<std::size_t>(64) * 64 * 3)};
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) image.SetPixel(x, y, {0xFF, 0x00, 0xFF});
    }
    return image;
  }());
  std::ofstream(picture, std::ios::binary)
      .write(reinterpret_cast<const char*>(filled.data()), static_cast<std::streamsize>(filled.size()));
  EXPECT_TRUE(WaitForScreen(guideIsMagenta, 5.0))
      << "the new picture was not drawn; the game said: " << game_->Errors();
  Shot("picture-reloaded");
  Quit();
}

}  // namespace
