// Solver: best-first search over the game's moves with merging and dominance, and greedy play.
#include "app/solver/solver.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <map>
#include <queue>
#include <unordered_set>

#include <fmt/format.h>

#include "app/solver/state_hash.h"
#include "framework/main_game_manager.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"

namespace stairwise::solver {
namespace {

// Why a narrow beam stopped: its number of expansions was spent.
constexpr const char* kBudgetSpent = "the narrow beam's expansions are spent";

// A dialogue that keeps answering without closing (a shop bought empty) is cut off here.
constexpr int kMaxDialogueDepth = 40;

double Now() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

int KindRank(Move::Kind kind) {
  switch (kind) {
    case Move::Kind::PickUp:
      return 0;
    case Move::Kind::Dialogue:
      return 1;
    case Move::Kind::Open:
      return 2;
    case Move::Kind::Talk:
      return 3;
    case Move::Kind::Step:
      return 4;
    case Move::Kind::Fight:
      return 5;
    case Move::Kind::Stairs:
      return 6;
  }
  return 7;
}

// A node's target when its note is the win's own (winNote_).
constexpr std::int32_t kWinTarget = -2;

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + '\n';
  return joined;
}

std::vector<std::string> SplitLines(const std::string& joined) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = joined.find('\n'); end != std::string::npos; end = joined.find('\n', start)) {
    lines.push_back(joined.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

bool Solver::Numbers::AtLeast(const Numbers& other, const NumberOrder& order) const {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (order.ordered[i] ? values[i] < other.values[i] : values[i] != other.values[i]) return false;
  }
  return true;
}

Solver::Solver(SolverGame& game, SolveOptions options, std::ostream& progress)
    : game_(game),
      options_(std::move(options)),
      progress_(progress),
      trace_(std::getenv("STAIRWISE_SOLVE_TRACE") != nullptr) {}

std::vector<int> Solver::KeepForNextDepth(const std::vector<int>& sorted, std::size_t width, Reserve& reserve) const {
  // The best of every (floor, highest floor) pair is kept whatever its score, so that a
  // route through a setback (a trap that takes the hero's numbers, a floor further down) stays in
  // the beam; the rest of the width goes to the best scores overall.
  constexpr std::size_t perPlace = 1;
  std::map<std::pair<std::int32_t, std::int32_t>, std::size_t> kept;
  std::vector<int> chosen;
  std::vector<int> rest;
  for (const int index : sorted) {
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    std::size_t& count = kept[{node.floor, node.maxLayer}];
    if (count < perPlace) {
      ++count;
      chosen.push_back(index);
    } else {
      rest.push_back(index);
    }
  }
  for (const int index : rest) {
    if (chosen.size() < width) {
      chosen.push_back(index);
    } else {
      reserve.push({nodes_[static_cast<std::size_t>(index)].score, index});
    }
  }
  return chosen;
}

std::size_t Solver::BeamWidth() {
  // STAIRWISE_SOLVE_WIDTH overrides it, to try a mod with a wider or narrower beam.
  if (const char* text = std::getenv("STAIRWISE_SOLVE_WIDTH"))
    return static_cast<std::size_t>(std::max(1, std::atoi(text)));
  return 30;
}

double Solver::Elapsed() const { return Now() - startTime_; }

std::optional<SolveEnd> Solver::MustStop() const {
  if (options_.cancel != nullptr && options_.cancel->load(std::memory_order_relaxed)) return SolveEnd::Cancelled;
  if (Elapsed() > options_.seconds) return SolveEnd::TimedOut;
  if (nodes_.size() >= options_.maxStates) return SolveEnd::StatesSpent;
  return std::nullopt;
}

Solver::Seen Solver::Observe() {
  const GameRunTimeData& data = QFrame::MainGameManager::GetIn<GameRunTimeData>(game_.Runtime());
  std::uint64_t hash = 0x84222325cbf29ce4ULL;
  for (const auto& [layer, floor] : data.mapDatas) {
    hash = Mix(hash, static_cast<std::uint64_t>(layer));
    for (std::int32_t cell : *floor) hash = hash * 31 + static_cast<std::uint32_t>(cell);
  }
  for (const auto& [key, value] : data.vkPlayerFlags) hash = MixText(MixText(hash, key), value);
  // The region of empty cells the hero stands in, or his cell where scripts read it.
  const std::int32_t where =
      order_.regionsMerge ? game_.HeroRegion() : game_.Hero().cellPos.x * 1000 + game_.Hero().cellPos.y + 1000000;
  hash = Mix(hash, static_cast<std::uint32_t>(where));
  hash = Mix(hash, game_.DialogueHash());
  // Where fights draw dodges and criticals, the same state at another point of the random
  // sequence has other fights ahead of it.
  if (options_.exactDraws && game_.DrawsDecideFights()) hash = Mix(hash, game_.Runtime().Random().Save().draws);
  const HeroKey hero = KeyOfHero(data.playerAttributes, hash);
  Seen seen;
  seen.structure = hero.structure;
  std::copy(hero.numbers.begin(), hero.numbers.end(), seen.numbers.values);
  return seen;
}

double Solver::Score(const Numbers& numbers, std::int32_t maxLayer, std::int32_t floor,
                     const KeyCounts& shortfall) const {
  const auto* v = numbers.values;
  // Coins count little: what they buy counts once bought.
  // Keys count much: a door opened for a potion now can be the one door short on a later floor.
  constexpr double keyScale = 6.0;
  const double strength =
      // In doubles from the first sum: attack and defence may each be up to 2147483647.
      static_cast<double>(v[1]) + v[2] + 0.05 * (static_cast<double>(v[3]) + v[4]) +
      keyScale * (v[8] + 2.0 * v[9] + 4.0 * v[10]) + 0.02 * v[6];
  // A little less for standing below the highest floor, so that trips down that gain nothing do
  // not crowd the beam.
  constexpr double below = 0.1;
  // A key the doors on the way up the next floors will need, and the hero will not have, costs
  // as much as ten floors: such a state has all but lost, however strong the hero.
  constexpr double perMissingKey = 10.0;
  const double missing = shortfall[0] + 2.0 * shortfall[1] + 4.0 * shortfall[2];
  return v[0] + strengthWeight_ * strength +
         floorWeight_ * (maxLayer - below * std::max(0, maxLayer - floor) - perMissingKey * missing);
}

KeyCounts Solver::Shortfall() const {
  return keyOutlook_->Shortfall(QFrame::MainGameManager::GetIn<GameRunTimeData>(game_.Runtime()).mapDatas,
                                game_.Hero());
}

int Solver::AddNode(int parent, const Move& move, const std::vector<std::string>& ran, Outcome outcome) {
  const Seen seen = Observe();
  std::vector<int>& group = groups_[seen.structure];
  for (int other : group) {
    if (nodes_[static_cast<std::size_t>(other)].numbers.AtLeast(seen.numbers, order_)) return -1;
  }
  std::vector<int> beaten;
  std::erase_if(group, [&](int other) {
    Node& node = nodes_[static_cast<std::size_t>(other)];
    if (!seen.numbers.AtLeast(node.numbers, order_)) return false;
    node.dropped = true;
    beaten.push_back(other);
    return true;
  });
  for (const int other : beaten) Release(other);
  Node node;
  node.parent = parent;
  node.commands = JoinLines(ran);
  const Node& from = nodes_[static_cast<std::size_t>(parent)];
  node.kind = move.kind;
  node.target = TargetIndex(move.target);
  node.cost = move.cost;
  node.numbers = seen.numbers;
  node.floor = game_.Hero().layer;
  node.maxLayer = game_.Hero().maxLayer;
  node.shortfall = Shortfall();
  node.score = Score(node.numbers, node.maxLayer, node.floor, node.shortfall);
  const int index = static_cast<int>(nodes_.size());
  if (outcome == Outcome::InDialogue) {
    node.base = from.base;
    node.dialogueDepth = from.dialogueDepth + 1;
    if (node.dialogueDepth > kMaxDialogueDepth) {
      pruned_ = true;
      return -1;
    }
  } else {
    node.base = index;
    node.snapshot =
        std::make_shared<const GameSnapshot>(game_.Capture(nodes_[static_cast<std::size_t>(from.base)].snapshot.get()));
  }
  nodes_.push_back(std::move(node));
  ++nodes_[static_cast<std::size_t>(nodes_.back().base)].users;
  group.push_back(index);
  const Node& added = nodes_.back();
  const Node& best = nodes_[static_cast<std::size_t>(bestNode_)];
  if (added.maxLayer > best.maxLayer || (added.maxLayer == best.maxLayer && added.score > best.score)) {
    NoteBest(index);
  }
  return index;
}

void Solver::NoteBest(int index) {
  bestNode_ = index;
  bestHero_ = game_.Hero();
}

void Solver::Release(int index) {
  Node& node = nodes_[static_cast<std::size_t>(index)];
  if (node.done) return;
  node.done = true;
  Node& base = nodes_[static_cast<std::size_t>(node.base)];
  if (--base.users <= 0) base.snapshot.reset();
}

std::int32_t Solver::TargetIndex(const std::string& target) {
  const auto [at, added] = targetIndex_.try_emplace(target, static_cast<std::int32_t>(targets_.size()));
  if (added) targets_.push_back(target);
  return at->second;
}

std::string Solver::NoteOf(const Node& node) const {
  if (node.target == kWinTarget) return winNote_;
  const std::string& target = node.target >= 0 ? targets_[static_cast<std::size_t>(node.target)] : std::string();
  std::string note = fmt::format("{} {}", KindName(node.kind), target);
  if (node.kind == Move::Kind::Fight) note += fmt::format(" (predicted {} hp)", node.cost);
  const auto* v = node.numbers.values;
  note += fmt::format(", then floor {}: hp {} atk {} def {} coin {} exp {} keys {}/{}/{}", node.floor, v[0], v[1], v[2],
                      v[6], v[7], v[8], v[9], v[10]);
  return note;
}

void Solver::RestoreNode(int index) {
  const Node& node = nodes_[static_cast<std::size_t>(index)];
  std::vector<int> chain;
  for (int at = index; at != node.base; at = nodes_[static_cast<std::size_t>(at)].parent) chain.push_back(at);
  game_.Restore(*nodes_[static_cast<std::size_t>(node.base)].snapshot);
  std::vector<std::string> ran;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    game_.Run(SplitLines(nodes_[static_cast<std::size_t>(*it)].commands), ran);
  }
}

