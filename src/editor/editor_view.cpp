// EditorView: building the editor's panels from scene objects and routing pointer input to them.
#include "editor/editor_view.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/ui/ui_canvas.h"

namespace editor {
namespace {

using platform::Color;
using platform::TextAnchor;
using platform::Vector2;

constexpr Color kPage{0.09f, 0.10f, 0.14f, 1.0f};
constexpr Color kPanel{0.13f, 0.15f, 0.20f, 1.0f};
constexpr Color kGround{0.20f, 0.22f, 0.27f, 1.0f};
constexpr Color kGroundAlt{0.22f, 0.24f, 0.29f, 1.0f};
constexpr Color kProblem{0.75f, 0.18f, 0.18f, 1.0f};
constexpr Color kHint{0.62f, 0.52f, 0.16f, 1.0f};
constexpr Color kSelected{0.25f, 0.45f, 0.80f, 1.0f};
constexpr Color kText{0.93f, 0.92f, 0.87f, 1.0f};
constexpr Color kDim{0.62f, 0.64f, 0.70f, 1.0f};
constexpr Color kButton{0.24f, 0.27f, 0.35f, 1.0f};
constexpr Color kNone{0.0f, 0.0f, 0.0f, 0.0f};

constexpr std::size_t kFloorRows = 14;
constexpr std::size_t kProblemRows = 12;
constexpr float kIcon = 27.0f;
constexpr float kIconStep = 29.0f;
constexpr int kIconsPerRow = 9;

std::string ToolName(EditorTool tool) {
  switch (tool) {
    case EditorTool::Brush:
      return "Brush B";
    case EditorTool::Eraser:
      return "Eraser E";
    case EditorTool::Rectangle:
      return "Rectangle R";
    case EditorTool::Fill:
      return "Fill F";
    case EditorTool::Eyedropper:
      return "Pick I";
  }
  return "";
}

std::string CostText(const MonsterCost& cost) {
  if (cost.cost == 2147483647) return "???";
  return std::to_string(cost.cost);
}

}  // namespace

EditorView::EditorView(platform::Scene& scene, EditorSession& session) : session_(session) {
  root_ = &scene.Root().CreateChild("EditorCanvas");
  auto* canvas = root_->AddComponent<platform::Canvas>();
  canvas->pixelSize = kScreen;
  canvas->referenceResolution = {static_cast<float>(kScreen.x), static_cast<float>(kScreen.y)};
  root_->Rect().size = canvas->referenceResolution;
  Fill(*root_, kPage);
  BuildBars();
  BuildBoard();
  BuildPalette();
  BuildLists();
  Refresh();
}

platform::SceneObject& EditorView::Box(platform::SceneObject& parent, const std::string& name, Vector2 min,
                                       Vector2 size) {
  platform::SceneObject& box = parent.CreateChild(name);
  // Every box hangs from the canvas's centre, so `min` is a screen position.
  const Vector2 centre{min.x + size.x / 2 - kScreen.x / 2.0f, min.y + size.y / 2 - kScreen.y / 2.0f};
  box.Rect() = platform::RectGeometry{centre, size, {0.5f, 0.5f}, std::nullopt};
  return box;
}

platform::Image& EditorView::Fill(platform::SceneObject& object, Color color) {
  auto* image = object.AddComponent<platform::Image>();
  image->color = color;
  return *image;
}

platform::Text& EditorView::Label(platform::SceneObject& parent, const std::string& name, Vector2 min, Vector2 size,
                                  int fontSize, TextAnchor anchor) {
  auto* text = Box(parent, name, min, size).AddComponent<platform::Text>();
  text->fontSize = fontSize;
  text->color = kText;
  text->alignment = anchor;
  text->richText = false;
  return *text;
}

void EditorView::Button(const std::string& label, Vector2 min, Vector2 size, std::function<void()> action) {
  platform::SceneObject& box = Box(*root_, "Button " + label, min, size);
  Fill(box, kButton);
  Label(*root_, "Label " + label, min, size, 15, TextAnchor::MiddleCenter).text = label;
  controls_.push_back({{min, size}, std::move(action)});
}

void EditorView::BuildBars() {
  title_ = &Label(*root_, "Title", {16, 916}, {1248, 36}, 22);
  heroGround_ = &Fill(Box(*root_, "HeroGround", {284, 868}, {712, 40}), kNone);
  heroLine_ = &Label(*root_, "Hero", {288, 868}, {704, 40}, 17);
  controls_.push_back({{{284, 868}, {712, 40}}, [this] { session_.ChooseHero(!session_.HeroChosen()); }});
  status_ = &Label(*root_, "Status", {288, 16}, {704, 28}, 15);
  status_->color = kDim;
  const EditorTool tools[] = {EditorTool::Brush, EditorTool::Eraser, EditorTool::Rectangle, EditorTool::Fill,
                              EditorTool::Eyedropper};
  for (std::size_t i = 0; i < std::size(tools); ++i) {
    const Vector2 min{288.0f + static_cast<float>(i) * 142.0f, 60.0f};
    platform::SceneObject& ground = Box(*root_, "Tool " + ToolName(tools[i]), min, {134, 56});
    toolGrounds_.push_back(&Fill(ground, kButton));
    Label(*root_, "ToolLabel", min, {134, 56}, 17, TextAnchor::MiddleCenter).text = ToolName(tools[i]);
    const EditorTool tool = tools[i];
    controls_.push_back({{min, {134, 56}}, [this, tool] { session_.SelectTool(tool); }});
  }
}

void EditorView::BuildBoard() {
  platform::SceneObject& board = Box(*root_, "Board", kBoardOrigin, {kCell * kFloorSize, kCell * kFloorSize});
  (void)board;
  cells_.resize(static_cast<std::size_t>(kFloorSize * kFloorSize));
  for (int x = 0; x < kFloorSize; ++x) {
    for (int y = 0; y < kFloorSize; ++y) {
      const Vector2 min{kBoardOrigin.x + x * kCell, kBoardOrigin.y + y * kCell};
      CellView& view = cells_[static_cast<std::size_t>(x * kFloorSize + y)];
      view.ground = &Fill(Box(*root_, fmt::format("Cell {},{}", x, y), min, {kCell, kCell}), kGround);
      platform::SceneObject& picture = Box(*root_, "Picture", {min.x + 4, min.y + 4}, {kCell - 8, kCell - 8});
      view.picture = picture.AddComponent<platform::Image>();
      view.picture->preserveAspect = true;
      view.cost = &Label(*root_, "Cost", {min.x + 2, min.y + 1}, {kCell - 4, 18}, 14, TextAnchor::LowerRight);
      view.mark = &Label(*root_, "Mark", {min.x + 3, min.y + kCell - 19}, {kCell - 6, 18}, 13, TextAnchor::UpperLeft);
    }
  }
  for (platform::SceneObject*& bar : selection_) {
    bar = &Box(*root_, "Selection", {0, 0}, {1, 1});
    Fill(*bar, Color{0.45f, 0.7f, 1.0f, 1.0f});
  }
}

void EditorView::BuildPalette() {
  Fill(Box(*root_, "PalettePanel", {1000, 340}, {272, 568}), kPanel);
  float y = 900.0f;
  for (const PaletteGroup group : {PaletteGroup::Terrain, PaletteGroup::Stairs, PaletteGroup::DoorsAndKeys,
                                   PaletteGroup::Items, PaletteGroup::Monsters, PaletteGroup::Characters}) {
    const std::vector<const CatalogElement*> elements = session_.Tower().Catalog().Group(group);
    if (elements.empty()) continue;
    y -= 18.0f;
    Label(*root_, "Group", {1004, y}, {264, 18}, 13).text = std::string(PaletteGroupName(group));
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (i % kIconsPerRow == 0) y -= kIconStep;
      const Vector2 min{1004.0f + static_cast<float>(i % kIconsPerRow) * kIconStep, y};
      paletteFrames_.push_back(&Fill(Box(*root_, "Frame", {min.x - 1, min.y - 1}, {kIcon + 2, kIcon + 2}), kNone));
      platform::SceneObject& icon = Box(*root_, "Palette " + elements[i]->record->tileID, min, {kIcon, kIcon});
      auto* image = icon.AddComponent<platform::Image>();
      image->SetSprite(elements[i]->record->icon);
      image->preserveAspect = true;
      const std::string tileID = elements[i]->record->tileID;
      palette_.emplace_back(tileID, platform::ScreenRect{min, {kIcon, kIcon}});
      controls_.push_back({{min, {kIcon, kIcon}}, [this, tileID] { session_.SelectElement(tileID); }});
    }
  }
  Fill(Box(*root_, "InspectorPanel", {1000, 136}, {272, 196}), kPanel);
  inspector_ = &Label(*root_, "Inspector", {1008, 140}, {260, 188}, 13, TextAnchor::UpperLeft);
  inspector_->lineSpacing = 1.3f;
}

