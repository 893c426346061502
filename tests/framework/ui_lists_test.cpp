// Tests of the UI lists: the recycled scroll list's pool, binding and clamping, and the simple list's rows.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/list_content.h"
#include "framework/loop_sv.h"
#include "platform/component_registry.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/ui/scroll_view.h"

namespace {

// A row that counts its bindings.
class CountingRow : public QFrame::LoopItem<int> {
 public:
  // Runs the base version first so that data is stored, then counts, which lets tests tell a
  // repeated binding from an unchanged value.
  void SetData(const int& value) override {
    LoopItem::SetData(value);
    ++bindings;
  }
  int bindings = 0;
};

class NumberList : public QFrame::LoopSV<int> {};

class NumberItem : public QFrame::ListItem<int> {};

class NumberContent : public QFrame::ListContent<int> {};

class LoopSVTest : public testing::Test {
 protected:
  LoopSVTest() {
    platform::DiagnosticLog::SetEcho(false);
    platform::ComponentRegistry::Register<CountingRow>("CountingRow");
    view = &scene.Root().CreateChild("View");
    // With rows 100 high, five fill the 500 of height exactly; the sixth pooled row covers the
    // partial row that appears when the scroll stops between two rows.
    view->Rect().size = {300.0f, 500.0f};
    // A pivot at the top edge makes y positions count from the top: rows go to negative y, and a
    // positive content y scrolls down.
    view->Rect().pivot = {0.5f, 1.0f};
    content = &view->CreateChild("Content");
    content->Rect().size = {300.0f, 0.0f};
    content->Rect().pivot = {0.5f, 1.0f};
    scroll = view->AddComponent<platform::ScrollView>();
    scroll->content.Reset(content);
    list = view->AddComponent<NumberList>();
    list->S_item.loaded = loader.Parse(
        R"({ "name": "Row", "rect": { "size": [300, 100] }, "components": [ { "type": "CountingRow" } ] })", "row");
    list->S_content.Reset(content);
    // Comes last because the pool is built from the view's height, the row template and the
    // content set above; the rows exist from here on, hidden until data is shown.
    list->Init();
  }

  // Element i holds i * 10, so a bound value reveals its index without being equal to it.
  void Show(int count) {
    data.clear();
    for (int i = 0; i < count; ++i) data.push_back(i * 10);
    list->ShowListData(data);
  }
  // The cast relies on every pooled row being made from the template above, whose component is a
  // CountingRow.
  CountingRow& Row(std::size_t k) { return *static_cast<CountingRow*>(list->_items.at(k).Get()); }

  platform::Scene scene;
  platform::SceneLoader loader;
  platform::SceneObject* view = nullptr;
  platform::SceneObject* content = nullptr;
  platform::ScrollView* scroll = nullptr;
  NumberList* list = nullptr;
  std::vector<int> data;
};

TEST_F(LoopSVTest, AViewOfFiveHundredWithRowsOfOneHundredPoolsSixHiddenRows) {
  EXPECT_EQ(list->_canShowItmeCount, 6);
  EXPECT_EQ(list->_itemHeight, 100.0f);
  ASSERT_EQ(list->_items.size(), 6u);
  EXPECT_EQ(content->ChildCount(), 6u);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_FALSE(Row(k).Object().ActiveSelf()) << k;
}

TEST_F(LoopSVTest, AShortListShowsItsRowsDownwardsFromTheTopAndHidesTheRestWhereverItScrolls) {
  Show(3);
  EXPECT_FLOAT_EQ(content->Rect().size.y, 300.0f);
  // Three elements are fewer than the six pooled rows, so there is no later start to scroll to and
  // the index stays at 0 even at a million.
  for (float position : {0.0f, 150.0f, 1e6f}) {
    content->Rect().position.y = position;  // moved directly, as a drag would
    list->UpdateItmePos();
    EXPECT_EQ(list->_startIndex, 0) << position;
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_TRUE(Row(k).Object().ActiveSelf());
      EXPECT_EQ(Row(k).data, static_cast<int>(k) * 10);
      EXPECT_FLOAT_EQ(Row(k).Object().Rect().position.y, -100.0f * static_cast<float>(k));
    }
    for (std::size_t k = 3; k < 6; ++k) EXPECT_FALSE(Row(k).Object().ActiveSelf()) << k;
  }
}