std::vector<std::string> Solver::Route(int index, const std::string& last) const {
  std::vector<int> chain;
  for (int at = index; at > 0; at = nodes_[static_cast<std::size_t>(at)].parent) chain.push_back(at);
  std::vector<std::string> route = {
      fmt::format("# A route through {} found by stairwise solve (seed {}).", game_.ModName(), options_.seed)};
  route.insert(route.end(), game_.Prelude().begin(), game_.Prelude().end());
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Node& node = nodes_[static_cast<std::size_t>(*it)];
    route.push_back("# " + NoteOf(node));
    const std::vector<std::string> lines = SplitLines(node.commands);
    route.insert(route.end(), lines.begin(), lines.end());
  }
  if (!last.empty()) route.push_back(last);
  return route;
}

std::string Solver::Describe(const model::PlayerAttributes& hero) const {
  return fmt::format("hp {} atk {} def {} coin {} exp {} keys {}/{}/{}", hero.hp, hero.atk, hero.def, hero.coin,
                     hero.exp, hero.yellowKey, hero.blueKey, hero.redKey);
}

void Solver::ReportProgress(bool force) {
  const double elapsed = Elapsed();
  if (!force && elapsed - lastReport_ < 0.5) return;
  lastReport_ = elapsed;
  const Node& best = nodes_[static_cast<std::size_t>(bestNode_)];
  progress_ << fmt::format("solve: {:.1f} s, deepest floor {}, {} states seen, {} expanded, {} moves run, best hp {}",
                           elapsed, best.maxLayer, nodes_.size(), expanded_, movesRun_, best.numbers.values[0])
            << std::endl;
}

