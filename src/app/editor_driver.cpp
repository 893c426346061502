// The headless driver's editor commands, on the editor's model with its live costs and checks.
#include "app/editor_driver.h"

#include <algorithm>
#include <charconv>
#include <set>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/editor_hero_slots.h"
#include "app/editor_route_hero.h"
#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "editor/cost_preview.h"
#include "editor/floor_problems.h"
#include "editor/item_numbers.h"
#include "editor/typed_number.h"
#include "state/game_config_data_manager.h"

namespace stairwise {
namespace {

// Turns the words of one driver command into calls on an open tower editor, or into one line of
// JSON that shows its state. Edit has to come first: it fills the tower, the selected floor slot
// and the arriving hero, which the later commands read and change. Run checks the argument count
// and the values before it touches the tower, and a refusal leaves as a DriverError. The hero
// commands do not alter the tower; they change the hero that StateLine hands to the cost
// prediction, so the next state shows other costs.
const std::set<std::string> kCommands{"edit", "floor", "paint", "erase", "rect",    "fill", "undo",
                                      "redo", "save",  "hero",  "state", "monster", "item", "rename"};

// The usage text is shown as it stands, so it has to be kept in step with the count beside it at
// each call.
void RequireCount(const std::vector<std::string>& arguments, std::size_t count, const char* usage) {
  if (arguments.size() != count) throw DriverError(std::string("usage: ") + usage);
}

// A number of an element or of the hero, refused as the editor's field refuses it.
std::int32_t EditedNumber(const std::string& text, const std::string& name, editor::NumberRange range) {
  // ReadTypedNumber puts the name and the range into its own refusal, so the text in error is
  // thrown on without rewording.
  std::string error;
  const std::optional<std::int32_t> value = editor::ReadTypedNumber(text, name, range, error);
  if (!value) throw DriverError(error);
  return *value;
}

// The whole text has to be the number: from_chars stops at the first character it cannot use, so
// "12a" ends early and is refused, as are "+5", " 5" and a value too large for int. "-3" passes,
// and the callers check the range.
int Integer(const std::string& text, const char* what) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throw DriverError(std::string(what) + " must be a whole number, not '" + text + "'");
  }
  return value;
}

// X is read before Y, so when both are bad the message speaks of X. The bounds test here keeps
// cells off the floor from reaching the tower's edits.
editor::Cell CellOf(const std::string& x, const std::string& y) {
  const editor::Cell cell{Integer(x, "X"), Integer(y, "Y")};
  if (!editor::IsOnFloor(cell)) throw DriverError("the cell is off the floor");
  return cell;
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Writes two members into an object that is already open; the caller starts the object before and
// ends it after its own members.
void WriteCell(Writer& writer, editor::Cell cell) {
  writer.Key("x");
  writer.Int(cell.x);
  writer.Key("y");
  writer.Int(cell.y);
}

}  // namespace

EditorDriver::EditorDriver(GameScene& game) : game_(game) {}

// Before a mod is open, words such as "save" or "state" are not claimed. A new command needs its
// name in kCommands as well as a branch in Run: without the name it is not claimed here, and
// without the branch Run does nothing and reports no error.
bool EditorDriver::Handles(const std::string& command) const {
  return command == "edit" || (tower_ && kCommands.contains(command));
}

// Run takes the tower from here once "edit" is dealt with, so its branches need no test of their
// own for an open mod.
editor::TowerEditor& EditorDriver::Tower() {
  if (!tower_) throw DriverError("no mod is open: use edit MOD first");
  return *tower_;
}

void EditorDriver::Edit(const std::vector<std::string>& arguments) {
  RequireCount(arguments, 1, "edit MOD");
  const GameConfigDataManager* config = game_.GetScene().FindFirstComponent<GameConfigDataManager>(true);
  // Without a config component the shared name stays empty, and the content is then loaded with no
  // shared mod named.
  const std::string shared = config != nullptr ? config->baseModName : std::string();
  if (arguments[0] == shared)
    throw DriverError("\"" + shared + "\" is the shared mod under every tower; it has no floors");
  std::string error;
  std::optional<editor::EditorContent> content =
      editor::LoadEditorContent(arguments[0], shared, game_.Runtime().Assets().Roots(), error);
  if (!content) throw DriverError(error);
  // Copied out before the next statement moves content away; after the move the hero could no
  // longer be relied on.
  hero_ = content->startHero;
  std::optional<editor::TowerEditor> tower = editor::TowerEditor::Open(std::move(*content), error);
  if (!tower) throw DriverError(error);
  // Assigned only after Open has succeeded, so a mod that fails to open does not replace the tower
  // that was open before.
  tower_ = std::move(tower);
  slot_ = 0;
}

