// EditorView: building the editor's panels from scene objects and routing pointer input to them.
#include "editor/editor_view.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "editor/item_numbers.h"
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
// Fully transparent, so a ground or frame can stay in the scene and be shown or hidden by its
// colour alone.
constexpr Color kNone{0.0f, 0.0f, 0.0f, 0.0f};

constexpr Color kField{0.08f, 0.09f, 0.12f, 1.0f};

constexpr std::size_t kFloorRows = 13;
// The labels are built once, so a problem past the twelfth gets no row in the list.
constexpr std::size_t kProblemRows = 12;
// Heights grow upwards here: problem rows stack down from the top value, and none may reach below
// the bottom one.
constexpr float kProblemsTop = 428.0f;
constexpr float kProblemsBottom = 140.0f;
constexpr float kProblemWidth = 264.0f;
// Lines apart by more than the font's own height at this size, as the game's panels set theirs.
constexpr float kProblemLineSpacing = 1.45f;
constexpr float kIcon = 27.0f;
constexpr float kIconStep = 29.0f;
// Nine steps of 29 take 261 of the 264 available. The same number is handed to PaletteLines, and
// each slot holds this many icons, so a palette line must not carry more tiles than this.
constexpr std::size_t kIconsPerRow = 9;
constexpr float kGroupLine = 18.0f;

// The palette's lines lie between these heights, under its search field.
constexpr float kPaletteTop = 870.0f;
constexpr float kPaletteBottom = 346.0f;
// The area is 870 - 346 = 524 high and the lowest line is 18, so at most 29 lines fit. Recheck
// this if either height or kGroupLine changes.
constexpr std::size_t kPaletteSlots = 30;  // more than the lines that fit
const platform::ScreenRect kPaletteArea{{1000, kPaletteBottom}, {272, kPaletteTop - kPaletteBottom}};
const platform::ScreenRect kSearchField{{1004, 876}, {264, 28}};
const platform::ScreenRect kNameField{{12, 508}, {264, 26}};
// The inspector's text: its top left corner and its width.
constexpr float kInspectorLeft = 1008.0f;
// The label's box and the number rectangles in NumberLines are both measured down from here, so
// presses land on the digits only while the two agree.
constexpr float kInspectorTop = 328.0f;
constexpr float kInspectorWidth = 260.0f;
// A press that moves less than this is a tap.
constexpr float kTapSlop = 6.0f;

// A line with a group name is a heading of 18; a line without one is a row of icons, 29 high.
// Scrolling and drawing both measure with this, so they agree on what fits.
float LineHeight(const PaletteLine& line) { return line.group.empty() ? kIconStep : kGroupLine; }

// The text carries the tool's shortcut letter and also goes into the name of the tool's scene
// object.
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

// One particular cost is shown as question marks instead of digits. The board and the inspector
// both come through here, so they show a cost alike.
std::string CostText(const MonsterCost& cost) {
  if (cost.cost == 2147483647) return "???";
  return std::to_string(cost.cost);
}

}  // namespace

// The Build methods create the scene objects once, and Refresh afterwards only moves, recolours
// and refills them. Refresh has to come last because it uses pointers that the Build methods set.
// The controls' actions capture `this`, so the view must stay at its address.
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

// `min` is the lower left corner in screen units, not an offset inside `parent`. Callers therefore
// pass the canvas root even for things drawn within a panel.
platform::SceneObject& EditorView::Box(platform::SceneObject& parent, const std::string& name, Vector2 min,
                                       Vector2 size) {
  platform::SceneObject& box = parent.CreateChild(name);
  // Every box hangs from the canvas's centre, so `min` is a screen position.
  const Vector2 centre{min.x + size.x / 2 - kScreen.x / 2.0f, min.y + size.y / 2 - kScreen.y / 2.0f};
  box.Rect() = platform::RectGeometry{centre, size, {0.5f, 0.5f}, std::nullopt};
  return box;
}

// Returns the image so that callers can keep its address and recolour it during a refresh.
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
  // Floor names, search text and problem texts come through these labels, so markup characters in
  // them have to appear as typed.
  text->richText = false;
  return *text;
}

// The box and its label are drawn from the same rectangle that goes into controls_, where Press
// looks it up and runs the action.
void EditorView::Button(const std::string& label, Vector2 min, Vector2 size, std::function<void()> action) {
  platform::SceneObject& box = Box(*root_, "Button " + label, min, size);
  Fill(box, kButton);
  Label(*root_, "Label " + label, min, size, 15, TextAnchor::MiddleCenter).text = label;
  controls_.push_back({{min, size}, std::move(action)});
}

