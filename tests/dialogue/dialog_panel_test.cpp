// Tests of DialogPanel: pages and speakers, templates, the option pool, showDelay, the height rule, moving on.
#include "dialogue/dialog_panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialogue/dialogue_error.h"
#include "platform/ui/ui_image.h"
#include "framework/main_game_manager.h"
#include "state/game_config_data_manager.h"
#include "dialogue/support/dialogue_world.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr const char* kPageSound = "Audio/SE/dialogue";

// The layout of dialogue_scene_text.h, in layout units: the speaker row, the column's spacing,
// one text line (font 34 × line spacing 1.25), an option entry and the options' spacing.
constexpr float kSpeakerRow = 72.0f;
constexpr float kColumnSpacing = 12.0f;
constexpr float kTextLine = 34.0f * 1.25f;
constexpr float kOptionEntry = 64.0f;
constexpr float kOptionSpacing = 8.0f;

// The column's height: the speaker row, the text and, when shown, the options.
float ColumnHeight(int textLines, int shownOptions, bool optionsShown) {
  float height = kSpeakerRow + kColumnSpacing + static_cast<float>(textLines) * kTextLine;
  if (optionsShown) {
    const float options = static_cast<float>(shownOptions) * kOptionEntry +
                          static_cast<float>(shownOptions > 0 ? shownOptions - 1 : 0) * kOptionSpacing;
    height += kColumnSpacing + options;
  }
  return height;
}

class DialogPanelTest : public dialogue_test::DialogueWorld {};

TEST_F(DialogPanelTest, APageWithoutItsOwnPictureShowsTheSpeakersPortraitBeneathTheEmptyIcon) {
  platform::Image* portrait = panel->speakerIcon->Object().CreateChild("Portrait").AddComponent<platform::Image>();
  panel->speakerPortrait.Reset(portrait);
  dialogs->StartDialog("相遇");
  EXPECT_EQ(SpeakerIcon(), "Sprites/Npcs/merchant");
  EXPECT_EQ(portrait->Sprite(), "");  // the page has its own picture
  ClickNext();
  ClickNext();
  EXPECT_EQ(SpeakerIcon(), "");
  EXPECT_EQ(portrait->Sprite(), "Sprites/Hero/hero");  // the icon of the speaker record 勇者
}

TEST_F(DialogPanelTest, ShowsThePagesInOrderWithTheirSpeakersAndRunsEachPageEventsWhenLeavingIt) {
  dialogs->StartDialog("相遇");
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Speaker(), "神秘商人");  // the speaker record's showName, not its tileID
  EXPECT_EQ(SpeakerIcon(), "Sprites/Npcs/merchant");
  EXPECT_EQ(Text(), "你好，勇士。");
  EXPECT_FALSE(OptionsShown());
  EXPECT_THAT(TakeSounds(), ElementsAre(kPageSound));
  EXPECT_EQ(Flag("trail"), "(absent)");

  ClickNext();
  EXPECT_EQ(panel->currentIndex, 1);
  EXPECT_EQ(Flag("trail"), "00");  // page 0's event, expanded when the list started
  EXPECT_EQ(Speaker(), "小精灵");
  EXPECT_EQ(SpeakerIcon(), "Sprites/Npcs/fairy_happy");  // the page's Icon, not the speaker's icon
  EXPECT_EQ(Text(), "你现在有 1000 点生命。");
  EXPECT_THAT(TakeSounds(), ElementsAre(kPageSound));

  ClickNext();
  EXPECT_EQ(Flag("trail"), "001");
  EXPECT_EQ(Speaker(), "勇者");
  EXPECT_EQ(SpeakerIcon(), "");
  EXPECT_EQ(Text(), "<color=red> 再见 </color>");
  EXPECT_THAT(TakeSounds(), IsEmpty());  // a muted page

  ClickNext();
  EXPECT_EQ(Flag("trail"), "0012");
  EXPECT_FALSE(PanelShown());
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(DialogPanelTest, ADialogueOfOnePageRunsItsEventsAndClosesOnNext) {
  dialogs->StartDialog("独白");
  ClickNext();
  EXPECT_EQ(Flag("monologue"), "done");
  EXPECT_FALSE(PanelShown());
}

TEST_F(DialogPanelTest, StartingADialogueWhileAnotherIsShownReplacesItFromItsFirstPage) {
  dialogs->StartDialog("相遇");
  ClickNext();
  dialogs->StartDialog("独白");
  EXPECT_EQ(panel->currentIndex, 0);
  EXPECT_EQ(panel->currentDialog.size(), 1u);
  EXPECT_EQ(Text(), "只有一页。");
  ClickNext();
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(Flag("trail"), "00");  // the replaced dialogue's page 1 never ran its events
}

