// Solver: the search for a winning route through a mod, and the naive cheapest-move-first play.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <queue>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/solver/hero_key.h"
#include "app/solver/key_outlook.h"
#include "app/solver/number_order.h"
#include "app/solver/solver_game.h"

namespace stairwise::solver {

struct SolveOptions {
  std::optional<std::string> modsFolder;
  std::string modName;
  std::uint64_t seed = 1;
  double seconds = 300.0;
  bool greedy = false;
  // Set from another thread to stop the search at the next move; it then ends Cancelled.
  const std::atomic<bool>* cancel = nullptr;
  // Where fights draw dodges and criticals: merge states only at the same point of the random
  // sequence, so that an exhausted search proves that no route wins with the draws the first
  // state's source gives (a proof for the game when that source is the game's own). Without it,
  // states that differ only in where the source stands are merged (a route is found much
  // sooner) and no loss is proved in such a mod.
  bool exactDraws = false;
  // The most states one search keeps (a bound on its memory); reaching it ends the search.
  std::size_t maxStates = std::numeric_limits<std::size_t>::max();
};

// Why a search ended.
enum class SolveEnd {
  Won,
  // Every state was expanded: with a complete search (SolveResult::complete), no route wins.
  Exhausted,
  TimedOut,
  Cancelled,
  // SolveOptions::maxStates was reached.
  StatesSpent,
};

// One move of a winning route: its driver lines and what it is ("open yellowDoor, then floor 2: ...").
struct RouteMove {
  std::vector<std::string> commands;
  std::string note;
};

struct SolveResult {
  bool won = false;
  SolveEnd end = SolveEnd::Exhausted;
  // No state was left out but for merging and dominance: an exhausted search then proves that
  // no route wins from the first state (docs/solver.md, "When a search proves a loss").
  bool complete = true;
  // Not complete only because fights draw and states were merged across draws: a search with
  // SolveOptions::exactDraws may prove what this one could not.
  bool drawsMerged = false;
  // The winning route's moves from the first state, without the prelude.
  std::vector<RouteMove> moves;
  // The driver script of the route (with comments), ending in a `state` line; empty without a win.
  std::vector<std::string> route;
  // Without a win: the route to the deepest state reached, for a look at where the search stopped.
  std::vector<std::string> partialRoute;
  // How far it got: the deepest floor, the best hero, where greedy play ended.
  std::string summary;
  std::size_t statesSeen = 0;
  std::size_t statesExpanded = 0;
  std::size_t movesRun = 0;
  double seconds = 0.0;
  model::PlayerAttributes hero;  // the winning hero, or the best one seen
};

// Searches the game's own moves (SolverGame) for a win. Each state is a settled point of the game
// (or an open dialogue, reached by running its moves again from the last settled point). States
// that are the same — every floor, the hero (his cell only as the region of empty cells he stands
// in), the flags, the inventory, the open dialogue page — are merged, and a state dominated by
// another of the same floors and flags (no number better: hp, attack, defence, crit, dodge,
// level, coins, experience, keys, and no fewer purchases) is dropped. The open states are taken
// best first by a score of the hero's strength and the floors reached; see docs/solver.md.
class Solver {
 public:
  Solver(SolverGame& game, SolveOptions options, std::ostream& progress);

  SolveResult Search();
  // Always the cheapest move now (the predicted hp of a fight, 0 for anything else) that leads
  // somewhere new, until the game is won, lost, or no move is left.
  SolveResult Greedy();

 private:
  struct Numbers {
    static constexpr std::size_t kCount = kHeroNumberCount;
    std::int32_t values[kCount] = {};
    // At least as good in every number: at least as high in an ordered one, equal in another.
    bool AtLeast(const Numbers& other, const NumberOrder& order) const;
  };
  struct Node {
    int parent = -1;
    std::string commands;  // the driver lines of the move that led here, one a line
    // What the move was (its note is written from these when a route is): the kind, the target
    // (an index into targets_, kWinTarget for the winning move) and a fight's predicted cost.
    Move::Kind kind = Move::Kind::Step;
    std::int32_t target = -1;
    std::int32_t cost = 0;
    std::shared_ptr<const GameSnapshot> snapshot;  // none while a dialogue is open, or once no one needs it
    int base = 0;                                  // the nearest node (itself included) with a snapshot
    int dialogueDepth = 0;
    // Nodes not yet expanded nor dropped whose base this is: at 0 its snapshot is let go.
    int users = 0;
    Numbers numbers;
    std::int32_t floor = 0;
    std::int32_t maxLayer = 0;
    double score = 0.0;
    KeyCounts shortfall{};
    bool dropped = false;
    bool done = false;  // expanded or dropped: it no longer needs its base
  };
  struct Seen {
    std::uint64_t structure = 0;
    Numbers numbers;
  };