void EditorView::BuildBars() {
  title_ = &Label(*root_, "Title", {16, 916}, {1248, 36}, 22);
  heroGround_ = &Fill(Box(*root_, "HeroGround", {284, 868}, {560, 40}), kNone);
  // The size is a placeholder: RefreshInspector moves this box to the hero number being typed and
  // hides it at other times.
  heroNumberGround_ = &Fill(Box(*root_, "HeroNumberField", {0, 0}, {1, 1}), kField);
  heroLine_ = &Label(*root_, "Hero", {288, 868}, {552, 40}, 16);
  // Press tests the hero's number rectangles before the controls, so this toggle gets the presses
  // that land elsewhere on the line.
  controls_.push_back({{{284, 868}, {560, 40}}, [this] { session_.ChooseHero(!session_.HeroChosen()); }});
  Button("Slot H", {850, 872}, {68, 32}, [this] { session_.Key("h"); });
  Button("Route T", {924, 872}, {68, 32}, [this] { session_.HeroFromRoute(); });
  status_ = &Label(*root_, "Status", {288, 16}, {704, 28}, 15);
  status_->color = kDim;
  // Refresh compares an index into this list with the numeric value of the current tool, so the
  // order must match the enum's.
  const EditorTool tools[] = {EditorTool::Brush, EditorTool::Eraser, EditorTool::Rectangle, EditorTool::Fill,
                              EditorTool::Eyedropper};
  for (std::size_t i = 0; i < std::size(tools); ++i) {
    // Each button is 134 wide with a gap of 8, hence the step of 142; the fifth starts at 856 and
    // ends at 990.
    const Vector2 min{288.0f + static_cast<float>(i) * 142.0f, 60.0f};
    platform::SceneObject& ground = Box(*root_, "Tool " + ToolName(tools[i]), min, {134, 56});
    toolGrounds_.push_back(&Fill(ground, kButton));
    Label(*root_, "ToolLabel", min, {134, 56}, 17, TextAnchor::MiddleCenter).text = ToolName(tools[i]);
    // The action runs long after this loop and its array are gone, so it captures its own copy of
    // the tool.
    const EditorTool tool = tools[i];
    controls_.push_back({{min, {134, 56}}, [this, tool] { session_.SelectTool(tool); }});
  }
}

void EditorView::BuildBoard() {
  platform::SceneObject& board = Box(*root_, "Board", kBoardOrigin, {kCell * kFloorSize, kCell * kFloorSize});
  (void)board;
  // Cells are stored column by column: cell (x, y) is at x * kFloorSize + y. RefreshBoard computes
  // the same index, so both must change together.
  cells_.resize(static_cast<std::size_t>(kFloorSize * kFloorSize));
  for (int x = 0; x < kFloorSize; ++x) {
    for (int y = 0; y < kFloorSize; ++y) {
      const Vector2 min{kBoardOrigin.x + x * kCell, kBoardOrigin.y + y * kCell};
      CellView& view = cells_[static_cast<std::size_t>(x * kFloorSize + y)];
      view.ground = &Fill(Box(*root_, fmt::format("Cell {},{}", x, y), min, {kCell, kCell}), kGround);
      // The picture is inset by 4 on each side, which leaves a rim of the ground's colour visible
      // around it.
      platform::SceneObject& picture = Box(*root_, "Picture", {min.x + 4, min.y + 4}, {kCell - 8, kCell - 8});
      view.picture = picture.AddComponent<platform::Image>();
      view.picture->preserveAspect = true;
      view.cost = &Label(*root_, "Cost", {min.x + 2, min.y + 1}, {kCell - 4, 18}, 14, TextAnchor::LowerRight);
      // The mark takes the upper left corner and the cost the lower right, so a cell can show
      // both.
      view.mark = &Label(*root_, "Mark", {min.x + 3, min.y + kCell - 19}, {kCell - 6, 18}, 13, TextAnchor::UpperLeft);
    }
  }
  // Four thin bars make the frame of the selected cell. RefreshBoard gives them their real places
  // and sizes.
  for (platform::SceneObject*& bar : selection_) {
    bar = &Box(*root_, "Selection", {0, 0}, {1, 1});
    Fill(*bar, Color{0.45f, 0.7f, 1.0f, 1.0f});
  }
}

void EditorView::BuildPalette() {
  Fill(Box(*root_, "PalettePanel", {1000, 340}, {272, 568}), kPanel);
  searchGround_ = &Fill(Box(*root_, "SearchField", kSearchField.min, kSearchField.size), kField);
  searchText_ =
      &Label(*root_, "Search", {kSearchField.min.x + 6, kSearchField.min.y}, {kSearchField.size.x - 12, 28}, 14);
  controls_.push_back({kSearchField, [this] { session_.BeginTyping(TextTarget::Search); }});
  // Any slot may have to show a heading or a row of icons as the list scrolls, so each gets a
  // label and a full set of icons, and RefreshPalette activates what the line needs.
  for (std::size_t i = 0; i < kPaletteSlots; ++i) {
    PaletteSlot slot;
    slot.label = &Label(*root_, "Group", {1004, 0}, {264, kGroupLine}, 13);
    for (std::size_t k = 0; k < kIconsPerRow; ++k) {
      // A frame is 2 larger than its icon and is placed 1 down and left of it, which leaves an
      // edge of 1 all round.
      slot.frames.push_back(&Fill(Box(*root_, "Frame", {0, 0}, {kIcon + 2, kIcon + 2}), kNone));
      platform::SceneObject& icon = Box(*root_, "PaletteIcon", {0, 0}, {kIcon, kIcon});
      slot.icons.push_back(icon.AddComponent<platform::Image>());
      slot.icons.back()->preserveAspect = true;
    }
    paletteSlots_.push_back(std::move(slot));
  }
  paletteThumb_ = &Fill(Box(*root_, "PaletteThumb", {1266, kPaletteBottom}, {4, 10}), kDim);
  Fill(Box(*root_, "InspectorPanel", {1000, 136}, {272, 196}), kPanel);
  numberGround_ = &Fill(Box(*root_, "NumberField", {0, 0}, {1, 1}), kButton);
  // A label is placed by its lower left corner, so the box's height is taken off the top where the
  // text begins.
  inspector_ = &Label(*root_, "Inspector", {kInspectorLeft, kInspectorTop - 188}, {kInspectorWidth, 188}, 13,
                      TextAnchor::UpperLeft);
  // Lines a little apart, as the game's panels set theirs: the glyphs of one line never meet the next's.
  inspector_->lineSpacing = 1.5f;
}

