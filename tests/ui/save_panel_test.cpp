// Tests of the save and load panel: pages, slot numbers and keys, photos, saving and loading through the slots.
#include "ui/save_panel.h"

#include <functional>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base64.h"
#include "platform/services.h"
#include "platform/ui/ui_image.h"
#include "state/game_process_manager.h"
#include "state/save_json.h"
#include "support/png_header.h"
#include "support/trial_game.h"

namespace {

using testing::Contains;

// Plays a running Trial game through driver commands, opens the save panel in save or load mode,
// and compares what its slots show with what lies in the store and in the live game. A slot takes
// its record from the store when the panel opens or the page turns, and keeps it in memory for a
// later load. Tests that plant a record in the store therefore write it before that moment, except
// the one that shows a later write is not seen. Fixture state starts fresh for each test, so slots
// are empty until a test fills them.
class SavePanelTest : public ui_test::TrialGame {
 protected:
  SavePanel& Panel() { return Component<SavePanel>(std::string(kPanels) + "save_Panel"); }
  // The slots of the panel in hierarchy order (position 0 the automatic slot).
  std::vector<SaveItem*> Slots() {
    // The same slot objects serve the three pages, so an index here is a position on the page and
    // not the slot number: index 1 is slot 1 on the first page and slot 6 on the second.
    std::vector<SaveItem*> slots;
    Object(std::string(kPanels) + "save_Panel").CollectComponents(slots);
    return slots;
  }
  // The child must exist and carry a Text, because both lookups are dereferenced directly.
  platform::Text& SlotText(SaveItem& slot, const char* child) {
    return *slot.Object().FindChild(child)->GetComponent<platform::Text>();
  }
  platform::RawImage& Photo(SaveItem& slot) {
    return *slot.Object().FindChild("Photo")->GetComponent<platform::RawImage>();
  }
};

TEST_F(SavePanelTest, PageButtonsAreUnusableAtBothEndsAndThePageTextRunsFromOneToThree) {
  Run("click Save_Btn\n");
  // Both references stay good over the page turns, since turning a page changes the buttons' state
  // and not the objects.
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
    // Clicks only while a next page exists: two clicks for three rows, which leaves the panel on
    // the last page with index 2.
    if (next.IsUsable()) Run("click next_Btn\n");
  }
  EXPECT_EQ(Panel().pageIndex, 2);
  // Two steps back from index 2 reach index 0.
  Run("click last_Btn\nclick last_Btn\n");
  EXPECT_EQ(Panel().pageIndex, 0);
}

TEST_F(SavePanelTest, ThirdPagePositionThreeIsSlotThirteenAndTheAutomaticSlotIsZeroOnEveryPage) {
  // Two turns give page index 2. With five numbered slots a page after the automatic one, position
  // 3 is 2 × 5 + 3 = 13, while position 0 stays slot 0 whatever the page.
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

  // Set while the panel is already open: the save takes the hero's values at the click, so the
  // detail line must end in 7.
  Data().playerAttributes.hp = 7;
  Run("click SaveItem 1\n");
  // The text depends on when the save ran, so its length is checked instead of its content.
  EXPECT_EQ(SlotText(slot, "Date").text.size(), 19u);
  EXPECT_EQ(SlotText(slot, "Detail").text,
            "Trial · " + Config().LayerModelOf(Data().playerAttributes.layer)->layerName + "  生命 7");
  EXPECT_TRUE(Photo(slot).HasPicture());
  EXPECT_TRUE(Photo(slot).Object().ActiveSelf());
  // White marks a photo that is shown; a save without a photo turns the image black and one with
  // an unusable photo turns it grey.
  EXPECT_EQ(Photo(slot).color, (platform::Color{1, 1, 1, 1}));
  EXPECT_TRUE(platform::Services::Store().HasKey("TrialSaveData1"));
}

TEST_F(SavePanelTest, ASlotNamesTheTowerByTheModsDisplayName) {
  // Set before the panel opens, so that the detail line is built with this name in place of
  // "Trial".
  Config().globalConfigModel->displayName = "试炼之塔";
  Data().playerAttributes.hp = 7;
  Run("click Save_Btn\nclick SaveItem 1\n");
  EXPECT_EQ(SlotText(*Slots()[1], "Detail").text,
            "试炼之塔 · " + Config().LayerModelOf(Data().playerAttributes.layer)->layerName + "  生命 7");
}