void EditorDriver::Run(const std::string& command, const std::vector<std::string>& a, std::ostream& output) {
  if (command == "edit") return Edit(a);
  editor::TowerEditor& tower = Tower();
  if (command == "floor") {
    RequireCount(a, 1, "floor N");
    // Floor numbers and slots differ: the author types the floor's own number, and the tower's
    // calls want its position in the list. SlotOf translates, and gives nothing for a number no
    // floor has.
    const std::optional<std::size_t> slot = tower.SlotOf(Integer(a[0], "N"));
    if (!slot) throw DriverError("no floor " + a[0]);
    slot_ = *slot;
  } else if (command == "paint") {
    RequireCount(a, 3, "paint X Y TILEID");
    // An unknown tile ID stops here with a message, before the tower is asked to change anything;
    // rect and fill do the same.
    if (tower.Catalog().Find(a[2]) == nullptr) throw DriverError("no element \"" + a[2] + "\"");
    tower.Paint(slot_, {CellOf(a[0], a[1])}, a[2]);
  } else if (command == "erase") {
    RequireCount(a, 2, "erase X Y");
    tower.Erase(slot_, {CellOf(a[0], a[1])});
  } else if (command == "rect") {
    RequireCount(a, 5, "rect X1 Y1 X2 Y2 TILEID");
    if (tower.Catalog().Find(a[4]) == nullptr) throw DriverError("no element \"" + a[4] + "\"");
    tower.Rectangle(slot_, CellOf(a[0], a[1]), CellOf(a[2], a[3]), a[4], editor::RectangleShape::Outline);
  } else if (command == "fill") {
    RequireCount(a, 3, "fill X Y TILEID");
    if (tower.Catalog().Find(a[2]) == nullptr) throw DriverError("no element \"" + a[2] + "\"");
    tower.Fill(slot_, CellOf(a[0], a[1]), a[2]);
  } else if (command == "undo" || command == "redo") {
    RequireCount(a, 0, command == "undo" ? "undo" : "redo");
    // The command word picks the call and also ends the message, as in "nothing to redo".
    if (!(command == "undo" ? tower.Undo() : tower.Redo())) throw DriverError("nothing to " + command);
  } else if (command == "save") {
    RequireCount(a, 0, "save");
    std::string error;
    if (!tower.Save(error)) throw DriverError(error);
  } else if (command == "hero" && a.size() == 2 && a[0] == "slot") {
    // The word after "hero" chooses the form, so both two-word forms have to be tested before the
    // plain one. Anything else, such as "hero slot" with no number, falls through to the last hero
    // branch and gets its usage text.
    const int slot = Integer(a[1], "N");
    if (slot < 0 || slot >= kEditorSaveSlots) throw DriverError("save slots are 0 to 15");
    std::optional<model::PlayerAttributes> saved = SavedHero(game_, tower.Content().modName, slot);
    if (!saved) throw DriverError("save slot " + a[1] + " of " + tower.Content().modName + " holds no hero");
    hero_ = std::move(*saved);
  } else if (command == "hero" && a.size() == 2 && a[0] == "route") {
    std::string error;
    // The route is played on a game of its own over the mod's root on disk, up to the selected
    // floor, so edits not yet saved play no part in it.
    std::optional<model::PlayerAttributes> hero = RouteHero(
        a[1], editor::ModsRootOf(tower.Content()), tower.Content().modName, tower.Floor(slot_).layerIndex, error);
    if (!hero) throw DriverError(error);
    hero_ = std::move(*hero);
  } else if (command == "hero") {
    RequireCount(a, 3, "hero HP ATK DEF, hero slot N or hero route FILE");
    // Just these three numbers are typed; the rest of the hero, such as his inventory, stays as
    // the mod's start, a save slot or a route left it.
    hero_.hp = EditedNumber(a[0], "the hero's hp", editor::kCount);
    hero_.atk = EditedNumber(a[1], "the hero's atk", editor::kCount);
    hero_.def = EditedNumber(a[2], "the hero's def", editor::kCount);
  } else if (command == "rename") {
    if (a.empty()) throw DriverError("usage: rename NAME");
    std::string name = a[0];
    // The name arrived split into words, so "rename Dark Hall" is joined again with single spaces.
    for (std::size_t i = 1; i < a.size(); ++i) name += " " + a[i];
    tower.RenameFloor(slot_, name);
  } else if (command == "monster") {
    RequireCount(a, 3, "monster TILEID FIELD VALUE");
    // The value is read before the call, so a bad number is reported even when the tile ID is
    // wrong too.
    if (!tower.SetMonsterNumber(a[0], a[1], EditedNumber(a[2], a[0] + " " + a[1], editor::kCount))) {
      throw DriverError("\"" + a[0] + "\" is not a monster of the mod with a number " + a[1] + " to change");
    }
  } else if (command == "item") {
    RequireCount(a, 3, "item TILEID NUMBER VALUE");
    const editor::CatalogElement* element = tower.Catalog().Find(a[0]);
    const std::vector<editor::ItemNumber> numbers =
        element != nullptr ? editor::ItemNumbers(*element->record) : std::vector<editor::ItemNumber>{};
    const auto number = std::find_if(numbers.begin(), numbers.end(), [&](const auto& n) { return n.name == a[1]; });
    // The order of the test matters: number may be dereferenced only once it is known not to be
    // the end. An unknown tile ID gives an empty list and ends here as well.
    if (number == numbers.end() ||
        !tower.SetItemNumber(a[0], number->event, EditedNumber(a[2], a[0] + " " + a[1], editor::kSignedValue))) {
      throw DriverError("\"" + a[0] + "\" is not an item of the mod with a number " + a[1] + " to change");
    }
  } else if (command == "state") {
    RequireCount(a, 0, "state");
    output << StateLine() << '\n';
  }
  // An edit or an undo can leave fewer floors than before. With slot_ at 5 and 5 floors left, the
  // last slot is 4, and slot_ moves there so that later commands still have a floor.
  if (slot_ >= tower.FloorCount() && tower.FloorCount() > 0) slot_ = tower.FloorCount() - 1;
}

