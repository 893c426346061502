// `stairwise edit` in a real window under Xvfb, driven with xdotool: paint a wall and a monster,
// save, play-test with F5, walk into the monster, and Escape back to the editor as it was; erase
// with the right button and type a floor's name.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "editor/editor_view.h"
#include "editor/support/editor_fixture.h"
#include "support/xvfb_display.h"
#include "platform/png.h"
#include "platform/runtime.h"

namespace {

namespace fs = std::filesystem;
using editor::EditorView;

bool Greenish(platform::RgbPixel pixel) { return pixel.g > pixel.r + 40 && pixel.g > pixel.b + 40; }

class EditorWindowTest : public testing::Test {
 protected:
  // A layout point of the editor as a point of its window.
  std::pair<int, int> InWindow(platform::Vector2 point) const {
    const float scale = static_cast<float>(editorWindow.width) / static_cast<float>(EditorView::kScreen.x);
    return {static_cast<int>(point.x * scale),
            static_cast<int>((static_cast<float>(EditorView::kScreen.y) - point.y) * scale)};
  }
  bool ClickAt(platform::Vector2 point) {
    const auto [x, y] = InWindow(point);
    return display.Click(editorWindow, x, y);
  }
  // A right-button drag through the points (one point: a right click).
  bool RightDrag(const std::vector<platform::Vector2>& points) {
    std::vector<std::string> steps;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const auto [x, y] = InWindow(points[i]);
      for (const std::string& word :
           {std::string("mousemove"), std::string("--window"), editorWindow.id, std::to_string(x), std::to_string(y)}) {
        steps.push_back(word);
      }
      if (i == 0) steps.insert(steps.end(), {"mousedown", "3"});
    }
    steps.insert(steps.end(), {"mouseup", "3"});
    return display.Tool(steps).has_value();
  }
  // Starts the editor on the copied Base and waits for its palette.
  std::unique_ptr<test_support::ChildProcess> StartEditor(platform::Vector2 shownPoint) {
    fs::create_directories(folder.Path() / "editor");
    auto process = std::make_unique<test_support::ChildProcess>(
        std::vector<std::string>{STAIRWISE_EXECUTABLE, "edit", "Base", "--mods", mod.Roots().front(), "--data",
                                 (folder.Path() / "data").string()},
        test_support::ChangedEnvironment({"DISPLAY=" + display.Name(), "ASAN_OPTIONS=detect_leaks=0"},
                                         {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}),
        folder.Path() / "editor");
    const std::optional<test_support::WindowPlace> found = display.FindWindow("^Stairwise editor");
    if (!found) {
      ADD_FAILURE() << process->Errors();
      return nullptr;
    }
    editorWindow = *found;
    if (!WaitFor([&](const auto& s) { return Greenish(EditorPixel(s, shownPoint)); })) {
      ADD_FAILURE() << "no palette shown";
      return nullptr;
    }
    return process;
  }
  platform::RgbPixel EditorPixel(const test_support::XvfbScreen& screen, platform::Vector2 point) const {
    const auto [x, y] = InWindow(point);
    return screen.Pixel(editorWindow.left + x, editorWindow.top + y);
  }
  template <typename Test>
  std::optional<test_support::XvfbScreen> WaitFor(Test test, double seconds = 30.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      std::optional<test_support::XvfbScreen> screen = display.Screen();
      if (screen && test(*screen)) return screen;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }
  void Shot(const test_support::XvfbScreen& screen, const test_support::WindowPlace& window, const std::string& name) {
    const char* shots = std::getenv("STAIRWISE_EDITOR_SHOTS");
    if (shots == nullptr) return;
    const std::vector<std::uint8_t> png =
        platform::EncodePng(screen.Crop(window.left, window.top, window.width, window.height));
    std::ofstream out(fs::path(shots) / (name + ".png"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  test_support::TempFolder folder{"editor-window"};
  test_support::XvfbDisplay display{folder.Path()};
  editor_test::CopiedMod mod{"Base"};
  test_support::WindowPlace editorWindow;
};

TEST_F(EditorWindowTest, PaintSavePlayTestAndComeBack) {
  std::string reason;
  if (!display.Start(reason)) GTEST_SKIP() << "no real-window test: " << reason;
  // Where the panels put the palette entries, from the same layout headless.
  platform::Scene layoutScene{platform::Runtime::Current(), "Layout"};
  editor::EditorSession layoutSession(mod.Open());
  const EditorView layout(layoutScene, layoutSession);
  const std::optional<platform::Vector2> wall = layout.PaletteCentre("石墙");
  const std::optional<platform::Vector2> slime = layout.PaletteCentre("绿色史莱姆");
  ASSERT_TRUE(wall && slime);

  fs::create_directories(folder.Path() / "editor");
  test_support::ChildProcess editorProcess(
      {STAIRWISE_EXECUTABLE, "edit", "Base", "--mods", mod.Roots().front(), "--data",
       (folder.Path() / "data").string()},
      test_support::ChangedEnvironment({"DISPLAY=" + display.Name(), "ASAN_OPTIONS=detect_leaks=0"},
                                       {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}),
      folder.Path() / "editor");
  std::optional<test_support::WindowPlace> found = display.FindWindow("^Stairwise editor");
  ASSERT_TRUE(found) << editorProcess.Errors();
  editorWindow = *found;
  ASSERT_TRUE(WaitFor([&](const auto& s) { return Greenish(EditorPixel(s, *slime)); })) << "no palette shown";

  // Floor 2: a wall at (3, 3) and a slime at (1, 3), then saved.
  ASSERT_TRUE(ClickAt(EditorView::FloorRowCentre(1)));
  ASSERT_TRUE(ClickAt(*wall));
  ASSERT_TRUE(ClickAt(EditorView::CellCentre({3, 3})));
  ASSERT_TRUE(ClickAt(*slime));
  ASSERT_TRUE(ClickAt(EditorView::CellCentre({1, 3})));
  std::optional<test_support::XvfbScreen> painted = WaitFor([&](const auto& s) {
    return Greenish(EditorPixel(s, EditorView::CellCentre({1, 3})));
  });
  ASSERT_TRUE(painted) << "the slime was not painted";
  Shot(*painted, editorWindow, "window_editor_painted");
  ASSERT_TRUE(display.Key(editorWindow, "ctrl+s"));
  const fs::path floorFile = fs::path(mod.Roots().front()) / "ModsConfig" / "Base" / "Layer" / "floor_02.layer.json";
  const auto saved = [&] { return editor_test::ReadFile(floorFile).find("\"#1##杰#..y1#\"") != std::string::npos; };
  for (int i = 0; i < 100 && !saved(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(saved()) << "the save did not write the painted row";

  // The hero starts below the slime (the eyedropper selects the empty cell) and walks into it.
  ASSERT_TRUE(display.Key(editorWindow, "i"));
  ASSERT_TRUE(ClickAt(EditorView::CellCentre({1, 2})));
  ASSERT_TRUE(display.Key(editorWindow, "F5"));
  const std::optional<test_support::WindowPlace> play = display.FindWindow("^Stairwise play-test$");
  ASSERT_TRUE(play) << editorProcess.Errors();
  const float scale = static_cast<float>(play->width) / 540.0f;
  // The game board's cell (1, 3): 48-pixel cells from (6, 132), top row first.
  const auto slimeInGame = [&](const test_support::XvfbScreen& s) {
    return s.Pixel(play->left + static_cast<int>(78 * scale), play->top + static_cast<int>(492 * scale));
  };
  std::optional<test_support::XvfbScreen> before = WaitFor([&](const auto& s) { return Greenish(slimeInGame(s)); });
  ASSERT_TRUE(before) << "the play-test does not show the slime above the hero";
  Shot(*before, *play, "window_playtest_before");
  ASSERT_TRUE(display.Key(*play, "Up"));
  std::optional<test_support::XvfbScreen> after = WaitFor([&](const auto& s) { return !Greenish(slimeInGame(s)); });
  ASSERT_TRUE(after) << "the hero did not fight the slime";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  if (const std::optional<test_support::XvfbScreen> settled = display.Screen()) {
    Shot(*settled, *play, "window_playtest_after");
  }

  // Escape ends the play-test; the editor's board is as it was, slime included.
  ASSERT_TRUE(display.Key(*play, "Escape"));
  found = display.FindWindow("^Stairwise editor");
  ASSERT_TRUE(found);
  editorWindow = *found;
  std::optional<test_support::XvfbScreen> back = WaitFor([&](const auto& s) {
    return Greenish(EditorPixel(s, EditorView::CellCentre({1, 3})));
  });
  ASSERT_TRUE(back) << "the editor did not come back with its board";
  Shot(*back, editorWindow, "window_editor_back");
  ASSERT_TRUE(display.Key(editorWindow, "Escape"));  // nothing unsaved: leaves at once
  EXPECT_EQ(editorProcess.Wait(10.0), 0) << editorProcess.Errors();
}

TEST_F(EditorWindowTest, TheRightButtonErasesAndAFloorsNameIsTyped) {
  std::string reason;
  if (!display.Start(reason)) GTEST_SKIP() << "no real-window test: " << reason;
  platform::Scene layoutScene{platform::Runtime::Current(), "Layout"};
  editor::EditorSession layoutSession(mod.Open());
  const EditorView layout(layoutScene, layoutSession);
  const std::optional<platform::Vector2> slime = layout.PaletteCentre("绿色史莱姆");
  ASSERT_TRUE(slime);
  std::unique_ptr<test_support::ChildProcess> editorProcess = StartEditor(*slime);
  ASSERT_TRUE(editorProcess);

  // Floor 2's bottom row is wall from (1, 0) to (3, 0): a right click and a right drag clear it.
  ASSERT_TRUE(ClickAt(EditorView::FloorRowCentre(1)));
  const std::vector<platform::Vector2> row = {EditorView::CellCentre({1, 0}), EditorView::CellCentre({2, 0}),
                                              EditorView::CellCentre({3, 0})};
  // An empty cell shows the board's ground, a dark blue grey; a wall's stones are lighter.
  const auto empty = [&](const test_support::XvfbScreen& s, platform::Vector2 point) {
    const platform::RgbPixel pixel = EditorPixel(s, point);
    return pixel.r >= 40 && pixel.r < 70 && pixel.g < 75 && pixel.b > pixel.r + 8 && pixel.b < 90;
  };
  const std::optional<test_support::XvfbScreen> walls =
      WaitFor([&](const auto& s) { return !empty(s, row[0]) && !empty(s, row[1]) && !empty(s, row[2]); });
  ASSERT_TRUE(walls) << "floor 2 is not shown with its bottom walls";
  ASSERT_TRUE(RightDrag({row[0]}));
  ASSERT_TRUE(RightDrag({row[1], row[2]}));
  std::optional<test_support::XvfbScreen> erased =
      WaitFor([&](const auto& s) { return empty(s, row[0]) && empty(s, row[1]) && empty(s, row[2]); });
  ASSERT_TRUE(erased) << "the right button did not erase the walls";

  // The floor's name: a click on its field, the old name taken back, a new one typed.
  ASSERT_TRUE(ClickAt(EditorView::FloorNameCentre()));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(display.Key(editorWindow, "BackSpace"));
  // xdotool types a character that no key has by giving a spare key its symbol for a moment;
  // two such characters in a row may both read as the second when the editor is slow to take
  // the first, so the Chinese character goes alone and is given time.
  ASSERT_TRUE(display.Tool({"type", "--delay", "400", "北"}).has_value());
  ASSERT_TRUE(display.Tool({"type", "--delay", "50", " 2"}).has_value());
  ASSERT_TRUE(display.Key(editorWindow, "Return"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  if (const std::optional<test_support::XvfbScreen> typed = display.Screen()) {
    Shot(*typed, editorWindow, "window_editor_erased_renamed");
  }
  ASSERT_TRUE(display.Key(editorWindow, "ctrl+s"));
  const fs::path floorFile = fs::path(mod.Roots().front()) / "ModsConfig" / "Base" / "Layer" / "floor_02.layer.json";
  const auto saved = [&] {
    const std::string text = editor_test::ReadFile(floorFile);
    return text.find("\"layerName\": \"北 2\"") != std::string::npos;
  };
  for (int i = 0; i < 100 && !saved(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(saved()) << editor_test::ReadFile(floorFile);
  const editor::TowerEditor reread = mod.Open();
  const std::size_t second = *reread.SlotOf(2);
  for (int x = 1; x <= 3; ++x) EXPECT_EQ(reread.Pick(second, {x, 0}), "") << x;
  ASSERT_TRUE(display.Key(editorWindow, "Escape"));
  EXPECT_EQ(editorProcess->Wait(10.0), 0) << editorProcess->Errors();
}

}  // namespace
