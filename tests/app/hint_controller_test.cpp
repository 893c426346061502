// Tests of the hint on the main screen: the H key and its answer on the board, the automatic
// warning and its undo, Escape, and the hint counter in saves.
#include "app/hint/hint_controller.h"

#include <chrono>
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
#include "state/save_json.h"
#include "support/temp_folder.h"
#include "ui/main_ui.h"

namespace {

using stairwise::hint::HintVerdict;
using testing::Contains;
using testing::HasSubstr;

// WrongDoor: one yellow key; the door up to the gatekeeper wins, the side door wastes the key.
constexpr platform::Vector2Int kGateDoor{5, 8};
constexpr platform::Vector2Int kSideDoor{8, 5};

class HintControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::DiagnosticLog::SetEcho(false);
    ASSERT_TRUE(game.Load());
    driver = std::make_unique<stairwise::HeadlessDriver>(game);
    Run("start WrongDoor");
    Run("settle");
    hint = game.GetScene().FindFirstComponent<HintController>(true);
    ASSERT_NE(hint, nullptr);
    // As the window's game does.
    hint->Arm(std::string(STAIRWISE_TEST_FIXTURES));
  }

  void Run(const std::string& line) {
    std::ostringstream ignored;
    driver->RunLine(line, ignored);
  }

  // Plays frames, as the window does, until the background search has answered.
  void FramesUntilAnswered() {
    using namespace std::chrono_literals;
    const auto started = std::chrono::steady_clock::now();
    Run("frames 1");
    while (hint->Searching()) {
      ASSERT_LT(std::chrono::steady_clock::now() - started, 120s) << "no answer";
      Run("frames 1");
      std::this_thread::sleep_for(2ms);
    }
  }

  // Lets the change stand, as a player looks at it, until the automatic check has answered.
  void FramesUntilChecked() {
    const std::size_t before = hint->ChecksAnswered();
    Run("wait 0.5");
    FramesUntilAnswered();
    ASSERT_EQ(hint->ChecksAnswered(), before + 1);
  }

  bool Logged(const std::string& line) {
    const auto& log = driver->LogSinceState();
    return std::find(log.begin(), log.end(), line) != log.end();
  }

  GameRunTimeData& Data() { return QFrame::MainGameManager::GetIn<GameRunTimeData>(game.Runtime()); }

  test_support::TempFolder folder{"hint-screen"};
  stairwise::GameScene game{std::string(STAIRWISE_TEST_FIXTURES), folder.Path().string()};
  std::unique_ptr<stairwise::HeadlessDriver> driver;
  HintController* hint = nullptr;
};

TEST_F(HintControllerTest, TheHKeyShowsTheNextMoveOnTheBoardAndCountsTheHint) {
  Run("key h");
  EXPECT_TRUE(hint->Searching());
  FramesUntilAnswered();
  EXPECT_TRUE(Logged("还能通关"));
  ASSERT_FALSE(hint->MarkedCells().empty());
  EXPECT_EQ(hint->MarkedCells().front(), kGateDoor);
  EXPECT_EQ(Data().hintsUsed, 1);
  // Nothing was played for the player.
  EXPECT_EQ(Data().playerAttributes.yellowKey, 1);
}

TEST_F(HintControllerTest, OpeningTheWrongDoorIsWarnedOfAndTheOfferedUndoLeadsBackToAWin) {
  Run(fmt::format("tap {} {}", kSideDoor.x, kSideDoor.y));
  Run("settle");
  ASSERT_EQ(Data().playerAttributes.yellowKey, 0);
  FramesUntilChecked();
  ASSERT_TRUE(hint->LastAnswer().has_value());
  EXPECT_EQ(hint->LastAnswer()->verdict, HintVerdict::Lost);
  EXPECT_THAT(driver->LogSinceState(), Contains(HasSubstr("这样下去无法通关，撤销")));
  MainUI* screen = MainUI::FindIn(game.Runtime());
  ASSERT_NE(screen, nullptr);
  EXPECT_THAT(screen->ToastText(), HasSubstr("这样下去无法通关"));
  // The warning asked for nothing: it is no hint.
  EXPECT_EQ(Data().hintsUsed, 0);

  Run("click HintUndo_Btn");
  EXPECT_EQ(Data().playerAttributes.yellowKey, 1);
  Run("key h");
  FramesUntilAnswered();
  EXPECT_EQ(hint->LastAnswer()->verdict, HintVerdict::Winnable);
}

