// Tests of what the player is told and asked: refusals on the toast, pages of choices, going home, the death screen and
// continuing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/game_queries.h"
#include "app/play_loop.h"
#include "battle/battle_canvas.h"
#include "dialogue/dialog_manager.h"
#include "dialogue/dialog_panel.h"
#include "dialogue/player_option_item.h"
#include "map/map_manager.h"
#include "platform/rgb_image.h"
#include "platform/ui/ui_canvas.h"
#include "state/setting_manager.h"
#include "support/mod_setup.h"
#include "ui/game_option_panel.h"
#include "ui/support/trial_game.h"
#include "ui/toast.h"

namespace {

using testing::Contains;
using testing::Not;

// Drives the Trial game by script lines, or by window events through a PlayLoop, and checks what
// the player would then see: texts, log lines, the shown dialogue, the open panel and the stored
// slots. PlayerFeedbackTest adds two readers of the driver's state to TrialGame, and the
// parameterised and death-screen fixtures build on it. Clicks and taps often only start a change,
// so settle or wait comes before a result that takes time. Tests of the automatic slot go home
// first, because that fills it.
class PlayerFeedbackTest : public ui_test::TrialGame {
 protected:
  // The lines are copied, so they stay valid after the document they came from is gone.
  std::vector<std::string> LogOf(const rapidjson::Document& state) {
    std::vector<std::string> lines;
    for (const auto& line : state["log"].GetArray()) lines.emplace_back(line.GetString());
    return lines;
  }
  // The string is made before the temporary document from State() is destroyed; returning the bare
  // pointer would leave it dangling.
  std::string ScreenName() { return State()["screen"].GetString(); }
};

// The label becomes part of the test's name, so it has to be unique and made of letters and
// digits. The script must end its last line, as the state command is added straight after it.
struct RefusalCase {
  const char* label;
  const char* script;
  const char* notice;
};

class RefusalTest : public PlayerFeedbackTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, TheRefusalIsOnTheToastAndInTheLogAndTheToastGoesAfterItsTime) {
  const RefusalCase& refusal = GetParam();
  // The last document answers the state command. It is moved out because a rapidjson document
  // cannot be copied.
  const rapidjson::Document state = std::move(Run(std::string(refusal.script) + "state\n").back());
  EXPECT_THAT(LogOf(state), Contains(std::string(refusal.notice)));
  EXPECT_THAT(Texts(), Contains(std::string(refusal.notice)));
  Run("wait 1.9\n");
  EXPECT_THAT(Texts(), Contains(std::string(refusal.notice)));  // long enough to read
  // This wait starts 1.9 seconds into the toast's life and lasts its full time, so it ends well
  // after the toast is due to go.
  Run("wait " + std::to_string(Toast::SecondsFor(refusal.notice)) + "\n");
  EXPECT_THAT(Texts(), Not(Contains(std::string(refusal.notice))));
}

// SaveItem without a number picks the first slot on the page, which is the automatic one; other
// tests here save with a number.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    testing::Values(RefusalCase{"UndoWithNothingToUndo", "click Undo_Btn\n", "没有可以撤销的步骤"},
                    RefusalCase{"RedoWithNothingToRedo", "click Redo_Btn\n", "没有可以重做的步骤"},
                    RefusalCase{"JumpAwayFromTheStairs", "click Jump_Btn\n", "需要站在楼梯旁使用"},
                    RefusalCase{"SavingOverTheAutomaticSlot", "click Save_Btn\nclick SaveItem\n", "自动存档无法覆盖"}),
    [](const testing::TestParamInfo<RefusalCase>& testCase) { return std::string(testCase.param.label); });