void EditorView::BuildLists() {
  Fill(Box(*root_, "FloorPanel", {8, 470}, {272, 438}), kPanel);
  Label(*root_, "FloorsTitle", {16, 880}, {256, 24}, 16).text = "Floors";
  for (std::size_t i = 0; i < kFloorRows; ++i) {
    const Vector2 min{12.0f, 850.0f - static_cast<float>(i) * 26.0f};
    floorRowGrounds_.push_back(&Fill(Box(*root_, "FloorRow", min, {264, 24}), kNone));
    floorRows_.push_back(&Label(*root_, "FloorName", {min.x + 6, min.y}, {252, 24}, 15));
    controls_.push_back({{min, {264, 24}}, [this, i] { session_.SelectFloor(floorListTop_ + i); }});
  }
  const std::pair<const char*, std::function<void()>> buttons[] = {
      {"+", [this] { session_.AddFloor(); }},         {"Copy", [this] { session_.DuplicateFloor(); }},
      {"Delete", [this] { session_.DeleteFloor(); }}, {"▲", [this] { session_.MoveFloor(1); }},
      {"▼", [this] { session_.MoveFloor(-1); }},
  };
  for (std::size_t i = 0; i < std::size(buttons); ++i) {
    Button(buttons[i].first, {12.0f + static_cast<float>(i) * 53.0f, 478}, {49, 26}, buttons[i].second);
  }
  Fill(Box(*root_, "ProblemPanel", {8, 136}, {272, 326}), kPanel);
  Label(*root_, "ProblemsTitle", {16, 432}, {256, 24}, 16).text = "Problems";
  for (std::size_t i = 0; i < kProblemRows; ++i) {
    const Vector2 min{12.0f, 404.0f - static_cast<float>(i) * 22.0f};
    problemRows_.push_back(&Label(*root_, "Problem", min, {264, 22}, 13));
    controls_.push_back({{min, {264, 22}}, [this, i] {
                           if (i < session_.Problems().size()) session_.SelectCell(session_.Problems()[i].cell);
                         }});
  }
}

