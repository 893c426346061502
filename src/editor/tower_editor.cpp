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

namespace editor {
namespace {

std::optional<std::string> ReadWholeFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteWholeFile(const std::string& file, const std::string& text, std::string& error) {
  const std::string temporary = file + ".saving";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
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

}  // namespace

TowerEditor::TowerEditor(EditorContent content) : content_(std::move(content)) {}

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
  std::vector<std::size_t> fromData;
  const TileIdLookup tileIdOf = [&](std::int32_t index) { return editor.content_.catalog.TileIdOf(index); };
  for (const Read& read : texts) {
    std::optional<EditedFloor> floor = ReadEditedFloor(read.file, read.text, tileIdOf, editor.letters_, error);
    if (!floor) {
      error = fmt::format("{}: {}", read.file, error);
      return std::nullopt;
    }
    editor.letters_.Learn(floor->drawing.Legend());
    floors.push_back(std::make_shared<const EditedFloor>(std::move(*floor)));
  }
  SortByNumber(floors);
  editor.history_.push_back(floors);
  editor.saved_ = std::move(floors);
  editor.catalogs_.push_back(std::make_shared<const ElementCatalog>(editor.content_.catalog));
  editor.savedCatalog_ = editor.catalogs_.back();
  return editor;
}

void TowerEditor::SortByNumber(Floors& floors) {
  std::stable_sort(floors.begin(), floors.end(),
                   [](const auto& a, const auto& b) { return a->layerIndex < b->layerIndex; });
}

std::optional<std::size_t> TowerEditor::SlotOf(std::int32_t layerIndex) const {
  for (std::size_t slot = 0; slot < Current().size(); ++slot) {
    if (Current()[slot]->layerIndex == layerIndex) return slot;
  }
  return std::nullopt;
}

void TowerEditor::Push(Floors floors, bool merge, std::shared_ptr<const ElementCatalog> catalog) {
  if (!catalog) catalog = catalogs_[cursor_];
  history_.resize(cursor_ + 1);
  catalogs_.resize(cursor_ + 1);
  if (merge && strokeOpen_ && cursor_ > 0) {
    history_[cursor_] = std::move(floors);
    catalogs_[cursor_] = std::move(catalog);
    return;
  }
  history_.push_back(std::move(floors));
  catalogs_.push_back(std::move(catalog));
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
  if (!tileID.empty() && Catalog().Find(tileID) == nullptr) return false;
  return EditFloor(slot, continueStroke, [&](EditedFloor& floor) {
    for (const Cell cell : cells) floor.drawing.Paint(cell, tileID, letters_);
  });
}

bool TowerEditor::Erase(std::size_t slot, const std::vector<Cell>& cells, bool continueStroke) {
  return Paint(slot, cells, std::string(), continueStroke);
}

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
      if (!IsOnFloor(next) || drawing.TileAt(next) != target || !seen.insert({next.x, next.y}).second) continue;
      open.push_back(next);
    }
  }
  return Paint(slot, region, tileID);
}

std::int32_t TowerEditor::TopNumber() const {
  std::int32_t top = 0;
  for (const auto& floor : Current()) top = std::max(top, floor->layerIndex);
  return top;
}

std::string TowerEditor::NewFloorFile(std::int32_t layerIndex) const {
  std::set<std::string> used;
  for (const auto& floor : Current()) used.insert(floor->file);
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
  return *SlotOf(number);
}