TEST_F(PlayerFeedbackTest, AJumpWithoutItsItemSaysWhichItemItNeeds) {
  // Until this element is added, the same click is refused for want of stairs, as RefusalTest
  // shows. The need for the item is therefore reported ahead of the need for stairs.
  model::MapElementModel record;
  record.tileID = record.showName = GameOptionPanel::kJumpItem;
  record.tileIndex = 5002;
  record.elementType = model::ElementType::Prop;
  record.propAttributes.propType = model::PropType::Constant;
  test_support::AddElement(Config(), record);
  Run("click Jump_Btn\n");
  EXPECT_THAT(Texts(), Contains(std::string("需要道具「楼层跳跃」")));
  EXPECT_FALSE(Screen().jump_Panel->ActiveSelf());
}

TEST_F(PlayerFeedbackTest, AnElementTheModNamesInJumpStairsCountsAsAStaircase) {
  // The refusal before the change is the control: the hero stays where he is, so only jumpStairs
  // can account for the second result.
  Run("click Jump_Btn\n");
  EXPECT_FALSE(Screen().jump_Panel->ActiveSelf());
  const std::vector<MapElementEntry> around =
      QFrame::MainGameManager::Get<MapManager>().GetAroundME(Data().playerAttributes.cellPos, false);
  // The list has to hold something before front() is used below.
  ASSERT_FALSE(around.empty());
  Config().globalConfigModel->jumpStairs = {around.front().model->tileID};
  Run("click Jump_Btn\n");
  EXPECT_TRUE(Screen().jump_Panel->ActiveSelf());
}

TEST_F(PlayerFeedbackTest, AShopThatCannotBePaidSaysSoAboveItsOpenDialogue) {
  Data().playerAttributes.coin = 0;
  QFrame::MainGameManager::Get<DialogManager>().StartDialog(std::string("快速商店"));
  // Options are counted from 0, so this is the first one, a purchase.
  const rapidjson::Document state = std::move(Run("option 0\nstate\n").back());
  EXPECT_FALSE(state["dialogue"].IsNull());  // the shop stays open
  EXPECT_THAT(LogOf(state), Contains(std::string("金币不够")));
  EXPECT_THAT(Texts(), Contains(std::string("金币不够")));
}

TEST_F(PlayerFeedbackTest, ConfirmOnAPageOfChoicesLeavesThePageOpenAndOnlyAnOptionClosesIt) {
  Data().playerAttributes.coin = 0;
  QFrame::MainGameManager::Get<DialogManager>().StartDialog(std::string("快速商店"));
  // The loop works on the fixture's own game, so keys take the way of real window events while the
  // driver can still look at the result.
  stairwise::PlayLoop loop(game);
  for (int press = 0; press < 3; ++press) {
    loop.OnWindowEvent({platform::WindowEvent::Kind::Key, {}, 0, "confirm", 0.0f});
    loop.StepFrame();
  }
  DialogPanel* shown = stairwise::ShownDialogPanel(Scene());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->currentIndex, 0);
  // The driver is called directly here because this script has to fail: its result of 1 and its
  // error text are what is checked.
  std::istringstream next("next\n");
  std::ostringstream output, errors;
  EXPECT_EQ(driver->Run(next, output, errors), 1);
  EXPECT_THAT(errors.str(), testing::HasSubstr("not usable"));
  Run("option 2\n");  // 离开
  EXPECT_EQ(stairwise::ShownDialogPanel(Scene()), nullptr);
}

// The keys are script lines and may be empty. The highlighted option is counted from 0, and -1
// means that none is.
struct HighlightCase {
  const char* keys;
  int highlighted;
};

class OptionHighlightTest : public PlayerFeedbackTest, public testing::WithParamInterface<HighlightCase> {};

