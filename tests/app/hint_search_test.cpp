// Tests of the hint search: answers from a live game's snapshot, the undo back to a win, cancelling.
#include "app/hint/hint_search.h"

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "app/solver/solver_game.h"
#include "framework/main_game_manager.h"
#include "platform/diagnostic_log.h"
#include "state/game_run_time_data.h"
#include "support/temp_folder.h"

namespace {

using stairwise::hint::HintAnswer;
using stairwise::hint::HintRequest;
using stairwise::hint::HintSearch;
using stairwise::hint::HintVerdict;
using stairwise::hint::SearchForHint;

const std::string kFixtures = STAIRWISE_TEST_FIXTURES;
const std::string kAssets = STAIRWISE_ASSET_ROOT_FOR_TESTS;

// WrongDoor: one yellow key and two yellow doors; the one up to the gatekeeper who ends the game
// wins, the side one opens on an empty room and leaves no key for the other.
constexpr platform::Vector2Int kGateDoor{5, 8};
constexpr platform::Vector2Int kSideDoor{8, 5};

// A live game played through the driver, as the player's own game is.
class LiveGame {
 public:
  explicit LiveGame(const std::string& mod) {
    platform::DiagnosticLog::SetEcho(false);
    EXPECT_TRUE(game_.Load());
    driver_ = std::make_unique<stairwise::HeadlessDriver>(game_);
    Play({"start " + mod});
  }

  void Play(const std::vector<std::string>& lines) {
    std::ostringstream ignored;
    for (const std::string& line : lines) driver_->RunLine(line, ignored);
  }
  void Open(platform::Vector2Int cell) { Play({fmt::format("tap {} {}", cell.x, cell.y), "settle"}); }

  GameRunTimeData& Data() { return QFrame::MainGameManager::GetIn<GameRunTimeData>(game_.Runtime()); }

  // The snapshot the hint button takes.
  HintRequest Snapshot(const std::string& mod, double seconds) {
    HintRequest request;
    request.modsFolder = kFixtures;
    request.modName = mod;
    request.saveJson = Data().GenerateSaveDataJson(false);
    request.undoHistory = Data().autoSaveList;
    request.undoCursor = Data().autoSaveCount;
    request.random = game_.Runtime().Random().Save();
    request.seconds = seconds;
    return request;
  }

