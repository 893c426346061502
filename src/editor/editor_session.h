// EditorSession: the editor's state around the tower — floor, tool, element, hero — and its inputs.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/cost_preview.h"
#include "editor/floor_problems.h"
#include "editor/text_field.h"
#include "editor/tower_editor.h"
#include "model/player_attributes.h"

namespace editor {

enum class EditorTool { Brush, Eraser, Rectangle, Fill, Eyedropper };
// The text an author is typing: none, the shown floor's name, the palette's search, the
// inspected element's chosen number, the arriving hero's chosen number.
enum class TextTarget { None, FloorName, Search, Number, HeroNumber };

// What the panels show and what their inputs do, with no window: the board's cell presses and
// drags go through PressCell/DragCell/ReleaseCell with the tool chosen, the keys through Key.
// The live costs and problems are worked out again after every change (Refresh).
class EditorSession {
 public:
  explicit EditorSession(TowerEditor tower);

  TowerEditor& Tower() { return tower_; }
  const TowerEditor& Tower() const { return tower_; }
  std::size_t Slot() const { return slot_; }
  void SelectFloor(std::size_t slot);
  EditorTool Tool() const { return tool_; }
  void SelectTool(EditorTool tool) { tool_ = tool; }
  const std::string& Element() const { return element_; }
  void SelectElement(const std::string& tileID);
  std::optional<Cell> SelectedCell() const { return selectedCell_; }
  void SelectCell(Cell cell) { selectedCell_ = cell; }

  const model::PlayerAttributes& Hero() const { return hero_; }
  void SetHero(const model::PlayerAttributes& hero);
  // The hero of a save slot of the mod, nothing for an empty or unreadable slot; "h" takes the
  // arriving hero from the next slot (0 … slots − 1) that has one.
  using HeroSource = std::function<std::optional<model::PlayerAttributes>(int slot)>;
  void SetHeroSource(HeroSource source, int slots);
  // The hero as the solver's route has him on his first arrival on a floor (by its number);
  // nothing, with `error`, when there is no route or it never arrives there.
  using RouteHeroSource =
      std::function<std::optional<model::PlayerAttributes>(std::int32_t layerIndex, std::string& error)>;
  void SetRouteHeroSource(RouteHeroSource source) { routeHeroSource_ = std::move(source); }
  // The arriving hero from the route, on the shown floor; false (with the reason as the status) when not.
  bool HeroFromRoute();

  // A press, drag and release on the board; `erase` (the right button) erases whatever the tool.
  void PressCell(Cell cell, bool erase = false);
  void DragCell(Cell cell);
  void ReleaseCell(Cell cell);

  // "ctrl+z", "ctrl+y", "ctrl+s", tool letters (b, e, r, f, i), "h" (hero from the next save
  // slot), "t" (hero from the route), "pageup"/"pagedown" for floors;
  // on one of the mod's own monsters or items in the inspector, "left"/"right" choose a number
  // and "up"/"down" change it by one, "enter" starts typing it (on the hero, when he is chosen,
  // his chosen number). While typing, "enter" keeps the text, "escape" gives it
  // up, "backspace" takes a character back, a Ctrl shortcut keeps the text and then runs, and
  // other keys do nothing. True when the key did something.
  bool Key(const std::string& key);

  // Typing: starts on the shown floor's name, the palette's search or a number (ending other
  // typing, which keeps its text); typed text and an input method's composition go to the
  // field. A number's field starts empty and takes digits and a leading minus; kept, it sets
  // the number (one step of the history for an element's), or is refused with the reason as
  // the status when it is empty, not a number or out of the number's range.
  void BeginTyping(TextTarget target);
  void EndTyping(bool keep);
  TextTarget Typing() const { return typing_; }
  const TextField& Field() const { return field_; }
  void Type(const std::string& text);
  void Compose(const std::string& text);
  // The palette's search: the text being typed into it, else the last one kept.
  const std::string& Search() const { return typing_ == TextTarget::Search ? field_.Text() : search_; }
  void SetSearch(std::string search) { search_ = std::move(search); }
  // The last thing worth telling the author ("saved 2 files", a save's error).
  const std::string& Status() const { return status_; }
  void SetStatus(std::string status) { status_ = std::move(status); }

  // The element the inspector shows: the selected cell's, else the palette's.
  std::string InspectedElement() const;
  // The number the arrow keys change ("atk" of a monster, "AddATK" of an item), and whether
  // they can (a monster or an item of the mod's own, with numbers).
  std::string InspectedNumber() const;
  bool CanEditInspected() const;
  // Chooses the inspected element's i-th number (in the order ← → step through them).
  void ChooseInspectedNumber(std::size_t i) { numberIndex_ = i; }
  std::size_t InspectedNumberIndex() const { return numberIndex_; }

  // While the hero is chosen (a click on the hero line), the arrow keys change his numbers:
  // ← → choose hp, atk or def, ↑ ↓ change it (hp by 10, the others by 1).
  void ChooseHero(bool chosen) { heroChosen_ = chosen; }
  bool HeroChosen() const { return heroChosen_; }
  const std::string& HeroNumber() const;
  std::size_t HeroNumberIndex() const { return heroNumber_; }
  void ChooseHeroNumber(std::size_t i) { heroNumber_ = i % 3; }

  const FloorCosts& Costs() const { return costs_; }
  const std::vector<FloorProblem>& Problems() const { return problems_; }
  // Runs the costs and the check of the shown floor again.
  void Refresh();

  // Floor list buttons.
  void AddFloor();
  void DuplicateFloor();
  void DeleteFloor();
  void MoveFloor(int direction);

 private:
  bool TypingKey(const std::string& key);
  bool StepInspectedNumber(bool up);
  // Sets the number typed into the field (an element's or the hero's); false when refused.
  bool SetTypedNumber(TextTarget target);
  std::int32_t& HeroNumberValue();

  TowerEditor tower_;
  std::size_t slot_ = 0;
  EditorTool tool_ = EditorTool::Brush;
  std::string element_;
  std::optional<Cell> selectedCell_;
  std::optional<Cell> pressed_;
  bool erasing_ = false;  // the press is the right button's
  TextTarget typing_ = TextTarget::None;
  TextField field_;
  std::string search_;
  RouteHeroSource routeHeroSource_;
  model::PlayerAttributes hero_;
  FloorCosts costs_;
  std::vector<FloorProblem> problems_;
  std::string status_;
  std::size_t numberIndex_ = 0;  // of the inspected element's numbers, taken modulo their count
  std::string typedElement_;     // the element whose number is being typed
  HeroSource heroSource_;
  bool heroChosen_ = false;
  std::size_t heroNumber_ = 0;
  int heroSlots_ = 0;
  int heroSlot_ = -1;  // the slot the hero was last taken from
};

}  // namespace editor
