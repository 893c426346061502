// Tests of the headless driver: commands, the state line and errors naming the line.
#include "app/headless_driver.h"

#include <sstream>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "framework/input_manager.h"
#include "framework/main_game_manager.h"
#include "platform/base64.h"
#include "platform/diagnostic_log.h"
#include "platform/key_value_store.h"
#include "ui/main_ui.h"
#include "support/temp_folder.h"

namespace {

using testing::HasSubstr;

// Plays a whole game through text scripts and checks what comes back: the exit code, the JSON
// state line and the error text. SetUp loads the game from the fixtures, with a temporary folder
// for its data, and puts one driver on it. Each Run feeds a script to that same game, so what one
// script does is still there for the next in the same test, while output and errors hold the last
// script alone. LastState reads the final printed line, so a script has to end in "state" before
// it is called.
class HeadlessDriverTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::DiagnosticLog::SetEcho(false);
    // A failed load ends SetUp here, and gtest then skips the test body, so no test meets a null
    // driver.
    ASSERT_TRUE(game.Load());
    driver = std::make_unique<stairwise::HeadlessDriver>(game);
  }

  // Runs the script; returns the exit code, with the output and errors kept.
  int Run(const std::string& script) {
    std::istringstream input(script);
    output.str("");
    errors.str("");
    return driver->Run(input, output, errors);
  }

  // The last state line printed, parsed.
  rapidjson::Document LastState() {
    std::string text = output.str();
    // Drops the newline that ends the output, so that rfind finds the one before the last line.
    // With a single line rfind returns npos, and npos + 1 wraps to 0, which takes the whole text.
    // The output must not be empty.
    text.pop_back();
    const std::string line = text.substr(text.rfind('\n') + 1);
    rapidjson::Document document;
    document.Parse(line.c_str());
    EXPECT_FALSE(document.HasParseError()) << line;
    return document;
  }

  // The order of these members matters: the game takes the folder's path and the driver refers to
  // the game. They are destroyed in reverse, the driver first and the folder last.
  test_support::TempFolder dataFolder{"driver"};
  stairwise::GameScene game{std::string(STAIRWISE_TEST_FIXTURES), dataFolder.Path().string()};
  std::unique_ptr<stairwise::HeadlessDriver> driver;
  std::ostringstream output;
  std::ostringstream errors;
};

TEST_F(HeadlessDriverTest, StartsAModAndWalksByTapAndKey) {
  ASSERT_EQ(Run("start Tiny   # the fixture mod\n"
                "\n"
                "tap 5 2\n"
                "settle\n"
                "state\n"),
            0)
      << errors.str();
  rapidjson::Document state = LastState();
  EXPECT_STREQ(state["mod"].GetString(), "Tiny");
  EXPECT_STREQ(state["screen"].GetString(), "game");
  EXPECT_EQ(state["floor"].GetInt(), 1);
  EXPECT_EQ(state["hero"]["cellPos"]["x"].GetInt(), 5);
  EXPECT_EQ(state["hero"]["cellPos"]["y"].GetInt(), 2);
  // 121 is 11 x 11 cells, which is why "tap 11 3" counts as outside the floor in the error cases.
  EXPECT_EQ(state["map"].Size(), 121u);
  EXPECT_STREQ(state["flags"]["started"].GetString(), "1");
  ASSERT_EQ(state["log"].Size(), 1u);
  EXPECT_STREQ(state["log"][0].GetString(), "欢迎来到小塔");
  EXPECT_TRUE(state["dialogue"].IsNull());
  EXPECT_TRUE(state["panel"].IsNull());
  EXPECT_FALSE(state["inputBlocked"].GetBool());
  EXPECT_FALSE(state["battling"].GetBool());

  // One key press moves the hero one cell, from x 5 to 4. The first "state" takes the pending log
  // lines, so the second, which LastState reads, has none.
  ASSERT_EQ(Run("key left\nsettle\nstate\nstate\n"), 0) << errors.str();
  state = LastState();
  EXPECT_EQ(state["hero"]["cellPos"]["x"].GetInt(), 4);
  EXPECT_EQ(state["log"].Size(), 0u);  // lines are reported once
}