std::optional<std::size_t> TowerEditor::DuplicateFloor(std::size_t slot) {
  if (slot >= FloorCount()) return std::nullopt;
  const std::int32_t number = TopNumber() + 1;
  EditedFloor copy = Floor(slot);
  copy.file = NewFloorFile(number);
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

bool TowerEditor::DeleteFloor(std::size_t slot) {
  if (slot >= FloorCount()) return false;
  Floors floors = Current();
  floors.erase(floors.begin() + static_cast<std::ptrdiff_t>(slot));
  Push(std::move(floors), false);
  strokeOpen_ = false;
  return true;
}

std::optional<std::size_t> TowerEditor::MoveFloor(std::size_t slot, int direction) {
  const std::size_t other = direction > 0 ? slot + 1 : slot - 1;
  if (slot >= FloorCount() || other >= FloorCount() || direction == 0) return std::nullopt;
  Floors floors = Current();
  EditedFloor moved = *floors[slot];
  EditedFloor neighbour = *floors[other];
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

constexpr std::string_view kMonsterNumbers[] = {"hp", "atk", "def", "coin", "exp", "crit", "dodge"};

}  // namespace

bool TowerEditor::SetMonsterNumber(const std::string& tileID, const std::string& field, std::int32_t value) {
  const CatalogElement* element = Catalog().Find(tileID);
  if (element == nullptr || !element->fromMod || element->record->elementType != model::ElementType::Monster) {
    return false;
  }
  model::MapElementModel record = *element->record;
  std::int32_t* number = MonsterNumber(record.monsterAttributes, field);
  if (number == nullptr || *number == value) return false;
  *number = value;
  auto catalog = std::make_shared<ElementCatalog>(Catalog());
  catalog->Replace(record);
  Push(Current(), false, std::move(catalog));
  strokeOpen_ = false;
  return true;
}

bool TowerEditor::ChangedElementFiles(std::vector<std::pair<std::string, std::string>>& files,
                                      std::string& error) const {
  std::map<std::string, JsonNode> edited;
  for (const CatalogElement& element : Catalog().All()) {
    const CatalogElement* saved = savedCatalog_->Find(element.record->tileID);
    if (!element.fromMod || saved == nullptr || saved->record == element.record) continue;
    const auto source = content_.elementSources.find(element.record->tileID);
    if (source == content_.elementSources.end()) continue;
    auto [file, added] = edited.try_emplace(source->second.file);
    if (added) {
      const std::optional<std::string> text = ReadWholeFile(source->second.file);
      std::optional<JsonNode> json = text ? ParseRecordJson(*text, error) : std::nullopt;
      if (!json) {
        error = fmt::format("{}: cannot be read again", source->second.file);
        return false;
      }
      file->second = std::move(*json);
    }
    JsonNode* record = &file->second;
    if (source->second.index >= 0) {
      const auto index = static_cast<std::size_t>(source->second.index);
      if (record->kind != JsonNode::Kind::Array || index >= record->items.size()) {
        error = fmt::format("{}: the record of {} moved", source->second.file, element.record->tileID);
        return false;
      }
      record = &record->items[index];
    }
    if (record->Find("monsterAttributes") == nullptr) record->Set("monsterAttributes", JsonNode::Object());
    JsonNode& numbers = *record->Find("monsterAttributes");
    model::MonsterAttributes now = element.record->monsterAttributes;
    model::MonsterAttributes before = saved->record->monsterAttributes;
    for (const std::string_view field : kMonsterNumbers) {
      const std::int32_t value = *MonsterNumber(now, field);
      if (value != *MonsterNumber(before, field)) numbers.Set(field, JsonNode::Number(value));
    }
  }
  for (const auto& [file, json] : edited) files.emplace_back(file, FormatRecordJson(json));
  return true;
}

bool TowerEditor::Undo() {
  if (!CanUndo()) return false;
  --cursor_;
  strokeOpen_ = false;
  return true;
}

bool TowerEditor::Redo() {
  if (!CanRedo()) return false;
  ++cursor_;
  strokeOpen_ = false;
  return true;
}

std::vector<std::string> TowerEditor::ChangedFiles() const {
  std::vector<std::string> files;
  for (const auto& floor : Current()) {
    const bool kept = std::any_of(saved_.begin(), saved_.end(), [&](const auto& old) { return old == floor; });
    if (!kept) files.push_back(floor->file);
  }
  return files;
}

std::vector<std::string> TowerEditor::RemovedFiles() const {
  std::vector<std::string> files;
  for (const auto& old : saved_) {
    const bool present =
        std::any_of(Current().begin(), Current().end(), [&](const auto& floor) { return floor->file == old->file; });
    if (!present) files.push_back(old->file);
  }
  return files;
}

bool TowerEditor::Save(std::string& error) {
  std::vector<std::pair<std::string, std::string>> elementFiles;
  if (!ChangedElementFiles(elementFiles, error)) return false;
  for (const auto& [file, text] : elementFiles) {
    if (!WriteWholeFile(file, text, error)) return false;
  }
  for (const auto& floor : Current()) {
    const bool kept = std::any_of(saved_.begin(), saved_.end(), [&](const auto& old) { return old == floor; });
    if (kept) continue;
    std::error_code code;
    std::filesystem::create_directories(std::filesystem::path(floor->file).parent_path(), code);
    if (!WriteWholeFile(floor->file, floor->Text(), error)) return false;
  }
  for (const std::string& file : RemovedFiles()) {
    std::error_code code;
    std::filesystem::remove(file, code);
    if (code) {
      error = fmt::format("{}: cannot be removed", file);
      return false;
    }
  }
  saved_ = Current();
  savedCatalog_ = catalogs_[cursor_];
  return true;
}

}  // namespace editor