TEST_F(SavePanelTest, ASavedSlotWithoutAPhotoShowsNoPictureLeftFromTheSlotOnTheOtherPage) {
  Run("click Save_Btn\nclick SaveItem 1\n");
  SaveItem& slot = *Slots()[1];
  // Without a picture here first, the check after the page turn could not tell a cleared picture
  // from one that was never there.
  ASSERT_TRUE(Photo(slot).HasPicture());
  // Writes slot 6 straight to the store, with a record that carries no photo, before the page turn
  // makes the slot object read it.
  Data().Save("TrialSaveData6", Data().GenerateSaveDataJson(false));
  Run("click next_Btn\n");
  // Page index 1, position 1: 1 × 5 + 1 = 6, shown by the same object that just showed slot 1.
  ASSERT_EQ(slot.PageIndex(), 6);
  EXPECT_EQ(SlotText(slot, "Date").text.size(), 19u);
  EXPECT_FALSE(Photo(slot).HasPicture());
  // A saved slot without a photo is opaque black, unlike an empty slot, whose photo object is
  // switched off.
  EXPECT_EQ(Photo(slot).color, (platform::Color{0, 0, 0, 1}));
}

TEST_F(SavePanelTest, SavingIntoAUsedSlotReplacesItsRecord) {
  // The first save holds one yellow key. The tap then opens the door and spends it, so the second
  // save differs from the first in a value that is easy to check.
  Run("click Save_Btn\nclick SaveItem 3\nclick BackToGame_Btn\ntap 7 3\nsettle\n");
  ASSERT_EQ(Data().Load("TrialSaveData3").playerAttributes.yellowKey, 1);
  const auto states = Run("click Save_Btn\nclick SaveItem 3\nstate\n");
  EXPECT_EQ(std::string(states.back()["log"][0].GetString()), "保存成功");
  EXPECT_EQ(Data().Load("TrialSaveData3").playerAttributes.yellowKey, 0);
  // The slot's record in memory must follow the save as well, since a load takes the game from
  // there and not from the store.
  EXPECT_EQ(Slots()[3]->saveData.playerAttributes.yellowKey, 0);
}

TEST_F(SavePanelTest, TheAutomaticSlotRefusesASaveWithTheErrorSound) {
  const auto states = Run("click Save_Btn\nclick SaveItem 0\nstate\n");
  EXPECT_EQ(std::string(states.back()["log"][0].GetString()), "自动存档无法覆盖");
  // The data folder is fresh, so a missing key proves that the refused click wrote nothing.
  EXPECT_FALSE(platform::Services::Store().HasKey("TrialSaveData0"));
}

TEST_F(SavePanelTest, LoadingUsesTheRecordReadWhenShownAndClearsTheUndoHistoryFirst) {
  // Saves with one key, then opens the door, which leaves the live game with no key and one undo
  // step.
  Run("click Save_Btn\nclick SaveItem 2\nclick BackToGame_Btn\ntap 7 3\nsettle\n");
  // The history has to hold something here, or finding it empty after the load would prove
  // nothing.
  ASSERT_EQ(Data().autoSaveList.size(), 1u);  // the door
  Run("click Load_Btn\n");
  // Written after the panel read the slot: the load still gives the game the panel showed.
  Data().Save("TrialSaveData2", Data().GenerateSaveDataJson(false));
  const auto states = Run("click SaveItem 2\nsettle\nstate\n");
  // The store now holds a record with 0 keys and the slot still holds the one with 1, so 1 shows
  // which of them was loaded.
  EXPECT_EQ(states.back()["hero"]["yellowKey"].GetInt(), 1);
  EXPECT_TRUE(states.back()["panel"].IsNull());
  EXPECT_TRUE(Data().autoSaveList.empty());
}