 private:
  test_support::TempFolder folder_{"hint"};
  stairwise::GameScene game_{kFixtures, folder_.Path().string()};
  std::unique_ptr<stairwise::HeadlessDriver> driver_;
};

// Generous: the sanitizer runs are many times slower than the search's own budget.
constexpr double kSeconds = 60.0;

TEST(HintSearchTest, AWinnableStateGetsANextMoveThatPlayedKeepsTheRunWinnable) {
  LiveGame live("WrongDoor");
  const std::atomic<bool> never{false};
  const HintAnswer first = SearchForHint(live.Snapshot("WrongDoor", kSeconds), never);
  ASSERT_EQ(first.verdict, HintVerdict::Winnable) << first.problem;
  EXPECT_EQ(AnswerText(first), "还能通关");
  ASSERT_FALSE(first.route.empty());
  ASSERT_TRUE(first.nextCell.has_value());
  EXPECT_EQ(*first.nextCell, kGateDoor);

  live.Play(first.route.front().commands);
  const HintAnswer after = SearchForHint(live.Snapshot("WrongDoor", kSeconds), never);
  EXPECT_EQ(after.verdict, HintVerdict::Winnable);
}

TEST(HintSearchTest, TheWrongDoorIsProvedLostAndTheUndoItOffersLeadsBackToAWin) {
  LiveGame live("WrongDoor");
  live.Open(kSideDoor);
  ASSERT_EQ(live.Data().playerAttributes.yellowKey, 0);
  const std::atomic<bool> never{false};
  const HintAnswer lost = SearchForHint(live.Snapshot("WrongDoor", kSeconds), never);
  ASSERT_EQ(lost.verdict, HintVerdict::Lost) << lost.problem;
  ASSERT_GT(lost.undoSteps, 0);
  EXPECT_EQ(AnswerText(lost), fmt::format("这样下去无法通关，撤销 {} 步还能通关", lost.undoSteps));

  for (int step = 0; step < lost.undoSteps; ++step) live.Data().Undo();
  const HintAnswer undone = SearchForHint(live.Snapshot("WrongDoor", kSeconds), never);
  EXPECT_EQ(undone.verdict, HintVerdict::Winnable);
}

TEST(HintSearchTest, WithNoUndoThatWinsTheNewestSaveSlotThatStillWinsIsOffered) {
  LiveGame live("WrongDoor");
  const std::string start = live.Data().GenerateSaveDataJson(false);
  live.Open(kSideDoor);
  const std::string afterTheWrongDoor = live.Data().GenerateSaveDataJson(false);
  HintRequest request = live.Snapshot("WrongDoor", kSeconds);
  request.undoHistory.clear();
  request.undoCursor = 0;
  // Newest first: slot 3 holds the lost state too, slot 1 the start.
  request.saveSlots = {{3, afterTheWrongDoor}, {1, start}};
  const std::atomic<bool> never{false};
  const HintAnswer lost = SearchForHint(request, never);
  ASSERT_EQ(lost.verdict, HintVerdict::Lost);
  EXPECT_EQ(lost.undoSteps, 0);
  EXPECT_EQ(lost.loadSlot, 1);
  EXPECT_EQ(AnswerText(lost), "这样下去无法通关，读取存档 1 还能通关");
}

// Undaunted: a strongman blocks the way and offers +10 attack; the knight behind him, who ends the
// game, raises his attack to the hero's. Declined, the fight costs 18 of the hero's 40 hp; taken,
// 48. The hero with more attack is the weaker one here: a search that set the declining state
// aside for the taking one would prove a loss from the start.
TEST(HintSearchTest, MoreOfANumberThatARuleMakesCostlyIsNoProofOfAStrongerHero) {
  LiveGame live("Undaunted");
  const std::atomic<bool> never{false};
  const HintAnswer start = SearchForHint(live.Snapshot("Undaunted", kSeconds), never);
  ASSERT_EQ(start.verdict, HintVerdict::Winnable) << start.problem;

  live.Play({"tap 5 3", "settle", "option 0", "settle"});
  ASSERT_EQ(live.Data().playerAttributes.atk, 20);
  const HintAnswer taken = SearchForHint(live.Snapshot("Undaunted", kSeconds), never);
  // Now the knight is out of reach: that loss is a true one.
  EXPECT_EQ(taken.verdict, HintVerdict::Lost);
}

// Wager: CheapFirst with dodges and criticals on. After the side soldier the gatekeeper is out of
// reach whatever the draws; the loss is proved with the live game's random source, and not
// claimed without it (the search would have tried another sequence of draws).
TEST(HintSearchTest, WhereFightsDrawALossIsProvedOnlyForTheLiveGamesDraws) {
  LiveGame live("Wager");
  live.Play({"tap 2 2", "settle"});
  ASSERT_EQ(live.Data().playerAttributes.hp, 90);
  const std::atomic<bool> never{false};
  HintRequest request = live.Snapshot("Wager", kSeconds);
  EXPECT_EQ(SearchForHint(request, never).verdict, HintVerdict::Lost);
  request.random.reset();
  EXPECT_EQ(SearchForHint(request, never).verdict, HintVerdict::NotFound);
}

// A search given no time has proved nothing: it says it found nothing, never that the run is lost.
TEST(HintSearchTest, ASearchOutOfTimeSaysItFoundNothing) {
  LiveGame live("CheapFirst");
  HintRequest request = live.Snapshot("CheapFirst", 0.0);
  const std::atomic<bool> never{false};
  const HintAnswer answer = SearchForHint(request, never);
  EXPECT_EQ(answer.verdict, HintVerdict::NotFound);
  EXPECT_EQ(AnswerText(answer), "没有找到通关路线");
}

TEST(HintSearchTest, ASaveThatCannotBeReadFailsWithAReason) {
  LiveGame live("WrongDoor");
  HintRequest request = live.Snapshot("WrongDoor", kSeconds);
  request.saveJson = "{\"mapDatas\": 3}";
  const std::atomic<bool> never{false};
  const HintAnswer answer = SearchForHint(request, never);
  EXPECT_EQ(answer.verdict, HintVerdict::Failed);
  EXPECT_FALSE(answer.problem.empty());
}

TEST(HintSearchTest, ACancelledSearchEndsAndLeavesNoGameBehind) {
  // Base from its start is a search of minutes: only the cancel can end it this soon.
  test_support::TempFolder folder("hint-base");
  stairwise::GameScene game(kAssets, folder.Path().string());
  ASSERT_TRUE(game.Load());
  stairwise::HeadlessDriver driver(game);
  std::ostringstream ignored;
  driver.RunLine("start Base", ignored);
  HintRequest request;
  request.modsFolder = kAssets;
  request.modName = "Base";
  request.saveJson = QFrame::MainGameManager::GetIn<GameRunTimeData>(game.Runtime()).GenerateSaveDataJson(false);
  request.seconds = 600.0;

  HintSearch search(request);
  using namespace std::chrono_literals;
  while (stairwise::solver::SolverGame::LiveGames() == 0 && !search.Done()) std::this_thread::sleep_for(10ms);
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(search.Done());
  EXPECT_LT(search.Progress(), 1.0);
  search.Cancel();
  const auto cancelled = std::chrono::steady_clock::now();
  while (!search.Done()) {
    ASSERT_LT(std::chrono::steady_clock::now() - cancelled, 30s) << "the search did not stop";
    std::this_thread::sleep_for(10ms);
  }
  const std::optional<HintAnswer> answer = search.TakeAnswer();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->verdict, HintVerdict::Cancelled);
  EXPECT_EQ(stairwise::solver::SolverGame::LiveGames(), 0u);
  EXPECT_FALSE(search.TakeAnswer().has_value());
}

// Two searches at once, each in its own runtime on its own thread, beside a live game.
TEST(HintSearchTest, SearchesOnTwoThreadsBesideALiveGameGiveTheirOwnAnswers) {
  LiveGame winnable("WrongDoor");
  LiveGame lost("WrongDoor");
  lost.Open(kSideDoor);
  HintSearch first(winnable.Snapshot("WrongDoor", kSeconds));
  HintSearch second(lost.Snapshot("WrongDoor", kSeconds));
  using namespace std::chrono_literals;
  // The live game goes on meanwhile.
  while (!first.Done() || !second.Done()) {
    winnable.Play({"frames 1"});
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(first.TakeAnswer()->verdict, HintVerdict::Winnable);
  EXPECT_EQ(second.TakeAnswer()->verdict, HintVerdict::Lost);
}

}  // namespace
