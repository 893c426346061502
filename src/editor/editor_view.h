// EditorView: the editor's panels as a scene tree — floor list, board, palette, inspector, problems.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_session.h"
#include "editor/palette_lines.h"
#include "platform/scene.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace editor {

// Builds the editor's objects once under a canvas of kScreen layout units and keeps them
// up to date with the session (Refresh): board pictures, cost previews, problem marks, lists.
// Points are layout units from the bottom-left corner, as the window reports them; Press,
// Drag and Release route them to the board or run the control under them.
class EditorView {
 public:
  static constexpr platform::Vector2Int kScreen{1280, 960};
  static constexpr float kCell = 64.0f;
  static constexpr platform::Vector2 kBoardOrigin{288.0f, 136.0f};

  EditorView(platform::Scene& scene, EditorSession& session);

  void Refresh();
  // A press, drag and release of the pointer; `secondary` for the mouse's right button, which
  // erases on the board and does nothing elsewhere.
  void Press(platform::Vector2 point, bool secondary = false);
  void Drag(platform::Vector2 point);
  void Release(platform::Vector2 point);
  // Wheel notches at a point (positive away from the user): over the palette, they scroll it.
  void Wheel(platform::Vector2 point, float notches);

  // Where the text being typed is shown, for the window's input method (nothing when none is).
  std::optional<platform::ScreenRect> TypingArea() const;
  // The palette's first line shown, and how far it can scroll.
  std::size_t PaletteTop() const { return paletteTop_; }
  std::size_t PaletteMaxTop() const;
  // Where the problem list shows its i-th problem, when it does.
  std::optional<platform::Vector2> ProblemCentre(std::size_t i) const;
  // The centres of the floor name's and the search's fields.
  static platform::Vector2 FloorNameCentre();
  static platform::Vector2 SearchCentre();

  // The board cell under a point.
  static std::optional<Cell> CellAt(platform::Vector2 point);
  // The centre of a cell, for tests and scripted clicks.
  static platform::Vector2 CellCentre(Cell cell);
  // The centre of a row of the floor list (0 the top row shown).
  static platform::Vector2 FloorRowCentre(std::size_t row);
  // The centre of the palette entry of an element, when it is shown.
  std::optional<platform::Vector2> PaletteCentre(const std::string& tileID) const;

  // The centre of the inspected element's i-th number, and of the hero's (0 hp, 1 atk, 2 def):
  // a click there types it.
  std::optional<platform::Vector2> NumberCentre(std::size_t i) const;
  platform::Vector2 HeroNumberCentre(std::size_t i) const { return heroNumberRects_[i % 3].Center(); }

  platform::SceneObject& Root() { return *root_; }

 private:
  struct CellView {
    platform::Image* ground = nullptr;
    platform::Image* picture = nullptr;
    platform::Text* cost = nullptr;
    platform::Text* mark = nullptr;
  };
  struct Control {
    platform::ScreenRect rect;
    std::function<void()> action;
  };
  // One line of the palette's view: a group's name or a row of element icons.
  struct PaletteSlot {
    platform::Text* label = nullptr;
    std::vector<platform::Image*> icons;
    std::vector<platform::Image*> frames;
  };
  // A press on the palette: a tap picks the element under it, a drag scrolls.
  struct PaletteDrag {
    platform::Vector2 start;
    std::size_t top = 0;
    bool moved = false;
  };

  platform::SceneObject& Box(platform::SceneObject& parent, const std::string& name, platform::Vector2 min,
                             platform::Vector2 size);
  platform::Text& Label(platform::SceneObject& parent, const std::string& name, platform::Vector2 min,
                        platform::Vector2 size, int fontSize,
                        platform::TextAnchor anchor = platform::TextAnchor::MiddleLeft);
  platform::Image& Fill(platform::SceneObject& object, platform::Color color);
  void Button(const std::string& label, platform::Vector2 min, platform::Vector2 size, std::function<void()> action);

  void BuildBoard();
  void BuildPalette();
  void BuildLists();
  void BuildBars();
  void RefreshPalette();
  void RefreshFields();
  void ScrollPaletteTo(std::size_t top);
  void PlaceBox(platform::SceneObject& box, platform::Vector2 min, platform::Vector2 size);
  void RefreshBoard();
  void RefreshLists();
  void RefreshInspector();
  void RefreshHeroLine();
  // The inspector's lines of numbers (the first `firstLine` of them on the first line, the rest
  // on the next) under `linesAbove` lines; each number's rect is kept for clicks.
  std::string NumberLines(const std::vector<std::pair<std::string, std::int64_t>>& numbers, std::size_t firstLine,
                          int linesAbove);
  // The inspector's lines that `text` takes; the hint for its numbers' keys.
  int LinesOf(const std::string& text) const;
  std::string NumberHint() const;
  // The inspected element's number under a point, when it is the mod's own.
  std::optional<std::size_t> NumberAt(platform::Vector2 point) const;
  // Where the number being typed is shown, and its field's ground placed there.
  std::optional<platform::ScreenRect> TypedNumberRect() const;

  EditorSession& session_;
  platform::SceneObject* root_ = nullptr;
  std::vector<CellView> cells_;
  std::vector<Control> controls_;
  std::vector<std::pair<std::string, platform::ScreenRect>> palette_;  // the icons shown
  std::vector<PaletteSlot> paletteSlots_;
  std::vector<PaletteLine> paletteLines_;
  std::string paletteSearch_;
  std::size_t paletteTop_ = 0;
  std::optional<PaletteDrag> paletteDrag_;
  platform::Image* paletteThumb_ = nullptr;
  platform::Text* searchText_ = nullptr;
  platform::Image* searchGround_ = nullptr;
  platform::Text* nameText_ = nullptr;
  platform::Image* nameGround_ = nullptr;
  std::vector<platform::Text*> floorRows_;
  std::vector<platform::Image*> floorRowGrounds_;
  std::vector<platform::Text*> problemRows_;
  std::vector<platform::ScreenRect> problemRects_;  // where each row is shown (empty when not)
  std::vector<platform::Image*> toolGrounds_;
  platform::SceneObject* selection_[4] = {};
  std::size_t floorListTop_ = 0;
  platform::Text* title_ = nullptr;
  platform::Text* heroLine_ = nullptr;
  platform::Image* heroGround_ = nullptr;
  platform::Text* status_ = nullptr;
  platform::Text* inspector_ = nullptr;
  platform::Image* numberGround_ = nullptr;
  platform::Image* heroNumberGround_ = nullptr;
  std::vector<platform::ScreenRect> numberRects_;  // the inspected element's numbers, by index
  platform::ScreenRect heroNumberRects_[3];
  bool dragging_ = false;
};

}  // namespace editor