TEST_F(HeadlessDriverTest, AClosedInputGateSwallowsTapsAndSettleGivesUp) {
  ASSERT_EQ(Run("start Tiny\n"), 0) << errors.str();
  // Closes the gate directly, without a story playing. Nothing opens it again, so "settle" runs
  // into its 30 s limit.
  QFrame::MainGameManager::Get<InputManager>().EnterStoryLine.SetValue(true);
  // Uses "wait" because "settle" would fail while the gate is closed. The hero stays in row 1
  // although the tap asked for row 2.
  ASSERT_EQ(Run("tap 5 2\nwait 0.5\nstate\n"), 0) << errors.str();
  rapidjson::Document state = LastState();
  EXPECT_EQ(state["hero"]["cellPos"]["y"].GetInt(), 1);
  EXPECT_TRUE(state["inputBlocked"].GetBool());
  EXPECT_EQ(Run("settle\n"), 1);
  EXPECT_THAT(errors.str(), HasSubstr("error: line 1: settle:"));
  EXPECT_THAT(errors.str(), HasSubstr("30 s"));
}

TEST_F(HeadlessDriverTest, ErrorsNameTheLineAndTheCommand) {
  struct Case {
    std::string script;
    std::string expected;
  };
  // The cases share one game and run in order, so a tower started by one is still there for the
  // next. The frame limit is 60 frames x 86400 s = 5184000; 5184001 is the first number refused,
  // and 2147483647 is the largest 32-bit int.
  const Case cases[] = {
      {"state\nfly away\n", "error: line 2: unknown command 'fly'"},
      {"start Tiny\ntap 11 3\n", "error: line 2: tap: (11, 3) is outside the floor"},
      {"tap -1 0\n", "error: line 1: tap: (-1, 0) is outside the floor"},
      {"click NoSuch_Btn\n", "error: line 1: click: no active, usable button named 'NoSuch_Btn'"},
      {"wait soon\n", "error: line 1: wait: seconds must be a number"},
      {"key sideways\n", "error: line 1: key: 'sideways' is not up, down, left or right"},
      {"tap 1\n", "error: line 1: tap: usage: tap X Y"},
      {"frames -1\n", "error: line 1: frames: N must be from 0 to 5184000 (a day of frames), not -1"},
      {"frames 5184001\n", "error: line 1: frames: N must be from 0 to 5184000 (a day of frames), not 5184001"},
      {"frames 2147483647\n", "error: line 1: frames: N must be from 0 to 5184000"},
      {"start Common\n", "error: line 1: \"Common\" is the shared mod under every tower, not a tower to play"},
      {"frames 1.5\n", "error: line 1: frames: N must be a whole number, not '1.5'"},
      {"frames\n", "error: line 1: frames: usage: frames N"},
      {"start Tiny\nclick Undo_Btn 1\n",
       "error: line 2: click: there is 1 active, usable button named 'Undo_Btn'; there is no button 1"},
      {"start Tiny\nclick Undo_Btn -1\n", "K must be 0 or more, not -1"},
      {"click Undo_Btn 0 0\n", "error: line 1: click: usage: click NAME [K]"},
      {"saved Tiny 16 e30=\n", "error: line 1: saved: SLOT must be 0 to 15, not 16"},
      {"saved Tiny 1 not*base64\n", "error: line 1: saved: TEXT must be Base64"},
      {"saved Tiny 1\n", "error: line 1: saved: usage: saved MOD SLOT TEXT"},
      {"audio on maybe\n", "error: line 1: audio: the music must be on or off, not 'maybe'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_THAT(errors.str(), HasSubstr(c.expected)) << c.script;
  }
}

TEST_F(HeadlessDriverTest, WaitTakesABoundedDecimalNumberOfSeconds) {
  // Some of these are numbers within the range but in a form that is refused: 1e2 would be 100 and
  // +3 would be 3. 86400.5 is a plain decimal just over the limit.
  for (const char* seconds : {"1e9", "inf", "1e308", "nan", "0x10", "-0", "-1", "86400.5", "1e2", "+3", "."}) {
    EXPECT_EQ(Run(std::string("wait ") + seconds + "\n"), 1) << seconds;
    EXPECT_THAT(errors.str(), HasSubstr("error: line 1: wait: seconds must be a number from 0 to 86400")) << seconds;
  }
  ASSERT_EQ(Run("wait 0\nwait 0.25\nwait 2.\nstate\n"), 0) << errors.str();
  // 0 + 0.25 + 2 = 2.25 s, counted from the game's start, so the refused waits above must have
  // added no time. The tolerance is little more than one frame of 1/60 s.
  EXPECT_NEAR(LastState()["time"].GetDouble(), 2.25, 0.02);
}

TEST_F(HeadlessDriverTest, AClickAsTheVeryFirstCommandReachesAButtonThatHasItsCommand) {
  // Makes sure of the premise: no frame has run yet when the click arrives.
  ASSERT_EQ(game.GetScene().Clock().FrameCount(), 0);
  ASSERT_EQ(Run("click StartGame_Btn\nwait 3\nstate\n"), 0) << errors.str();
  EXPECT_STREQ(LastState()["screen"].GetString(), "game");
  EXPECT_STREQ(LastState()["mod"].GetString(), "Base");
}

TEST_F(HeadlessDriverTest, StartingAModThatIsNotThereIsAnError) {
  // A plain missing name, a path leading out of the folder and a very long name all get the same
  // message, with the name quoted in full. Failure output shows just 20 characters of it.
  for (const std::string& name : {std::string("Nope"), std::string("../Trial"), std::string(50000, 'x')}) {
    EXPECT_EQ(Run("start " + name + "\nstate\n"), 1) << name.substr(0, 20);
    EXPECT_THAT(errors.str(), testing::StartsWith("error: line 1: no mod \"" + name + "\"")) << name.substr(0, 20);
  }
  ASSERT_EQ(Run("state\n"), 0) << errors.str();
  EXPECT_STREQ(LastState()["screen"].GetString(), "menu");
}

TEST_F(HeadlessDriverTest, TheMenuButtonOfAMissingModSaysSoAndStaysOnTheMenu) {
  MainUI* screen = MainUI::Find();
  ASSERT_NE(screen, nullptr);
  // Goes through the screen and not the "start" command, so the failure appears in the game's log
  // and the script itself still returns 0.
  screen->StartMod("Nope");
  ASSERT_EQ(Run("wait 2\nstate\n"), 0) << errors.str();
  rapidjson::Document state = LastState();
  EXPECT_STREQ(state["screen"].GetString(), "menu");
  ASSERT_EQ(state["log"].Size(), 1u);
  EXPECT_THAT(state["log"][0].GetString(), HasSubstr("no mod \"Nope\""));
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "no mod \"Nope\""));
}