TEST_F(SavePanelTest, AnUnreadableSlotSaysSoAndCannotBeLoaded) {
  // Planted before the panel opens, because the slot tries to read it at that moment.
  Data().Save("TrialSaveData4", "{not a save");
  Run("click Load_Btn\n");
  SaveItem& slot = *Slots()[4];
  EXPECT_EQ(slot.slotState, SaveSlotState::Unreadable);
  EXPECT_EQ(SlotText(slot, "Date").text, "存档无法读取");
  const auto states = Run("click SaveItem 4\nstate\n");
  // No log line and a panel that is still open together show that the click started no load.
  EXPECT_EQ(states.back()["log"].Size(), 0u);
  EXPECT_EQ(std::string(states.back()["panel"].GetString()), "save_Panel");
  // The text is kept as it was.
  EXPECT_EQ(platform::Services::Store().FindString("TrialSaveData4").value_or(""), "{not a save");
}

TEST_F(SavePanelTest, APhotoThatCannotBeShownIsGreyAndTheSlotStillLoads) {
  Run("click Save_Btn\nclick SaveItem 1\nclick BackToGame_Btn\ntap 7 3\nsettle\n");
  const SaveDataModel saved = Data().Load("TrialSaveData1");
  // Guards the dereference on the next line, which needs a real photo to derive the damaged ones
  // from.
  ASSERT_TRUE(saved.photo.has_value());
  const std::vector<std::uint8_t> photo = *platform::Base64Decode(*saved.photo);
  // The cases fail at different points: the first two are the saved photo with another size in its
  // header, "#" already fails as Base64, and the last decodes to four bytes that make no picture.
  const struct {
    const char* name;
    std::string photo;
  } cases[] = {
      {"a 26800 × 26800 picture", platform::Base64Encode(test_support::WithHeaderSize(photo, 26800, 26800))},
      {"a picture one pixel wider than the screen",
       platform::Base64Encode(test_support::WithHeaderSize(photo, 541, 1))},
      {"not Base64", "#"},
      {"not a picture", platform::Base64Encode(std::vector<std::uint8_t>{'B', 'M', 0, 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from the intact record each time, so that the photo is the one thing wrong with it.
    SaveDataModel damaged = saved;
    damaged.photo = c.photo;
    Data().Save("TrialSaveData1", state::WriteSaveJson(damaged));
    Run("click Load_Btn\n");
    SaveItem& slot = *Slots()[1];
    EXPECT_EQ(slot.slotState, SaveSlotState::Saved);
    EXPECT_FALSE(Photo(slot).HasPicture());
    EXPECT_EQ(Photo(slot).color, (platform::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(SlotText(slot, "Date").text, *saved.saveDate);
    const auto states = Run("click SaveItem 1\nsettle\nstate\n");
    const rapidjson::Value& log = states.back()["log"];
    // Size() is unsigned: for an empty log, Size() - 1 would wrap round to a huge index.
    ASSERT_GT(log.Size(), 0u);
    // Looks at the last entry, because earlier steps such as the first save can leave their own
    // lines in front.
    EXPECT_EQ(std::string(log[log.Size() - 1].GetString()), "读取成功");
    EXPECT_EQ(states.back()["hero"]["yellowKey"].GetInt(), 1) << "the game before the door opened";
    // Spends the key again, so that the next case finds 0 before its load and the 1 it checks can
    // only come from the record.
    Run("tap 7 3\nsettle\n");
  }
}

// Records that read as saves but would break the game: refused before anything changes.
TEST_F(SavePanelTest, ASlotThatWouldBreakTheGameIsUnreadableWithTheReasonLogged) {
  Run("click Save_Btn\nclick SaveItem 2\nclick BackToGame_Btn\n");
  const SaveDataModel saved = Data().Load("TrialSaveData2");
  const std::string floor = std::to_string(saved.playerAttributes.layer);
  ASSERT_NE(saved.mapDatas->Find(floor), nullptr);
  // Copying a record copies shared pointers to the cell arrays. Writing through them would damage
  // the intact record too, and with it the later cases.
  const auto cellsOf = [&](SaveDataModel& record) -> std::vector<std::int32_t>& {
    auto& cells = *record.mapDatas->Find(floor);
    cells = std::make_shared<std::vector<std::int32_t>>(*cells);  // not the saved record's array
    return *cells;
  };
  struct Case {
    const char* name;
    std::function<void(SaveDataModel&)> damage;
    const char* reason;
  };
  // A floor has 121 cells, 11 by 11, stored column after column: index 13 is 1 × 11 + 2, hence the
  // (1, 2) in the last reason. Each reason is a part of the expected log line, not the whole of
  // it.
  const Case cases[] = {
      {"a floor the mod does not have", [](SaveDataModel& r) { r.playerAttributes.layer = 99; },
       "the hero is on floor 99, which mod Trial does not have"},
      {"no data of the hero's floor", [&](SaveDataModel& r) { r.mapDatas->Remove(floor); },
       "it holds no data of the hero's floor"},
      {"the hero off the floor",
       [](SaveDataModel& r) {
         // Valid coordinates run from 0 to 10, so 11 is the first one outside.
         r.playerAttributes.cellPos = {11, 0};
       },
       "the hero stands on (11, 0), off the floor"},
      {"the hero at the cell limit",
       [](SaveDataModel& r) {
         // The largest signed 32-bit value: multiplied by 11 for a cell index it no longer fits,
         // so the range has to be checked before any such sum.
         r.playerAttributes.cellPos = {2147483647, 0};
       },
       "off the floor"},
      {"a dead hero", [](SaveDataModel& r) { r.playerAttributes.hp = 0; }, "the hero has 0 hp"},
      // The save reader refuses this one itself.
      {"empty floor data", [&](SaveDataModel& r) { cellsOf(r).clear(); }, "121 cells, found 0"},
      {"a cell naming no element", [&](SaveDataModel& r) { cellsOf(r)[13] = 7777; },
       "holds tileIndex 7777 at (1, 2), which no element of mod Trial has"},
  };
  // The live game before any damaged record is tried, to compare with after each refusal.
  const std::string before = Data().GenerateSaveDataJson(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveDataModel damaged = saved;
    damaged.mapDatas = SaveDataModel::MapDatas(*saved.mapDatas);
    c.damage(damaged);
    Data().Save("TrialSaveData2", state::WriteSaveJson(damaged));
    // Emptied for each case, so that the reason found below was logged by this record and not by
    // an earlier one.
    platform::DiagnosticLog::Clear();
    Run("click Load_Btn\n");
    SaveItem& slot = *Slots()[2];
    EXPECT_EQ(slot.slotState, SaveSlotState::Unreadable);
    EXPECT_EQ(SlotText(slot, "Date").text, "存档无法读取");
    EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, c.reason));
    // The first state takes the log lines still waiting, which leaves the second with those of the
    // click alone.
    const auto states = Run("state\nclick SaveItem 2\nstate\n");
    EXPECT_EQ(states.back()["log"].Size(), 0u);
    EXPECT_EQ(std::string(states.back()["panel"].GetString()), "save_Panel");
    // Loading the record by other ways (undo and redo) changes nothing of the live game either.
    EXPECT_FALSE(QFrame::MainGameManager::Get<GameProcessManager>().LoadGame(damaged));
    // The comparison stops at the save date, which changes with the clock; both texts are cut at
    // the same offset.
    EXPECT_EQ(Data().GenerateSaveDataJson(false).substr(0, before.find("\"saveDate\"")),
              before.substr(0, before.find("\"saveDate\"")));
    // Closed so that the next Load_Btn click opens the panel again and the slot reads the next
    // record.
    Run("click BackToGame_Btn\n");
  }
}

TEST_F(SavePanelTest, TheTitleFollowsTheModeAndThePageIsKeptWhileClosed) {
  Run("click Save_Btn\nclick next_Btn\n");
  EXPECT_THAT(Texts(), Contains("保存游戏"));
  // Reopens in the other mode: the title has to change while the page stays at 2/3.
  Run("click BackToGame_Btn\nclick Load_Btn\n");
  EXPECT_THAT(Texts(), Contains("加载游戏"));
  EXPECT_THAT(Texts(), Contains("2/3"));
  EXPECT_EQ(Panel().currentMenuName, "Load");
}

}  // namespace