// Does the same conversion from a screen corner to an offset from the canvas centre as Box, for an
// object that already exists.
void EditorView::PlaceBox(platform::SceneObject& box, Vector2 min, Vector2 size) {
  box.Rect().position = {min.x + size.x / 2 - kScreen.x / 2.0f, min.y + size.y / 2 - kScreen.y / 2.0f};
  box.Rect().size = size;
}

// Finds the furthest scroll position by adding heights from the last line upwards until the next
// would overflow the area. With 40 icon rows, 18 of them take 522 of 524, so the result is 22.
// When everything fits it is 0.
std::size_t EditorView::PaletteMaxTop() const {
  float height = 0.0f;
  std::size_t top = paletteLines_.size();
  while (top > 0 && height + LineHeight(paletteLines_[top - 1]) <= kPaletteTop - kPaletteBottom) {
    height += LineHeight(paletteLines_[--top]);
  }
  return top;
}

// Scrolling goes through this clamp, so the list cannot move past the point where its last line is
// in view.
void EditorView::ScrollPaletteTo(std::size_t top) { paletteTop_ = std::min(top, PaletteMaxTop()); }

void EditorView::RefreshPalette() {
  // The lines are rebuilt only when the search text differs from the last one used, or while there
  // are none, as on the first refresh. A new search starts again from the top.
  if (session_.Search() != paletteSearch_ || paletteLines_.empty()) {
    paletteSearch_ = session_.Search();
    paletteLines_ = PaletteLines(session_.Tower().Catalog(), paletteSearch_, kIconsPerRow);
    paletteTop_ = 0;
  }
  ScrollPaletteTo(paletteTop_);
  // palette_ keeps just the icons placed in this pass, so presses and PaletteCentre ignore tiles
  // that are scrolled out of view.
  palette_.clear();
  float y = kPaletteTop;
  std::size_t line = paletteTop_;
  for (PaletteSlot& slot : paletteSlots_) {
    // A line is shown only if it fits whole. Eighteen icon rows bring y from 870 to 348; a
    // nineteenth would end at 319, below 346. From then on neither y nor line moves, so the
    // remaining slots fail the same test and are hidden.
    const bool shown = line < paletteLines_.size() && y - LineHeight(paletteLines_[line]) >= kPaletteBottom;
    slot.label->Object().SetActive(shown && !paletteLines_[line].group.empty());
    for (std::size_t k = 0; k < kIconsPerRow; ++k) {
      const bool icon = shown && k < paletteLines_[line].tileIDs.size();
      slot.icons[k]->Object().SetActive(icon);
      slot.frames[k]->Object().SetActive(icon);
    }
    if (!shown) continue;
    const PaletteLine& content = paletteLines_[line++];
    y -= LineHeight(content);
    if (!content.group.empty()) {
      slot.label->text = content.group;
      PlaceBox(slot.label->Object(), {1004, y}, {264, kGroupLine});
      continue;
    }
    for (std::size_t k = 0; k < content.tileIDs.size(); ++k) {
      const Vector2 min{1004.0f + static_cast<float>(k) * kIconStep, y};
      const CatalogElement* element = session_.Tower().Catalog().Find(content.tileIDs[k]);
      // A tile the catalog does not know gets an empty sprite name.
      slot.icons[k]->SetSprite(element != nullptr ? element->record->icon : std::string());
      PlaceBox(slot.icons[k]->Object(), min, {kIcon, kIcon});
      PlaceBox(slot.frames[k]->Object(), {min.x - 1, min.y - 1}, {kIcon + 2, kIcon + 2});
      slot.frames[k]->color = content.tileIDs[k] == session_.Element() ? kSelected : kNone;
      palette_.emplace_back(content.tileIDs[k], platform::ScreenRect{min, {kIcon, kIcon}});
    }
  }
  // The thumb shows where the lines shown lie among all of them.
  const std::size_t maxTop = PaletteMaxTop();
  const float area = kPaletteTop - kPaletteBottom;
  // The share counts lines, not their heights. `line` has advanced once for each line drawn, so
  // the difference from paletteTop_ is how many are on screen.
  const float shownShare =
      paletteLines_.empty() ? 1.0f : static_cast<float>(line - paletteTop_) / static_cast<float>(paletteLines_.size());
  // With 18 of 40 lines shown the thumb is 524 * 0.45 = 235.8 high. The minimum of 24 keeps it
  // visible in a very long list.
  const float thumb = std::max(24.0f, area * std::min(1.0f, shownShare));
  const float along = maxTop == 0 ? 0.0f : static_cast<float>(paletteTop_) / static_cast<float>(maxTop);
  paletteThumb_->Object().SetActive(maxTop > 0);
  // `along` runs from 0, with the thumb at the top of the area, to 1, with it resting on the
  // bottom. For a thumb of 235.8 halfway down, its lower edge is 870 - 235.8 - 0.5 * 288.2 =
  // 490.1.
  PlaceBox(paletteThumb_->Object(), {1266, kPaletteTop - thumb - along * (area - thumb)}, {4, thumb});
}

