// Tests of the save and load panel: pages, slot numbers and keys, photos, saving and loading through the slots.
#include "ui/save_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/services.h"
#include "platform/ui/ui_image.h"
#include "support/trial_game.h"

namespace {

using testing::Contains;

class SavePanelTest : public ui_test::TrialGame {
 protected:
  SavePanel& Panel() { return Component<SavePanel>(std::string(kPanels) + "save_Panel"); }
  // The slots of the panel in hierarchy order (position 0 the automatic slot).
  std::vector<SaveItem*> Slots() {
    std::vector<SaveItem*> slots;
    Object(std::string(kPanels) + "save_Panel").CollectComponents(slots);
    return slots;
  }
  platform::Text& SlotText(SaveItem& slot, const char* child) {
    return *slot.Object().FindChild(child)->GetComponent<platform::Text>();
  }
  platform::RawImage& Photo(SaveItem& slot) {
    return *slot.Object().FindChild("Photo")->GetComponent<platform::RawImage>();
  }
};

TEST_F(SavePanelTest, PageButtonsAreUnusableAtBothEndsAndThePageTextRunsFromOneToThree) {
  Run("click Save_Btn\n");
  platform::Button& last = ButtonNamed("last_Btn");
  platform::Button& next = ButtonNamed("next_Btn");
  struct Page {
    const char* text;
    bool lastUsable, nextUsable;
  };
  const Page pages[] = {{"1/3", false, true}, {"2/3", true, true}, {"3/3", true, false}};
  for (const Page& page : pages) {
    EXPECT_THAT(Texts(), Contains(page.text));
    EXPECT_EQ(last.IsUsable(), page.lastUsable) << page.text;
    EXPECT_EQ(next.IsUsable(), page.nextUsable) << page.text;
    if (next.IsUsable()) Run("click next_Btn\n");
  }
  EXPECT_EQ(Panel().pageIndex, 2);
  Run("click last_Btn\nclick last_Btn\n");
  EXPECT_EQ(Panel().pageIndex, 0);
}

TEST_F(SavePanelTest, ThirdPagePositionThreeIsSlotThirteenAndTheAutomaticSlotIsZeroOnEveryPage) {
  Run("click Save_Btn\nclick next_Btn\nclick next_Btn\n");
  const std::vector<SaveItem*> slots = Slots();
  ASSERT_EQ(slots.size(), 6u);
  EXPECT_EQ(slots[3]->PageIndex(), 13);
  EXPECT_EQ(slots[3]->SlotKey(), "TrialSaveData13");
  EXPECT_EQ(SlotText(*slots[3], "Name").text, "存档13");
  EXPECT_EQ(slots[0]->PageIndex(), 0);
  EXPECT_EQ(slots[0]->SlotKey(), "TrialSaveData0");
  EXPECT_EQ(SlotText(*slots[0], "Name").text, "自动存档");
}

TEST_F(SavePanelTest, AnEmptySlotSaysEmptyAndASavedOneItsGameDateAndPhoto) {
  Run("click Save_Btn\n");
  SaveItem& slot = *Slots()[1];
  EXPECT_EQ(SlotText(slot, "Date").text, "空");
  EXPECT_EQ(SlotText(slot, "Detail").text, "");
  EXPECT_FALSE(Photo(slot).HasPicture());
  EXPECT_FALSE(Photo(slot).Object().ActiveSelf());  // no black square where no photo is

  Data().playerAttributes.hp = -5;  // drawn as 0
  Run("click SaveItem 1\n");
  EXPECT_EQ(SlotText(slot, "Date").text.size(), 19u);
  EXPECT_EQ(SlotText(slot, "Detail").text,
            "Trial · " + Config().LayerModelOf(Data().playerAttributes.layer)->layerName + "  生命 0");
  EXPECT_TRUE(Photo(slot).HasPicture());
  EXPECT_TRUE(Photo(slot).Object().ActiveSelf());
  EXPECT_EQ(Photo(slot).color, (platform::Color{1, 1, 1, 1}));
  EXPECT_TRUE(platform::Services::Store().HasKey("TrialSaveData1"));
}

TEST_F(SavePanelTest, ASavedSlotWithoutAPhotoShowsNoPictureLeftFromTheSlotOnTheOtherPage) {
  Run("click Save_Btn\nclick SaveItem 1\n");
  SaveItem& slot = *Slots()[1];
  ASSERT_TRUE(Photo(slot).HasPicture());
  Data().Save("TrialSaveData6", Data().GenerateSaveDataJson(false));
  Run("click next_Btn\n");
  ASSERT_EQ(slot.PageIndex(), 6);
  EXPECT_EQ(SlotText(slot, "Date").text.size(), 19u);
  EXPECT_FALSE(Photo(slot).HasPicture());
  EXPECT_EQ(Photo(slot).color, (platform::Color{0, 0, 0, 1}));
}

TEST_F(SavePanelTest, SavingIntoAUsedSlotReplacesItsRecord) {
  Run("click Save_Btn\nclick SaveItem 3\nclick BackToGame_Btn\ntap 7 3\nsettle\n");
  ASSERT_EQ(Data().Load("TrialSaveData3").playerAttributes.yellowKey, 1);
  const auto states = Run("click Save_Btn\nclick SaveItem 3\nstate\n");
  EXPECT_EQ(std::string(states.back()["log"][0].GetString()), "保存成功");
  EXPECT_EQ(Data().Load("TrialSaveData3").playerAttributes.yellowKey, 0);
  EXPECT_EQ(Slots()[3]->saveData.playerAttributes.yellowKey, 0);
}

TEST_F(SavePanelTest, TheAutomaticSlotRefusesASaveWithTheErrorSound) {
  const auto states = Run("click Save_Btn\nclick SaveItem 0\nstate\n");
  EXPECT_EQ(std::string(states.back()["log"][0].GetString()), "自动存档无法覆盖");
  EXPECT_FALSE(platform::Services::Store().HasKey("TrialSaveData0"));
}

TEST_F(SavePanelTest, LoadingUsesTheRecordReadWhenShownAndClearsTheUndoHistoryFirst) {
  Run("click Save_Btn\nclick SaveItem 2\nclick BackToGame_Btn\ntap 7 3\nsettle\n");
  ASSERT_EQ(Data().autoSaveList.size(), 1u);  // the door
  Run("click Load_Btn\n");
  // Written after the panel read the slot: the load still gives the game the panel showed.
  Data().Save("TrialSaveData2", Data().GenerateSaveDataJson(false));
  const auto states = Run("click SaveItem 2\nsettle\nstate\n");
  EXPECT_EQ(states.back()["hero"]["yellowKey"].GetInt(), 1);
  EXPECT_TRUE(states.back()["panel"].IsNull());
  EXPECT_TRUE(Data().autoSaveList.empty());
}

TEST_F(SavePanelTest, AnUnreadableSlotSaysSoAndCannotBeLoaded) {
  Data().Save("TrialSaveData4", "{not a save");
  Run("click Load_Btn\n");
  SaveItem& slot = *Slots()[4];
  EXPECT_EQ(slot.slotState, SaveSlotState::Unreadable);
  EXPECT_EQ(SlotText(slot, "Date").text, "存档无法读取");
  const auto states = Run("click SaveItem 4\nstate\n");
  EXPECT_EQ(states.back()["log"].Size(), 0u);
  EXPECT_EQ(std::string(states.back()["panel"].GetString()), "save_Panel");
  // The text is kept as it was.
  EXPECT_EQ(platform::Services::Store().FindString("TrialSaveData4").value_or(""), "{not a save");
}

TEST_F(SavePanelTest, TheTitleFollowsTheModeAndThePageIsKeptWhileClosed) {
  Run("click Save_Btn\nclick next_Btn\n");
  EXPECT_THAT(Texts(), Contains("保存游戏"));
  Run("click BackToGame_Btn\nclick Load_Btn\n");
  EXPECT_THAT(Texts(), Contains("加载游戏"));
  EXPECT_THAT(Texts(), Contains("2/3"));
  EXPECT_EQ(Panel().currentMenuName, "Load");
}

}  // namespace