void EditorView::Refresh() {
  const TowerEditor& tower = session_.Tower();
  if (tower.FloorCount() == 0) return;
  const EditedFloor& floor = tower.Floor(session_.Slot());
  title_->text = fmt::format("{} · floor {} {}{}", tower.Content().modName, floor.layerIndex, floor.layerName,
                             tower.HasUnsavedChanges() ? " *" : "");
  const model::PlayerAttributes& hero = session_.Hero();
  heroLine_->text =
      fmt::format("Arriving hero   HP {}  ATK {}  DEF {}      floor total {}{}", hero.hp, hero.atk, hero.def,
                  session_.Costs().total,
                  session_.Costs().unbeatable > 0 ? fmt::format("   ({} cannot be beaten)", session_.Costs().unbeatable)
                                                  : std::string());
  heroGround_->color = session_.HeroChosen() ? kButton : kNone;
  if (session_.HeroChosen()) {
    heroLine_->text += fmt::format("      ← → {}  ↑ ↓", session_.HeroNumber());
  }
  status_->text = session_.Status();
  for (std::size_t i = 0; i < toolGrounds_.size(); ++i) {
    toolGrounds_[i]->color = static_cast<std::size_t>(session_.Tool()) == i ? kSelected : kButton;
  }
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    paletteFrames_[i]->color = palette_[i].first == session_.Element() ? kSelected : kNone;
  }
  RefreshBoard();
  RefreshLists();
  RefreshInspector();
}

