// Tests of DialogManager: the mod's dialogue table, starting by name, finding pages, ending a dialogue.
#include "dialogue/dialog_manager.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dialogue/dialogue_error.h"
#include "dialogue/support/dialogue_world.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Drives DialogManager through the shared dialogue world and checks the result on the panel: its
// text, options, sounds and flags, and the errors logged. Dialogues are looked up by name in the
// mod's table or passed in as pages, and failures are expected both as a thrown DialogError and as
// a log entry.
class DialogManagerTest : public dialogue_test::DialogueWorld {};

TEST_F(DialogManagerTest, TheDialogueTableIsTheLoadedModsNamedDialogues) {
  std::vector<std::string> names;
  for (const auto& [name, dialog] : dialogs->DialogsModel()) names.push_back(name);
  // A superset check lets the mod gain further dialogues without breaking this test.
  EXPECT_THAT(names, testing::IsSupersetOf({"相遇", "商店", "迟到", "独白"}));
  EXPECT_EQ(dialogs->DialogsModel().Find("相遇")->dialogName, "相遇");
}

TEST_F(DialogManagerTest, FindDialogGivesACopyOfTheNamedPages) {
  std::vector<model::DialogItem> pages = dialogs->FindDialog("相遇");
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].content, "你好，勇士。");
  EXPECT_EQ(pages[2].Pawn.tileID, "勇者");
  pages[0].content = "changed";
  EXPECT_EQ(dialogs->FindDialog("相遇")[0].content, "你好，勇士。");
}

TEST_F(DialogManagerTest, StartingByNameShowsTheNamedPagesAndStartingByPagesShowsThoseGiven) {
  dialogs->StartDialog("商店");
  EXPECT_EQ(Text(), "要买点什么？");
  std::vector<model::DialogItem> pages = dialogs->FindDialog("相遇");
  // With page 0 removed, the list starts at the former page 1, whose template shows the hero's
  // 1000 hp.
  pages.erase(pages.begin());
  dialogs->StartDialog(pages);
  EXPECT_EQ(Text(), "你现在有 1000 点生命。");
  EXPECT_EQ(panel->currentDialog, pages);
}

TEST_F(DialogManagerTest, ANameMissingFromTheTableIsAnErrorAndLeavesThePanelAsItWas) {
  EXPECT_THROW(dialogs->StartDialog("不存在"), DialogError);
  EXPECT_FALSE(PanelShown());
  dialogs->StartDialog("相遇");
  // Repeated with a dialogue open: the failed lookup must neither hide the panel nor replace its
  // page. Together with the earlier throw and FindDialog below, this makes the three logged
  // errors.
  EXPECT_THROW(dialogs->StartDialog("不存在"), DialogError);
  EXPECT_THROW(dialogs->FindDialog("不存在"), DialogError);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Text(), "你好，勇士。");
  EXPECT_THAT(Errors(), testing::Each(HasSubstr("\"不存在\" is not in the dialogue table")));
  EXPECT_EQ(Errors().size(), 3u);
}

TEST_F(DialogManagerTest, EndDialogHidesThePanelAtOnceWithoutThePageEvents) {
  dialogs->StartDialog("终页");
  dialogs->EndDialog();
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(panel->nextBtn->IsUsable());
  // The flag is set by the page's events, so its absence shows they did not run.
  EXPECT_EQ(Flag("lastPage"), "(absent)");
}

TEST_F(DialogManagerTest, ReflashDialogShowsTheCurrentPageAgain) {
  dialogs->StartDialog("商店");
  ClickOption(2);
  // Discards the sounds of opening and moving on, so the last check sees only the refresh's.
  TakeSounds();
  dialogs->ReflashDialog();
  EXPECT_EQ(panel->currentIndex, 1);
  EXPECT_THAT(ShownOptions(), ElementsAre("再看看", "<color=red> 谢谢 </color>"));
  EXPECT_THAT(TakeSounds(), ElementsAre("Audio/SE/dialogue"));
}

TEST_F(DialogManagerTest, WithoutADialoguePanelEveryOperationIsAnError) {
  dialogs->dialogPanel.Reset();
  EXPECT_THROW(dialogs->StartDialog("相遇"), DialogError);
  EXPECT_THROW(dialogs->ReflashDialog(), DialogError);
  EXPECT_THROW(dialogs->EndDialog(), DialogError);
  EXPECT_THAT(Errors(), testing::Each(HasSubstr("no dialogue panel")));
}

}  // namespace
