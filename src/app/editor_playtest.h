// EditorPlayTest: a game of the mod being edited, on one of its floors, with the unsaved edits.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "app/game_scene.h"
#include "app/scratch_folder.h"
#include "editor/tower_editor.h"
#include "model/player_attributes.h"

namespace stairwise {

// The editor's floors as they are now are written into a scratch copy of the mod (with the
// shared mod beside it), and a game scene of their own plays that copy: a new game of the mod
// whose hero has the editor's arriving hero's numbers and stands on floor `slot`, at `cell`
// when that cell is empty, else at the floor's arrival cell from below. The mod's files and the
// player's saves and settings are not touched; the copy goes with the play-test.
class EditorPlayTest {
 public:
  static std::unique_ptr<EditorPlayTest> Start(const editor::TowerEditor& tower, std::size_t slot,
                                               const model::PlayerAttributes& hero, std::optional<editor::Cell> cell,
                                               const std::vector<std::string>& roots, const std::string& sharedModName,
                                               std::string& error);

  GameScene& Game() { return *game_; }
  // Where the hero was put.
  editor::Cell StartCell() const { return startCell_; }

 private:
  explicit EditorPlayTest(const std::string& label) : scratch_(label) {}
  bool WriteMods(const editor::TowerEditor& tower, const std::vector<std::string>& roots,
                 const std::string& sharedModName, std::string& error);

  ScratchFolder scratch_;
  std::unique_ptr<GameScene> game_;
  editor::Cell startCell_;
};

}  // namespace stairwise