// The shop's three options ("离开" last): the arrows move a highlight round them, and the one
// highlighted is the only one drawn so.
TEST_P(OptionHighlightTest, UpAndDownMoveTheHighlightRoundTheOptions) {
  // The arrow keys also walk the hero, so his cell is noted first and must be the same at the end.
  const platform::Vector2Int heroCell = Data().playerAttributes.cellPos;
  QFrame::MainGameManager::Get<DialogManager>().StartDialog(std::string("快速商店"));
  Run(GetParam().keys);
  DialogPanel* shown = stairwise::ShownDialogPanel(Scene());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->highlightedOption, GetParam().highlighted);
  const std::vector<PlayerOptionItem*> options = stairwise::ShownOptions(*shown);
  ASSERT_EQ(options.size(), 3U);
  for (std::size_t i = 0; i < options.size(); ++i) {
    // With -1 no index matches, so every option must then be drawn plain.
    EXPECT_EQ(options[i]->IsHighlighted(), static_cast<int>(i) == GetParam().highlighted) << i;
  }
  EXPECT_EQ(Data().playerAttributes.cellPos, heroCell);  // the hero did not step
}

// From no highlight, down goes to 0 and up to 2, the last of three. Both ends wrap: down then up
// goes from none to 0 to 2, and up then down from none to 2 to 0.
INSTANTIATE_TEST_SUITE_P(Keys, OptionHighlightTest,
                         testing::Values(HighlightCase{"", -1}, HighlightCase{"key down\n", 0},
                                         HighlightCase{"key up\n", 2}, HighlightCase{"key down\nkey down\n", 1},
                                         HighlightCase{"key down\nkey up\n", 2},
                                         HighlightCase{"key up\nkey down\n", 0}));

TEST_F(PlayerFeedbackTest, ConfirmPicksTheHighlightedOptionAndANewPageStartsWithNone) {
  Data().playerAttributes.coin = 0;
  QFrame::MainGameManager::Get<DialogManager>().StartDialog(std::string("快速商店"));
  stairwise::PlayLoop loop(game);
  // A frame is stepped after each key, so that one press has taken effect before the next arrives.
  const auto press = [&loop](const char* key) {
    loop.OnWindowEvent({platform::WindowEvent::Kind::Key, {}, 0, key, 0.0f});
    loop.StepFrame();
  };
  press("down");
  press("confirm");  // the first option: a purchase the hero cannot pay
  EXPECT_THAT(Texts(), Contains(std::string("金币不够")));
  ASSERT_NE(stairwise::ShownDialogPanel(Scene()), nullptr);
  // Up reaches the last option whether the failed purchase left the highlight on 0 or cleared it,
  // since both lead to 2.
  press("up");
  press("confirm");  // 离开
  EXPECT_EQ(stairwise::ShownDialogPanel(Scene()), nullptr);

  QFrame::MainGameManager::Get<DialogManager>().StartDialog(std::string("快速商店"));
  DialogPanel* again = stairwise::ShownDialogPanel(Scene());
  ASSERT_NE(again, nullptr);
  // The earlier dialogue was closed with its last option highlighted, and that must not carry
  // over.
  EXPECT_EQ(again->highlightedOption, -1);
  press("confirm");
  // With nothing highlighted, confirm must choose nothing, so the very same panel is still shown.
  EXPECT_EQ(stairwise::ShownDialogPanel(Scene()), again);
}

TEST_F(PlayerFeedbackTest, HomeAsksFirstAndKeepsTheGameInTheAutomaticSlot) {
  // The hero walks first, so the slot has to hold the cell he reached and not merely where a new
  // game would put him.
  Run("tap 7 3\nsettle\n");
  const platform::Vector2Int heroCell = Data().playerAttributes.cellPos;
  Run("click Home_Btn\n");
  EXPECT_EQ(State()["panel"].GetString(), std::string("homeConfirm_Panel"));
  EXPECT_THAT(Texts(), Contains(testing::HasSubstr("自动存档")));
  // In this panel the button cancels, and the game must still be running before going home is
  // tried in earnest.
  Run("click BackToGame_Btn\nsettle\n");  // 取消
  EXPECT_EQ(ScreenName(), "game");
  Run("click Home_Btn\nclick HomeConfirm_Btn\nsettle\n");
  EXPECT_EQ(ScreenName(), "menu");
  const SaveSlotRead kept = Data().ReadSlot(GameRunTimeData::SaveSlotKey("Trial", 0));
  // The record is looked at only once the slot is known to hold a saved game.
  ASSERT_EQ(kept.state, SaveSlotState::Saved);
  EXPECT_EQ(kept.record.playerAttributes.cellPos, heroCell);
}

