// Benchmarks of the floor editor after one edit: the board's panels with their cost previews
// made again, drawing the editor's frame, and the check of the edited floor.
#include <optional>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "app/game_scene.h"
#include "editor/editor_view.h"
#include "editor/floor_problems.h"
#include "platform/render/offscreen_screen.h"
#include "platform/runtime.h"

namespace {

// Base's second floor open in the editor (never saved), with its panels built.
class OpenedBase {
 public:
  OpenedBase() : session_(Open()), view_(scene_, session_) {
    slot_ = *session_.Tower().SlotOf(2);
    session_.SelectFloor(slot_);
  }
  editor::EditorSession& Session() { return session_; }
  editor::EditorView& View() { return view_; }
  platform::Scene& Scene() { return scene_; }
  std::size_t Slot() const { return slot_; }
  // An edit that changes the floor each time: a slime and a wall in turn on an empty cell.
  void Edit(bool even) {
    if (!session_.Tower().Paint(slot_, {{1, 3}}, even ? "绿色史莱姆" : "石墙")) throw std::runtime_error("no edit");
  }

 private:
  static editor::TowerEditor Open() {
    std::string error;
    std::optional<editor::EditorContent> content =
        editor::LoadEditorContent("Base", "Common", stairwise::GameScene::AssetRoots(std::nullopt), error);
    if (!content) throw std::runtime_error(error);
    std::optional<editor::TowerEditor> tower = editor::TowerEditor::Open(std::move(*content), error);
    if (!tower) throw std::runtime_error(error);
    return std::move(*tower);
  }

  platform::Runtime runtime_;
  platform::Runtime::Scope current_{runtime_};
  platform::Scene scene_{runtime_, "Editor"};
  editor::EditorSession session_;
  editor::EditorView view_;
  std::size_t slot_ = 0;
};

// Costs, problems and every panel after an edit (what the window does before it draws).
void BM_RefreshBoardWithPreviewsAfterAnEdit(benchmark::State& state) {
  OpenedBase base;
  bool even = false;
  for (auto _ : state) {
    base.Edit(even = !even);
    base.Session().Refresh();
    base.View().Refresh();
  }
}
BENCHMARK(BM_RefreshBoardWithPreviewsAfterAnEdit)->Unit(benchmark::kMicrosecond);

// The editor's whole frame drawn by the software renderer (a window's accelerated renderer is
// faster), pictures cached.
void BM_DrawEditorFrame(benchmark::State& state) {
  OpenedBase base;
  const platform::AssetLoader assets(stairwise::GameScene::AssetRoots(std::nullopt));
  platform::OffscreenScreen screen(editor::EditorView::kScreen, assets, stairwise::GameScene::FontFile());
  screen.DrawFrame(base.Scene().Root());
  for (auto _ : state) screen.DrawFrame(base.Scene().Root());
}
BENCHMARK(BM_DrawEditorFrame)->Unit(benchmark::kMicrosecond);

// The check of the edited floor alone.
void BM_CheckOneFloorAfterAnEdit(benchmark::State& state) {
  OpenedBase base;
  bool even = false;
  for (auto _ : state) {
    base.Edit(even = !even);
    benchmark::DoNotOptimize(editor::CheckFloor(base.Session().Tower(), base.Slot()));
  }
}
BENCHMARK(BM_CheckOneFloorAfterAnEdit)->Unit(benchmark::kMicrosecond);

}  // namespace