TEST_F(DialogPanelTest, TemplatesAreExpandedEachTimeThePageIsShown) {
  dialogs->StartDialog("相遇");
  ClickNext();
  EXPECT_EQ(Text(), "你现在有 1000 点生命。");
  data->playerAttributes.hp = 1234;
  EXPECT_EQ(Text(), "你现在有 1000 点生命。");
  TakeSounds();
  dialogs->ReflashDialog();
  EXPECT_EQ(Text(), "你现在有 1234 点生命。");
  EXPECT_EQ(panel->currentIndex, 1);
  EXPECT_THAT(TakeSounds(), ElementsAre(kPageSound));  // a refresh shows the page again, sound included
}

TEST_F(DialogPanelTest, ARefreshAskedByAnOptionShowsTheValuesAfterItsEvents) {
  dialogs->StartDialog("刷新");
  EXPECT_EQ(Text(), "生命：1000");
  EXPECT_THAT(ShownOptions(), ElementsAre("喝药（生命 1000）"));
  ClickOption(0);
  EXPECT_EQ(Text(), "生命：1100");
  EXPECT_THAT(ShownOptions(), ElementsAre("喝药（生命 1100）"));
}

TEST_F(DialogPanelTest, TheOptionPoolIsRefilledPerPageAndEntriesBeyondThePageAreHidden) {
  dialogs->StartDialog("商店");
  EXPECT_TRUE(OptionsShown());
  EXPECT_THAT(ShownOptions(), ElementsAre("钥匙（20金币）", "用红宝石换", "离开"));
  EXPECT_EQ(panel->OptionPool().size(), 4u);
  EXPECT_EQ(Option(0).data.notice, "金币不够");  // the entry keeps a copy of its option

  ClickOption(2);  // "离开" moves on to a page of two options
  EXPECT_THAT(ShownOptions(), ElementsAre("再看看", "<color=red> 谢谢 </color>"));
  EXPECT_FALSE(Option(2).Object().ActiveSelf());
  EXPECT_FALSE(Option(0).icon->Object().ActiveSelf());  // no icon: its picture is hidden
  EXPECT_TRUE(Option(1).icon->Object().ActiveSelf());
  EXPECT_EQ(Option(1).icon->Sprite(), "Sprites/Items/coin");

  ClickOption(0);  // "再看看" moves on to a page without options
  EXPECT_EQ(Text(), "欢迎再来。");
  EXPECT_FALSE(OptionsShown());
}

TEST_F(DialogPanelTest, APageWithMoreOptionsThanThePoolIsAnErrorAfterFillingThePool) {
  EXPECT_THROW(dialogs->StartDialog("太多"), DialogError);
  EXPECT_THAT(ShownOptions(), ElementsAre("一", "二", "三", "四"));
  EXPECT_FALSE(PanelShown());
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("5 options, but the panel holds 4")));
}

TEST_F(DialogPanelTest, APageWithoutASpeakerRecordIsAnErrorWhenItIsShown) {
  for (const std::string pawn : {"", "路人"}) {
    SCOPED_TRACE(pawn);
    std::vector<model::DialogItem> pages = dialogs->FindDialog("相遇");
    pages[1].Pawn = model::ElementRef{pawn, nullptr};
    dialogs->StartDialog(pages);
    platform::DiagnosticLog::Clear();
    EXPECT_THROW(panel->OnNextClick(), DialogError);
    EXPECT_EQ(Speaker(), "神秘商人");  // the page stopped before it was shown
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("page 1 of the dialogue has no speaker record")));
  }
}

TEST_F(DialogPanelTest, PagesKeptAcrossAReloadOfTheElementsShowTheReloadedSpeaker) {
  const std::vector<model::DialogItem> pages = dialogs->FindDialog("相遇");
  QFrame::MainGameManager::Get<GameConfigDataManager>().LoadElementConfig();  // the old records are gone
  dialogs->StartDialog(pages);
  EXPECT_EQ(Speaker(), "神秘商人");
}

TEST_F(DialogPanelTest, APageWithAShowDelayHidesThePanelForThatTimeThenShowsItAtItsNewSize) {
  dialogs->StartDialog("迟到");
  const float shortPage = PanelHeight();
  TakeSounds();
  ClickNext();
  EXPECT_FALSE(PanelShown());
  EXPECT_THAT(TakeSounds(), ElementsAre(kPageSound));  // the sound does not wait for the reveal
  Advance(1.4);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(PanelHeight(), shortPage);
  Advance(0.2);
  EXPECT_TRUE(PanelShown());
  EXPECT_FLOAT_EQ(PanelHeight(), ColumnHeight(5, 0, false) + DialogPanel::kContentMargin);
}

TEST_F(DialogPanelTest, ADelayedRevealStillHappensAfterTheDialogueWasEnded) {
  dialogs->StartDialog("迟到");
  ClickNext();
  dialogs->EndDialog();
  Advance(1.6);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(panel->currentIndex, 1);
}