TEST_F(LoopSVTest, ScrollingRebindsThePoolToTheRowsInViewAndClampsPastTheEnd) {
  Show(100);
  // 1250 / 100 is 12.5, rounded down to 12, so the pool shows elements 12 to 17; row 0 then holds
  // 120 at y -1200.
  scroll->ScrollTo(1250.0f);
  EXPECT_EQ(list->_startIndex, 12);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(Row(k).data, static_cast<int>(12 + k) * 10);
    EXPECT_FLOAT_EQ(Row(k).Object().Rect().position.y, -100.0f * static_cast<float>(12 + k));
  }
  content->Rect().position.y = 1e7f;
  list->UpdateItmePos();
  // The last start that still fills the pool is 100 - 6 = 94, which puts element 99, value 990, in
  // row 5.
  EXPECT_EQ(list->_startIndex, 94);
  EXPECT_EQ(Row(5).data, 990);
  // A pull above the top would give a negative index; it is held at 0.
  content->Rect().position.y = -400.0f;
  list->UpdateItmePos();
  EXPECT_EQ(list->_startIndex, 0);
}

TEST_F(LoopSVTest, EveryScrollNotificationBindsEachVisibleRowAgainAndNoRowIsEverMadeOrLost) {
  Show(40);
  // Show has already bound the row, so the test measures from this count rather than from zero.
  const int before = Row(0).bindings;
  scroll->ScrollTo(30.0f);
  scroll->ScrollTo(60.0f);
  // Both 30 and 60 lie within the first row, so the start index stays 0, yet each notification
  // binds the row again.
  EXPECT_EQ(Row(0).bindings, before + 2);
  // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter): whole steps, exact in a float
  for (float y = 0.0f; y <= scroll->MaxPosition(); y += 37.0f) scroll->ScrollTo(y);
  EXPECT_EQ(content->ChildCount(), 6u);
  EXPECT_EQ(list->_items.size(), 6u);
}

TEST_F(LoopSVTest, UpdatingWithoutDataDoesNothing) {
  // The pool already exists here but ShowListData has not run, so the update must leave the rows
  // hidden and unbound.
  list->UpdateItmePos();
  EXPECT_FALSE(Row(0).Object().ActiveSelf());
  EXPECT_EQ(Row(0).bindings, 0);
}

TEST(ListContentTest, ClearingAnEmptyListDoesNothingAndGeneratingAfterClearingLeavesOneRowPerElement) {
  platform::DiagnosticLog::SetEcho(false);
  platform::ComponentRegistry::Register<NumberItem>("NumberItem");
  platform::Scene scene;
  platform::SceneLoader loader;
  platform::SceneObject& holder = scene.Root().CreateChild("List");
  platform::SceneObject& rows = holder.CreateChild("Rows");
  auto* list = holder.AddComponent<NumberContent>();
  list->content.Reset(&rows);
  list->uiItem.loaded = loader.Parse(R"({ "name": "Row", "components": [ { "type": "NumberItem" } ] })", "row");
  list->ClearItem();
  EXPECT_EQ(rows.ChildCount(), 0u);
  list->GenerateItem({1, 2, 3, 4});
  list->ClearItem();
  // No frame runs between clearing and this check, so cleared rows must leave the parent at once;
  // otherwise the next generation would count 4 + 3 = 7 children.
  EXPECT_EQ(rows.ChildCount(), 0u);
  list->GenerateItem({7, 8, 9});
  ASSERT_EQ(rows.ChildCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    auto* item = rows.Child(i).GetComponent<NumberItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->data, 7 + static_cast<int>(i));
    // Each generated row must point back to the list that made it.
    EXPECT_EQ(item->owner.Get(), list);
  }
}

}  // namespace
