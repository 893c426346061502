// EditorSession: tools applied to the board, keys, floor selection and the live costs and checks.
#include "editor/editor_session.h"

#include <fmt/format.h>

#include "editor/item_numbers.h"
#include "editor/typed_number.h"

namespace editor {
namespace {

// The order is the one in which the left and right keys step, and numberIndex_ counts in it. A
// name added here also needs its line in NumberOf.
const std::string kNumbers[] = {"hp", "atk", "def", "coin", "exp", "crit", "dodge"};
// The order must agree with HeroNumberValue, and the count with the 3 in ChooseHeroNumber.
const std::string kHeroNumbers[] = {"hp", "atk", "def"};

std::int32_t NumberOf(const model::MonsterAttributes& monster, const std::string& field) {
  if (field == "hp") return monster.hp;
  if (field == "atk") return monster.atk;
  if (field == "def") return monster.def;
  if (field == "coin") return monster.coin;
  if (field == "exp") return monster.exp;
  if (field == "crit") return monster.crit;
  // Any name not tested above ends here, so callers must pass one of kNumbers.
  return monster.dodge;
}

}  // namespace

// The hero is read from tower_, not from the parameter, which has been moved from by then. This
// relies on tower_ being declared before hero_ in the class.
EditorSession::EditorSession(TowerEditor tower) : tower_(std::move(tower)), hero_(tower_.Content().startHero) {
  for (const CatalogElement& element : tower_.Catalog().All()) {
    // The brush starts with the first terrain element that cannot be walked on. If the catalog has
    // none, element_ stays empty.
    if (element.group == PaletteGroup::Terrain && !element.record->canPass) {
      element_ = element.record->tileID;
      break;
    }
  }
  Refresh();
}

void EditorSession::SelectFloor(std::size_t slot) {
  if (slot >= tower_.FloorCount()) return;
  // EndTyping renames the floor at slot_, so a name being typed must be kept before the slot
  // changes, or it would go to the newly chosen floor.
  if (typing_ == TextTarget::FloorName) EndTyping(true);
  slot_ = slot;
  selectedCell_.reset();
  Refresh();
}

void EditorSession::SelectElement(const std::string& tileID) {
  if (tower_.Catalog().Find(tileID) == nullptr) return;
  heroChosen_ = false;
  element_ = tileID;
  // Neither of these tools draws with an element, so choosing one switches to the brush. Fill and
  // rectangle use it and stay chosen.
  if (tool_ == EditorTool::Eraser || tool_ == EditorTool::Eyedropper) tool_ = EditorTool::Brush;
}

void EditorSession::SetHero(const model::PlayerAttributes& hero) {
  hero_ = hero;
  Refresh();
}

void EditorSession::SetHeroSource(HeroSource source, int slots) {
  heroSource_ = std::move(source);
  heroSlots_ = slots;
  // Makes the next "h" begin its search at slot 0.
  heroSlot_ = -1;
}

bool EditorSession::HeroFromRoute() {
  if (slot_ >= tower_.FloorCount()) return false;
  // The route knows floors by their number, which need not equal the slot in the list.
  const std::int32_t layerIndex = tower_.Floor(slot_).layerIndex;
  // Set beforehand as the reason for having no source at all. A source that is present gets the
  // same string to replace with its own reason.
  std::string error = "no route: open the editor with --route FILE (stairwise solve MOD --out FILE writes one)";
  std::optional<model::PlayerAttributes> hero = routeHeroSource_ ? routeHeroSource_(layerIndex, error) : std::nullopt;
  if (!hero) {
    status_ = error;
    return false;
  }
  hero_ = std::move(*hero);
  status_ = fmt::format("arriving hero from the route, on its first arrival on floor {}", layerIndex);
  Refresh();
  return true;
}

void EditorSession::PressCell(Cell cell, bool erase) {
  if (slot_ >= tower_.FloorCount()) return;  // every floor deleted: nothing to draw on
  // A press on the board takes the choice away from the hero, so the arrow keys then work on the
  // inspected element again.
  heroChosen_ = false;
  selectedCell_ = cell;
  pressed_ = cell;
  // Remembered for the whole press, because DragCell and ReleaseCell are not told which button is
  // held.
  erasing_ = erase;
  if (erase) {
    tower_.Erase(slot_, {cell});
    Refresh();
    return;
  }
  switch (tool_) {
    case EditorTool::Brush:
      tower_.Paint(slot_, {cell}, element_);
      break;
    case EditorTool::Eraser:
      tower_.Erase(slot_, {cell});
      break;
    case EditorTool::Fill:
      tower_.Fill(slot_, cell, element_);
      break;
    case EditorTool::Eyedropper:
      // SelectElement finds the eyedropper chosen and changes to the brush, so one pick is
      // followed by drawing. An empty cell picks nothing and leaves the tool as it is.
      if (const std::string& picked = tower_.Pick(slot_, cell); !picked.empty()) SelectElement(picked);
      break;
    case EditorTool::Rectangle:
      break;  // drawn on release
  }
  Refresh();
}

void EditorSession::DragCell(Cell cell) {
  // A drag counts only between a press and its release. Since a press without floors returns
  // before setting pressed_, its drags are ignored as well.
  if (!pressed_ || slot_ >= tower_.FloorCount()) return;
  selectedCell_ = cell;
  if (erasing_ || tool_ == EditorTool::Eraser) {
    tower_.Erase(slot_, {cell}, true);
  } else if (tool_ == EditorTool::Brush) {
    // The last argument is given by drags and not by the press that began them. With the rectangle
    // or fill tool a drag just moves the selected cell.
    tower_.Paint(slot_, {cell}, element_, true);
  }
  Refresh();
}

void EditorSession::ReleaseCell(Cell cell) {
  if (pressed_ && !erasing_ && tool_ == EditorTool::Rectangle) {
    // The pressed and released cells are opposite corners. They are the same cell when the mouse
    // did not move.
    tower_.Rectangle(slot_, *pressed_, cell, element_, RectangleShape::Outline);
    Refresh();
  }
  pressed_.reset();
  erasing_ = false;
}

void EditorSession::BeginTyping(TextTarget target) {
  // All targets share field_, so the running text must be applied before Begin replaces it. This
  // happens even if one of the checks below then refuses the new target.
  if (typing_ != TextTarget::None) EndTyping(true);
  if (target == TextTarget::FloorName && slot_ >= tower_.FloorCount()) return;
  if (target == TextTarget::Number && !CanEditInspected()) return;
  typing_ = target;
  heroChosen_ = target == TextTarget::HeroNumber;
  // Fixed when the typing starts: SetTypedNumber looks the element up by this tileID and not by
  // the cell selected at the end.
  typedElement_ = target == TextTarget::Number ? InspectedElement() : std::string();
  switch (target) {
    case TextTarget::FloorName:
      field_.Begin(tower_.Floor(slot_).layerName);
      break;
    case TextTarget::Search:
      field_.Begin(search_);
      break;
    default:
      field_.Begin({});
      break;
  }
}

void EditorSession::EndTyping(bool keep) {
  const TextTarget target = typing_;
  // Cleared before the text is looked at, so a refused number or an empty name ends the typing
  // too, and the author has to begin again.
  typing_ = TextTarget::None;
  if (!keep) return;
  if (target == TextTarget::Number || target == TextTarget::HeroNumber) SetTypedNumber(target);
  if (target == TextTarget::Search) search_ = field_.Text();
  if (target == TextTarget::FloorName) {
    if (field_.Text().empty()) {
      status_ = "a floor needs a name: the old one is kept";
    } else if (tower_.RenameFloor(slot_, field_.Text())) {
      status_ = fmt::format("floor {} is now {}", tower_.Floor(slot_).layerIndex, field_.Text());
    }
  }
}

void EditorSession::Type(const std::string& text) {
  if (typing_ == TextTarget::Number || typing_ == TextTarget::HeroNumber) {
    field_.Type(NumberCharacters(field_.Text(), text));
  } else if (typing_ != TextTarget::None) {
    field_.Type(text);
  }
}

void EditorSession::Compose(const std::string& text) {
  // A number takes only what is committed, filtered; a composition would show letters it refuses.
  if (typing_ == TextTarget::FloorName || typing_ == TextTarget::Search) field_.Compose(text);
}

// Returns a reference into hero_ through which the keys and the typed number write directly. The
// caller must Refresh afterwards, or the costs still show the old hero.
std::int32_t& EditorSession::HeroNumberValue() {
  return heroNumber_ == 0 ? hero_.hp : heroNumber_ == 1 ? hero_.atk : hero_.def;
}

bool EditorSession::SetTypedNumber(TextTarget target) {
  std::string error;
  if (target == TextTarget::HeroNumber) {
    const std::string name = "the hero's " + HeroNumber();
    const std::optional<std::int32_t> value = ReadTypedNumber(field_.Text(), name, kCount, error);
    if (!value) {
      status_ = error;
      return false;
    }
    HeroNumberValue() = *value;
    status_ = fmt::format("{} is now {}", name, *value);
    Refresh();
    return true;
  }
  const CatalogElement* element = tower_.Catalog().Find(typedElement_);
  if (element == nullptr) return false;
  const model::MapElementModel& record = *element->record;
  std::string name = InspectedNumber();
  std::optional<std::size_t> event;
  // Monsters keep this range and the name from kNumbers. For an item, the name, the event that
  // holds the number and the signed range replace them below.
  NumberRange range = kCount;
  if (record.elementType == model::ElementType::Prop) {
    const std::vector<ItemNumber> numbers = ItemNumbers(record);
    if (numbers.empty()) return false;
    // The index may stem from an element with more numbers, so it is wrapped: 4 among three
    // numbers means the second one, index 1.
    const ItemNumber& number = numbers[numberIndex_ % numbers.size()];
    name = number.name;
    event = number.event;
    range = kSignedValue;
  }
  const std::optional<std::int32_t> value = ReadTypedNumber(field_.Text(), typedElement_ + " " + name, range, error);
  if (!value) {
    status_ = error;
    return false;
  }
  // An item's number is set through its event, a monster's through the field name. Only items fill
  // in the event.
  if (event) {
    tower_.SetItemNumber(typedElement_, *event, *value);
  } else {
    tower_.SetMonsterNumber(typedElement_, name, *value);
  }
  status_ = fmt::format("{} {} is now {}", typedElement_, name, *value);
  Refresh();
  return true;
}

std::string EditorSession::InspectedElement() const {
  // An empty cell falls through to the palette's element, and so does a selection left over when
  // no floor exists.
  if (selectedCell_ && slot_ < tower_.FloorCount()) {
    const std::string& onCell = tower_.Pick(slot_, *selectedCell_);
    if (!onCell.empty()) return onCell;
  }
  return element_;
}

const std::string& EditorSession::HeroNumber() const { return kHeroNumbers[heroNumber_]; }

std::string EditorSession::InspectedNumber() const {
  const CatalogElement* element = tower_.Catalog().Find(InspectedElement());
  if (element != nullptr && element->record->elementType == model::ElementType::Prop) {
    const std::vector<ItemNumber> numbers = ItemNumbers(*element->record);
    // An item without numbers gives an empty name. An element missing from the catalog is named as
    // if it were a monster.
    return numbers.empty() ? std::string() : numbers[numberIndex_ % numbers.size()].name;
  }
  return kNumbers[numberIndex_ % std::size(kNumbers)];
}

bool EditorSession::CanEditInspected() const {
  const CatalogElement* element = tower_.Catalog().Find(InspectedElement());
  // Elements that come from the shared mod can be looked at but not changed here.
  if (element == nullptr || !element->fromMod) return false;
  const model::ElementType type = element->record->elementType;
  return type == model::ElementType::Monster ||
         (type == model::ElementType::Prop && !ItemNumbers(*element->record).empty());
}

// Call this only after CanEditInspected has said yes, as Key does: the catalog lookup is
// dereferenced and the item's count divided by without a further check.
bool EditorSession::StepInspectedNumber(bool up) {
  const std::string tileID = InspectedElement();
  const model::MapElementModel& record = *tower_.Catalog().Find(tileID)->record;
  if (record.elementType == model::ElementType::Prop) {
    const std::vector<ItemNumber> numbers = ItemNumbers(record);
    const ItemNumber& number = numbers[numberIndex_ % numbers.size()];
    return tower_.SetItemNumber(tileID, number.event,
                                up ? number.value + 1 : std::max<std::int64_t>(0, number.value - 1));
  }
  const std::int32_t value = NumberOf(record.monsterAttributes, InspectedNumber());
  return tower_.SetMonsterNumber(tileID, InspectedNumber(), up ? value + 1 : std::max(0, value - 1));
}

bool EditorSession::TypingKey(const std::string& key) {
  if (key == "enter") {
    EndTyping(true);
  } else if (key == "escape") {
    EndTyping(false);
  } else if (key == "backspace") {
    field_.Backspace();
  } else {
    return false;
  }
  Refresh();
  return true;
}

bool EditorSession::Key(const std::string& key) {
  // A shortcut (Ctrl+S, Ctrl+Z) ends the typing, keeping the text, and then does what it does.
  if (typing_ != TextTarget::None && key.starts_with("ctrl+")) EndTyping(true);
  // While typing, letters such as "b" must not reach the tool shortcuts below, so the remaining
  // keys end here.
  if (typing_ != TextTarget::None) return TypingKey(key);
  bool done = true;
  // The hero's cases stand before the element's in each pair, so a chosen hero gets the keys even
  // when the inspected element could take them.
  if ((key == "left" || key == "right") && heroChosen_) {
    const std::size_t count = std::size(kHeroNumbers);
    // The index is unsigned, so stepping left adds count - 1 instead of subtracting: from 0 it
    // goes to (0 + 2) % 3 = 2.
    heroNumber_ = (heroNumber_ + (key == "right" ? 1 : count - 1)) % count;
  } else if (key == "enter" && heroChosen_) {
    BeginTyping(TextTarget::HeroNumber);
  } else if (key == "enter" && CanEditInspected()) {
    BeginTyping(TextTarget::Number);
  } else if ((key == "up" || key == "down") && heroChosen_) {
    std::int32_t& number = HeroNumberValue();
    const std::int32_t step = heroNumber_ == 0 ? 10 : 1;
    // Going down stops at 0, so an hp of 7 becomes 0 and not -3.
    number = key == "up" ? number + step : std::max(0, number - step);
  } else if ((key == "left" || key == "right") && CanEditInspected()) {
    const model::MapElementModel& record = *tower_.Catalog().Find(InspectedElement())->record;
    const std::size_t count =
        record.elementType == model::ElementType::Prop ? ItemNumbers(record).size() : std::size(kNumbers);
    // Wrapped before stepping, as the index may be left from another element: 5 on an item with
    // two numbers counts as 1, and right then gives 0. CanEditInspected ensures that count is not
    // 0.
    numberIndex_ = (numberIndex_ % count + (key == "right" ? 1 : count - 1)) % count;
  } else if ((key == "up" || key == "down") && CanEditInspected()) {
    done = StepInspectedNumber(key == "up");
  } else if (key == "ctrl+z") {
    done = tower_.Undo();
  } else if (key == "ctrl+y") {
    done = tower_.Redo();
  } else if (key == "ctrl+s") {
    std::string error;
    // Counted before the save, so the status tells of the files that were waiting to be written or
    // removed. A failed save shows its error instead, and the key still counts as handled.
    const std::size_t files = tower_.ChangedFiles().size() + tower_.RemovedFiles().size();
    status_ = tower_.Save(error) ? fmt::format("saved {} file{}", files, files == 1 ? "" : "s") : error;
  } else if (key == "h") {
    done = false;
    // Tries each slot once, beginning after the last one used and ending with that one: of three
    // slots after slot 1 come 2, 0 and 1. With no slots the loop does not run, so there is no
    // division by 0.
    for (int step = 1; heroSource_ && step <= heroSlots_ && !done; ++step) {
      const int slot = (heroSlot_ + step) % heroSlots_;
      if (std::optional<model::PlayerAttributes> hero = heroSource_(slot)) {
        heroSlot_ = slot;
        hero_ = std::move(*hero);
        status_ = fmt::format("arriving hero from save slot {}", slot);
        done = true;
      }
    }
    if (!done) status_ = "no save slot of this mod holds a hero";
  } else if (key == "t") {
    done = HeroFromRoute();
  } else if (key == "b") {
    tool_ = EditorTool::Brush;
  } else if (key == "e") {
    tool_ = EditorTool::Eraser;
  } else if (key == "r") {
    tool_ = EditorTool::Rectangle;
  } else if (key == "f") {
    tool_ = EditorTool::Fill;
  } else if (key == "i") {
    tool_ = EditorTool::Eyedropper;
  } else if (key == "pageup" || key == "pagedown") {
    // On slot 0, or with no floors, "pagedown" wraps to the largest size_t, which the comparison
    // below rejects, so no test for the lower end is needed.
    const std::size_t next = key == "pageup" ? slot_ + 1 : slot_ - 1;
    done = next < tower_.FloorCount();
    if (done) SelectFloor(next);
  } else {
    done = false;
  }
  if (done) Refresh();
  return done;
}

void EditorSession::Refresh() {
  // Deleting or undoing can leave fewer floors than slot_ expects. With slot 2 shown and two
  // floors left, slot 1 is shown next.
  if (slot_ >= tower_.FloorCount()) slot_ = tower_.FloorCount() == 0 ? 0 : tower_.FloorCount() - 1;
  if (tower_.FloorCount() == 0) {
    // With no floors there is nothing to predict or check, so the results of the last floor are
    // dropped and not left on show.
    costs_ = {};
    problems_.clear();
    return;
  }
  costs_ = PredictFloorCosts(tower_, slot_, hero_);
  problems_ = CheckFloor(tower_, slot_);
}

void EditorSession::AddFloor() {
  slot_ = tower_.AddFloor();
  Refresh();
}

void EditorSession::DuplicateFloor() {
  // The copy becomes the shown floor. When no slot comes back, the present one stays.
  if (const std::optional<std::size_t> slot = tower_.DuplicateFloor(slot_)) slot_ = *slot;
  Refresh();
}

void EditorSession::DeleteFloor() {
  // slot_ is left alone, so the floor that moves up into this place is shown, or the new last one
  // after Refresh has corrected the slot.
  tower_.DeleteFloor(slot_);
  Refresh();
}

void EditorSession::MoveFloor(int direction) {
  // The view follows the floor to its new slot. A move that gives no slot back leaves it where it
  // is.
  if (const std::optional<std::size_t> slot = tower_.MoveFloor(slot_, direction)) slot_ = *slot;
  Refresh();
}

}  // namespace editor