// Needs an open mod and a slot that holds a floor, since neither is checked here. The problems,
// listened cells and costs are worked out afresh on each call, so the line follows the latest
// edit.
std::string EditorDriver::StateLine() const {
  const editor::TowerEditor& tower = *tower_;
  const editor::EditedFloor& floor = tower.Floor(slot_);
  rapidjson::StringBuffer buffer;
  Writer writer(buffer);
  writer.StartObject();
  writer.Key("editing");
  writer.String(tower.Content().modName.c_str());
  writer.Key("floor");
  writer.Int(floor.layerIndex);
  writer.Key("name");
  writer.String(floor.layerName.c_str());
  writer.Key("unsaved");
  writer.Bool(tower.HasUnsavedChanges());
  writer.Key("hero");
  writer.StartObject();
  writer.Key("hp");
  writer.Int(hero_.hp);
  writer.Key("atk");
  writer.Int(hero_.atk);
  writer.Key("def");
  writer.Int(hero_.def);
  writer.EndObject();
  writer.Key("rows");
  writer.StartArray();
  for (const std::string& row : floor.drawing.Rows()) writer.String(row.c_str());
  writer.EndArray();
  writer.Key("legend");
  writer.StartObject();
  // Each legend member has the character used in the rows as its name and the tile ID as its
  // value, so the rows can be read back with it.
  for (const model::MapLegendEntry& entry : floor.drawing.Legend()) {
    writer.Key(entry.character.c_str());
    writer.String(entry.tileID.c_str());
  }
  writer.EndObject();
  writer.Key("problems");
  writer.StartArray();
  for (const editor::FloorProblem& problem : editor::CheckFloor(tower, slot_)) {
    writer.StartObject();
    WriteCell(writer, problem.cell);
    writer.Key("text");
    writer.String(problem.text.c_str());
    writer.Key("hint");
    writer.Bool(problem.hint);
    writer.EndObject();
  }
  writer.EndArray();
  writer.Key("listened");
  writer.StartArray();
  for (const auto& [cell, name] : editor::ListenedCells(tower, slot_)) {
    writer.StartObject();
    WriteCell(writer, cell);
    writer.Key("listener");
    writer.String(name.c_str());
    writer.EndObject();
  }
  writer.EndArray();
  const editor::FloorCosts costs = editor::PredictFloorCosts(tower, slot_, hero_);
  writer.Key("costs");
  writer.StartArray();
  for (const editor::MonsterCost& cost : costs.monsters) {
    writer.StartObject();
    WriteCell(writer, cost.cell);
    writer.Key("tileID");
    writer.String(cost.tileID.c_str());
    writer.Key("cost");
    writer.Int(cost.cost);
    writer.Key("critical");
    writer.String(cost.critical.c_str());
    writer.EndObject();
  }
  writer.EndArray();
  writer.Key("total");
  // Written as 64 bits, unlike the single costs: two costs near 2147483647 already add up to more
  // than 32 bits hold.
  writer.Int64(costs.total);
  writer.Key("unbeatable");
  writer.Int(costs.unbeatable);
  writer.EndObject();
  return buffer.GetString();
}

}  // namespace stairwise
