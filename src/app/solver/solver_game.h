// SolverGame: the game itself, headless, as the solver plays it: saved points, moves and outcomes.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "model/map_element_model.h"
#include "model/player_attributes.h"
#include "platform/random_source.h"
#include "state/game_run_time_data.h"
#include "state/save_data_model.h"

class BattleManager;

namespace stairwise::solver {

// A point of a game between moves: every floor, the hero, the flags and where the random source
// stands. Floors come in blocks, and a block no floor of which a move changed is shared with the
// point it came from (as are the flags when unchanged): a point of a 50-floor tower holds its
// changed floor, one block and the list of blocks.
struct GameSnapshot {
  using Floor = std::shared_ptr<const std::vector<std::int32_t>>;
  using FloorBlock = std::vector<std::pair<std::int32_t, Floor>>;
  static constexpr std::size_t kFloorsABlock = 8;
  std::vector<std::shared_ptr<const FloorBlock>> blocks;
  // The hero: his record with every field that is not a plain number (inventory, abilities,
  // profession), shared with the point it came from while those are unchanged, and the numbers.
  struct HeroNumbers {
    std::int32_t values[21] = {};
  };
  std::shared_ptr<const model::PlayerAttributes> heroRecord;
  HeroNumbers heroNumbers;
  std::shared_ptr<const SaveDataModel::PlayerFlags> flags;
  platform::RandomSource::State random;

  model::PlayerAttributes Hero() const;
  // Keeps `hero`, sharing the parent's record when only numbers differ.
  void KeepHero(const model::PlayerAttributes& hero, const GameSnapshot* parent);

  template <typename Visit>
  void ForEachFloor(Visit&& visit) const {
    for (const auto& block : blocks) {
      for (const auto& [layer, floor] : *block) visit(layer, floor);
    }
  }
};

// One move a player thinks in: walk to one element and act on it, or answer the open dialogue.
// `commands` are driver lines; `cost` is the predicted hp a fight takes (0 for other moves).
struct Move {
  enum class Kind { Fight, Open, PickUp, Talk, Stairs, Step, Dialogue };
  Kind kind = Kind::Step;
  std::vector<std::string> commands;
  std::string target;  // the element's tileID, or the dialogue answer
  std::int32_t cost = 0;
};

const char* KindName(Move::Kind kind);

// What a move led to.
enum class Outcome { Playing, InDialogue, Won, Died, Failed };

// Owns a headless game scene over a throwaway data folder and plays it through the driver, so
// every move runs the real rules, battles and scripts exactly as `stairwise run` would.
class SolverGame {
 public:
  SolverGame(std::optional<std::string> modsFolder, std::string modName, std::uint64_t seed);
  ~SolverGame();

  // How many solver games exist now, on any thread (a finished or cancelled search leaves none).
  static std::size_t LiveGames();

  // Builds the scene and starts the mod; false with `problem` set when that fails.
  bool Start(std::string& problem);
  // Plays the lines of a driver script (comments, blank and `state` lines left out) at the game's
  // own pace, as `stairwise run` would, and makes them part of the prelude: the search starts
  // where they end. False with `problem` set when a line fails or they do not end at a settled
  // point of play (a dialogue open, the game won or lost).
  bool Follow(const std::vector<std::string>& script, std::string& problem);
  // The driver lines that bring a fresh game to the first point (seed, settings, start, and
  // what Follow played).
  const std::vector<std::string>& Prelude() const { return prelude_; }

  GameSnapshot Capture(const GameSnapshot* parent) const;
  // Makes a save record (the live game's own, from another runtime) the running game; the random
  // source stands at `random` when given, else goes on from where this game's stands (a save
  // does not keep it).
  void LoadSave(const SaveDataModel& save, const std::optional<platform::RandomSource::State>& random = std::nullopt);
  // Makes the point the running game, settled on its floor.
  void Restore(const GameSnapshot& snapshot);
  // Runs driver lines, then the lines that finish what they started (a closing panel, settling);
  // the outcome, and `ran` extended by every line that ran.
  Outcome Run(const std::vector<std::string>& commands, std::vector<std::string>& ran);

  // Takes, one after another, every move that costs nothing and only gains: picking up an item
  // and a fight the prediction says costs 0 hp. The outcome of the last, and `ran` extended by
  // every line that ran; `taken` counts the moves.
  Outcome TakeFreeMoves(std::vector<std::string>& ran, int& taken);

  // The moves from the current point: answers when a dialogue is shown, else one move per
  // element the hero can walk up to (a fight the prediction refuses is left out). With
  // `onlyFree`, only those that cost nothing and only gain (items, fights that cost 0 hp).
  std::vector<Move> Moves(bool onlyFree = false);

  const model::PlayerAttributes& Hero() const;
  // A hash of what a dialogue shows now (0 without one), so that equal pages merge.
  std::uint64_t DialogueHash();
  bool InDialogue();
  // The cell the hero's region is known by: the smallest cell index reachable over empty cells.
  std::int32_t HeroRegion() const;
  const std::string& ModName() const { return modName_; }
  // The folders the mod's records are read from: the mod it builds on, then its own.
  std::vector<std::filesystem::path> ModFolders() const;
  // The running game's runtime, where its managers are found.
  platform::Runtime& Runtime() const { return game_->Runtime(); }
  // The cheapest fight the last Moves() left out because the game would refuse it ("" for none).
  const std::string& CheapestRefused() const { return cheapestRefused_; }
  std::int32_t CheapestRefusedCost() const { return cheapestRefusedCost_; }
  // Whether a Moves() since ForgetLeftOut() left out a move a player could make some other way
  // (an element the game's walk does not reach, a walk over a cell that does more than give an
  // item): the moves were then not all a player has.
  bool LeftOutMoves() const { return leftOut_; }
  void ForgetLeftOut() { leftOut_ = false; }
  // Whether fights draw dodges and criticals from the random source.
  bool DrawsDecideFights() const { return dodgeCritEnable_; }
  // Whether an item that can be used from the hero's hands (it has use events) is held, lies on
  // a floor, or is named by a script that places or gives elements: the search never uses items,
  // so from such a state it has not tried every move.
  bool UsableItemsInPlay(const std::set<std::string>& placedByScripts) const;
  // Where the hero stands, for reports.
  std::string WhereText() const;

 private:
  bool StepUntilSettled();
  bool IsFree(const model::MapElementModel& record, const model::PlayerAttributes& hero, BattleManager& battle) const;
  // Makes the live floors those of the snapshot.
  static void WriteFloors(const GameSnapshot& snapshot, GameRunTimeData::MapDatas& floors);
  void HurryHero();
  Outcome Classify(std::vector<std::string>& ran);
  // Advances the game until no event waits out a delay any more, adding the lines that did it.
  void WaitForDelayedEvents(std::vector<std::string>& ran);
  // Whether entering a cell of this element takes the hero to another floor (remembered by tile).
  bool ChangesFloor(const model::MapElementModel& record);

  std::optional<std::string> modsFolder_;
  std::string modName_;
  std::uint64_t seed_;
  std::filesystem::path dataFolder_;
  std::unique_ptr<GameScene> game_;
  std::unique_ptr<HeadlessDriver> driver_;
  std::vector<std::string> prelude_;
  bool dodgeCritEnable_ = false;
  std::string cheapestRefused_;
  std::int32_t cheapestRefusedCost_ = 0;
  std::unordered_map<std::int32_t, bool> changesFloor_;
  bool leftOut_ = false;
};

}  // namespace stairwise::solver
