// TowerEditor: the floors of one mod being edited, every edit undoable, and saving them.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/edited_floor.h"
#include "editor/editor_content.h"

namespace editor {

enum class RectangleShape { Outline, Filled };

// Every edit makes a new state of the tower: the list of floors, each shared with the states
// where it did not change, so that undo and redo step between whole states and "changed since
// saved" is a comparison of the floors held. A drag paints with `continueStroke`, which merges
// the strokes of one drag into one step of the history.
class TowerEditor {
 public:
  // Reads every floor file of the mod; nothing, with `error` naming the file, when one does
  // not read as a floor record.
  static std::optional<TowerEditor> Open(EditorContent content, std::string& error);

  const EditorContent& Content() const { return content_; }
  // The elements as edited now (the mod's own monsters' numbers can change).
  const ElementCatalog& Catalog() const { return *catalogs_[cursor_]; }
  const LetterChooser& Letters() const { return letters_; }

  // Floors in the order of their numbers.
  std::size_t FloorCount() const { return Current().size(); }
  const EditedFloor& Floor(std::size_t slot) const { return *Current().at(slot); }
  std::optional<std::size_t> SlotOf(std::int32_t layerIndex) const;

  // The cell edits; false (and no step of the history) when the edit changes nothing or a
  // tileID is not an element of the catalog.
  bool Paint(std::size_t slot, const std::vector<Cell>& cells, const std::string& tileID, bool continueStroke = false);
  bool Erase(std::size_t slot, const std::vector<Cell>& cells, bool continueStroke = false);
  bool Rectangle(std::size_t slot, Cell from, Cell to, const std::string& tileID, RectangleShape shape);
  // Paints the cells joined to `start` (sideways) that hold what `start` holds.
  bool Fill(std::size_t slot, Cell start, const std::string& tileID);
  // The eyedropper: the tileID on the cell ("" for empty).
  const std::string& Pick(std::size_t slot, Cell cell) const { return Floor(slot).drawing.TileAt(cell); }

  // The floor list. A new floor is numbered one above the top floor; a duplicate likewise.
  std::size_t AddFloor();
  std::optional<std::size_t> DuplicateFloor(std::size_t slot);
  bool DeleteFloor(std::size_t slot);
  // Swaps the floor's number with the next floor's up (+1) or down (−1); the new slot.
  std::optional<std::size_t> MoveFloor(std::size_t slot, int direction);
  bool RenameFloor(std::size_t slot, const std::string& name);

  // Sets one number (hp, atk, def, coin, exp, crit, dodge) of one of the mod's own monsters;
  // false for a record of the shared mod, a field not among these, or no change.
  bool SetMonsterNumber(const std::string& tileID, const std::string& field, std::int32_t value);
  // Sets the Value of the pick-up event at `event` of one of the mod's own items (see
  // ItemNumbers); false for a record of the shared mod, an event without a Value, or no change.
  bool SetItemNumber(const std::string& tileID, std::size_t event, std::int64_t value);

  bool CanUndo() const { return cursor_ > 0; }
  bool CanRedo() const { return cursor_ + 1 < history_.size(); }
  bool Undo();
  bool Redo();

  bool HasUnsavedChanges() const { return Current() != saved_ || catalogs_[cursor_] != savedCatalog_; }
  // The files a save would write (changed floors) and remove (deleted floors).
  std::vector<std::string> ChangedFiles() const;
  std::vector<std::string> RemovedFiles() const;
  // The element files whose monsters' or items' numbers changed, each with its new text; false, with
  // `error`, when one no longer reads.
  bool ChangedElementFiles(std::vector<std::pair<std::string, std::string>>& files, std::string& error) const;
  // The text of a floor file as a save would write it: a file of one record is its floor's
  // text; in a file of an array of records, every entry whose floor did not change keeps its
  // bytes, a changed one is written in its place, a deleted one is taken out (with the comma
  // before it) and one restored by an undo after a save goes at the end.
  std::string FileText(const std::string& file) const;
  // Every floor file of the tower as it is now, each once, with its text.
  std::vector<std::pair<std::string, std::string>> FileTexts() const;
  // Writes every changed floor's file (through a temporary file, then renamed) and removes the
  // files of deleted floors. False, with `error`, at the first file that fails.
  bool Save(std::string& error);

 private:
  using Floors = std::vector<std::shared_ptr<const EditedFloor>>;
  static constexpr std::size_t kHistoryLimit = 1000;

  explicit TowerEditor(EditorContent content);
  const Floors& Current() const { return history_[cursor_]; }
  // Applies `edit` to a copy of the floor in a new state; keeps it when it changed something.
  template <typename Edit>
  bool EditFloor(std::size_t slot, bool continueStroke, Edit&& edit);
  // A new state of the history with these floors and the catalog (the current one when null).
  void Push(Floors floors, bool merge, std::shared_ptr<const ElementCatalog> catalog = nullptr);
  static void SortByNumber(Floors& floors);
  // A new state whose catalog has `record` in place of the element of its tileID.
  void PushRecord(const model::MapElementModel& record);
  std::string NewFloorFile(std::int32_t layerIndex) const;
  std::int32_t TopNumber() const;

  // A file of an array of floor records as last read or saved: its text and where each
  // floor's entry lies in it, by the floors' places, in file order.
  struct ArrayFile {
    std::string text;
    std::vector<std::pair<int, TextSpan>> entries;
  };
  // The floors (now) of a file, by place.
  std::map<int, const EditedFloor*> FloorsOf(const std::string& file) const;
  bool SavedUnchanged(const EditedFloor& floor) const;
  static std::optional<ArrayFile> ScanArrayFile(std::string text, const std::vector<int>& places);

  EditorContent content_;
  std::map<std::string, ArrayFile> arrayFiles_;
  LetterChooser letters_;
  std::vector<Floors> history_;
  std::vector<std::shared_ptr<const ElementCatalog>> catalogs_;  // beside history_, step by step
  std::size_t cursor_ = 0;
  bool strokeOpen_ = false;
  Floors saved_;
  std::shared_ptr<const ElementCatalog> savedCatalog_;
};

}  // namespace editor