// While a field is being typed in, it shows the session's edit text; otherwise it shows the stored
// search or floor name.
void EditorView::RefreshFields() {
  const bool searching = session_.Typing() == TextTarget::Search;
  searchGround_->color = searching ? kButton : kField;
  if (searching) {
    searchText_->text = session_.Field().Shown();
    searchText_->color = kText;
  } else {
    searchText_->text = session_.Search().empty() ? "Search…" : "Search: " + session_.Search();
    searchText_->color = session_.Search().empty() ? kDim : kText;
  }
  const bool naming = session_.Typing() == TextTarget::FloorName;
  nameGround_->color = naming ? kButton : kField;
  const TowerEditor& tower = session_.Tower();
  const std::string name = tower.FloorCount() > 0 ? tower.Floor(session_.Slot()).layerName : std::string();
  nameText_->text = "Name: " + (naming ? session_.Field().Shown() : name);
}

void EditorView::BuildLists() {
  Fill(Box(*root_, "FloorPanel", {8, 470}, {272, 438}), kPanel);
  Label(*root_, "FloorsTitle", {16, 880}, {256, 24}, 16).text = "Floors";
  for (std::size_t i = 0; i < kFloorRows; ++i) {
    // Thirteen rows, 26 apart, run from 850 down to 538, just above the name field, whose top is
    // 534. FloorRowCentre repeats these numbers.
    const Vector2 min{12.0f, 850.0f - static_cast<float>(i) * 26.0f};
    floorRowGrounds_.push_back(&Fill(Box(*root_, "FloorRow", min, {264, 24}), kNone));
    floorRows_.push_back(&Label(*root_, "FloorName", {min.x + 6, min.y}, {252, 24}, 15));
    // The action captures the row, not a floor, and adds floorListTop_ when pressed, so it follows
    // the list as it scrolls.
    controls_.push_back({{min, {264, 24}}, [this, i] { session_.SelectFloor(floorListTop_ + i); }});
  }
  nameGround_ = &Fill(Box(*root_, "NameField", kNameField.min, kNameField.size), kField);
  nameText_ = &Label(*root_, "FloorNameField", {kNameField.min.x + 6, kNameField.min.y}, {252, 26}, 15);
  controls_.push_back({kNameField, [this] { session_.BeginTyping(TextTarget::FloorName); }});
  const std::pair<const char*, std::function<void()>> buttons[] = {
      {"+", [this] { session_.AddFloor(); }},         {"Copy", [this] { session_.DuplicateFloor(); }},
      {"Delete", [this] { session_.DeleteFloor(); }}, {"▲", [this] { session_.MoveFloor(1); }},
      {"▼", [this] { session_.MoveFloor(-1); }},
  };
  // Five buttons of 49, set 53 apart, end at 273, within the panel's right edge at 280.
  for (std::size_t i = 0; i < std::size(buttons); ++i) {
    Button(buttons[i].first, {12.0f + static_cast<float>(i) * 53.0f, 478}, {49, 26}, buttons[i].second);
  }
  Fill(Box(*root_, "ProblemPanel", {8, 136}, {272, 326}), kPanel);
  Label(*root_, "ProblemsTitle", {16, 432}, {256, 24}, 16).text = "Problems";
  for (std::size_t i = 0; i < kProblemRows; ++i) {
    problemRows_.push_back(&Label(*root_, "Problem", {12, 0}, {264, 22}, 13, TextAnchor::UpperLeft));
    problemRows_.back()->lineSpacing = kProblemLineSpacing;
    // Rectangle i belongs to row i and to problem i. Press and ProblemCentre depend on the three
    // sharing an index.
    problemRects_.emplace_back();
  }
}

// Redraws the whole view from the session, and the input handlers call it after passing on what
// happened. With no floors it returns early and leaves the view as it was. RefreshHeroLine must
// come before RefreshInspector, which places the typed number's background from the hero
// rectangles.
void EditorView::Refresh() {
  const TowerEditor& tower = session_.Tower();
  if (tower.FloorCount() == 0) return;
  const EditedFloor& floor = tower.Floor(session_.Slot());
  title_->text = fmt::format("{} · floor {} {}{}", tower.Content().modName, floor.layerIndex, floor.layerName,
                             tower.HasUnsavedChanges() ? " *" : "");
  RefreshHeroLine();
  status_->text = session_.Status();
  for (std::size_t i = 0; i < toolGrounds_.size(); ++i) {
    toolGrounds_[i]->color = static_cast<std::size_t>(session_.Tool()) == i ? kSelected : kButton;
  }
  RefreshPalette();
  RefreshFields();
  RefreshBoard();
  RefreshLists();
  RefreshInspector();
}

