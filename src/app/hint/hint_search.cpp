// HintSearch: the live state's save JSON played by a solver game of its own, on a worker thread.
#include "app/hint/hint_search.h"

#include <chrono>
#include <cstdio>
#include <ostream>

#include <SDL.h>
#include <fmt/format.h>

#include "app/solver/solver_game.h"
#include "state/save_json.h"

namespace stairwise::hint {
namespace {

// Seconds on a steady clock, which changes to the system time do not move. Only differences
// between two readings mean anything.
double Now() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// One search from a save text in the given game; nothing when the text cannot be read.
std::optional<solver::SolveResult> SearchFrom(solver::SolverGame& game, const HintRequest& request,
                                              const std::string& saveJson, double seconds,
                                              const std::atomic<bool>& cancel, bool exactDraws = false) {
  state::JsonReadResult<SaveDataModel> save = state::ReadSaveJson(saveJson);
  // Nothing is returned only for an unreadable text; a search that was cancelled or ran out of
  // time still gives a result.
  if (!save) return std::nullopt;
  // Loading into a game already started lets one game serve the live state, the undo entries and
  // the slots in turn. They are all given the live game's random state.
  game.LoadSave(*save.value, request.random);
  solver::SolveOptions options;
  options.exactDraws = exactDraws;
  options.modsFolder = request.modsFolder;
  options.modName = request.modName;
  options.seconds = seconds;
  options.cancel = &cancel;
  options.maxStates = request.maxStates;
  // A stream without a buffer drops what the solver writes.
  std::ostream discard(nullptr);
  solver::Solver solver(game, options, discard);
  return solver.Search();
}

// All three conditions are needed: a search stopped by time, states or a cancel, or one that was
// not complete, may have missed a winning route.
bool ProvesLoss(const solver::SolveResult& result) {
  return !result.won && result.end == solver::SolveEnd::Exhausted && result.complete;
}

// The nearest entry of the undo history before the live state from which a route still wins.
std::int32_t StepsBackToAWin(solver::SolverGame& game, const HintRequest& request, double deadline,
                             const std::atomic<bool>& cancel, std::size_t& statesSeen) {
  // The cursor is held to the history's size: cursor 5 with 8 entries starts at entry 4, with 3
  // entries at entry 2. Cursor 0 gives -1, and the loop does not run.
  const std::int32_t newest =
      std::min<std::int32_t>(request.undoCursor, static_cast<std::int32_t>(request.undoHistory.size())) - 1;
  for (std::int32_t entry = newest; entry >= 0; --entry) {
    const double left = deadline - Now();
    // Each entry may use all the time left. The 0 for time running out is the same as for no
    // winning entry.
    if (left <= 0.0 || cancel.load()) return 0;
    const std::optional<solver::SolveResult> result =
        SearchFrom(game, request, request.undoHistory[static_cast<std::size_t>(entry)], left, cancel);
    // An unreadable entry is passed over but still counts as a step, since the distance comes from
    // the index.
    if (!result) continue;
    statesSeen += result->statesSeen;
    // With cursor 5, a win from entry 2 means 3 steps back.
    if (result->won) return request.undoCursor - entry;
  }
  return 0;
}

// The first save slot, newest first, from which a route still wins; -1 for none.
std::int32_t SlotThatWins(solver::SolverGame& game, const HintRequest& request, double deadline,
                          const std::atomic<bool>& cancel, std::size_t& statesSeen) {
  for (const auto& [slot, text] : request.saveSlots) {
    const double left = deadline - Now();
    // Slots share the deadline with the undo entries, so -1 can also mean that no time was left.
    if (left <= 0.0 || cancel.load()) return -1;
    const std::optional<solver::SolveResult> result = SearchFrom(game, request, text, left, cancel);
    if (!result) continue;
    statesSeen += result->statesSeen;
    if (result->won) return slot;
  }
  return -1;
}

}  // namespace

std::string SlotName(std::int32_t slot) { return slot == 0 ? "自动存档" : fmt::format("存档 {}", slot); }

std::optional<platform::Vector2Int> CellOfMove(const solver::RouteMove& move) {
  for (const std::string& line : move.commands) {
    int x = 0;
    int y = 0;
    // Both numbers must be read: "tap 5 8" gives the cell 5, 8, and other lines are skipped. The
    // first tap decides.
    if (std::sscanf(line.c_str(), "tap %d %d", &x, &y) == 2) return platform::Vector2Int{x, y};
  }
  return std::nullopt;
}

std::string AnswerText(const HintAnswer& answer) {
  switch (answer.verdict) {
    case HintVerdict::Winnable:
      return "还能通关";
    case HintVerdict::Lost:
      // Undo steps are named before a slot, and the slot's -1 falls through to the plain sentence.
      if (answer.undoSteps > 0) return fmt::format("这样下去无法通关，撤销 {} 步还能通关", answer.undoSteps);
      if (answer.loadSlot == 0) return "这样下去无法通关，读取自动存档还能通关";
      if (answer.loadSlot > 0) return fmt::format("这样下去无法通关，读取存档 {} 还能通关", answer.loadSlot);
      return "这样下去无法通关";
    case HintVerdict::NotFound:
      return "没有找到通关路线";
    case HintVerdict::Cancelled:
      return "提示已取消";
    case HintVerdict::Failed:
      return "无法提示";
  }
  return "";
}

HintAnswer SearchForHint(const HintRequest& request, const std::atomic<bool>& cancel) {
  const double started = Now();
  // Set before the solver's game starts, so the start-up comes off the time left for the later
  // searches.
  const double deadline = started + request.seconds;
  HintAnswer answer;
  {
    solver::SolverGame game(request.modsFolder, request.modName, 1);
    // The verdict begins as Failed, so the early returns here and below need only fill in the
    // problem.
    if (!game.Start(answer.problem)) return answer;
    std::optional<solver::SolveResult> result = SearchFrom(game, request, request.saveJson, request.seconds, cancel);
    // Where fights draw, an exhausted search merged states across draws; with the live game's
    // source, one that keeps them apart can prove the loss in the time left.
    if (result && result->drawsMerged && !result->won && result->end == solver::SolveEnd::Exhausted && request.random &&
        deadline > Now()) {
      std::optional<solver::SolveResult> exact =
          SearchFrom(game, request, request.saveJson, deadline - Now(), cancel, true);
      // The exact result replaces the first one entirely, even when it proves nothing; only the
      // states seen are added up, 4000 and 6000 giving 10000.
      if (exact) exact->statesSeen += result->statesSeen;
      result = std::move(exact);
    }
    if (!result) {
      answer.problem = "the live state cannot be read as a save";
      return answer;
    }
    answer.statesSeen = result->statesSeen;
    if (result->won) {
      answer.verdict = HintVerdict::Winnable;
      answer.route = result->moves;
      if (!answer.route.empty()) answer.nextCell = CellOfMove(answer.route.front());
    } else if (ProvesLoss(*result)) {
      answer.verdict = HintVerdict::Lost;
      answer.undoSteps = StepsBackToAWin(game, request, deadline, cancel, answer.statesSeen);
      // Slots are tried only when no undo step was found, so an answer does not offer both.
      if (answer.undoSteps == 0) answer.loadSlot = SlotThatWins(game, request, deadline, cancel, answer.statesSeen);
    } else {
      answer.verdict = result->end == solver::SolveEnd::Cancelled ? HintVerdict::Cancelled : HintVerdict::NotFound;
    }
    // A cancel may come after the search has ended for another reason. A win or a proven loss
    // still stands then.
    if (cancel.load() && answer.verdict == HintVerdict::NotFound) answer.verdict = HintVerdict::Cancelled;
  }
  // Read after the block has closed, so the time includes destroying the solver's game.
  answer.seconds = Now() - started;
  return answer;
}

HintSearch::HintSearch(HintRequest request) : seconds_(request.seconds), started_(Now()) {
  // seconds_ is copied before the request moves into the thread. The worker uses this object's
  // members through `this`, so the object must stay in place until the join.
  worker_ = std::thread([this, request = std::move(request)] {
    HintAnswer answer = SearchForHint(request, cancel_);
    {
      const std::lock_guard guard(lock_);
      answer_ = std::move(answer);
    }
    // Set after the answer is stored, so whoever sees Done() finds it there.
    done_.store(true);
    // SDL keeps per-thread data (its error text) for threads it did not start itself; it is
    // freed only when asked.
    SDL_TLSCleanup();
  });
}

HintSearch::~HintSearch() {
  // Without the cancel the join could last for the rest of the time allowed.
  Cancel();
  if (worker_.joinable()) worker_.join();
}

double HintSearch::Progress() const {
  if (Done()) return 1.0;
  // With 10 seconds allowed, 2.5 gone gives 0.25. The cap covers a search that overruns, and the
  // test avoids dividing by zero.
  return seconds_ > 0.0 ? std::min(1.0, (Now() - started_) / seconds_) : 1.0;
}

std::optional<HintAnswer> HintSearch::TakeAnswer() {
  if (!Done()) return std::nullopt;
  const std::lock_guard guard(lock_);
  std::optional<HintAnswer> taken = std::move(answer_);
  // Moving from an optional leaves it holding an emptied value, so without the reset a second call
  // would return a hollow answer.
  answer_.reset();
  return taken;
}

}  // namespace stairwise::hint
