// The headless driver's editor commands: open a mod in the floor editor, edit it, save, show it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "editor/tower_editor.h"
#include "model/player_attributes.h"

namespace stairwise {

class GameScene;

// `edit MOD` opens the mod's floors (from the game's asset roots, over its shared mod); then
// `floor N` selects a floor by number, `paint X Y TILEID`, `erase X Y`, `rect X1 Y1 X2 Y2 TILEID`,
// `fill X Y TILEID`, `undo`, `redo`, `save`, `hero HP ATK DEF` or `hero slot N` (the hero
// arriving on the floor: typed, or the one of the mod's save slot N),
// `monster TILEID FIELD VALUE` (a number of one of the mod's own monsters), `rename NAME`
// and `state`: one JSON line with the floor's rows and legend, its problems, the predicted cost
// of each monster and the floor's total. Failures throw DriverError.
class EditorDriver {
 public:
  explicit EditorDriver(GameScene& game);

  // True for the commands it runs once a mod is open (and always for "edit").
  bool Handles(const std::string& command) const;
  void Run(const std::string& command, const std::vector<std::string>& arguments, std::ostream& output);
  bool IsOpen() const { return tower_.has_value(); }

  std::string StateLine() const;

 private:
  void Edit(const std::vector<std::string>& arguments);
  editor::TowerEditor& Tower();

  GameScene& game_;
  std::optional<editor::TowerEditor> tower_;
  std::size_t slot_ = 0;
  model::PlayerAttributes hero_;
};

}  // namespace stairwise