TEST_F(HintControllerTest, WithNoUndoLeftTheWarningOffersTheSaveSlotThatStillWins) {
  Data().Save(GameRunTimeData::SaveSlotKey("WrongDoor", 2), Data().GenerateSaveDataJson(false));
  Run(fmt::format("tap {} {}", kSideDoor.x, kSideDoor.y));
  Run("settle");
  Data().CleanAutoList();
  FramesUntilChecked();
  ASSERT_TRUE(hint->LastAnswer().has_value());
  EXPECT_EQ(hint->LastAnswer()->loadSlot, 2);
  EXPECT_TRUE(Logged("这样下去无法通关，读取存档 2 还能通关"));

  Run("click HintUndo_Btn");
  EXPECT_EQ(Data().playerAttributes.yellowKey, 1);
}

TEST_F(HintControllerTest, AMoveThatKeepsTheRunWinnableIsNotWarnedOf) {
  Run(fmt::format("tap {} {}", kGateDoor.x, kGateDoor.y));
  Run("settle");
  FramesUntilChecked();
  EXPECT_FALSE(hint->LastAnswer().has_value());
  EXPECT_THAT(driver->LogSinceState(), testing::Not(Contains(HasSubstr("无法通关"))));
}

TEST_F(HintControllerTest, TheWarningSwitchedOffInTheSettingsChecksNothing) {
  Run("click Setting_Btn");
  Run("click HintWarning_Btn");
  EXPECT_TRUE(Logged("自动警告：关"));
  Run("click BackToGame_Btn");
  Run(fmt::format("tap {} {}", kSideDoor.x, kSideDoor.y));
  Run("settle");
  Run("wait 1");
  EXPECT_FALSE(hint->Searching());
  EXPECT_EQ(hint->ChecksAnswered(), 0u);
}

TEST_F(HintControllerTest, EscapeCancelsTheHintBeingSearched) {
  Run("key h");
  ASSERT_TRUE(hint->Searching());
  Run("key escape");
  EXPECT_FALSE(hint->Searching());
  EXPECT_TRUE(Logged("提示已取消"));
  // The cancelled search ends on its own thread and leaves nothing behind.
  using namespace std::chrono_literals;
  const auto started = std::chrono::steady_clock::now();
  while (stairwise::solver::SolverGame::LiveGames() > 0) {
    ASSERT_LT(std::chrono::steady_clock::now() - started, 30s);
    Run("frames 1");
    std::this_thread::sleep_for(2ms);
  }
}

TEST_F(HintControllerTest, TheHintCounterIsSavedLoadedAndNotUndone) {
  Data().hintsUsed = 3;
  const std::string saved = Data().GenerateSaveDataJson(false);
  EXPECT_THAT(saved, HasSubstr("\"hintsUsed\":3"));
  Data().hintsUsed = 0;
  Data().SetData(*state::ReadSaveJson(saved).value);
  EXPECT_EQ(Data().hintsUsed, 3);

  // A save written before hints were counted reads as none used.
  std::string older = saved;
  older.erase(older.find(",\"hintsUsed\":3"), std::string(",\"hintsUsed\":3").size());
  ASSERT_EQ(older.find("hintsUsed"), std::string::npos);
  Data().SetData(*state::ReadSaveJson(older).value);
  EXPECT_EQ(Data().hintsUsed, 0);

  // Undo goes back in the game, not in the hints asked for.
  Run(fmt::format("tap {} {}", kSideDoor.x, kSideDoor.y));
  Run("settle");
  Data().hintsUsed = 2;
  Data().Undo();
  EXPECT_EQ(Data().playerAttributes.yellowKey, 1);
  EXPECT_EQ(Data().hintsUsed, 2);
}

}  // namespace
