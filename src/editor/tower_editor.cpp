// TowerEditor: cell and floor-list edits as new tower states, undo and redo, and saving the files.
#include "editor/tower_editor.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include <fmt/format.h>

#include "editor/item_numbers.h"

namespace editor {
namespace {

// Keeps a tower's floors and element catalog as a history of states and writes the current one
// back to its files. Open reads the floors into the first state; an edit copies what it changes,
// and Push adds the result, while untouched floors stay shared between states. That sharing
// carries the saving too: a floor counts as unchanged when it is the same object as in saved_.
// Save then rewrites files with changed records, copying the bytes of untouched array entries, and
// finally makes the current state the saved one.
std::optional<std::string> ReadWholeFile(const std::string& file) {
  // Binary mode keeps line endings as they are, which the byte offsets of TopArraySpans and the
  // copying of untouched text depend on.
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes beside the target and then renames over it, so a write that fails halfway leaves the old
// file as it was.
bool WriteWholeFile(const std::string& file, const std::string& text, std::string& error) {
  const std::string temporary = file + ".saving";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    // Tested after the flush, because buffered output may fail only then. The block closes the
    // stream before the rename.
    if (!out) {
      error = fmt::format("{}: cannot be written", file);
      return false;
    }
  }
  std::error_code code;
  std::filesystem::rename(temporary, file, code);
  if (code) {
    std::filesystem::remove(temporary, code);
    error = fmt::format("{}: cannot be written", file);
    return false;
  }
  return true;
}

std::string DefaultFloorName(std::int32_t layerIndex) { return fmt::format("第{}层", layerIndex); }

// The column an offset of a text lies at: the characters since the line began.
std::size_t ColumnOf(const std::string& text, std::size_t offset) {
  // The search starts before the offset itself. In "[\n  {" the brace is at offset 4 and the line
  // begins at 2, which gives column 2.
  const std::size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
  std::size_t column = 0;
  for (std::size_t i = from; i < offset; ++i) column += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 ? 1 : 0;
  return column;
}

// A record file read to change some of its records: its text, its JSON, and which records
// changed (their places in its array; −1 for a file of one record).
struct ChangedRecordFile {
  std::string text;
  JsonNode json;
  std::set<int> changed;
};

// The file's new text: in a file of an array, the changed records are written in their places
// and every other byte stays; a file of one record is written whole.
std::string ChangedRecordText(const ChangedRecordFile& file) {
  const std::optional<std::vector<TextSpan>> spans = TopArraySpans(file.text);
  // A span is usable only if the scan and the parsed tree agree on the number of entries;
  // otherwise the whole file is laid out anew.
  if (file.changed.contains(-1) || !spans || spans->size() != file.json.items.size()) {
    return FormatRecordJson(file.json);
  }
  std::string text = file.text;
  // Goes from the last place to the first: a replacement may change the length, which would shift
  // the spans behind it. The column is measured in file.text, which stays as it was read.
  for (auto place = file.changed.rbegin(); place != file.changed.rend(); ++place) {
    const TextSpan span = (*spans)[static_cast<std::size_t>(*place)];
    text.replace(
        span.begin, span.end - span.begin,
        FormatRecordJsonAt(file.json.items[static_cast<std::size_t>(*place)], ColumnOf(file.text, span.begin)));
  }
  return text;
}

}  // namespace

// Leaves the history without a state; Open adds the first one, which Current() needs.
TowerEditor::TowerEditor(EditorContent content) : content_(std::move(content)) {}

// Reads all files before it parses one. The first file or record that fails ends the opening, with
// its name and, in an array, its place in `error`.
std::optional<TowerEditor> TowerEditor::Open(EditorContent content, std::string& error) {
  TowerEditor editor(std::move(content));
  struct Read {
    std::string file;
    std::string text;
  };
  std::vector<Read> texts;
  for (const std::string& file : editor.content_.floorFiles) {
    std::optional<std::string> text = ReadWholeFile(file);
    if (!text) {
      error = fmt::format("{}: cannot be read", file);
      return std::nullopt;
    }
    texts.push_back({file, std::move(*text)});
  }
  // The characters the mod's drawings use come first, for the floors that give mapData.
  Floors floors;
  const TileIdLookup tileIdOf = [&](std::int32_t index) { return editor.content_.catalog.TileIdOf(index); };
  // `place` is the record's index in its file's array, or -1 for a file that is one record. It
  // leads the message too, as in "file: [2]: reason".
  const auto read = [&](const std::string& file, const std::string& text, int place) {
    std::optional<EditedFloor> floor = ReadEditedFloor(file, text, tileIdOf, editor.letters_, error, place);
    if (!floor) {
      error = place < 0 ? fmt::format("{}: {}", file, error) : fmt::format("{}: [{}]: {}", file, place, error);
      return false;
    }
    // letters_ is passed to each read and given that floor's legend afterwards, so the order in
    // which floors are read counts.
    editor.letters_.Learn(floor->drawing.Legend());
    floors.push_back(std::make_shared<const EditedFloor>(std::move(*floor)));
    return true;
  };
  for (Read& file : texts) {
    const std::optional<std::vector<TextSpan>> spans = TopArraySpans(file.text);
    if (!spans) {
      if (!read(file.file, file.text, -1)) return std::nullopt;
      continue;
    }
    ArrayFile layout;
    for (std::size_t i = 0; i < spans->size(); ++i) {
      const TextSpan span = (*spans)[i];
      if (!read(file.file, file.text.substr(span.begin, span.end - span.begin), static_cast<int>(i))) {
        return std::nullopt;
      }
      layout.entries.emplace_back(static_cast<int>(i), span);
    }
    // Moved only after the loop, which still cuts entries out of it. The spans are offsets, so
    // they hold for the moved text.
    layout.text = std::move(file.text);
    editor.arrayFiles_.emplace(file.file, std::move(layout));
  }
  SortByNumber(floors);
  // The first state and saved_ share the same floor objects, so right after opening SavedUnchanged
  // holds for every floor.
  editor.history_.push_back(floors);
  editor.saved_ = std::move(floors);
  editor.catalogs_.push_back(std::make_shared<const ElementCatalog>(editor.content_.catalog));
  editor.savedCatalog_ = editor.catalogs_.back();
  return editor;
}

// A stable sort, so floors with equal numbers keep the order they were in.
void TowerEditor::SortByNumber(Floors& floors) {
  std::stable_sort(floors.begin(), floors.end(),
                   [](const auto& a, const auto& b) { return a->layerIndex < b->layerIndex; });
}

// When floors share a number, the lowest slot is returned.
std::optional<std::size_t> TowerEditor::SlotOf(std::int32_t layerIndex) const {
  for (std::size_t slot = 0; slot < Current().size(); ++slot) {
    if (Current()[slot]->layerIndex == layerIndex) return slot;
  }
  return std::nullopt;
}

// Makes `floors` the state after the current one. history_ and catalogs_ run in parallel, one
// catalog for each state, so whatever is done to one is done to the other. Without a catalog the
// current state's is carried on.
void TowerEditor::Push(Floors floors, bool merge, std::shared_ptr<const ElementCatalog> catalog) {
  if (!catalog) catalog = catalogs_[cursor_];
  // Cuts off the states that Redo could have reached.
  history_.resize(cursor_ + 1);
  catalogs_.resize(cursor_ + 1);
  // Steps of one stroke replace the same state, so a single Undo takes back the whole stroke.
  // State 0 is not overwritten, as there would be nothing to go back to.
  if (merge && strokeOpen_ && cursor_ > 0) {
    history_[cursor_] = std::move(floors);
    catalogs_[cursor_] = std::move(catalog);
    return;
  }
  history_.push_back(std::move(floors));
  catalogs_.push_back(std::move(catalog));
  // Dropping the oldest state shifts the others down by one, which is why cursor_ is taken from
  // the size afterwards.
  if (history_.size() > kHistoryLimit) {
    history_.erase(history_.begin());
    catalogs_.erase(catalogs_.begin());
  }
  cursor_ = history_.size() - 1;
}

template <typename Edit>
bool TowerEditor::EditFloor(std::size_t slot, bool continueStroke, Edit&& edit) {
  if (slot >= Current().size()) return false;
  EditedFloor changed = *Current()[slot];
  edit(changed);
  if (changed == *Current()[slot]) {
    // A new stroke whose first step changes nothing must still end the previous one, or its next
    // step would merge into that.
    strokeOpen_ = strokeOpen_ && continueStroke;
    return false;
  }
  Floors floors = Current();
  floors[slot] = std::make_shared<const EditedFloor>(std::move(changed));
  Push(std::move(floors), continueStroke);
  strokeOpen_ = true;
  return true;
}

bool TowerEditor::Paint(std::size_t slot, const std::vector<Cell>& cells, const std::string& tileID,
                        bool continueStroke) {
  // An empty tileID erases and needs no catalog entry; an ID the catalog does not know is refused
  // before anything is copied.
  if (!tileID.empty() && Catalog().Find(tileID) == nullptr) return false;
  return EditFloor(slot, continueStroke, [&](EditedFloor& floor) {
    for (const Cell cell : cells) floor.drawing.Paint(cell, tileID, letters_);
  });
}

bool TowerEditor::Erase(std::size_t slot, const std::vector<Cell>& cells, bool continueStroke) {
  return Paint(slot, cells, std::string(), continueStroke);
}

// The corners may come in either order: (3,1) and (1,3) span the same nine cells as (1,1) and
// (3,3). Filled paints all nine, another shape the eight on the edge. A rectangle one or two cells
// wide is all edge.
bool TowerEditor::Rectangle(std::size_t slot, Cell from, Cell to, const std::string& tileID, RectangleShape shape) {
  std::vector<Cell> cells;
  const int left = std::min(from.x, to.x), right = std::max(from.x, to.x);
  const int bottom = std::min(from.y, to.y), top = std::max(from.y, to.y);
  for (int x = left; x <= right; ++x) {
    for (int y = bottom; y <= top; ++y) {
      const bool edge = x == left || x == right || y == bottom || y == top;
      if (shape == RectangleShape::Filled || edge) cells.emplace_back(x, y);
    }
  }
  return Paint(slot, cells, tileID);
}

// Collects the cells joined to `start` by sides, not corners, that hold the same tile, and paints
// them in one step. The drawing is not changed while the search compares against it.
bool TowerEditor::Fill(std::size_t slot, Cell start, const std::string& tileID) {
  if (slot >= FloorCount() || !IsOnFloor(start)) return false;
  const FloorDrawing& drawing = Floor(slot).drawing;
  const std::string target = drawing.TileAt(start);
  std::vector<Cell> region;
  std::set<std::pair<int, int>> seen{{start.x, start.y}};
  std::vector<Cell> open{start};
  while (!open.empty()) {
    const Cell cell = open.back();
    open.pop_back();
    region.push_back(cell);
    for (const Cell step : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
      const Cell next{cell.x + step.x, cell.y + step.y};
      // The insert comes last, so a cell is marked only when it belongs to the region, and marking
      // it when it is queued keeps it from being queued twice.
      if (!IsOnFloor(next) || drawing.TileAt(next) != target || !seen.insert({next.x, next.y}).second) continue;
      open.push_back(next);
    }
  }
  return Paint(slot, region, tileID);
}

std::int32_t TowerEditor::TopNumber() const {
  // Starting at 0 means an empty tower, or one with only negative numbers, gets 1 as its next
  // floor.
  std::int32_t top = 0;
  for (const auto& floor : Current()) top = std::max(top, floor->layerIndex);
  return top;
}

// Number 7 tries floor_07.layer.json, then floor_07_1.layer.json and so on.
std::string TowerEditor::NewFloorFile(std::int32_t layerIndex) const {
  std::set<std::string> used;
  for (const auto& floor : Current()) used.insert(floor->file);
  // Names in saved_ count as used even when their floor has been deleted since, so a new floor
  // does not take over a file that Save has yet to remove.
  for (const auto& floor : saved_) used.insert(floor->file);
  const std::filesystem::path folder = std::filesystem::path(content_.modFolder) / "Layer";
  for (int attempt = 0;; ++attempt) {
    const std::string name = attempt == 0 ? fmt::format("floor_{:02}.layer.json", layerIndex)
                                          : fmt::format("floor_{:02}_{}.layer.json", layerIndex, attempt);
    std::string file = (folder / name).generic_string();
    std::error_code error;
    if (!used.contains(file) && !std::filesystem::exists(file, error)) return file;
  }
}

std::size_t TowerEditor::AddFloor() {
  const std::int32_t number = TopNumber() + 1;
  Floors floors = Current();
  floors.push_back(
      std::make_shared<const EditedFloor>(NewEditedFloor(NewFloorFile(number), number, DefaultFloorName(number))));
  SortByNumber(floors);
  Push(std::move(floors), false);
  strokeOpen_ = false;
  // TopNumber() + 1 belongs to no other floor, so SlotOf finds exactly the floor just added.
  return *SlotOf(number);
}

std::optional<std::size_t> TowerEditor::DuplicateFloor(std::size_t slot) {
  if (slot >= FloorCount()) return std::nullopt;
  const std::int32_t number = TopNumber() + 1;
  EditedFloor copy = Floor(slot);
  copy.file = NewFloorFile(number);
  // The copy gets a file of its own with one record, even if the original is an entry of an array.
  copy.place = -1;
  copy.layerIndex = number;
  copy.layerName = DefaultFloorName(number);
  // A new file: its record is the copy's own from the start.
  copy.json.Set("layerIndex", JsonNode::Number(number));
  copy.json.Set("layerName", JsonNode::String(copy.layerName), "layerIndex");
  copy.record.layerIndex = number;
  copy.record.layerName = copy.layerName;
  Floors floors = Current();
  floors.push_back(std::make_shared<const EditedFloor>(std::move(copy)));
  SortByNumber(floors);
  Push(std::move(floors), false);
  strokeOpen_ = false;
  return SlotOf(number);
}

// Changes the state alone; the floor's file stays on disk until Save, and Undo brings the floor
// back.
bool TowerEditor::DeleteFloor(std::size_t slot) {
  if (slot >= FloorCount()) return false;
  Floors floors = Current();
  floors.erase(floors.begin() + static_cast<std::ptrdiff_t>(slot));
  Push(std::move(floors), false);
  strokeOpen_ = false;
  return true;
}

std::optional<std::size_t> TowerEditor::MoveFloor(std::size_t slot, int direction) {
  // At slot 0 going down, the subtraction wraps to the largest size_t, which the range check below
  // refuses.
  const std::size_t other = direction > 0 ? slot + 1 : slot - 1;
  if (slot >= FloorCount() || other >= FloorCount() || direction == 0) return std::nullopt;
  Floors floors = Current();
  EditedFloor moved = *floors[slot];
  EditedFloor neighbour = *floors[other];
  // The two floors trade numbers and slots, so the list stays in order without sorting. Moving
  // number 2 up past number 3 makes it number 3 in the next slot, and the name goes with it.
  std::swap(moved.layerIndex, neighbour.layerIndex);
  floors[slot] = std::make_shared<const EditedFloor>(std::move(neighbour));
  floors[other] = std::make_shared<const EditedFloor>(std::move(moved));
  Push(std::move(floors), false);
  strokeOpen_ = false;
  return other;
}

bool TowerEditor::RenameFloor(std::size_t slot, const std::string& name) {
  return EditFloor(slot, false, [&](EditedFloor& floor) { floor.layerName = name; });
}

namespace {

// Points into the struct it is given, so callers pass a copy when the record must not change. An
// unknown name gives null.
std::int32_t* MonsterNumber(model::MonsterAttributes& monster, std::string_view field) {
  if (field == "hp") return &monster.hp;
  if (field == "atk") return &monster.atk;
  if (field == "def") return &monster.def;
  if (field == "coin") return &monster.coin;
  if (field == "exp") return &monster.exp;
  if (field == "crit") return &monster.crit;
  if (field == "dodge") return &monster.dodge;
  return nullptr;
}

// The names are also the members written to the file. Each must be known to MonsterNumber, whose
// result ChangedElementFiles uses without a null check, and a number left out here would be
// editable but not saved.
constexpr std::string_view kMonsterNumbers[] = {"hp", "atk", "def", "coin", "exp", "crit", "dodge"};

}  // namespace

// Refuses elements that are not from the mod or not monsters, and adds no state when the number
// already has this value.
bool TowerEditor::SetMonsterNumber(const std::string& tileID, const std::string& field, std::int32_t value) {
  const CatalogElement* element = Catalog().Find(tileID);
  if (element == nullptr || !element->fromMod || element->record->elementType != model::ElementType::Monster) {
    return false;
  }
  model::MapElementModel record = *element->record;
  std::int32_t* number = MonsterNumber(record.monsterAttributes, field);
  if (number == nullptr || *number == value) return false;
  *number = value;
  PushRecord(record);
  return true;
}

// `event` is an index into pickEvents, not into the list of numbers. Looking it up in ItemNumbers
// first ensures that it is in range and that the event already has a number.
bool TowerEditor::SetItemNumber(const std::string& tileID, std::size_t event, std::int64_t value) {
  const CatalogElement* element = Catalog().Find(tileID);
  if (element == nullptr || !element->fromMod || element->record->elementType != model::ElementType::Prop) {
    return false;
  }
  const std::vector<ItemNumber> numbers = ItemNumbers(*element->record);
  const auto number =
      std::find_if(numbers.begin(), numbers.end(), [&](const ItemNumber& n) { return n.event == event; });
  if (number == numbers.end() || number->value == value) return false;
  model::MapElementModel record = *element->record;
  std::optional<std::string> args = WithScriptValue(record.propAttributes.pickEvents[event].args, value);
  if (!args) return false;
  record.propAttributes.pickEvents[event].args = std::move(*args);
  PushRecord(record);
  return true;
}

void TowerEditor::PushRecord(const model::MapElementModel& record) {
  // Other states may share the current catalog, so the record is replaced in a copy.
  auto catalog = std::make_shared<ElementCatalog>(Catalog());
  catalog->Replace(record);
  Push(Current(), false, std::move(catalog));
  strokeOpen_ = false;
}

namespace {

// Writes the changed Values of an item's pick-up events into its record's JSON; false when the
// file's list of events no longer matches the record's.
bool WriteItemNumbers(JsonNode& record, const model::MapElementModel& now, const model::MapElementModel& before) {
  JsonNode* prop = record.Find("propAttributes");
  JsonNode* events = prop != nullptr ? prop->Find("pickEvents") : nullptr;
  const std::vector<ItemNumber> numbers = ItemNumbers(now);
  const std::vector<ItemNumber> old = ItemNumbers(before);
  // The two lists are matched by position, which works because SetItemNumber changes values but
  // does not add or remove events.
  for (std::size_t i = 0; i < numbers.size() && i < old.size(); ++i) {
    if (numbers[i].value == old[i].value) continue;
    if (events == nullptr || events->kind != JsonNode::Kind::Array || numbers[i].event >= events->items.size()) {
      return false;
    }
    JsonNode& event = events->items[numbers[i].event];
    if (event.kind != JsonNode::Kind::Object) return false;
    // An event is written as its members or as one "args" text holding them.
    if (JsonNode* args = event.Find("args"); args != nullptr && args->kind == JsonNode::Kind::String) {
      std::optional<std::string> text = WithScriptValue(args->text, numbers[i].value);
      if (!text) return false;
      args->text = std::move(*text);
    } else {
      event.Set("Value", JsonNode::Number(numbers[i].value));
    }
  }
  return true;
}

}  // namespace

// Prepares the new text of each element file without writing it. The files are read again from
// disk and only changed numbers are put into their JSON, so members the model does not know
// survive.
bool TowerEditor::ChangedElementFiles(std::vector<std::pair<std::string, std::string>>& files,
                                      std::string& error) const {
  std::map<std::string, ChangedRecordFile> edited;
  for (const CatalogElement& element : Catalog().All()) {
    const CatalogElement* saved = savedCatalog_->Find(element.record->tileID);
    if (!element.fromMod || saved == nullptr || saved->record == element.record) continue;
    const auto source = content_.elementSources.find(element.record->tileID);
    if (source == content_.elementSources.end()) continue;
    // Elements from one file share an entry: the first reads the file, and later ones add their
    // changes to the same tree.
    auto [file, added] = edited.try_emplace(source->second.file);
    if (added) {
      std::optional<std::string> text = ReadWholeFile(source->second.file);
      std::optional<JsonNode> json = text ? ParseRecordJson(*text, error) : std::nullopt;
      if (!json) {
        error = fmt::format("{}: cannot be read again", source->second.file);
        return false;
      }
      file->second.text = std::move(*text);
      file->second.json = std::move(*json);
    }
    file->second.changed.insert(source->second.index);
    JsonNode* record = &file->second.json;
    if (source->second.index >= 0) {
      const auto index = static_cast<std::size_t>(source->second.index);
      // The file may have changed on disk since the index was noted, so the index is checked again
      // before use.
      if (record->kind != JsonNode::Kind::Array || index >= record->items.size()) {
        error = fmt::format("{}: the record of {} moved", source->second.file, element.record->tileID);
        return false;
      }
      record = &record->items[index];
    }
    if (element.record->elementType == model::ElementType::Prop) {
      if (!WriteItemNumbers(*record, *element.record, *saved->record)) {
        error = fmt::format("{}: the pick-up events of {} moved", source->second.file, element.record->tileID);
        return false;
      }
      continue;
    }
    if (record->Find("monsterAttributes") == nullptr) record->Set("monsterAttributes", JsonNode::Object());
    JsonNode& numbers = *record->Find("monsterAttributes");
    model::MonsterAttributes now = element.record->monsterAttributes;
    model::MonsterAttributes before = saved->record->monsterAttributes;
    // If hp alone went from 50 to 60, hp alone is set; the other members keep the text they were
    // written with.
    for (const std::string_view field : kMonsterNumbers) {
      const std::int32_t value = *MonsterNumber(now, field);
      if (value != *MonsterNumber(before, field)) numbers.Set(field, JsonNode::Number(value));
    }
  }
  for (const auto& [file, changed] : edited) files.emplace_back(file, ChangedRecordText(changed));
  return true;
}

bool TowerEditor::Undo() {
  if (!CanUndo()) return false;
  --cursor_;
  // Without this, a continued stroke would overwrite the state just returned to instead of adding
  // one.
  strokeOpen_ = false;
  return true;
}

bool TowerEditor::Redo() {
  if (!CanRedo()) return false;
  ++cursor_;
  strokeOpen_ = false;
  return true;
}

bool TowerEditor::SavedUnchanged(const EditedFloor& floor) const {
  // Compares addresses, not contents. Undo back to the saved object counts as unchanged, while
  // painting a cell and then painting it back makes a new object and counts as changed.
  return std::any_of(saved_.begin(), saved_.end(), [&](const auto& old) { return old.get() == &floor; });
}

std::map<int, const EditedFloor*> TowerEditor::FloorsOf(const std::string& file) const {
  // Keyed by place, so the floors come in the order of the file's entries, whatever their numbers
  // are. The pointers last as long as a state holds the floors.
  std::map<int, const EditedFloor*> floors;
  for (const auto& floor : Current()) {
    if (floor->file == file) floors.emplace(floor->place, floor.get());
  }
  return floors;
}

std::vector<std::string> TowerEditor::ChangedFiles() const {
  std::vector<std::string> files;
  const auto note = [&](const std::string& file) {
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  };
  for (const auto& floor : Current()) {
    if (!SavedUnchanged(*floor)) note(floor->file);
  }
  // A file of several floors that lost one (and keeps another) is written again without it.
  for (const auto& [file, layout] : arrayFiles_) {
    const std::map<int, const EditedFloor*> floors = FloorsOf(file);
    // A file left with no floors at all is not rewritten; RemovedFiles lists it for deletion.
    if (!floors.empty() && floors.size() != layout.entries.size()) note(file);
  }
  return files;
}

std::vector<std::string> TowerEditor::RemovedFiles() const {
  std::vector<std::string> files;
  for (const auto& old : saved_) {
    const bool present =
        std::any_of(Current().begin(), Current().end(), [&](const auto& floor) { return floor->file == old->file; });
    // A file that held several floors is listed once.
    if (!present && std::find(files.begin(), files.end(), old->file) == files.end()) files.push_back(old->file);
  }
  return files;
}

// Builds an array file from its last known text: everything before the first entry, the entries
// whose floors remain, then everything after the last entry. Floors without an entry follow the
// kept ones.
std::string TowerEditor::FileText(const std::string& file) const {
  const auto array = arrayFiles_.find(file);
  const std::map<int, const EditedFloor*> floors = FloorsOf(file);
  if (array == arrayFiles_.end()) return floors.empty() ? std::string() : floors.begin()->second->Text();
  const ArrayFile& layout = array->second;
  const std::string& text = layout.text;
  const auto& entries = layout.entries;
  if (entries.empty()) {
    // Nothing to copy the layout of: the floors restored into an emptied file, in the tools' layout.
    JsonNode all = JsonNode::Array({});
    for (const auto& [place, floor] : floors) all.items.push_back(floor->Record());
    return FormatRecordJson(all);
  }
  // Gives the text between two entries as the file had it. If the middle one of three floors is
  // gone, the third is preceded by what stood between the second and the third. Past the last
  // entry, a comma and a new line at the last entry's column serve instead.
  const auto separator = [&](std::size_t entry) {
    const std::size_t at = std::max<std::size_t>(entry, 1);
    return at < entries.size()
               ? text.substr(entries[at - 1].second.end, entries[at].second.begin - entries[at - 1].second.end)
               : std::string(",\n") + std::string(ColumnOf(text, entries.back().second.begin), ' ');
  };
  std::string out = text.substr(0, entries.front().second.begin);
  std::size_t written = 0;
  const auto write = [&](const EditedFloor& floor, std::size_t entry, const std::string* kept) {
    if (written++ > 0) out += separator(entry);
    out += kept != nullptr
               ? *kept
               : FormatRecordJsonAt(floor.Record(),
                                    ColumnOf(text, entries[std::min(entry, entries.size() - 1)].second.begin));
  };
  std::set<int> placed;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto [place, span] = entries[i];
    const auto floor = floors.find(place);
    if (floor == floors.end()) continue;
    placed.insert(place);
    const std::string original = text.substr(span.begin, span.end - span.begin);
    // An unchanged floor is copied byte for byte, so its own layout survives even if it differs
    // from the tools'.
    write(*floor->second, i, SavedUnchanged(*floor->second) ? &original : nullptr);
  }
  for (const auto& [place, floor] : floors) {
    if (!placed.contains(place)) write(*floor, entries.size(), nullptr);
  }
  return out + text.substr(entries.back().second.end);
}