void Solver::RecordWin(SolveResult& result, int parent, const std::vector<std::string>& ran, std::string note,
                       const char* summaryPrefix) {
  result.won = true;
  result.hero = game_.Hero();
  Node last;
  last.parent = parent;
  last.commands = JoinLines(ran);
  last.target = kWinTarget;
  winNote_ = std::move(note);
  nodes_.push_back(std::move(last));
  result.route = Route(static_cast<int>(nodes_.size()) - 1, "state");
  result.end = SolveEnd::Won;
  std::vector<int> chain;
  for (int at = static_cast<int>(nodes_.size()) - 1; at > 0; at = nodes_[static_cast<std::size_t>(at)].parent)
    chain.push_back(at);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Node& node = nodes_[static_cast<std::size_t>(*it)];
    result.moves.push_back({SplitLines(node.commands), NoteOf(node)});
  }
  result.summary = fmt::format("{}won with {}", summaryPrefix, Describe(result.hero));
}

SolveResult Solver::Search() {
  startTime_ = Now();
  const model::PlayerAttributes& start = game_.Hero();
  strengthWeight_ = std::max(1.0, start.hp / 20.0);
  floorWeight_ = std::max(1.0, static_cast<double>(start.hp));
  // The doors of the hero's floor and the next eight: far enough for keys found early to be kept
  // for the floors that need them, near enough for the keys of later floors to be found on the way.
  constexpr int kFloorsAhead = 8;
  keyOutlook_ = std::make_unique<KeyOutlook>(
      QFrame::MainGameManager::GetIn<GameConfigDataManager>(game_.Runtime()).indexToMEModelDic, kFloorsAhead);
  // Which numbers dominance may compare by order: read from the mod's records once a search.
  order_ = NumberOrder::Read(game_.ModFolders());
  for (const std::string& reason : order_.reasons) progress_ << "solve: compared for equality, " << reason << std::endl;
  usableItems_ = game_.UsableItemsInPlay(order_.placedByScripts);
  const auto first = std::make_shared<const GameSnapshot>(game_.Capture(nullptr));
  game_.ForgetLeftOut();
  pruned_ = false;

  // A narrow beam first, for a bounded number of expansions: a small mod is won by it in a
  // fraction of the time. Then the full width, bounded by the time only.
  constexpr std::size_t kNarrowWidth = 6;
  constexpr std::size_t kNarrowExpansions = 500;
  const std::size_t width = BeamWidth();
  SolveResult result;
  if (width > kNarrowWidth) result = Beam(first, kNarrowWidth, kNarrowExpansions);
  if (!result.won && (result.summary.empty() || result.summary == kBudgetSpent)) {
    result = Beam(first, width, std::numeric_limits<std::size_t>::max());
  }
  if (!result.won && result.summary.empty()) result.summary = "the search is exhausted";
  // Dodges and criticals make a fight's outcome a draw of the random source: states are merged
  // only at the same point of it, so an exhausted search has tried every route with the draws
  // this source gives, and that is a proof for the game only when its source is this one.
  const bool otherwiseComplete = !pruned_ && !game_.LeftOutMoves() && !usableItems_;
  const bool drawsMerged = game_.DrawsDecideFights() && !options_.exactDraws;
  result.complete = otherwiseComplete && !drawsMerged;
  result.drawsMerged = otherwiseComplete && drawsMerged;
  if (!result.won) {
    const Node& best = nodes_[static_cast<std::size_t>(bestNode_)];
    result.partialRoute = Route(bestNode_, "state");
    result.hero = bestHero_;
    result.summary += fmt::format(": deepest floor {}, best there {}", best.maxLayer, Describe(result.hero));
  }
  ReportProgress(true);
  result.statesSeen = statesSeen_ + nodes_.size();
  result.statesExpanded = expanded_;
  result.movesRun = movesRun_;
  result.seconds = Elapsed();
  return result;
}