TEST_F(PlayerFeedbackTest, ContinueResumesTheAutomaticSlotsFloorAndHero) {
  Run("tap 7 3\nsettle\ntap 8 1\nsettle\nclick Home_Btn\nclick HomeConfirm_Btn\nsettle\n");
  // The expected values come from the slot itself, read before continuing, so the resumed game is
  // compared with what was stored.
  const SaveSlotRead kept = Data().ReadSlot(GameRunTimeData::SaveSlotKey("Trial", 0));
  ASSERT_EQ(kept.state, SaveSlotState::Saved);
  Screen().ContinueMod("Trial");
  Run("settle\n");
  const rapidjson::Document state = State();
  EXPECT_EQ(std::string(state["screen"].GetString()), "game");
  EXPECT_EQ(state["floor"].GetInt(), kept.record.playerAttributes.layer);
  EXPECT_EQ(state["hero"]["cellPos"]["x"].GetInt(), kept.record.playerAttributes.cellPos.x);
  EXPECT_EQ(state["hero"]["cellPos"]["y"].GetInt(), kept.record.playerAttributes.cellPos.y);
  EXPECT_EQ(state["hero"]["yellowKey"].GetInt(), kept.record.playerAttributes.yellowKey);
  EXPECT_EQ(state["hero"]["inventory"].ObjectEmpty(), false);  // the lucky coin is held again
  // Continuing ran no start events: no welcome line.
  EXPECT_THAT(LogOf(state), Not(Contains(std::string("欢迎来到试炼之塔"))));
}

TEST_F(PlayerFeedbackTest, ContinueWithAnEmptyAutomaticSlotSaysSoAndTheMenuStays) {
  Run("click Home_Btn\nclick HomeConfirm_Btn\nsettle\n");
  // Going home has just filled the slot, so it is deleted afterwards to leave the menu with
  // nothing to continue.
  platform::Services::Store().DeleteKey(GameRunTimeData::SaveSlotKey("Trial", 0));
  Screen().ContinueMod("Trial");
  Run("settle\n");
  EXPECT_EQ(ScreenName(), "menu");
  EXPECT_THAT(Texts(), Contains(std::string("自动存档里没有这个游戏")));
}

TEST_F(PlayerFeedbackTest, TheLoadPanelOpensOnThePageOfTheNewestSave) {
  // Slot 14 on the third page, then slot 2 on the first, where the panel is left.
  Run("click Save_Btn\nclick next_Btn\nclick next_Btn\nclick SaveItem 4\n"
      "click last_Btn\nclick last_Btn\nclick SaveItem 2\nclick BackToGame_Btn\n");
  // Both were saved in the same second: slot 14 is made the newer.
  const std::string newer = GameRunTimeData::SaveSlotKey("Trial", 14);
  std::string text = platform::Services::Store().FindString(newer).value_or("");
  // Both saves must differ in date for one of them to be the newest, so the stored text is edited
  // in place.
  const std::size_t at = text.find("\"saveDate\":\"");
  ASSERT_NE(at, std::string::npos);
  // The text searched for is 12 characters long, so at + 12 is the first digit of the year. A date
  // of 2026-05-01 would become 2099-05-01.
  text.replace(at + 12, 4, "2099");
  Data().Save(newer, text);
  Run("click Load_Btn\n");
  // A page holds five slots: item 4 on the third page is slot 2 * 5 + 4 = 14. The panel was last
  // left on page one, so 3/3 shows that the newest save chose the page.
  EXPECT_THAT(Texts(), Contains(std::string("3/3")));
}