// Builds the line piece by piece and measures it before and after each number, which yields the
// rectangles that Press tests.
void EditorView::RefreshHeroLine() {
  const model::PlayerAttributes& hero = session_.Hero();
  const bool typing = session_.Typing() == TextTarget::HeroNumber;
  const std::pair<const char*, std::int32_t> numbers[] = {{"HP", hero.hp}, {"ATK", hero.atk}, {"DEF", hero.def}};
  std::string line = "Arriving hero";
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    // The gap is added before measuring, so it stays out of the number's rectangle.
    line += "  ";
    const float start = platform::EstimateLineWidth(line, static_cast<float>(heroLine_->fontSize));
    // The number being typed is replaced by the edit text, so its rectangle widens as digits are
    // entered.
    line += fmt::format(
        "{} {}", numbers[i].first,
        typing && i == session_.HeroNumberIndex() ? session_.Field().Shown() : std::to_string(numbers[i].second));
    const float end = platform::EstimateLineWidth(line, static_cast<float>(heroLine_->fontSize));
    // 288 is the label's left edge, and 4 is added on each side. A number measured from 120 to 170
    // gets a rectangle at x 404, 58 wide.
    heroNumberRects_[i] = {{288 + start - 4, 872}, {end - start + 8, 32}};
  }
  const FloorCosts& costs = session_.Costs();
  line += fmt::format("    floor total {}{}", costs.total,
                      costs.unbeatable > 0 ? fmt::format(" ({} unbeatable)", costs.unbeatable) : std::string());
  heroGround_->color = session_.HeroChosen() ? kButton : kNone;
  if (typing) {
    line += "    Enter sets, Esc gives up";
  } else if (session_.HeroChosen()) {
    line += fmt::format("    ← → {}  ↑ ↓", session_.HeroNumber());
  }
  heroLine_->text = std::move(line);
}

// Works in layers: the first pass resets each cell's picture, ground and texts, and the later ones
// add costs, listener marks and problem colours. The reset must come first, or marks from the
// previous state would remain.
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
    // The cell is used directly as an index, so a cost must name a cell on the floor.
    CellView& view = cells_[static_cast<std::size_t>(cost.cell.x * kFloorSize + cost.cell.y)];
    view.cost->text = CostText(cost);
    view.cost->color = cost.beatable ? kText : Color{1.0f, 0.45f, 0.4f, 1.0f};
  }
  for (const auto& [cell, name] : ListenedCells(tower, session_.Slot())) {
    if (IsOnFloor(cell)) cells_[static_cast<std::size_t>(cell.x * kFloorSize + cell.y)].mark->text = "L";
  }
  for (const FloorProblem& problem : session_.Problems()) {
    // A problem whose cell is off the floor colours nothing here, but RefreshLists can still list
    // it.
    if (!IsOnFloor(problem.cell)) continue;
    CellView& view = cells_[static_cast<std::size_t>(problem.cell.x * kFloorSize + problem.cell.y)];
    // A real problem outranks a hint whatever their order: it replaces the hint's colour, and a
    // later hint cannot replace it.
    if (view.ground->color != kProblem) view.ground->color = problem.hint ? kHint : kProblem;
  }
  const std::optional<Cell> selected = session_.SelectedCell();
  const bool shown = selected && IsOnFloor(*selected);
  const Vector2 at =
      shown ? Vector2{kBoardOrigin.x + selected->x * kCell, kBoardOrigin.y + selected->y * kCell} : Vector2{};
  // Each pair is a bar's offset from the cell's corner and its size: bottom, top, left and right,
  // each 3 thick.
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
  // Scrolls just far enough to make the chosen floor the last row. With the list at 0 and floor 15
  // chosen, the top becomes 15 + 1 - 13 = 3, and rows 3 to 15 are shown.
  if (slot >= floorListTop_ + kFloorRows) floorListTop_ = slot + 1 - kFloorRows;
  for (std::size_t i = 0; i < kFloorRows; ++i) {
    const std::size_t at = floorListTop_ + i;
    floorRows_[i]->text =
        at < count ? fmt::format("{:>3}  {}", tower.Floor(at).layerIndex, tower.Floor(at).layerName) : std::string();
    floorRowGrounds_[i]->color = at == slot ? kSelected : kNone;
  }
  // A problem takes the lines its text wraps to; the rows run down the panel while they fit.
  const std::vector<FloorProblem>& problems = session_.Problems();
  float top = kProblemsTop;
  for (std::size_t i = 0; i < kProblemRows; ++i) {
    platform::Text& row = *problemRows_[i];
    // Cleared first, so a row that ends up hidden does not keep the area it had before;
    // ProblemCentre reads a height of zero as hidden.
    problemRects_[i] = {};
    row.text = i < problems.size() ? fmt::format("({},{}) {}", problems[i].cell.x, problems[i].cell.y, problems[i].text)
                                   : std::string();
    // The text must be set before this, since the height depends on how it wraps at the panel's
    // width. The extra 4 separates the rows.
    const float height = row.PreferredHeight(kProblemWidth) + 4.0f;
    // A problem that does not fit is skipped, but the loop goes on, so a shorter one after it may
    // still appear. With top at 170, a height of 40 would reach 130 and is dropped, while 26
    // reaches 144 and fits.
    if (row.text.empty() || top - height < kProblemsBottom) {
      row.text.clear();
      continue;
    }
    top -= height;
    problemRects_[i] = {{12, top}, {kProblemWidth, height}};
    PlaceBox(row.Object(), problemRects_[i].min, problemRects_[i].size);
    row.color = problems[i].hint ? Color{0.95f, 0.83f, 0.45f, 1.0f} : Color{1.0f, 0.55f, 0.5f, 1.0f};
  }
}