void EditorView::RefreshBoard() {
  const TowerEditor& tower = session_.Tower();
  const FloorDrawing& drawing = tower.Floor(session_.Slot()).drawing;
  for (int x = 0; x < kFloorSize; ++x) {
    for (int y = 0; y < kFloorSize; ++y) {
      CellView& view = cells_[static_cast<std::size_t>(x * kFloorSize + y)];
      const CatalogElement* element = tower.Catalog().Find(drawing.TileAt({x, y}));
      view.picture->SetSprite(element != nullptr ? element->record->icon : std::string());
      view.ground->color = (x + y) % 2 == 0 ? kGround : kGroundAlt;
      view.cost->text.clear();
      view.mark->text.clear();
    }
  }
  for (const MonsterCost& cost : session_.Costs().monsters) {
    CellView& view = cells_[static_cast<std::size_t>(cost.cell.x * kFloorSize + cost.cell.y)];
    view.cost->text = CostText(cost);
    view.cost->color = cost.beatable ? kText : Color{1.0f, 0.45f, 0.4f, 1.0f};
  }
  for (const auto& [cell, name] : ListenedCells(tower, session_.Slot())) {
    if (IsOnFloor(cell)) cells_[static_cast<std::size_t>(cell.x * kFloorSize + cell.y)].mark->text = "L";
  }
  for (const FloorProblem& problem : session_.Problems()) {
    if (!IsOnFloor(problem.cell)) continue;
    CellView& view = cells_[static_cast<std::size_t>(problem.cell.x * kFloorSize + problem.cell.y)];
    if (view.ground->color != kProblem) view.ground->color = problem.hint ? kHint : kProblem;
  }
  const std::optional<Cell> selected = session_.SelectedCell();
  const bool shown = selected && IsOnFloor(*selected);
  const Vector2 at =
      shown ? Vector2{kBoardOrigin.x + selected->x * kCell, kBoardOrigin.y + selected->y * kCell} : Vector2{};
  const std::pair<Vector2, Vector2> bars[] = {
      {{0, 0}, {kCell, 3}}, {{0, kCell - 3}, {kCell, 3}}, {{0, 0}, {3, kCell}}, {{kCell - 3, 0}, {3, kCell}}};
  for (std::size_t i = 0; i < std::size(bars); ++i) {
    selection_[i]->SetActive(shown);
    const Vector2 min{at.x + bars[i].first.x, at.y + bars[i].first.y};
    selection_[i]->Rect().position = {min.x + bars[i].second.x / 2 - kScreen.x / 2.0f,
                                      min.y + bars[i].second.y / 2 - kScreen.y / 2.0f};
    selection_[i]->Rect().size = bars[i].second;
  }
}

void EditorView::RefreshLists() {
  const TowerEditor& tower = session_.Tower();
  const std::size_t slot = session_.Slot();
  // The list shows the top floors first; it scrolls to keep the shown floor in view.
  const std::size_t count = tower.FloorCount();
  if (slot < floorListTop_) floorListTop_ = slot;
  if (slot >= floorListTop_ + kFloorRows) floorListTop_ = slot + 1 - kFloorRows;
  for (std::size_t i = 0; i < kFloorRows; ++i) {
    const std::size_t at = floorListTop_ + i;
    floorRows_[i]->text =
        at < count ? fmt::format("{:>3}  {}", tower.Floor(at).layerIndex, tower.Floor(at).layerName) : std::string();
    floorRowGrounds_[i]->color = at == slot ? kSelected : kNone;
  }
  const std::vector<FloorProblem>& problems = session_.Problems();
  for (std::size_t i = 0; i < kProblemRows; ++i) {
    if (i >= problems.size()) {
      problemRows_[i]->text.clear();
      continue;
    }
    const FloorProblem& problem = problems[i];
    problemRows_[i]->text = fmt::format("({},{}) {}", problem.cell.x, problem.cell.y, problem.text);
    problemRows_[i]->color = problem.hint ? Color{0.95f, 0.83f, 0.45f, 1.0f} : Color{1.0f, 0.55f, 0.5f, 1.0f};
  }
}