std::vector<std::pair<std::string, std::string>> TowerEditor::FileTexts() const {
  std::vector<std::pair<std::string, std::string>> texts;
  std::set<std::string> seen;
  for (const auto& floor : Current()) {
    if (seen.insert(floor->file).second) texts.emplace_back(floor->file, FileText(floor->file));
  }
  return texts;
}

std::optional<TowerEditor::ArrayFile> TowerEditor::ScanArrayFile(std::string text, const std::vector<int>& places) {
  const std::optional<std::vector<TextSpan>> spans = TopArraySpans(text);
  // Spans and places are paired by position, so differing counts mean the text cannot be matched
  // to its floors.
  if (!spans || spans->size() != places.size()) return std::nullopt;
  ArrayFile layout;
  for (std::size_t i = 0; i < places.size(); ++i) layout.entries.emplace_back(places[i], (*spans)[i]);
  layout.text = std::move(text);
  return layout;
}

// Brings the files in line with the current state. The saved state is replaced only at the very
// end, so after a failure the changes still count as unsaved and the next call tries them again.
bool TowerEditor::Save(std::string& error) {
  std::vector<std::pair<std::string, std::string>> elementFiles;
  // Runs before the first write, so an element file that cannot be matched stops the save with the
  // disk untouched.
  if (!ChangedElementFiles(elementFiles, error)) return false;
  for (const auto& [file, text] : elementFiles) {
    if (!WriteWholeFile(file, text, error)) return false;
  }
  // A working copy: arrayFiles_ must keep the old layouts until every file is done.
  std::map<std::string, ArrayFile> arrays = arrayFiles_;
  for (const std::string& file : ChangedFiles()) {
    std::error_code code;
    // The code is not read here, because a folder that could not be made shows up as a failed
    // write below.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), code);
    const std::string text = FileText(file);
    if (!WriteWholeFile(file, text, error)) return false;
    if (const auto array = arrays.find(file); array != arrays.end()) {
      // The places in the order FileText wrote them: the kept entries', then the restored ones.
      std::vector<int> places;
      // Places stay a floor's identity across saves. If floor 1 of 0, 1, 2 is deleted and saved,
      // the entries are 0, 2; after Undo and another save they are 0, 2, 1, in the order of the
      // new text.
      const std::map<int, const EditedFloor*> floors = FloorsOf(file);
      for (const auto& [place, span] : array->second.entries) {
        if (floors.contains(place)) places.push_back(place);
      }
      for (const auto& [place, floor] : floors) {
        if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
      }
      std::optional<ArrayFile> layout = ScanArrayFile(text, places);
      if (!layout) {
        error = fmt::format("{}: written, but does not read back as the floors written", file);
        return false;
      }
      array->second = std::move(*layout);
    }
  }
  // Removal waits until the writes have succeeded. A file that is already gone is not an error for
  // remove.
  for (const std::string& file : RemovedFiles()) {
    std::error_code code;
    std::filesystem::remove(file, code);
    if (code) {
      error = fmt::format("{}: cannot be removed", file);
      return false;
    }
  }
  arrayFiles_ = std::move(arrays);
  // From here on the current floor objects are the ones SavedUnchanged compares with. The history
  // is kept, so Undo works past a save.
  saved_ = Current();
  savedCatalog_ = catalogs_[cursor_];
  return true;
}

}  // namespace editor