// Builds the text from top to bottom, because the number rectangles depend on how many lines stand
// above them. The typed number's background is placed at the end, once those rectangles are known.
void EditorView::RefreshInspector() {
  const TowerEditor& tower = session_.Tower();
  const std::string tileID = session_.InspectedElement();
  std::string where = "Selected element";
  // The heading names a cell only when something can be picked from it; with an empty cell
  // selected it stays "Selected element".
  if (const std::optional<Cell> cell = session_.SelectedCell(); cell && !tower.Pick(session_.Slot(), *cell).empty()) {
    where = fmt::format("Cell ({},{})", cell->x, cell->y);
  }
  const CatalogElement* element = tower.Catalog().Find(tileID);
  // NumberLines appends to this list, so it has to be emptied before each rebuild.
  numberRects_.clear();
  if (element == nullptr) {
    inspector_->text.clear();
    numberGround_->Object().SetActive(false);
    return;
  }
  const model::MapElementModel& record = *element->record;
  std::string text = fmt::format("{}\n{}  ({})\n{} · {}\n", where, record.showName, record.tileID,
                                 PaletteGroupName(element->group), element->fromMod ? "this mod" : "Common, read-only");
  if (record.elementType == model::ElementType::Monster) {
    const model::MonsterAttributes& m = record.monsterAttributes;
    text += NumberLines({{"HP", m.hp},
                         {"ATK", m.atk},
                         {"DEF", m.def},
                         {"coin", m.coin},
                         {"exp", m.exp},
                         {"crit", m.crit},
                         {"dodge", m.dodge}},
                        3, LinesOf(text));
    text += NumberHint();
    for (std::size_t i = 0; i < m.abilities.size(); ++i) {
      // The arguments are matched to abilities by index, and their list may be shorter; an ability
      // without one is shown with an empty text.
      text += fmt::format("ability {} {}\n", static_cast<int>(m.abilities[i]),
                          i < m.abilitiesArgs.size() ? m.abilitiesArgs[i] : std::string());
    }
    // The cost depends on the place as well as the monster, so it is shown only when the selected
    // cell has an entry.
    for (const MonsterCost& cost : session_.Costs().monsters) {
      if (session_.SelectedCell() && cost.cell == *session_.SelectedCell()) {
        text += fmt::format("cost {}  critical {}\n", CostText(cost), cost.critical);
      }
    }
  }
  if (const std::vector<ItemNumber> numbers = ItemNumbers(record); !numbers.empty()) {
    std::vector<std::pair<std::string, std::int64_t>> shown;
    for (const ItemNumber& number : numbers) shown.emplace_back(number.name, number.value);
    // Passing the full count as the first line's length puts all the item's numbers on one row.
    text += NumberLines(shown, numbers.size(), LinesOf(text));
    text += NumberHint();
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
  const std::optional<platform::ScreenRect> typed = TypedNumberRect();
  numberGround_->Object().SetActive(typed && session_.Typing() == TextTarget::Number);
  heroNumberGround_->Object().SetActive(typed && session_.Typing() == TextTarget::HeroNumber);
  if (typed)
    PlaceBox((session_.Typing() == TextTarget::Number ? numberGround_ : heroNumberGround_)->Object(), typed->min,
             typed->size);
}

// Counts the lines the text takes in the label, wrapped ones included. The final newline is
// dropped because it ends the last line instead of starting another: "a\nb\n" counts as two.
int EditorView::LinesOf(const std::string& text) const {
  std::string_view lines = text;
  if (lines.ends_with('\n')) lines.remove_suffix(1);
  return platform::EstimateLineCount(lines, static_cast<float>(inspector_->fontSize), kInspectorWidth);
}

// Gives no hint for an element that cannot be edited, and while a number is being typed explains
// the keys for that instead.
std::string EditorView::NumberHint() const {
  if (!session_.CanEditInspected()) return {};
  if (session_.Typing() == TextTarget::Number) return "type it: Enter sets, Esc gives up\n";
  std::string hint = fmt::format("← → choose, ↑ ↓ change: {}", session_.InspectedNumber());
  // The way to type a number, when the line has room for it.
  const std::string typed = hint + ", Enter types";
  return (platform::EstimateLineWidth(typed, static_cast<float>(inspector_->fontSize)) <= kInspectorWidth ? typed
                                                                                                          : hint) +
         "\n";
}

// Returns the numbers as text and, as a side effect, appends a rectangle for each to numberRects_.
// The first `firstLine` numbers share one row and the rest the next. `linesAbove` must be the
// count of lines already in the inspector, or the rectangles drift off the digits.
std::string EditorView::NumberLines(const std::vector<std::pair<std::string, std::int64_t>>& numbers,
                                    std::size_t firstLine, int linesAbove) {
  const bool typing = session_.Typing() == TextTarget::Number && session_.CanEditInspected();
  // The index is wrapped to stay within this element's numbers; the check for an empty list avoids
  // a division by zero.
  const std::size_t chosen = numbers.empty() ? 0 : session_.InspectedNumberIndex() % numbers.size();
  const float lineHeight = inspector_->LineHeight();
  std::string text;
  std::string line;
  int row = linesAbove;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (!line.empty()) line += "  ";
    const float start = platform::EstimateLineWidth(line, static_cast<float>(inspector_->fontSize));
    line +=
        numbers[i].first + " " + (typing && i == chosen ? session_.Field().Shown() : std::to_string(numbers[i].second));
    const float end = platform::EstimateLineWidth(line, static_cast<float>(inspector_->fontSize));
    // Rows are counted from zero at the top. With five lines above and a line height of 20, the
    // top is 328 - 100 = 228 and the rectangle starts at 208.
    const float top = kInspectorTop - static_cast<float>(row) * lineHeight;
    numberRects_.push_back({{kInspectorLeft + start - 3, top - lineHeight}, {end - start + 6, lineHeight}});
    if (i + 1 == firstLine || i + 1 == numbers.size()) {
      text += line + "\n";
      // A row too wide for the panel wraps, so the next one moves down by the lines it really
      // takes, and by at least one.
      row += std::max(1, platform::EstimateLineCount(line, static_cast<float>(inspector_->fontSize), kInspectorWidth));
      line.clear();
    }
  }
  return text;
}