TEST_F(HeadlessDriverTest, FramesAdvanceExactlyThatManySixtiethsOfASecond) {
  ASSERT_EQ(Run("start Tiny\nstate\n"), 0) << errors.str();
  const double started = LastState()["time"].GetDouble();
  const long long framesBefore = game.GetScene().Clock().FrameCount();
  struct Case {
    int frames;
    double seconds;
  };
  double expected = started;
  // The expected time adds up over the cases, and so do the frames: 0 + 1 + 90 = 91. The tolerance
  // of 0.0015 s is far below one frame (about 0.0167 s), so a single frame too many or too few
  // fails.
  for (const Case c : {Case{0, 0.0}, Case{1, 1.0 / 60}, Case{90, 1.5}}) {
    ASSERT_EQ(Run(fmt::format("frames {}\nstate\n", c.frames)), 0) << errors.str();
    expected += c.seconds;
    EXPECT_NEAR(LastState()["time"].GetDouble(), expected, 0.0015) << c.frames;
  }
  EXPECT_EQ(game.GetScene().Clock().FrameCount() - framesBefore, 91);
}

TEST_F(HeadlessDriverTest, ClickTakesTheIndexOfTheButtonAmongThoseOfTheName) {
  ASSERT_EQ(Run("start Tiny\nclick Home_Btn 0\nclick HomeConfirm_Btn 0\nsettle\nstate\n"), 0) << errors.str();
  EXPECT_STREQ(LastState()["screen"].GetString(), "menu");
}