SolveResult Solver::Beam(const std::shared_ptr<const GameSnapshot>& first, std::size_t width,
                         std::size_t maxExpansions) {
  statesSeen_ += nodes_.size();
  nodes_.clear();
  groups_.clear();
  bestNode_ = 0;
  game_.Restore(*first);
  Node root;
  root.snapshot = first;
  root.users = 1;
  bestHero_ = game_.Hero();
  const Seen seen = Observe();
  root.numbers = seen.numbers;
  root.floor = game_.Hero().layer;
  root.maxLayer = game_.Hero().maxLayer;
  root.shortfall = Shortfall();
  root.score = Score(root.numbers, root.maxLayer, root.floor, root.shortfall);
  nodes_.push_back(root);
  groups_[seen.structure].push_back(0);

  // Every state of one depth (moves from the start) is expanded, and of their new states the
  // best `width` by score make the next depth.
  const std::size_t budgetEnd =
      expanded_ + std::min(maxExpansions, std::numeric_limits<std::size_t>::max() - expanded_);
  std::vector<int> layer{0};
  Reserve reserve;
  SolveResult result;
  while (!layer.empty() && !result.won && result.summary.empty()) {
    std::vector<int> next;
    // Floor by floor: restoring a state onto the floor shown rebuilds only the cells that differ,
    // onto another floor most of them. Best first within a floor.
    std::stable_sort(layer.begin(), layer.end(), [this](int a, int b) {
      return nodes_[static_cast<std::size_t>(a)].floor < nodes_[static_cast<std::size_t>(b)].floor;
    });
    for (const int index : layer) {
      if (const std::optional<SolveEnd> stop = MustStop()) {
        result.end = *stop;
        result.summary = *stop == SolveEnd::Cancelled  ? "the search was cancelled"
                         : *stop == SolveEnd::TimedOut ? "the time ran out"
                                                       : "the states allowed are spent";
        break;
      }
      if (expanded_ >= budgetEnd) {
        result.summary = kBudgetSpent;
        break;
      }
      if (nodes_[static_cast<std::size_t>(index)].dropped) continue;
      const bool won = ExpandNode(index, next, result);
      Release(index);
      if (won) break;
    }
    std::erase_if(next, [this](int index) { return nodes_[static_cast<std::size_t>(index)].dropped; });
    std::sort(next.begin(), next.end(), [this](int a, int b) {
      return nodes_[static_cast<std::size_t>(a)].score > nodes_[static_cast<std::size_t>(b)].score;
    });
    layer = KeepForNextDepth(next, width, reserve);
    // States the beam passed over wait in reserve: a depth with room left takes the best of
    // them, so the search only ends when every state has been expanded.
    while (layer.size() < width && !reserve.empty()) {
      const int waiting = reserve.top().second;
      reserve.pop();
      if (!nodes_[static_cast<std::size_t>(waiting)].dropped) layer.push_back(waiting);
    }
  }
  return result;
}

