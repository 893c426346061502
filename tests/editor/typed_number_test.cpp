// Typing a number in the editor: a click (or Enter) opens the field on a monster's, an item's or
// the arriving hero's number; Enter sets it as one step of the history, Escape gives it up, and
// an entry that cannot be taken is refused with the reason shown.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/game_scene.h"
#include "editor/editor_view.h"
#include "editor/item_numbers.h"
#include "editor/support/editor_fixture.h"
#include "editor/typed_number.h"
#include "platform/png.h"
#include "platform/render/offscreen_screen.h"
#include "platform/runtime.h"
#include "platform/ui/ui_text.h"

namespace {

using editor::EditorView;
using editor::TextTarget;

// Drives the editor as a user would, with clicks through the view and keys and text through the
// session, then reads back the texts in the scene and the numbers in the catalog. The session
// holds the field being typed and the chosen number, and the view puts them into the scene on
// Refresh, so a test that changes the session directly refreshes before it reads a text. The
// fixture starts with the guard's cell selected and no number being typed. The last two tests need
// no view.
constexpr const char* kGuard = "石门守卫";  // Vesk24's own monster, on floor 8
constexpr const char* kClover = "四叶草";   // Trial's own item with two numbers

// The editor on a copy of Vesk24 showing floor 8 to a strong hero, with the guard's cell picked.
class TypedNumberTest : public testing::Test {
 protected:
  // The hero is set before the click because GuardCell finds the guard through the predicted
  // costs, which depend on him.
  TypedNumberTest() : session(mod.Open()), view(scene, session) {
    session.SelectFloor(*session.Tower().SlotOf(8));
    model::PlayerAttributes hero;  // one who beats the floor's monsters
    hero.hp = 100000;
    hero.atk = 100;
    hero.def = 20;
    session.SetHero(hero);
    view.Refresh();
    session.SelectTool(editor::EditorTool::Eyedropper);  // selects the cell, paints nothing
    Click(EditorView::CellCentre(GuardCell()));
  }

  void Click(platform::Vector2 point) {
    view.Press(point);
    view.Release(point);
  }
  editor::Cell GuardCell() const {
    for (const editor::MonsterCost& cost : session.Costs().monsters) {
      if (cost.tileID == kGuard) return cost.cell;
    }
    ADD_FAILURE() << "no guard on floor 8";
    // The failure is recorded, but the caller goes on with a default cell.
    return {};
  }
  // Refers to the live record, so tests copy a number out of it before they edit.
  const model::MonsterAttributes& Guard() const {
    return session.Tower().Catalog().Find(kGuard)->record->monsterAttributes;
  }
  // The name must belong to an object with a text component; a wrong one is not caught here.
  std::string Text(const char* name) const {
    return scene.Root().FindDescendant(name)->GetComponent<platform::Text>()->text;
  }
  std::string GuardCostShown() const {
    const editor::Cell cell = GuardCell();
    // The cells' labels are made column by column, each cell's after its ground and picture.
    std::size_t i = 0;
    const platform::SceneObject& canvas = *scene.Root().FindDescendant("EditorCanvas");
    for (std::size_t k = 0; k < canvas.ChildCount(); ++k) {
      if (canvas.Child(k).Name() != "Cost") continue;
      // Counts only the children named Cost until it reaches the cell's place, x * kFloorSize + y.
      // With 11 cells a side, cell (1, 2) has index 13 and so the fourteenth label. Changing the
      // order in which the labels are made breaks this lookup.
      if (i++ == static_cast<std::size_t>(cell.x * editor::kFloorSize + cell.y)) {
        return canvas.Child(k).GetComponent<platform::Text>()->text;
      }
    }
    return {};
  }
  // Types `text` into the number the session is typing and presses `key`.
  void Enter(const std::string& text, const std::string& key = "enter") {
    // A failed ASSERT in a helper leaves only the helper; the calling test runs on.
    ASSERT_NE(session.Typing(), TextTarget::None);
    session.Type(text);
    view.Refresh();
    ASSERT_TRUE(session.Key(key));
    view.Refresh();
  }