TEST_F(PlayerFeedbackTest, ANewGameKeepsTheDevicesSettingsButNotThePreviousGamesLog) {
  Run("click Setting_Btn\nclick ShowDanmage_Btn\nclick BackToGame_Btn\n");
  Screen().Log("上一局的话");
  Run("click Home_Btn\nclick HomeConfirm_Btn\nsettle\nstart Trial\n");
  // The fallback is false, so true can come only from the setting changed before the new game.
  EXPECT_TRUE(QFrame::MainGameManager::Get<SettingManager>().GetSettingBool("ShowDanmage", false));
  // The previews of the new floor show, as the setting says.
  std::vector<BattleCanvas*> previews;
  Scene().Root().CollectComponents(previews);
  // Without this check a floor with no previews would pass the loop below untested.
  ASSERT_FALSE(previews.empty());
  for (const BattleCanvas* preview : previews) EXPECT_TRUE(preview->Danmage->Object().ActiveSelf());
  std::vector<platform::Text*> lines;
  Object("Canvas/GameScreen/LogPanel").CollectComponents(lines);
  for (const platform::Text* line : lines) EXPECT_NE(line->text, "上一局的话");
}

// Every pixel the flying damage numbers change, frame by frame of the fight with the slime, lies
// inside the battle panel: the numbers are drawn, then drawn away, and the two pictures compared.
TEST_F(PlayerFeedbackTest, DamageNumbersStayInsideTheOpenBattlePanel) {
  // The numbers hang from an object of their own, outside the battle panel, so nothing in the
  // scene's tree ties them to the panel's area.
  platform::SceneObject& numbers = Object("DanmageCanvas");
  platform::SceneObject& panel = Object("Canvas/GameScreen/BattlePanel");
  const auto* canvas = Scene().FindFirstComponent<platform::Canvas>();
  ASSERT_NE(canvas, nullptr);
  Run("tap 2 5\n");
  // One frame at a time, so that the comparison starts with the first frame the panel is open. The
  // limit of 240 frames, four seconds, ends the wait if no fight begins.
  for (int frame = 0; frame < 240 && !panel.ActiveInHierarchy(); ++frame) Run("frames 1\n");
  ASSERT_TRUE(panel.ActiveInHierarchy()) << "the fight did not start";
  int framesLookedAt = 0;
  for (int frame = 0; frame < 600 && panel.ActiveInHierarchy(); ++frame) {
    // The panel can close during this frame, so it is looked at once more before any picture is
    // taken.
    Run("frames 1\n");
    // Every third frame: the rise to the top and the fall are both seen.
    if (numbers.ChildCount() == 0 || !panel.ActiveInHierarchy() || frame % 3 != 0) continue;
    const platform::RgbImage shown = game.Screenshot();
    // No frame is run between the two pictures, so hiding the numbers is the only difference
    // between them.
    for (std::size_t i = 0; i < numbers.ChildCount(); ++i) numbers.Child(i).SetActive(false);
    const platform::RgbImage without = game.Screenshot();
    // The numbers are shown again before the next frame runs, so their flight goes on and later
    // pictures contain them.
    for (std::size_t i = 0; i < numbers.ChildCount(); ++i) numbers.Child(i).SetActive(true);
    ++framesLookedAt;
    // The panel in pixels from the picture's top left (the canvas counts from the bottom).
    const float scale = static_cast<float>(shown.width) / canvas->ScreenBounds().size.x;
    const platform::ScreenRect area = canvas->BoundsOf(panel);
    const int left = static_cast<int>(area.min.x * scale), right = static_cast<int>(area.Max().x * scale);
    // The upper edge has the larger y on the canvas and the smaller one in the picture. At a scale
    // of 1 and a height of 960, a panel from 300 to 700 covers rows 260 up to 660.
    const int top = shown.height - static_cast<int>(area.Max().y * scale);
    const int bottom = shown.height - static_cast<int>(area.min.y * scale);
    int outside = 0, changed = 0;
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        if (shown.Pixel(x, y) == without.Pixel(x, y)) continue;
        ++changed;
        // The condition adds 0 or 1. Left and top belong to the panel, while right and bottom are
        // the first column and row beyond it.
        outside += x < left || x >= right || y < top || y >= bottom;
      }
    }
    // A picture pair without any difference would have no pixel outside either, so it must not
    // count as a success.
    EXPECT_GT(changed, 0) << "frame " << frame << ": no number drawn";
    EXPECT_EQ(outside, 0) << "frame " << frame << ": " << outside << " pixels of numbers outside the panel";
  }
  // Guards against a fight in which the loop found hardly any numbers to look at; the check after
  // it makes sure the fight ended within the limit.
  EXPECT_GT(framesLookedAt, 10);
  EXPECT_FALSE(panel.ActiveInHierarchy());
}

