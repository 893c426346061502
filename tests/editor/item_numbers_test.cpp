// The mod's own items' numbers changed in the editor: undo restores them, saving changes only
// that Value in the element file, and the play-test's pick-up gives the new number.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/editor_playtest.h"
#include "app/headless_driver.h"
#include "editor/editor_session.h"
#include "editor/item_numbers.h"
#include "editor/record_text.h"
#include "editor/support/editor_fixture.h"

namespace {

using editor::TowerEditor;
using editor_test::CopiedMod;

constexpr const char* kRuby = "红宝石";    // Trial's own item: AddATK 2
constexpr const char* kClover = "四叶草";  // Trial's own item with two numbers

// The values in the order of the item's numbers. The tileID must be in the catalog, since the
// result of Find is used unchecked.
std::vector<std::int64_t> Values(const TowerEditor& tower, const std::string& tileID) {
  std::vector<std::int64_t> values;
  for (const editor::ItemNumber& number : editor::ItemNumbers(*tower.Catalog().Find(tileID)->record)) {
    values.push_back(number.value);
  }
  return values;
}

TEST(ItemNumbers, AnItemsNumbersAreItsPickUpEventsValues) {
  // The copied mod is a temporary that ends with this statement, so the test looks at the opened
  // tower and never saves it.
  const TowerEditor tower = CopiedMod("Trial", editor_test::kFixtures).Open();
  const std::vector<editor::ItemNumber> ruby = editor::ItemNumbers(*tower.Catalog().Find(kRuby)->record);
  ASSERT_EQ(ruby.size(), 1u);
  EXPECT_EQ(ruby[0].name, "AddATK");
  EXPECT_EQ(ruby[0].value, 2);
  EXPECT_EQ(editor::ItemNumbers(*tower.Catalog().Find(kClover)->record).size(), 2u);
  EXPECT_TRUE(editor::ItemNumbers(*tower.Catalog().Find("幸运金币")->record).empty());  // no Value
}

TEST(ItemNumbers, ChangingANumberIsUndoneAndOnlyTheModsOwnItemsChange) {
  const CopiedMod mod("Trial", editor_test::kFixtures);
  TowerEditor tower = mod.Open();
  // The second argument names the pick-up event and the third is its new Value. The ruby's number
  // sits in event 0.
  ASSERT_TRUE(tower.SetItemNumber(kRuby, 0, 5));
  EXPECT_EQ(Values(tower, kRuby), std::vector<std::int64_t>{5});
  EXPECT_TRUE(tower.HasUnsavedChanges());
  EXPECT_FALSE(tower.SetItemNumber(kRuby, 0, 5));  // no change
  EXPECT_FALSE(tower.SetItemNumber(kRuby, 3, 1));  // no such event
  // One undo is enough to get back to 2, so the two refused calls above left no step of their own
  // in the history.
  ASSERT_TRUE(tower.Undo());
  EXPECT_EQ(Values(tower, kRuby), std::vector<std::int64_t>{2});
  // Undoing back to the state on disk clears the unsaved mark; it does not stay set because an
  // edit once happened.
  EXPECT_FALSE(tower.HasUnsavedChanges());
  // Common's potion has a number too, read-only here.
  const editor::CatalogElement* potion = tower.Catalog().Find("红药水");
  ASSERT_TRUE(potion != nullptr && !potion->fromMod);
  ASSERT_FALSE(editor::ItemNumbers(*potion->record).empty());
  // The event is taken from the potion's own numbers, so the call names a number that exists. It
  // is refused because the element does not come from the mod, not for a missing event.
  EXPECT_FALSE(tower.SetItemNumber("红药水", editor::ItemNumbers(*potion->record)[0].event, 99));
}

TEST(ItemNumbers, SavingChangesOnlyThatValueAndReadsBack) {
  const CopiedMod mod("Trial", editor_test::kFixtures);
  const std::string file = (mod.ModFolder() / "MapElement" / "items.element.json").generic_string();
  // The file in the content tools' layout, as a tool would have left it.
  std::string error;
  const std::optional<editor::JsonNode> json = editor::ParseRecordJson(editor_test::ReadFile(file), error);
  ASSERT_TRUE(json) << error;
  // The unnamed stream is closed at the end of this statement, so the file is complete when the
  // next line reads it. With the layout already that of the tools, a changed line can come from
  // nothing but the edit.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << editor::FormatRecordJson(*json);
  const std::vector<std::string> before = editor_test::Lines(editor_test::ReadFile(file));
  TowerEditor tower = mod.Open();
  // SetItemNumber wants the event's index in the record, which need not be the number's position
  // in the list, because an event without a Value has no number. Hence the event field and not a
  // plain 1.
  ASSERT_TRUE(tower.SetItemNumber(kClover, editor::ItemNumbers(*tower.Catalog().Find(kClover)->record)[1].event, 7));
  ASSERT_TRUE(tower.Save(error)) << error;
  const std::vector<std::string> after = editor_test::Lines(editor_test::ReadFile(file));
  // This must stop the test on a mismatch, because the loop indexes both lists by the same i.
  ASSERT_EQ(after.size(), before.size());
  std::vector<std::string> changed;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] != after[i]) changed.push_back(after[i]);
  }
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_NE(changed[0].find("\"Value\": 7"), std::string::npos) << changed[0];
  // The clover's first number stays 50 while its second becomes 7.
  EXPECT_EQ(Values(mod.Open(), kClover), (std::vector<std::int64_t>{50, 7}));
}

