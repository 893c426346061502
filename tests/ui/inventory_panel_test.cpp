// Tests of the inventory panel: rows in inventory order, hidden items, counts, selecting, and using tools.
#include "ui/inventory_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "map/map_manager.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_canvas.h"
#include "support/trial_game.h"

namespace {

// Plays the inventory panel through text commands on a running Trial game and compares its rows
// with the hero's data. Each test first fills the inventory with Carry(), then opens the panel
// with Inventory_Btn and taps rows by index. The first tap on a row selects and describes it; a
// second tap on the same row uses it if it is a tool. Rows() and Row() look at what the panel
// shows, Count() at what the hero really holds, so a test can tell a wrong display from a wrong
// count.
class InventoryPanelTest : public ui_test::TrialGame {
 protected:
  // emplace() puts a new, empty inventory in place of the former one, so the hero holds exactly
  // the given entries, set in the given order.
  void Carry(const std::vector<InventoryEntry>& entries) {
    auto& inventory = Data().playerAttributes.inventory;
    inventory.emplace();
    for (const auto& [tileID, count] : entries) inventory->Set(tileID, count);
  }
  InventoryPanel& Panel() { return Component<InventoryPanel>(std::string(kPanels) + "inventory_Panel"); }
  // Collected anew on each call, because opening the panel or using up an item changes the rows.
  // Rows that are inactive are included.
  std::vector<InventoryItem*> Rows() {
    std::vector<InventoryItem*> rows;
    Panel().content->CollectComponents(rows);
    return rows;
  }
  InventoryItem& Row(const std::string& tileID) {
    for (InventoryItem* row : Rows()) {
      if (row->data.first == tileID) return *row;
    }
    // ADD_FAILURE() marks the test as failed but lets it run on, so a row still has to be
    // returned: the first one stands in.
    ADD_FAILURE() << "no row of " << tileID;
    return *Rows().front();
  }
  // An absent kind counts as 0, so a result of 0 alone does not prove that the entry was removed.
  std::int32_t Count(const std::string& tileID) {
    const std::int32_t* count = Data().playerAttributes.inventory->Find(tileID);
    return count != nullptr ? *count : 0;
  }
};

TEST_F(InventoryPanelTest, RowsFollowTheInventoryOrderAndItemsNotShownInThePackageHaveNoVisibleRow) {
  EditableRecord("红宝石").propAttributes.showInPackage = false;
  Carry({{"炸弹", 3}, {"红宝石", 1}, {"幸运金币", 1}});
  Run("click Inventory_Btn\n");
  const std::vector<InventoryItem*> rows = Rows();
  // ASSERT rather than EXPECT: the lines below index up to rows[2] and must not run with fewer
  // rows.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->data, (InventoryEntry{"炸弹", 3}));
  EXPECT_EQ(rows[1]->data.first, "红宝石");
  EXPECT_FALSE(rows[1]->Object().ActiveSelf());
  EXPECT_TRUE(rows[2]->Object().ActiveSelf());
  // A tool shows its count, a constant none.
  EXPECT_EQ(rows[0]->S_Count->text, "3");
  EXPECT_EQ(rows[2]->S_Count->text, "");
  // The shown rows fill the grid from its first cell on.
  EXPECT_EQ(rows[2]->Object().Rect().position.x, rows[0]->Object().Rect().position.x + Panel().cellSize.x);
  // The same y means the same grid line: the hidden middle row takes no cell, so the third entry
  // lies in the second cell.
  EXPECT_EQ(rows[2]->Object().Rect().position.y, rows[0]->Object().Rect().position.y);
}

TEST_F(InventoryPanelTest, ATappedRowIsDescribedAndSelectingAnotherTakesTheFrameFromIt) {
  Carry({{"炸弹", 1}, {"幸运金币", 1}});
  Run("click Inventory_Btn\n");
  EXPECT_FALSE(Panel().S_IntroducePanel->ActiveSelf());
  Run("click InventoryItem 0\n");
  EXPECT_TRUE(Panel().S_IntroducePanel->ActiveSelf());
  EXPECT_EQ(Panel().S_Name->text, "炸弹");
  EXPECT_EQ(Panel().S_Discribe->text, "炸掉面前的一只怪物");
  EXPECT_TRUE(Panel().S_UseNotice->Object().ActiveSelf());
  EXPECT_TRUE(Row("炸弹").isSelecting);
  EXPECT_TRUE(Row("炸弹").S_OutLine->Object().ActiveSelf());

  Run("click InventoryItem 1\n");
  EXPECT_FALSE(Row("炸弹").isSelecting);
  EXPECT_FALSE(Row("炸弹").S_OutLine->Object().ActiveSelf());
  EXPECT_TRUE(Row("幸运金币").isSelecting);
  EXPECT_EQ(Panel().S_Discribe->text, "带在身上，打败怪物时金币翻倍");
  // The notice about using an item belongs to tools, so it goes when the constant is selected.
  EXPECT_FALSE(Panel().S_UseNotice->Object().ActiveSelf());
}

TEST_F(InventoryPanelTest, TappingAConstantTwiceOnlyDescribesIt) {
  Carry({{"幸运金币", 1}});
  const auto states = Run("click Inventory_Btn\nclick InventoryItem 0\nclick InventoryItem 0\nstate\n");
  EXPECT_EQ(std::string(states.back()["panel"].GetString()), "inventory_Panel");
  EXPECT_EQ(states.back()["log"].Size(), 0u);
  EXPECT_EQ(Count("幸运金币"), 1);
}

TEST_F(InventoryPanelTest, AToolWhoseConditionsFailLogsItsNoticeAndStaysCountedAndOpen) {
  Carry({{"炸弹", 3}});
  // The second tap tries to use the bomb. The hero has not moved next to a monster, so the use is
  // refused with a log line and costs nothing.
  const auto states = Run("click Inventory_Btn\nclick InventoryItem 0\nclick InventoryItem 0\nstate\n");
  EXPECT_EQ(std::string(states.back()["log"][0].GetString()), "身边没有可以炸的怪物");
  EXPECT_EQ(std::string(states.back()["panel"].GetString()), "inventory_Panel");
  EXPECT_EQ(Count("炸弹"), 3);
}

TEST_F(InventoryPanelTest, AToolIsUsedDownToItsLastAndItsRowGoes) {
  // Below the slime at (2, 5): the bomb's condition holds and its event blows up the cell above.
  Run("tap 2 4\nsettle\n");
  Carry({{"炸弹", 2}});
  // Puts a slime back on the cell the first bomb cleared, so that the condition holds for the
  // second bomb as well.
  auto slimeAbove = [this] {
    MapManager& map = QFrame::MainGameManager::Get<MapManager>();
    map.InsertME(*Config().mapElementConfigDic.Find("绿色史莱姆"), {2, 5}, MapManager::ChangeType::Immediate, true);
  };
  Run("click Inventory_Btn\n");
  EXPECT_EQ(Row("炸弹").S_Count->text, "2");
  Run("click InventoryItem 0\nclick InventoryItem 0\nsettle\n");
  // A use that succeeds closes the panel, which is why it is opened again before the next bomb.
  EXPECT_FALSE(Panel().Object().ActiveSelf());
  EXPECT_EQ(Count("炸弹"), 1);
  // The floor is a flat array with 11 cells to each x, so (2, 5) is at 2 * 11 + 5 = 27; 0 there
  // means the slime is gone.
  EXPECT_EQ(Data().mapDatas.At(1)->at(2 * 11 + 5), 0);

  slimeAbove();
  Run("click Inventory_Btn\n");
  EXPECT_EQ(Row("炸弹").S_Count->text, "1");
  Run("click InventoryItem 0\nclick InventoryItem 0\nsettle\n");
  EXPECT_EQ(Count("炸弹"), 0);
  // The entry itself must be gone, not merely stand at 0.
  EXPECT_FALSE(Data().playerAttributes.inventory->Contains("炸弹"));
  Run("click Inventory_Btn\n");
  EXPECT_TRUE(Rows().empty());
}

// Thirty kinds need six lines of five: the grid scrolls to its last line, and opening the panel
// again shows the first.
TEST_F(InventoryPanelTest, MoreItemsThanTheGridShowsScrollIntoViewAndReopeningStartsAtTheTop) {
  std::vector<InventoryEntry> entries;
  for (int i = 0; i < 30; ++i) {
    // A copy of the coin's record, so that the new tileID and name leave the original untouched.
    // Each copy is registered under its own ID and becomes a separate kind with its own row.
    auto coin = std::make_shared<model::MapElementModel>(*Config().GetElementById("幸运金币"));
    coin->tileID = "金币" + std::to_string(i);
    coin->showName = coin->tileID;
    Config().mapElementConfigDic.Set(coin->tileID, coin);
    entries.emplace_back(coin->tileID, 1);
  }
  Carry(entries);
  Run("click Inventory_Btn\n");
  auto& view = Component<platform::ScrollView>(std::string(kPanels) + "inventory_Panel/Body/ItemList");
  const float viewport = view.Object().Rect().size.y;
  EXPECT_EQ(Panel().content->Rect().size.y, 6 * Panel().cellSize.y);
  // The furthest scroll position is the part of the content that does not fit into the viewport.
  EXPECT_EQ(view.MaxPosition(), 6 * Panel().cellSize.y - viewport);

  const platform::Vector2 centre = Scene().FindFirstComponent<platform::Canvas>()->BoundsOf(view.Object()).Center();
  Run(fmt::format("drag {} {} {}\n", centre.x, centre.y, view.MaxPosition()));
  EXPECT_EQ(view.VerticalPosition(), view.MaxPosition());
  // Index 29 is the last of the thirty rows, which can be tapped once the grid is scrolled down.
  Run("click InventoryItem 29\n");
  EXPECT_EQ(Panel().S_Name->text, "金币29");

  Run("click BackToGame_Btn\nclick Inventory_Btn\n");
  EXPECT_EQ(view.VerticalPosition(), 0.0f);
}

}  // namespace