bool Solver::ExpandNode(int index, std::vector<int>& next, SolveResult& result) {
  RestoreNode(index);
  if (trace_)
    progress_ << fmt::format(" restored node {}: {} hp {}", index, game_.WhereText(), game_.Hero().hp) << std::endl;
  const std::vector<Move> moves = game_.Moves();
  ++expanded_;
  for (std::size_t m = 0; m < moves.size(); ++m) {
    // A cancel is heard between moves: a node of a big floor runs dozens of them.
    if (options_.cancel != nullptr && options_.cancel->load(std::memory_order_relaxed)) {
      return false;
    }
    if (m > 0) RestoreNode(index);
    std::vector<std::string> ran;
    Outcome outcome = game_.Run(moves[m].commands, ran);
    ++movesRun_;
    if (trace_) {
      progress_ << fmt::format("  node {} {}: {} {} {} -> outcome {} hp {}", index, game_.WhereText(),
                               KindName(moves[m].kind), moves[m].target, moves[m].commands.front(),
                               static_cast<int>(outcome), game_.Hero().hp)
                << std::endl;
    }
    ReportProgress(false);
    if (outcome == Outcome::Won) {
      RecordWin(result, index, ran, fmt::format("{} {}: the game is won", KindName(moves[m].kind), moves[m].target));
      return true;
    }
    if (outcome == Outcome::Playing) {
      int taken = 0;
      const HeroNumbers before = KeyOfHero(game_.Hero(), 0).numbers;
      outcome = game_.TakeFreeMoves(ran, taken);
      // A free move is taken without branching because it only gains; one that lowered a number
      // left out the state without it.
      if (taken > 0 && outcome == Outcome::Playing) {
        const HeroNumbers after = KeyOfHero(game_.Hero(), 0).numbers;
        for (std::size_t i = 0; i < after.size(); ++i) pruned_ = pruned_ || after[i] < before[i];
      }
      movesRun_ += static_cast<std::size_t>(taken);
      if (outcome == Outcome::Won) {
        RecordWin(result, index, ran,
                  fmt::format("{} {}, then free moves: the game is won", KindName(moves[m].kind), moves[m].target));
        return true;
      }
    }
    if (outcome != Outcome::Playing && outcome != Outcome::InDialogue) continue;
    const int child = AddNode(index, moves[m], ran, outcome);
    if (child >= 0) next.push_back(child);
  }
  return false;
}

