// HintSearch: the solver run on a snapshot of the live game, in a runtime of its own on a worker thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/solver/solver.h"
#include "platform/random_source.h"
#include "platform/vector.h"

namespace stairwise::hint {

// What a search from the live state found.
enum class HintVerdict {
  Winnable,   // a route wins: its first move is the hint
  Lost,       // the search was complete and exhausted: no route wins from here
  NotFound,   // the time or the states allowed ran out before either
  Cancelled,  // stopped from outside
  Failed,     // the snapshot could not be played (a save that cannot be read, a mod that does not start)
};

// A snapshot of the live game and how long to look.
struct HintRequest {
  std::optional<std::string> modsFolder;
  std::string modName;
  // The live state as save JSON (GameRunTimeData::GenerateSaveDataJson).
  std::string saveJson;
  // The undo history (GameRunTimeData::autoSaveList) and its cursor (autoSaveCount): with a lost
  // state, its entries are searched newest first for the nearest one that still wins.
  std::vector<std::string> undoHistory;
  std::int32_t undoCursor = 0;
  // The mod's save slots (slot number, save JSON), newest first: searched, in the time left, when
  // no undo step wins.
  std::vector<std::pair<std::int32_t, std::string>> saveSlots;
  // Where the live game's random source stands (a save does not keep it). Given, fights with
  // dodges and criticals draw in the search what they will draw in the live game, and an
  // exhausted search proves the loss for this run; without it no loss is claimed in such a mod.
  std::optional<platform::RandomSource::State> random;
  double seconds = 3.0;
  // A bound on the search's memory: under 1 KB a state on Base (114 MB for its 133 749), about
  // 0.4 KB early in it.
  std::size_t maxStates = 120000;
};

struct HintAnswer {
  HintVerdict verdict = HintVerdict::Failed;
  // Winnable: the winning route's moves, the first of them the hint, and the cell it acts on
  // (none for a dialogue answer).
  std::vector<solver::RouteMove> route;
  std::optional<platform::Vector2Int> nextCell;
  // Lost: how many undo steps lead back to a state that still wins (0 when none was found).
  std::int32_t undoSteps = 0;
  // Lost with no undo step that wins: the save slot that still wins (-1 for none).
  std::int32_t loadSlot = -1;
  std::string problem;  // Failed: why
  double seconds = 0.0;
  std::size_t statesSeen = 0;
};

// The answer as the player reads it: "还能通关", "这样下去无法通关，撤销 3 步还能通关" (or "…，读取存档 2
// 还能通关"), "没有找到通关路线".
std::string AnswerText(const HintAnswer& answer);

// "自动存档" for slot 0, "存档 N" for the others.
std::string SlotName(std::int32_t slot);

// The cell a move's driver lines act on ("tap X Y"), if any.
std::optional<platform::Vector2Int> CellOfMove(const solver::RouteMove& move);

// Searches on the calling thread; `cancel` stops it between moves. The solver's game is built,
// played and destroyed here: nothing of the live game is touched but the request's texts.
HintAnswer SearchForHint(const HintRequest& request, const std::atomic<bool>& cancel);

// One search on a worker thread of its own. Destroying it cancels the search and waits for the
// worker, which frees the search's game and states before it ends.
class HintSearch {
 public:
  explicit HintSearch(HintRequest request);
  ~HintSearch();
  HintSearch(const HintSearch&) = delete;
  HintSearch& operator=(const HintSearch&) = delete;

  void Cancel() { cancel_.store(true); }
  bool Done() const { return done_.load(); }
  // The part of the time allowed that has gone, 0 to 1, for a progress ring.
  double Progress() const;
  // The answer once Done(), once; nothing before.
  std::optional<HintAnswer> TakeAnswer();

 private:
  double seconds_;
  double started_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> done_{false};
  std::mutex lock_;
  std::optional<HintAnswer> answer_;
  std::thread worker_;
};

}  // namespace stairwise::hint