  // One beam search from the first state, of `width` states a depth, until it wins, the time
  // runs out, no state is left or `maxExpansions` states have been expanded.
  SolveResult Beam(const std::shared_ptr<const GameSnapshot>& first, std::size_t width, std::size_t maxExpansions);
  // Runs every move from node `index`, adding the new states to `next`; true when one won.
  bool ExpandNode(int index, std::vector<int>& next, SolveResult& result);
  // The merge key (everything but the numbers) and the numbers of the live state.
  Seen Observe();
  // Adds the live state as a child of `parent`; its index, or −1 when merged or dominated.
  int AddNode(int parent, const Move& move, const std::vector<std::string>& ran, Outcome outcome);
  void RestoreNode(int index);
  // Node `index` was expanded or dropped: its base's snapshot goes when no other node needs it.
  void Release(int index);
  // The note of a route's move: what it was and the hero after it.
  std::string NoteOf(const Node& node) const;
  std::int32_t TargetIndex(const std::string& target);
  // The node of the live state became the best: remember its hero.
  void NoteBest(int index);
  std::vector<std::string> Route(int index, const std::string& last) const;
  // The won game after the move `ran` from node `parent`: the result's route, hero and summary.
  void RecordWin(SolveResult& result, int parent, const std::vector<std::string>& ran, std::string note,
                 const char* summaryPrefix = "");
  double Score(const Numbers& numbers, std::int32_t maxLayer, std::int32_t floor, const KeyCounts& shortfall) const;
  // The keys the way up from the live state will be short of.
  KeyCounts Shortfall() const;
  void ReportProgress(bool force);
  std::string Describe(const model::PlayerAttributes& hero) const;
  double Elapsed() const;
  // Why the search must stop now (the time, a cancel, the bound on states), if it must.
  std::optional<SolveEnd> MustStop() const;
  static std::size_t BeamWidth();
  // States passed over by the beam, best score first.
  using Reserve = std::priority_queue<std::pair<double, int>>;
  // Of the new states of one depth, best first, those the beam keeps for the next; the others
  // go to `reserve`.
  std::vector<int> KeepForNextDepth(const std::vector<int>& sorted, std::size_t width, Reserve& reserve) const;

  SolverGame& game_;
  SolveOptions options_;
  std::ostream& progress_;
  // A deque: growing it never copies the states it holds (a vector of 100 000 would, twice over).
  std::deque<Node> nodes_;
  std::unordered_map<std::uint64_t, std::vector<int>> groups_;
  std::size_t movesRun_ = 0;
  std::size_t statesSeen_ = 0;  // by the searches before the current one
  std::size_t expanded_ = 0;
  int bestNode_ = 0;
  model::PlayerAttributes bestHero_;  // the hero of bestNode_ (its snapshot may be gone)
  std::vector<std::string> targets_;
  std::unordered_map<std::string, std::int32_t> targetIndex_;
  std::string winNote_;
  double startTime_ = 0.0;
  double lastReport_ = 0.0;
  double strengthWeight_ = 1.0;
  double floorWeight_ = 1.0;
  std::unique_ptr<KeyOutlook> keyOutlook_;
  NumberOrder order_ = NumberOrder::AllOrdered();
  // A state was left out for a reason other than merging or dominance (a dialogue cut off, a
  // number a free move lowered, a move the game's walk could not make): no loss can be proved.
  bool pruned_ = false;
  // An item the hero could use (the search never does) is or may come into play.
  bool usableItems_ = false;
  bool trace_ = false;  // STAIRWISE_SOLVE_TRACE: every move and its outcome on the progress stream
};

}  // namespace stairwise::solver