SolveResult Solver::Greedy() {
  startTime_ = Now();
  nodes_.clear();
  groups_.clear();
  Node root;
  root.users = 1;
  root.snapshot = std::make_shared<const GameSnapshot>(game_.Capture(nullptr));
  root.numbers = Observe().numbers;
  root.maxLayer = game_.Hero().maxLayer;
  nodes_.push_back(root);
  // Moves tried, by the state they were tried from: each once, so that the play ends.
  std::unordered_set<std::uint64_t> tried;
  auto key = [](const Seen& seen) {
    std::uint64_t hash = seen.structure;
    for (std::int32_t value : seen.numbers.values) hash = Mix(hash, static_cast<std::uint32_t>(value));
    return hash;
  };
  SolveResult result;
  int current = 0;
  while (result.summary.empty()) {
    if (Elapsed() > options_.seconds) {
      result.summary = fmt::format("greedy: the time ran out on {}", game_.WhereText());
      break;
    }
    RestoreNode(current);
    const std::uint64_t here = key(Observe());
    std::vector<Move> moves = game_.Moves();
    const std::string refused = game_.CheapestRefused();
    const std::int32_t refusedCost = game_.CheapestRefusedCost();
    ++expanded_;
    std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) {
      if (a.cost != b.cost) return a.cost < b.cost;
      return KindRank(a.kind) < KindRank(b.kind);
    });
    bool moved = false;
    bool restored = true;
    for (std::size_t m = 0; m < moves.size() && !moved; ++m) {
      // Each move is tried once from a state (answers, which a dialogue forces, excepted), so
      // that a talk or stairs that only lead back are not taken again.
      std::uint64_t moveKey = here;
      for (const std::string& line : moves[m].commands) moveKey = MixText(moveKey, line);
      if (moves[m].kind != Move::Kind::Dialogue && !tried.insert(moveKey).second) continue;
      if (!restored) RestoreNode(current);
      restored = false;
      std::vector<std::string> ran;
      const model::PlayerAttributes before = game_.Hero();
      const Outcome outcome = game_.Run(moves[m].commands, ran);
      ++movesRun_;
      if (trace_) {
        progress_ << fmt::format("  greedy {}: {} {} {} -> outcome {} hp {}", game_.WhereText(),
                                 KindName(moves[m].kind), moves[m].target, moves[m].commands.front(),
                                 static_cast<int>(outcome), game_.Hero().hp)
                  << std::endl;
      }
      ReportProgress(false);
      if (outcome == Outcome::Failed) continue;
      if (outcome == Outcome::Won) {
        RecordWin(result, current, ran, fmt::format("{} {}: the game is won", KindName(moves[m].kind), moves[m].target),
                  "greedy: ");
        moved = true;
        break;
      }
      if (outcome == Outcome::Died) {
        result.hero = game_.Hero();
        result.summary =
            fmt::format("greedy: dies on floor {} at ({}, {}) by {} {} (hp {} before)", before.layer, before.cellPos.x,
                        before.cellPos.y, KindName(moves[m].kind), moves[m].target, before.hp);
        moved = true;
        break;
      }

      Node node;
      node.parent = current;
      node.commands = JoinLines(ran);
      node.kind = moves[m].kind;
      node.target = TargetIndex(moves[m].target);
      node.cost = moves[m].cost;
      node.floor = game_.Hero().layer;
      node.maxLayer = game_.Hero().maxLayer;
      const int index = static_cast<int>(nodes_.size());
      const int parentBase = nodes_[static_cast<std::size_t>(current)].base;
      node.numbers = Observe().numbers;
      if (outcome == Outcome::InDialogue) {
        node.base = parentBase;
        node.dialogueDepth = nodes_[static_cast<std::size_t>(current)].dialogueDepth + 1;
        // A dialogue that keeps answering without closing: another answer instead.
        if (node.dialogueDepth > kMaxDialogueDepth) continue;
      } else {
        node.base = index;
        node.snapshot = std::make_shared<const GameSnapshot>(
            game_.Capture(nodes_[static_cast<std::size_t>(parentBase)].snapshot.get()));
      }
      nodes_.push_back(std::move(node));
      current = index;
      bestNode_ = index;
      moved = true;
    }
    if (!moved) {
      RestoreNode(current);
      result.hero = game_.Hero();
      result.summary = fmt::format("greedy: stuck on {} with {}", game_.WhereText(), Describe(result.hero));
      if (!refused.empty()) {
        result.summary += fmt::format("; the cheapest fight left, {}, would cost {} hp", refused, refusedCost);
      }
    }
  }
  if (!result.won) result.partialRoute = Route(current, "state");
  result.statesSeen = nodes_.size();
  result.statesExpanded = expanded_;
  result.movesRun = movesRun_;
  result.seconds = Elapsed();
  return result;
}

}  // namespace stairwise::solver