class DeathScreenTest : public PlayerFeedbackTest {
 protected:
  // The fight with the gargoyle is lost: the death story opens.
  void Die() { Run("tap 9 6\nsettle\n"); }
};

TEST_F(DeathScreenTest, TheDeathScreenOffersLoadRestartAndBack) {
  Die();
  EXPECT_TRUE(Object("Canvas/StoryPanel/DeathButtons").ActiveInHierarchy());
  EXPECT_THAT(Texts(), testing::IsSupersetOf({"读档", "重新开始", "返回"}));
  // The death story is closed first, so that the buttons checked next belong to the other story's
  // page.
  Screen().ClosePanel();
  // Another story has only its back button.
  Screen().OpenStoryPanel("NoSuchStory");
  EXPECT_FALSE(Object("Canvas/StoryPanel/DeathButtons").ActiveSelf());
}

TEST_F(DeathScreenTest, LoadOpensTheLoadPanelAndLoadingLeavesTheDeathScreen) {
  // The save is made before the walk through the door, so the slot still holds the key that the
  // walk spends.
  Run("click Save_Btn\nclick SaveItem 1\nclick BackToGame_Btn\ntap 7 3\nsettle\n");
  Die();
  Run("click DeathLoad_Btn\n");
  // Saving and loading share one panel, so its title is what shows that it was opened for loading.
  EXPECT_EQ(State()["panel"].GetString(), std::string("save_Panel"));
  EXPECT_THAT(Texts(), Contains(std::string("加载游戏")));
  // Back out of the load panel: the hero is still dead.
  Run("click BackToGame_Btn\n");
  EXPECT_TRUE(Object("Canvas/StoryPanel/DeathButtons").ActiveInHierarchy());
  Run("click DeathLoad_Btn\nclick SaveItem 1\nsettle\n");
  EXPECT_FALSE(Object("Canvas/StoryPanel").ActiveSelf());
  EXPECT_EQ(Data().playerAttributes.yellowKey, 1);  // the door of after the save is shut again
  EXPECT_EQ(ScreenName(), "game");
}

TEST_F(DeathScreenTest, RestartStartsTheModAnewWithAnEmptyLog) {
  // Opening the door spends the yellow key, which lets the count below tell a new start from a
  // game carried on.
  Run("tap 7 3\nsettle\n");
  Screen().Log("上一局的话");
  Die();
  Run("click DeathRestart_Btn\nsettle\n");
  EXPECT_FALSE(Object("Canvas/StoryPanel").ActiveSelf());
  EXPECT_EQ(ScreenName(), "game");
  EXPECT_EQ(Data().playerAttributes.yellowKey, 1);  // the door's key is not spent yet
  std::vector<platform::Text*> lines;
  Object("Canvas/GameScreen/LogPanel").CollectComponents(lines);
  for (const platform::Text* line : lines) EXPECT_NE(line->text, "上一局的话");
}

TEST_F(DeathScreenTest, BackEndsTheGameOnTheStartMenu) {
  Die();
  // The same button name only closes a panel elsewhere; on the death screen it leaves for the
  // menu, with no question asked first.
  Run("click BackToGame_Btn\nsettle\n");
  EXPECT_EQ(ScreenName(), "menu");
  EXPECT_FALSE(Object("Canvas/StoryPanel").ActiveSelf());
}

}  // namespace