// Relies on the rectangles of the latest refresh. The wrapped indexes stay in range, and an empty
// list returns before the remainder is taken.
std::optional<platform::ScreenRect> EditorView::TypedNumberRect() const {
  if (session_.Typing() == TextTarget::HeroNumber) return heroNumberRects_[session_.HeroNumberIndex() % 3];
  if (session_.Typing() != TextTarget::Number || numberRects_.empty()) return std::nullopt;
  return numberRects_[session_.InspectedNumberIndex() % numberRects_.size()];
}

std::optional<Vector2> EditorView::NumberCentre(std::size_t i) const {
  if (i >= numberRects_.size()) return std::nullopt;
  return numberRects_[i].Center();
}

std::optional<Cell> EditorView::CellAt(Vector2 point) {
  const float fx = (point.x - kBoardOrigin.x) / kCell;
  const float fy = (point.y - kBoardOrigin.y) / kCell;
  // Tested before the conversion to int, which cuts towards zero: a point slightly left of the
  // board, at -0.4, would otherwise count as column 0.
  if (fx < 0 || fy < 0) return std::nullopt;
  const Cell cell{static_cast<int>(fx), static_cast<int>(fy)};
  if (!IsOnFloor(cell)) return std::nullopt;
  return cell;
}

Vector2 EditorView::CellCentre(Cell cell) {
  return {kBoardOrigin.x + (static_cast<float>(cell.x) + 0.5f) * kCell,
          kBoardOrigin.y + (static_cast<float>(cell.y) + 0.5f) * kCell};
}

// Takes a row on screen, not a floor index. Row 0 spans 850 to 874, so its middle is 862; row 2 is
// at 810.
Vector2 EditorView::FloorRowCentre(std::size_t row) { return {144.0f, 862.0f - static_cast<float>(row) * 26.0f}; }

std::optional<Vector2> EditorView::PaletteCentre(const std::string& tileID) const {
  for (const auto& [id, rect] : palette_) {
    if (id == tileID) return rect.Center();
  }
  return std::nullopt;
}

// The area in which a press counts as staying in the field. It has no value when nothing is being
// typed or the number has no rectangle.
std::optional<platform::ScreenRect> EditorView::TypingArea() const {
  switch (session_.Typing()) {
    case TextTarget::FloorName:
      return kNameField;
    case TextTarget::Search:
      return kSearchField;
    case TextTarget::Number:
    case TextTarget::HeroNumber:
      return TypedNumberRect();
    case TextTarget::None:
      break;
  }
  return std::nullopt;
}

std::optional<Vector2> EditorView::ProblemCentre(std::size_t i) const {
  if (i >= problemRects_.size() || problemRects_[i].size.y <= 0.0f) return std::nullopt;
  return problemRects_[i].Center();
}

std::optional<std::size_t> EditorView::NumberAt(Vector2 point) const {
  // Rectangles exist for read-only elements too, so this check is what keeps their numbers from
  // being chosen.
  if (!session_.CanEditInspected()) return std::nullopt;
  for (std::size_t i = 0; i < numberRects_.size(); ++i) {
    if (numberRects_[i].Contains(point)) return i;
  }
  return std::nullopt;
}