TEST_F(HeadlessDriverTest, TheGameGoesOnLoggingAfterItsDriverIsGone) {
  ASSERT_EQ(Run("start Tiny\n"), 0) << errors.str();
  driver.reset();
  MainUI* screen = MainUI::Find();
  ASSERT_NE(screen, nullptr);
  // The screen must not hand its lines to the driver that is gone.
  screen->Log("after the driver");
  driver = std::make_unique<stairwise::HeadlessDriver>(game);
  screen->Log("to the new driver");
  // ElementsAre wants exactly this one line: the one logged while no driver existed must not turn
  // up later.
  EXPECT_THAT(driver->LogSinceState(), testing::ElementsAre("to the new driver"));
}

TEST_F(HeadlessDriverTest, ASavedSlotIsWhatTheLoadPanelLoadsAndAudioSetsTheSoundChoices) {
  // The hero saved a few cells from where Tiny starts him, then walked back.
  ASSERT_EQ(Run("start Tiny\nstate\n"), 0) << errors.str();
  const rapidjson::Document start = LastState();
  const int startX = start["hero"]["cellPos"]["x"].GetInt();
  const int startY = start["hero"]["cellPos"]["y"].GetInt();
  ASSERT_EQ(Run("tap 1 1\nsettle\nclick Save_Btn\nclick SaveItem 2\nclick BackToGame_Btn\nstate\n"), 0) << errors.str();
  const int savedX = LastState()["hero"]["cellPos"]["x"].GetInt();
  // If the hero had not moved, the load at the end would prove nothing.
  ASSERT_NE(savedX, startX);
  ASSERT_EQ(Run(fmt::format("tap {} {}\nsettle\nstate\n", startX, startY)), 0) << errors.str();
  ASSERT_EQ(LastState()["hero"]["cellPos"]["x"].GetInt(), startX);
  const std::string save = game.Runtime().Store().GetString("TinySaveData2", "");
  ASSERT_FALSE(save.empty());
  // Empties the slot, so that the load below can succeed only with what the "saved" command puts
  // there.
  game.Runtime().Store().SetString("TinySaveData2", "");
  const std::string text =
      platform::Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(save.data()), save.size()));
  ASSERT_EQ(Run(fmt::format("saved Tiny 2 {}\nclick Load_Btn\nclick SaveItem 2\nsettle\nstate\n", text)), 0)
      << errors.str();
  EXPECT_EQ(LastState()["hero"]["cellPos"]["x"].GetInt(), savedX);
  EXPECT_EQ(game.Runtime().Store().GetString("TinySaveData2", ""), save);

  // The first word sets the sound effects and the second the music; opposite values would show the
  // two being swapped.
  ASSERT_EQ(Run("audio off on\n"), 0) << errors.str();
  EXPECT_FALSE(MainUI::Find()->SoundEffectsOn());
  EXPECT_TRUE(MainUI::Find()->MusicOn());
}

TEST_F(HeadlessDriverTest, SettingsAndSeedsAreCommands) {
  ASSERT_EQ(Run("setting SkipBattle 1\nseed 7\n"), 0) << errors.str();
  EXPECT_EQ(Run("seed x\n"), 1);
}

}  // namespace