  // Members are built in this order and destroyed in reverse: the session is opened from the
  // copied folder, and the view uses both the scene and the session, so it has to stay last.
  editor_test::CopiedMod mod{"Vesk24"};
  platform::Scene scene{platform::Runtime::Current(), "Editor"};
  editor::EditorSession session;
  EditorView view;
};

TEST_F(TypedNumberTest, AClickOnTheHpTypesItThePreviewFollowsUndoRestoresAndCtrlSSaves) {
  ASSERT_EQ(session.InspectedElement(), kGuard);
  // Copied now, since the record behind Guard() changes with the edit.
  const std::int32_t hp = Guard().hp;
  const std::string costBefore = GuardCostShown();
  ASSERT_FALSE(costBefore.empty());
  Click(*view.NumberCentre(0));
  ASSERT_EQ(session.Typing(), TextTarget::Number);
  EXPECT_EQ(session.InspectedNumber(), "hp");
  session.Type("9x5 00");  // only the digits are taken
  view.Refresh();
  // The bar after the digits is the caret, which shows that the field is still open.
  EXPECT_NE(Text("Inspector").find("HP 9500|"), std::string::npos) << Text("Inspector");
  ASSERT_TRUE(view.TypingArea());
  EXPECT_TRUE(view.TypingArea()->Contains(*view.NumberCentre(0)));
  // Writes a picture of the open field only when the variable names a folder; no check depends on
  // it.
  if (const char* folder = std::getenv("STAIRWISE_EDITOR_SHOTS")) {
    // The copied mod's folder comes first, as in Roots().
    const platform::AssetLoader pictures{
        {mod.Roots()[0], editor_test::kAssets, stairwise::GameScene::GeneratedAssetRoot()}};
    platform::OffscreenScreen screen(EditorView::kScreen, pictures, stairwise::GameScene::FontFile());
    const std::vector<std::uint8_t> png = platform::EncodePng(screen.RenderFrame(scene.Root()));
    std::ofstream(std::filesystem::path(folder) / "editor_typed_number.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  ASSERT_TRUE(session.Key("enter"));
  view.Refresh();
  EXPECT_EQ(session.Typing(), TextTarget::None);
  EXPECT_EQ(Guard().hp, 9500);
  EXPECT_NE(GuardCostShown(), costBefore);
  EXPECT_NE(Text("Status").find("hp is now 9500"), std::string::npos) << Text("Status");
  ASSERT_TRUE(session.Key("ctrl+z"));  // one step
  view.Refresh();
  EXPECT_EQ(Guard().hp, hp);
  EXPECT_EQ(GuardCostShown(), costBefore);
  // One undo emptied the history, so typing four digits and pressing Enter made a single step.
  EXPECT_FALSE(session.Tower().CanUndo());
  // Redo brings 9500 back before the save; without it the file would be written with the old hp.
  ASSERT_TRUE(session.Key("ctrl+y"));
  ASSERT_TRUE(session.Key("ctrl+s"));
  EXPECT_EQ(mod.Open().Catalog().Find(kGuard)->record->monsterAttributes.hp, 9500);
}

TEST_F(TypedNumberTest, AClickOnEachNumberTypesThatNumberLeavingTheOneBeforeUntyped) {
  const char* names[] = {"hp", "atk", "def", "coin", "exp", "crit", "dodge"};
  // The condition compares i before lowering it, so the body sees 6 down to 0 and the unsigned
  // index is never used after it wraps.
  for (std::size_t i = std::size(names); i-- > 0;) {
    const std::optional<platform::Vector2> centre = view.NumberCentre(i);
    ASSERT_TRUE(centre) << names[i];
    Click(*centre);
    EXPECT_EQ(session.Typing(), TextTarget::Number) << names[i];
    EXPECT_EQ(session.InspectedNumber(), names[i]);
  }
  // Each click left the number before with nothing typed: no refusal to tell.
  EXPECT_EQ(Text("Status"), "");
  Click(view.HeroNumberCentre(2));
  EXPECT_EQ(session.Typing(), TextTarget::HeroNumber);
  // The hero's numbers are counted hp, atk, def, so index 2 is def.
  EXPECT_EQ(session.HeroNumber(), "def");
  EXPECT_FALSE(session.Tower().CanUndo());
}

TEST_F(TypedNumberTest, EnterTypesTheNumberChosenWithTheArrowsAndEscapeLeavesIt) {
  const std::int32_t atk = Guard().atk;
  // Moves the choice from hp to atk, the next number in the row.
  ASSERT_TRUE(session.Key("right"));
  ASSERT_TRUE(session.Key("enter"));
  ASSERT_EQ(session.Typing(), TextTarget::Number);
  // Escape closes the field and drops the 77, but atk stays chosen, as the arrow and the second
  // Enter below rely on.
  Enter("77", "escape");
  EXPECT_EQ(session.Typing(), TextTarget::None);
  EXPECT_EQ(Guard().atk, atk);
  EXPECT_FALSE(session.Tower().CanUndo());
  ASSERT_TRUE(session.Key("up"));  // the arrows still step it
  EXPECT_EQ(Guard().atk, atk + 1);
  ASSERT_TRUE(session.Key("enter"));
  Enter("120");
  EXPECT_EQ(Guard().atk, 120);
}

TEST_F(TypedNumberTest, AnEntryThatCannotBeTakenIsRefusedWithTheReasonShown) {
  // Nothing and a lone minus hold no number. The others fall outside the range: below zero, one
  // above the largest 32-bit value, and a number too long even for 64 bits, which must be refused
  // and not wrap round.
  const struct {
    const char* typed;
    const char* reason;
  } refused[] = {
      {"", "no number typed"},
      {"-", "no number typed"},
      {"-5", "hp takes 0 to 2147483647"},
      {"2147483648", "hp takes 0 to 2147483647"},
      {"99999999999999999999999", "hp takes 0 to 2147483647"},
  };
  const std::int32_t hp = Guard().hp;
  for (const auto& entry : refused) {
    Click(*view.NumberCentre(0));
    Enter(entry.typed);
    // A refused entry closes the field too, so the next round has to click again.
    EXPECT_EQ(session.Typing(), TextTarget::None) << entry.typed;
    EXPECT_EQ(Guard().hp, hp) << entry.typed;
    EXPECT_NE(Text("Status").find(entry.reason), std::string::npos) << entry.typed << ": " << Text("Status");
  }
  EXPECT_FALSE(session.Tower().CanUndo());
  Click(*view.NumberCentre(0));
  // The upper limit itself is accepted.
  Enter("2147483647");
  EXPECT_EQ(Guard().hp, 2147483647);
}

TEST_F(TypedNumberTest, TheArrivingHerosNumbersAreTypedByAClickOrEnter) {
  // Taken before the edit, with the fixture's hero whose attack is 100.
  const std::int64_t total = session.Costs().total;
  Click(view.HeroNumberCentre(1));
  ASSERT_EQ(session.Typing(), TextTarget::HeroNumber);
  EXPECT_EQ(session.HeroNumber(), "atk");
  session.Type("500");
  view.Refresh();
  EXPECT_NE(Text("Hero").find("ATK 500|"), std::string::npos) << Text("Hero");
  ASSERT_TRUE(session.Key("enter"));
  view.Refresh();
  EXPECT_EQ(session.Hero().atk, 500);
  EXPECT_LT(session.Costs().total, total);  // a stronger hero pays less
  // DEF follows the number directly, so the caret is gone once the value is set.
  EXPECT_NE(Text("Hero").find("ATK 500  DEF"), std::string::npos) << Text("Hero");
  // The arrows now act on the hero's numbers instead of the monster's; left goes from atk to hp.
  ASSERT_TRUE(session.HeroChosen());
  ASSERT_TRUE(session.Key("left"));
  ASSERT_TRUE(session.Key("enter"));
  Enter("-1");
  EXPECT_NE(session.Hero().hp, -1);
  EXPECT_NE(Text("Status").find("the hero's hp takes 0 to"), std::string::npos) << Text("Status");
  // The refusal left hp chosen, so Enter opens the same field again.
  ASSERT_TRUE(session.Key("enter"));
  Enter("25000");
  EXPECT_EQ(session.Hero().hp, 25000);
}

TEST(TypedItemNumber, AnItemsValueMayBeTypedNegativeAndCommonsNumbersAreNotTyped) {
  // The copied mod is a temporary that ends with this statement, so the test keeps to what the
  // session has in memory and does not save.
  editor::EditorSession session(editor_test::CopiedMod("Trial", editor_test::kFixtures).Open());
  session.SelectElement("绿色史莱姆");  // Common's
  // The key reports that it did nothing, and no field opens.
  EXPECT_FALSE(session.Key("enter"));
  EXPECT_EQ(session.Typing(), TextTarget::None);
  session.SelectElement(kClover);
  // Goes to the second of the item's two numbers, found at index 1 below.
  ASSERT_TRUE(session.Key("right"));
  ASSERT_TRUE(session.Key("enter"));
  session.Type("-3");
  ASSERT_TRUE(session.Key("enter"));
  const std::vector<editor::ItemNumber> numbers = editor::ItemNumbers(*session.Tower().Catalog().Find(kClover)->record);
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(numbers[1].value, -3);
}

TEST(TypedNumberCharacters, OnlyDigitsAndALeadingMinusAreTaken) {
  // The first argument is the text already in the field and the result is what may be added to it.
  // The field is empty, so the first minus is taken; the letter and the later minus are dropped.
  EXPECT_EQ(editor::NumberCharacters("", "-12a3-"), "-123");
  // After a 4 the minus would no longer lead, so only the 5 is taken.
  EXPECT_EQ(editor::NumberCharacters("4", "-5"), "5");
  EXPECT_EQ(editor::NumberCharacters("", "１２"), "");  // full-width digits are not these
}

}  // namespace