void EditorView::RefreshInspector() {
  const TowerEditor& tower = session_.Tower();
  const std::string tileID = session_.InspectedElement();
  std::string where = "Selected element";
  if (const std::optional<Cell> cell = session_.SelectedCell(); cell && !tower.Pick(session_.Slot(), *cell).empty()) {
    where = fmt::format("Cell ({},{})", cell->x, cell->y);
  }
  const CatalogElement* element = tower.Catalog().Find(tileID);
  if (element == nullptr) {
    inspector_->text.clear();
    return;
  }
  const model::MapElementModel& record = *element->record;
  std::string text = fmt::format("{}\n{}  ({})\n{} · {}\n", where, record.showName, record.tileID,
                                 PaletteGroupName(element->group), element->fromMod ? "this mod" : "Common, read-only");
  if (record.elementType == model::ElementType::Monster) {
    const model::MonsterAttributes& m = record.monsterAttributes;
    text += fmt::format("HP {}  ATK {}  DEF {}\ncoin {}  exp {}  crit {}  dodge {}\n", m.hp, m.atk, m.def, m.coin,
                        m.exp, m.crit, m.dodge);
    if (session_.CanEditInspected()) {
      text += fmt::format("← → choose, ↑ ↓ change: {}\n", session_.InspectedNumber());
    }
    for (std::size_t i = 0; i < m.abilities.size(); ++i) {
      text += fmt::format("ability {} {}\n", static_cast<int>(m.abilities[i]),
                          i < m.abilitiesArgs.size() ? m.abilitiesArgs[i] : std::string());
    }
    for (const MonsterCost& cost : session_.Costs().monsters) {
      if (session_.SelectedCell() && cost.cell == *session_.SelectedCell()) {
        text += fmt::format("cost {}  critical {}\n", CostText(cost), cost.critical);
      }
    }
  }
  if (const std::string key = KeyNeeded(record); !key.empty()) text += "opens with a " + key + " key\n";
  if (const std::string key = KeyGiven(record); !key.empty()) text += "gives a " + key + " key\n";
  for (const model::EventConfig& event : record.EnterEvents) text += "on enter: " + event.args + "\n";
  for (const model::EventConfig& event : record.ArrivedEvents) text += "on arrival: " + event.args + "\n";
  if (const std::optional<Cell> cell = session_.SelectedCell()) {
    for (const auto& [listened, name] : ListenedCells(tower, session_.Slot())) {
      if (listened == *cell) text += "listener: " + name + "\n";
    }
  }
  inspector_->text = std::move(text);
}

std::optional<Cell> EditorView::CellAt(Vector2 point) {
  const float fx = (point.x - kBoardOrigin.x) / kCell;
  const float fy = (point.y - kBoardOrigin.y) / kCell;
  if (fx < 0 || fy < 0) return std::nullopt;
  const Cell cell{static_cast<int>(fx), static_cast<int>(fy)};
  if (!IsOnFloor(cell)) return std::nullopt;
  return cell;
}

Vector2 EditorView::CellCentre(Cell cell) {
  return {kBoardOrigin.x + (static_cast<float>(cell.x) + 0.5f) * kCell,
          kBoardOrigin.y + (static_cast<float>(cell.y) + 0.5f) * kCell};
}

Vector2 EditorView::FloorRowCentre(std::size_t row) { return {144.0f, 862.0f - static_cast<float>(row) * 26.0f}; }

std::optional<Vector2> EditorView::PaletteCentre(const std::string& tileID) const {
  for (const auto& [id, rect] : palette_) {
    if (id == tileID) return rect.Center();
  }
  return std::nullopt;
}

void EditorView::Press(Vector2 point) {
  if (const std::optional<Cell> cell = CellAt(point)) {
    dragging_ = true;
    session_.PressCell(*cell);
  } else {
    for (const Control& control : controls_) {
      if (control.rect.Contains(point)) {
        control.action();
        break;
      }
    }
  }
  Refresh();
}

void EditorView::Drag(Vector2 point) {
  if (!dragging_) return;
  if (const std::optional<Cell> cell = CellAt(point)) {
    session_.DragCell(*cell);
    Refresh();
  }
}

void EditorView::Release(Vector2 point) {
  if (!dragging_) return;
  dragging_ = false;
  const std::optional<Cell> cell = CellAt(point);
  session_.ReleaseCell(cell.value_or(session_.SelectedCell().value_or(Cell{})));
  Refresh();
}

}  // namespace editor