struct HeightCase {
  const char* label;
  const char* dialogue;
  int nexts;
  float expected;
};

class SizeMatchTest : public DialogPanelTest, public testing::WithParamInterface<HeightCase> {};

TEST_P(SizeMatchTest, ThePanelIsContentHeightPlusTheMarginAndNeverBelowTheMinimum) {
  const HeightCase& height = GetParam();
  dialogs->StartDialog(height.dialogue);
  // Pages of choices have no next button: the step itself moves on, as an option with next does.
  for (int i = 0; i < height.nexts; ++i) panel->OnNextClick();
  Advance(2.0);  // past any showDelay
  EXPECT_FLOAT_EQ(PanelHeight(), height.expected);
  EXPECT_FLOAT_EQ(panel->Object().Rect().size.x, 1000.0f);  // the width is kept
  EXPECT_FLOAT_EQ(PanelHeight(),
                  std::max(DialogPanel::kMinHeight, panel->content->Rect().size.y + DialogPanel::kContentMargin));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SizeMatchTest,
    testing::Values(HeightCase{"OneLine", "相遇", 0, DialogPanel::kMinHeight},
                    HeightCase{"FiveLines", "迟到", 1, ColumnHeight(5, 0, false) + DialogPanel::kContentMargin},
                    HeightCase{"ThreeOptions", "商店", 0, ColumnHeight(1, 3, true) + DialogPanel::kContentMargin},
                    HeightCase{"TwoOptions", "商店", 1, ColumnHeight(1, 2, true) + DialogPanel::kContentMargin},
                    HeightCase{"OptionsHidden", "商店", 2, DialogPanel::kMinHeight}),
    dialogue_test::ByLabel);

TEST_F(DialogPanelTest, ThePanelShrinksBackWhenAShorterPageFollows) {
  dialogs->StartDialog("迟到");
  ClickNext();
  Advance(1.6);
  ASSERT_GT(PanelHeight(), DialogPanel::kMinHeight);
  dialogs->StartDialog("独白");
  EXPECT_FLOAT_EQ(PanelHeight(), DialogPanel::kMinHeight);
}

// A page's events that start another dialogue at once hand the step logic to the new one.
struct HandOverCase {
  const char* label;
  const char* dialogue;
  bool shownAfterNext;
  const char* textAfterNext;
  const char* textAfterHalfASecond;
  const char* relay;  // the flag set by the page's event after the one that started the dialogue
};

class HandOverTest : public DialogPanelTest, public testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOverTest, NextContinuesOnTheDialogueCurrentAfterThePageEvents) {
  const HandOverCase& handOver = GetParam();
  dialogs->StartDialog(handOver.dialogue);
  ClickNext();
  EXPECT_EQ(PanelShown(), handOver.shownAfterNext);
  if (handOver.shownAfterNext) {
    EXPECT_EQ(Text(), handOver.textAfterNext);
  }
  Advance(0.6);
  if (handOver.textAfterHalfASecond[0] != '\0') {
    EXPECT_EQ(Text(), handOver.textAfterHalfASecond);
  }
  // The new dialogue's first page was skipped over, so its events never ran.
  EXPECT_EQ(Flag("sequel"), "(absent)");
  EXPECT_EQ(Flag("monologue"), "(absent)");
  EXPECT_EQ(Flag("relay"), handOver.relay);
  EXPECT_THAT(Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Pages, HandOverTest,
                         testing::Values(HandOverCase{"PageOneAtOnce", "接力", true, "续篇二", "续篇二", "passed"},
                                         HandOverCase{"OnePageClosesAtOnce", "短接力", false, "", "", "(absent)"},
                                         HandOverCase{"DelayedStartsNormally", "延迟接力", true, "延迟接力第二页",
                                                      "续篇一", "(absent)"}),
                         dialogue_test::ByLabel);

TEST_F(DialogPanelTest, APageEventStartingAMissingDialogueFailsAloneAndTheShownDialogueMovesOn) {
  dialogs->StartDialog("迷路");
  ClickNext();
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Text(), "迷路第二页");
  EXPECT_EQ(panel->currentIndex, 1);
  EXPECT_EQ(Flag("relay"), "passed");  // the rest of the page's events still ran
  // The event failed as a whole, and only that event.
  EXPECT_THAT(Errors(), testing::Contains(testing::AllOf(HasSubstr("\"eventType\":\"StartDialogue\""),
                                                         HasSubstr("\"不存在\" is not in the dialogue table"))));
  EXPECT_THAT(Errors(), testing::Each(HasSubstr("不存在")));
}

TEST_F(DialogPanelTest, NextWithoutAPageIsAnError) {
  EXPECT_THROW(panel->OnNextClick(), DialogError);
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("the dialogue has no page 0")));
}

}  // namespace