Vector2 EditorView::FloorNameCentre() { return kNameField.Center(); }

Vector2 EditorView::SearchCentre() { return kSearchField.Center(); }

// Routes a press to the first match: a board cell, a number in the inspector, a hero number, the
// palette, a problem row, then the controls. The rectangles tested are those of the last refresh,
// so they match what is on screen.
void EditorView::Press(Vector2 point, bool secondary) {
  const std::optional<platform::ScreenRect> typing = TypingArea();
  const bool onField = typing && typing->Contains(point);
  // A press anywhere else ends the typing and keeps its text, as leaving a field does; a number
  // left with nothing typed is simply left.
  const bool numberTyping = session_.Typing() == TextTarget::Number || session_.Typing() == TextTarget::HeroNumber;
  // Typing ends before the press is routed, because what follows may change the cell, floor or
  // number the text belongs to. An emptied search or floor name is still kept, but an empty number
  // passes false.
  if (typing && !onField) session_.EndTyping(!(numberTyping && session_.Field().Text().empty()));
  if (const std::optional<Cell> cell = CellAt(point)) {
    dragging_ = true;
    session_.PressCell(*cell, secondary);
  } else if (secondary || onField) {
    // the right button only erases; a press on the field being typed in keeps typing
  } else if (const std::optional<std::size_t> number = NumberAt(point)) {
    // The number is chosen before typing begins, so that the edit starts on the one that was
    // pressed.
    session_.ChooseInspectedNumber(*number);
    session_.BeginTyping(TextTarget::Number);
  } else if (const auto hero = std::find_if(std::begin(heroNumberRects_), std::end(heroNumberRects_),
                                            [&](const platform::ScreenRect& rect) { return rect.Contains(point); });
             hero != std::end(heroNumberRects_)) {
    session_.ChooseHeroNumber(static_cast<std::size_t>(hero - std::begin(heroNumberRects_)));
    session_.BeginTyping(TextTarget::HeroNumber);
  } else if (kPaletteArea.Contains(point)) {
    // Nothing is selected yet: Release decides whether this was a tap. The top line at this moment
    // is stored so that Drag can scroll relative to it.
    paletteDrag_ = PaletteDrag{point, paletteTop_, false};
  } else if (const auto row = std::find_if(problemRects_.begin(), problemRects_.end(),
                                           [&](const platform::ScreenRect& rect) { return rect.Contains(point); });
             row != problemRects_.end()) {
    const auto index = static_cast<std::size_t>(row - problemRects_.begin());
    // Ending the typing above may have changed the problems since the rows were drawn, so the
    // index is checked again.
    if (index < session_.Problems().size()) session_.SelectCell(session_.Problems()[index].cell);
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
  if (paletteDrag_) {
    const float moved = point.y - paletteDrag_->start.y;
    // Once the slop is passed, the press stays a drag even if the pointer returns to its start, so
    // Release will not select a tile.
    paletteDrag_->moved = paletteDrag_->moved || std::abs(moved) > kTapSlop;
    if (!paletteDrag_->moved) return;
    // Dragging up brings the lines below into view.
    const long rows = std::lround(moved / kIconStep);
    const long top = static_cast<long>(paletteDrag_->top) + rows;
    // The sum is signed and is raised to zero before the conversion; a negative value would become
    // a huge index and jump the list to its end.
    ScrollPaletteTo(static_cast<std::size_t>(std::max(0L, top)));
    Refresh();
    return;
  }
  if (!dragging_) return;
  // Points off the board are skipped without ending the drag, so it resumes when the pointer comes
  // back.
  if (const std::optional<Cell> cell = CellAt(point)) {
    session_.DragCell(*cell);
    Refresh();
  }
}

void EditorView::Release(Vector2 point) {
  if (paletteDrag_) {
    // Copied before the reset, so the gesture is already over when the element is selected and the
    // view refreshed.
    const PaletteDrag drag = *paletteDrag_;
    paletteDrag_.reset();
    if (!drag.moved) {
      for (const auto& [tileID, rect] : palette_) {
        // A tap is judged by where it started, since the pointer may have slid up to the slop
        // before release.
        if (rect.Contains(drag.start)) session_.SelectElement(tileID);
      }
    }
    Refresh();
    return;
  }
  if (!dragging_) return;
  dragging_ = false;
  const std::optional<Cell> cell = CellAt(point);
  // The gesture must be closed even when the button comes up off the board, so the selected cell
  // stands in, or a default cell if there is none.
  session_.ReleaseCell(cell.value_or(session_.SelectedCell().value_or(Cell{})));
  Refresh();
}

void EditorView::Wheel(Vector2 point, float notches) {
  if (!kPaletteArea.Contains(point) || notches == 0.0f) return;
  // A notch up shows what lies above; a touchpad's fraction of a notch still moves a line.
  const long lines = std::max(1L, std::lround(std::abs(notches)));
  const long top = static_cast<long>(paletteTop_) + (notches > 0 ? -lines : lines);
  ScrollPaletteTo(static_cast<std::size_t>(std::max(0L, top)));
  Refresh();
}

}  // namespace editor