TEST(ItemNumbers, InAFileLaidOutByHandTheOtherRecordsKeepTheirBytes) {
  const CopiedMod mod("Trial", editor_test::kFixtures);
  const std::string file = (mod.ModFolder() / "MapElement" / "items.element.json").generic_string();
  const std::string before = editor_test::ReadFile(file);
  TowerEditor tower = mod.Open();
  ASSERT_TRUE(tower.SetItemNumber(kRuby, 0, 4));
  std::string error;
  ASSERT_TRUE(tower.Save(error)) << error;
  const std::string after = editor_test::ReadFile(file);
  // The file keeps its hand-made layout here, so whole lines cannot be compared as above. The
  // records are cut out of both texts by their spans and compared one by one.
  const std::optional<std::vector<editor::TextSpan>> old = editor::TopArraySpans(before);
  const std::optional<std::vector<editor::TextSpan>> now = editor::TopArraySpans(after);
  ASSERT_TRUE(old && now);
  ASSERT_EQ(old->size(), now->size());
  // The source index is the ruby's position in the file's array, which is also the position of its
  // span. It holds for both texts because a save keeps the records' number and order.
  const std::size_t ruby = static_cast<std::size_t>(tower.Content().elementSources.at(kRuby).index);
  for (std::size_t i = 0; i < old->size(); ++i) {
    const std::string a = before.substr((*old)[i].begin, (*old)[i].end - (*old)[i].begin);
    const std::string b = after.substr((*now)[i].begin, (*now)[i].end - (*now)[i].begin);
    if (i == ruby) {
      EXPECT_NE(b.find("\"Value\": 4"), std::string::npos) << b;
    } else {
      EXPECT_EQ(a, b) << i;
    }
  }
  EXPECT_EQ(Values(mod.Open(), kRuby), std::vector<std::int64_t>{4});
}

TEST(ItemNumbers, TheArrowsChooseAndChangeAnItemsNumbers) {
  editor::EditorSession session(CopiedMod("Trial", editor_test::kFixtures).Open());
  session.SelectElement(kClover);
  // Editing is allowed because the clover is one of the mod's own items.
  ASSERT_TRUE(session.CanEditInspected());
  const std::vector<std::int64_t> values = Values(session.Tower(), kClover);
  const std::string first = session.InspectedNumber();
  ASSERT_TRUE(session.Key("right"));
  EXPECT_NE(session.InspectedNumber(), first);
  // Up and down change the chosen number by one, while right moves the choice on. After right and
  // up the clover goes from {50, n} to {50, n + 1}.
  ASSERT_TRUE(session.Key("up"));
  EXPECT_EQ(Values(session.Tower(), kClover), (std::vector<std::int64_t>{values[0], values[1] + 1}));
  ASSERT_TRUE(session.Key("right"));  // round to the first again
  EXPECT_EQ(session.InspectedNumber(), first);
  ASSERT_TRUE(session.Key("down"));
  EXPECT_EQ(Values(session.Tower(), kClover), (std::vector<std::int64_t>{values[0] - 1, values[1] + 1}));
  // Two undos take back the two changes, although four keys were pressed: choosing another number
  // is not an undo step.
  ASSERT_TRUE(session.Key("ctrl+z"));
  ASSERT_TRUE(session.Key("ctrl+z"));
  EXPECT_EQ(Values(session.Tower(), kClover), values);
}

TEST(ItemNumbers, ThePlayTestsPickUpGivesTheNewNumber) {
  const CopiedMod mod("Trial", editor_test::kFixtures);
  TowerEditor tower = mod.Open();
  const std::size_t slot = *tower.SlotOf(1);
  // The ruby goes one cell above the hero's start at (3, 1), so a single step picks it up. Neither
  // this nor the new number is saved, so the play-test has to take both from the tower in memory.
  ASSERT_TRUE(tower.Paint(slot, {{3, 2}}, kRuby));
  ASSERT_TRUE(tower.SetItemNumber(kRuby, 0, 7));
  model::PlayerAttributes hero = tower.Content().startHero;
  hero.atk = 10;
  std::string error;
  std::unique_ptr<stairwise::EditorPlayTest> test = stairwise::EditorPlayTest::Start(
      tower, slot, hero, editor::Cell{3, 1}, mod.Roots(), editor_test::kSharedMod, error);
  ASSERT_TRUE(test) << error;
  stairwise::HeadlessDriver driver(test->Game());
  // The tap sends the hero to the ruby, settle lets the game come to rest, and state prints last.
  std::istringstream in("tap 3 2\nsettle\nstate\n");
  std::ostringstream out, errors;
  ASSERT_EQ(driver.Run(in, out, errors), 0) << errors.str();
  std::string last;
  std::istringstream lines(out.str());
  // The state is the last line of the output, so the loop keeps overwriting until that one is
  // left.
  for (std::string line; std::getline(lines, line);) last = line;
  rapidjson::Document state;
  state.Parse(last.c_str());
  ASSERT_TRUE(state.IsObject());
  // The hero starts with 10 and the ruby now adds 7, where the number on disk would have given 12.
  EXPECT_EQ(state["hero"]["atk"].GetInt(), 17);  // floor 1's item ratio is 1
}

}  // namespace
