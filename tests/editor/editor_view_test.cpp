// EditorView: presses on the palette, the tools and the board reach the session, and the panels
// show what the session holds. STAIRWISE_EDITOR_SHOTS=DIR also writes the frames as PNG files.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/editor_route_hero.h"
#include "app/game_scene.h"
#include "editor/editor_view.h"
#include "editor/support/editor_fixture.h"
#include "platform/png.h"
#include "platform/render/offscreen_screen.h"
#include "platform/runtime.h"
#include "platform/ui/ui_text.h"

namespace {

using editor::Cell;
using editor::EditorView;

// The frame of the editor's scene as a PNG file in STAIRWISE_EDITOR_SHOTS, when it is set.
void WriteShot(const platform::Scene& scene, const std::string& name,
               const std::string& firstRoot = editor_test::kAssets) {
  // Unset in an ordinary run, which then renders nothing and leaves no files behind.
  const char* folder = std::getenv("STAIRWISE_EDITOR_SHOTS");
  if (folder == nullptr) return;
  // The screen keeps the loader it is given.
  const platform::AssetLoader pictures{{firstRoot, editor_test::kAssets, stairwise::GameScene::GeneratedAssetRoot()}};
  platform::OffscreenScreen screen(EditorView::kScreen, pictures, stairwise::GameScene::FontFile());
  const std::vector<std::uint8_t> png = platform::EncodePng(screen.RenderFrame(scene.Root()));
  // The folder must exist already, since a stream creates the file but not its directory. Binary
  // mode keeps Windows from changing newline bytes inside the picture.
  std::ofstream out(std::filesystem::path(folder) / (name + ".png"), std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// For tests that build their own view; inside the fixture the member of the same name hides this
// one.
void Click(EditorView& view, platform::Vector2 point) {
  view.Press(point);
  view.Release(point);
}

// A view over a session on a private copy of Base. Tests act through the view's presses and mostly
// check the session, so they cover the whole way from a screen point to the edit. Saving changes
// the copy alone.
class EditorViewTest : public testing::Test {
 protected:
  EditorViewTest() : session(mod.Open()), view(scene, session) {}

  void Shot(const std::string& name) { WriteShot(scene, name); }

  void Click(platform::Vector2 point) {
    view.Press(point);
    view.Release(point);
  }

  // The session opens the copied mod, and the view is built on the scene and the session, so the
  // members have to stay in this order.
  editor_test::CopiedMod mod{"Base"};
  platform::Scene scene{platform::Runtime::Current(), "Editor"};
  editor::EditorSession session;
  EditorView view;
};

TEST_F(EditorViewTest, APaletteClickThenABoardClickPaintsTheCell) {
  session.SelectFloor(*session.Tower().SlotOf(2));
  // PaletteCentre has no value when the element is not on show, so it is checked before it is
  // used.
  const std::optional<platform::Vector2> slime = view.PaletteCentre("绿色史莱姆");
  ASSERT_TRUE(slime);
  Click(*slime);
  EXPECT_EQ(session.Element(), "绿色史莱姆");
  Click(EditorView::CellCentre({3, 3}));
  EXPECT_EQ(session.Tower().Pick(session.Slot(), {3, 3}), "绿色史莱姆");
  EXPECT_TRUE(session.Tower().HasUnsavedChanges());
  Shot("editor_paint");
}

TEST_F(EditorViewTest, ADragPaintsEveryCellItCrossesAsOneEdit) {
  // A new floor is empty, which lets the check after the undo expect an empty cell.
  session.AddFloor();
  Click(*view.PaletteCentre("石墙"));
  // The press begins the stroke, the drags add cells 2 to 8 and the release ends it. A single
  // ctrl+z must therefore clear the whole line, and a cell in its middle is checked for that.
  view.Press(EditorView::CellCentre({1, 5}));
  for (int x = 2; x <= 8; ++x) view.Drag(EditorView::CellCentre({x, 5}));
  view.Release(EditorView::CellCentre({8, 5}));
  for (int x = 1; x <= 8; ++x) EXPECT_EQ(session.Tower().Pick(session.Slot(), {x, 5}), "石墙");
  ASSERT_TRUE(session.Key("ctrl+z"));
  EXPECT_EQ(session.Tower().Pick(session.Slot(), {4, 5}), "");
}

TEST_F(EditorViewTest, TheCellsOfProblemsAreMarkedAndTheListNamesThem) {
  session.SelectFloor(0);
  Click(*view.PaletteCentre("红门"));
  Click(EditorView::CellCentre({5, 5}));
  ASSERT_FALSE(session.Problems().empty());
  EXPECT_EQ(session.Problems()[0].cell, (Cell{5, 5}));
  Shot("editor_problem");
}

TEST_F(EditorViewTest, ProblemsOfTwoLinesDoNotOverlapAndAClickSelectsTheirCell) {
  session.SelectFloor(0);
  Click(*view.PaletteCentre("红门"));
  Click(EditorView::CellCentre({5, 5}));
  // The brush still holds the red door, so this click paints a second one and gives the list a
  // second problem.
  Click(EditorView::CellCentre({1, 9}));
  ASSERT_GE(session.Problems().size(), 2u);
  const std::optional<platform::Vector2> first = view.ProblemCentre(0), second = view.ProblemCentre(1);
  ASSERT_TRUE(first && second);
  // A door's problem wraps to two lines: the next row starts below both.
  EXPECT_GT(first->y - second->y, 30.0f);
  // The second row is clicked before the first, so each of the two clicks has to move the
  // selection to a different cell.
  Click(*second);
  EXPECT_EQ(session.SelectedCell(), session.Problems()[1].cell);
  Click(*first);
  EXPECT_EQ(session.SelectedCell(), session.Problems()[0].cell);
  Shot("editor_problems");
}

TEST_F(EditorViewTest, AClickOnTheHeroLetsTheArrowsChangeHisNumbersAndTheCosts) {
  session.SelectFloor(*session.Tower().SlotOf(2));
  const std::int64_t total = session.Costs().total;
  const std::int32_t hp = session.Hero().hp, atk = session.Hero().atk;
  // A fixed screen point on the hero's line; it must move with that line if the layout changes.
  // From here the arrows go to his numbers: up and down change the one chosen, left and right
  // choose another.
  Click({640, 888});
  ASSERT_TRUE(session.HeroChosen());
  ASSERT_TRUE(session.Key("up"));
  EXPECT_EQ(session.Hero().hp, hp + 10);
  ASSERT_TRUE(session.Key("right"));
  EXPECT_EQ(session.HeroNumber(), "atk");
  // Attack changes by 1 a press, hp by 10, so five presses add 5 here.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(session.Key("up"));
  EXPECT_EQ(session.Hero().atk, atk + 5);
  EXPECT_LT(session.Costs().total, total);  // a stronger hero pays less
  view.Refresh();                           // what the window does after every key
  Shot("editor_hero");
  Click(EditorView::CellCentre({5, 5}));  // back to the board
  EXPECT_FALSE(session.HeroChosen());
}

TEST_F(EditorViewTest, ToolButtonsAndKeysChooseTheTool) {
  ASSERT_TRUE(session.Key("r"));
  EXPECT_EQ(session.Tool(), editor::EditorTool::Rectangle);
  session.AddFloor();
  view.Press(EditorView::CellCentre({2, 2}));
  view.Release(EditorView::CellCentre({6, 6}));
  // The drag from (2, 2) to (6, 6) paints the outline only: the corner (2, 6) gets the element,
  // while (4, 4) inside stays empty as on any new floor.
  EXPECT_EQ(session.Tower().Pick(session.Slot(), {2, 6}), session.Element());
  EXPECT_EQ(session.Tower().Pick(session.Slot(), {4, 4}), "");
  Shot("editor_rectangle");
}

TEST_F(EditorViewTest, TheRightButtonErasesWithTheBrushChosenAndADragIsOneStep) {
  session.SelectFloor(*session.Tower().SlotOf(2));
  const std::size_t slot = session.Slot();
  Click(*view.PaletteCentre("石墙"));
  // Five separate clicks make five undo steps. The erasing drag below is a step of its own, so one
  // ctrl+z brings back its four walls and does not take away any that were clicked.
  for (int x = 2; x <= 6; ++x) Click(EditorView::CellCentre({x, 3}));
  // The second argument stands for the right button. It erases for this stroke only: the tool is
  // still the brush afterwards.
  view.Press(EditorView::CellCentre({2, 3}), true);
  for (int x = 3; x <= 5; ++x) view.Drag(EditorView::CellCentre({x, 3}));
  view.Release(EditorView::CellCentre({5, 3}));
  for (int x = 2; x <= 5; ++x) EXPECT_EQ(session.Tower().Pick(slot, {x, 3}), "") << x;
  // The stroke ended at x = 5, so the wall next to it must be untouched.
  EXPECT_EQ(session.Tower().Pick(slot, {6, 3}), "石墙");
  EXPECT_EQ(session.Tool(), editor::EditorTool::Brush);
  ASSERT_TRUE(session.Key("ctrl+z"));
  for (int x = 2; x <= 5; ++x) EXPECT_EQ(session.Tower().Pick(slot, {x, 3}), "石墙") << x;
  // Off the board the right button does nothing.
  const std::string element = session.Element();
  view.Press(*view.PaletteCentre("绿色史莱姆"), true);
  view.Release(*view.PaletteCentre("绿色史莱姆"));
  EXPECT_EQ(session.Element(), element);
}

// A mod with a hundred monsters of its own: many more elements than the palette shows at once.
class CrowdedPaletteTest : public testing::Test {
 protected:
  // Writes the extra monsters into the copied mod before opening it, since the session has to find
  // them in its catalog. It is static and takes the copy as a parameter because it runs while the
  // fixture's members are still being initialised.
  static editor::EditorSession OpenCrowded(const editor_test::CopiedMod& copy) {
    std::ofstream out(copy.ModFolder() / "MapElement" / "crowd.element.json", std::ios::binary);
    out << "[\n";
    // Every monster needs its own tileID and tileIndex. For i = 7 they are 群怪7 and 9007, with 17
    // hp. The comma goes before each entry but the first, which keeps the array valid JSON.
    for (int i = 0; i < 100; ++i) {
      out << (i > 0 ? ",\n" : "") << "{\"tileID\": \"群怪" << i << "\", \"tileIndex\": " << 9000 + i
          << ", \"showName\": \"群怪" << i << "\", \"icon\": \"Sprites/Monsters/slime_green\", "
          << "\"elementType\": \"Monster\", \"ArrivedEvents\": [{\"eventType\": \"Battle\"}], "
          << "\"monsterAttributes\": {\"hp\": " << 10 + i << ", \"atk\": 5, \"def\": 1}, \"passWeight\": 100}";
    }
    out << "\n]\n";
    // Closing flushes the file; opened earlier, the mod could be read with the list cut short.
    out.close();
    return editor::EditorSession(copy.Open());
  }

  // Must come before the session, whose initialiser writes into this copy.
  editor_test::CopiedMod mod{"Base"};
  platform::Scene scene{platform::Runtime::Current(), "Editor"};
  editor::EditorSession session{OpenCrowded(mod)};
  EditorView view{scene, session};
};

TEST_F(CrowdedPaletteTest, TheWheelScrollsToTheLastElementWhichCanBePicked) {
  const std::vector<const editor::CatalogElement*> characters =
      session.Tower().Catalog().Group(editor::PaletteGroup::Characters);
  ASSERT_FALSE(characters.empty());
  const std::string last = characters.back()->record->tileID;
  ASSERT_GT(view.PaletteMaxTop(), 10u);
  // The last element lies below the rows on show, so it has no centre to click until the palette
  // is scrolled.
  EXPECT_FALSE(view.PaletteCentre(last));
  const platform::Vector2 over{1100, 600};
  // One notch down moves one row. The five notches beyond the end check that the top row stops at
  // PaletteMaxTop.
  for (std::size_t notch = 0; notch < view.PaletteMaxTop() + 5; ++notch) view.Wheel(over, -1.0f);
  EXPECT_EQ(view.PaletteTop(), view.PaletteMaxTop());
  const std::optional<platform::Vector2> shown = view.PaletteCentre(last);
  ASSERT_TRUE(shown);
  view.Press(*shown);
  view.Release(*shown);
  EXPECT_EQ(session.Element(), last);
  WriteShot(scene, "editor_palette_end");
  // A positive turn scrolls back up, one row for each unit: 3.0 takes the top from the maximum to
  // the maximum less 3.
  view.Wheel(over, 3.0f);
  EXPECT_EQ(view.PaletteTop(), view.PaletteMaxTop() - 3);
  view.Wheel(EditorView::CellCentre({5, 5}), 3.0f);  // not over the palette
  EXPECT_EQ(view.PaletteTop(), view.PaletteMaxTop() - 3);
}

TEST_F(CrowdedPaletteTest, ADragUpScrollsByTheRowsItCrossesAndPicksNothing) {
  const std::string element = session.Element();
  const platform::Vector2 start{1100, 500};
  view.Press(start);
  // A palette row is 29 units high and y grows upwards, so 29 * 4 = 116 units up pulls the list
  // four rows on. The press alone must not choose the element under it, or the check on the
  // element below would fail.
  view.Drag({start.x, start.y + 29.0f * 4});
  view.Release({start.x, start.y + 29.0f * 4});
  EXPECT_EQ(view.PaletteTop(), 4u);
  EXPECT_EQ(session.Element(), element);
  view.Press(start);
  // Nine rows back from row 4 would be row -5; the top has to stop at 0.
  view.Drag({start.x, start.y - 29.0f * 9});  // down past the top
  view.Release({start.x, start.y - 29.0f * 9});
  EXPECT_EQ(view.PaletteTop(), 0u);
}

TEST(EditorViewOfTrial, TheInspectorShowsAnItemsNumbersAndTheHeroLineTheRoutesHero) {
  editor::EditorSession session(editor_test::OpenEditor("Trial", {editor_test::kFixtures}));
  const std::string route = editor_test::kFixtures + "/../app/e2e/trial_win.txt";
  // The session asks this source for a hero when the route button is pressed, passing the number
  // of the floor being edited. The lambda refers to `route`, so that string must be alive at every
  // such press.
  session.SetRouteHeroSource([&](std::int32_t floor, std::string& error) {
    return stairwise::RouteHero(route, editor_test::kFixtures, "Trial", floor, error);
  });
  platform::Scene scene{platform::Runtime::Current(), "Editor"};
  EditorView view(scene, session);
  // The floor comes before the route button because the hero shown is the one the route has for
  // that floor.
  session.SelectFloor(*session.Tower().SlotOf(2));
  Click(view, *view.PaletteCentre("四叶草"));
  Click(view, {958, 888});  // the route button
  // Looks an object up by its name in the scene and reads its text. The result is not checked for
  // null, so the names used below must exist in the view.
  const auto text = [&](const char* name) {
    return scene.Root().FindDescendant(name)->GetComponent<platform::Text>()->text;
  };
  EXPECT_NE(text("Inspector").find("AddCrit 50"), std::string::npos) << text("Inspector");
  EXPECT_NE(text("Inspector").find("← → choose, ↑ ↓ change: AddCrit"), std::string::npos);
  EXPECT_NE(text("Hero").find("HP 446  ATK 12  DEF 10"), std::string::npos) << text("Hero");
  EXPECT_NE(text("Status").find("from the route"), std::string::npos) << text("Status");
  WriteShot(scene, "editor_item_route_hero", editor_test::kFixtures);
}

TEST_F(EditorViewTest, TypingInTheSearchShowsOnlyTheElementsThatMatch) {
  Click(EditorView::SearchCentre());
  ASSERT_EQ(session.Typing(), editor::TextTarget::Search);
  // Type only changes the session. The palette is filtered on screen after Refresh, which has to
  // come before the centres are asked for.
  session.Type("史莱姆");
  view.Refresh();
  EXPECT_TRUE(view.PaletteCentre("绿色史莱姆"));
  EXPECT_FALSE(view.PaletteCentre("石墙"));
  // Key returns false for a letter while a field is open. The caller can tell from this that the
  // key was not used as a command.
  EXPECT_FALSE(session.Key("b"));  // a letter types, it does not choose a tool
  EXPECT_EQ(session.Tool(), editor::EditorTool::Brush);
  Shot("editor_search");
  ASSERT_TRUE(session.Key("enter"));
  EXPECT_EQ(session.Search(), "史莱姆");
  // Escape gives up what was typed since: the search stays as it was kept.
  Click(EditorView::SearchCentre());
  session.Type("王");
  ASSERT_TRUE(session.Key("escape"));
  EXPECT_EQ(session.Search(), "史莱姆");
  Click(EditorView::SearchCentre());
  // The three characters of 史莱姆 take nine bytes in UTF-8, so three presses empty the field only if
  // backspace removes whole characters.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.Key("backspace"));
  Click(EditorView::CellCentre({5, 5}));  // a press elsewhere keeps the text
  EXPECT_EQ(session.Typing(), editor::TextTarget::None);
  EXPECT_EQ(session.Search(), "");
  EXPECT_TRUE(view.PaletteCentre("石墙"));
}

TEST_F(EditorViewTest, AFloorsNameIsTypedWithAnInputMethodAndUndoneInOneStep) {
  session.SelectFloor(*session.Tower().SlotOf(2));
  const std::string before = session.Tower().Floor(session.Slot()).layerName;
  Click(EditorView::FloorNameCentre());
  ASSERT_EQ(session.Typing(), editor::TextTarget::FloorName);
  EXPECT_EQ(session.Field().Text(), before);
  // size() counts bytes, which is never fewer than the characters, so this surely empties the
  // field. The spare presses find nothing to remove, and for that reason their result is not
  // checked.
  for (std::size_t i = 0; i < before.size(); ++i) session.Key("backspace");
  EXPECT_EQ(session.Field().Text(), "");
  session.Compose("bei");
  session.Type("北");
  // Text still being composed is shown in brackets at the caret and is not yet part of Text(). The
  // committed 北 took the place of "bei", just as 塔 will take the place of "ta".
  session.Compose("ta");
  view.Refresh();
  EXPECT_EQ(session.Field().Shown(), "北[ta]|");
  Shot("editor_rename");
  session.Type("塔");
  ASSERT_TRUE(session.Key("enter"));
  EXPECT_EQ(session.Tower().Floor(session.Slot()).layerName, "北塔");
  // The name was built from several inputs but reached the tower once, on enter, so one undo
  // restores all of it.
  ASSERT_TRUE(session.Key("ctrl+z"));
  EXPECT_EQ(session.Tower().Floor(session.Slot()).layerName, before);
  // Escape leaves the name as it was; an empty name is not taken.
  Click(EditorView::FloorNameCentre());
  session.Type("x");
  ASSERT_TRUE(session.Key("escape"));
  Click(EditorView::FloorNameCentre());
  // More presses than the name has characters, so that enter meets an empty field.
  for (int i = 0; i < 20; ++i) session.Key("backspace");
  ASSERT_TRUE(session.Key("enter"));
  EXPECT_EQ(session.Tower().Floor(session.Slot()).layerName, before);
  // Ctrl+S while typing keeps the name and saves it.
  Click(EditorView::FloorNameCentre());
  session.Type("·北");
  ASSERT_TRUE(session.Key("ctrl+s"));
  EXPECT_EQ(session.Typing(), editor::TextTarget::None);
  EXPECT_FALSE(session.Tower().HasUnsavedChanges());
  // Read from the mod's files by opening them again, so the name must have been kept before the
  // save wrote them.
  EXPECT_EQ(mod.Open().Floor(session.Slot()).layerName, before + "·北");
}

}  // namespace

namespace {

// The slime comes from the shared mod, and the editor changes only elements the open mod defines
// itself. For the guard, right moves the choice from hp to atk and up adds 1. The records are
// looked up again after each key rather than held by pointer.
TEST(EditorSessionKeys, ArrowsChangeTheInspectedMonstersNumbersOfTheModOnly) {
  editor::EditorSession session(editor_test::OpenEditor("Vesk24"));
  session.SelectElement("绿色史莱姆");  // Common's: the arrows leave it alone
  EXPECT_FALSE(session.CanEditInspected());
  EXPECT_FALSE(session.Key("up"));
  session.SelectElement("石门守卫");
  ASSERT_TRUE(session.CanEditInspected());
  const std::int32_t atk = session.Tower().Catalog().Find("石门守卫")->record->monsterAttributes.atk;
  ASSERT_TRUE(session.Key("right"));
  EXPECT_EQ(session.InspectedNumber(), "atk");
  ASSERT_TRUE(session.Key("up"));
  EXPECT_EQ(session.Tower().Catalog().Find("石门守卫")->record->monsterAttributes.atk, atk + 1);
  ASSERT_TRUE(session.Key("ctrl+z"));
  EXPECT_EQ(session.Tower().Catalog().Find("石门守卫")->record->monsterAttributes.atk, atk);
}

}  // namespace

namespace {

TEST(EditorSessionKeys, WithEveryFloorDeletedTheBoardTakesNoEditsAndUndoBringsThemBack) {
  editor::EditorSession session(editor_test::OpenEditor("Vesk24"));
  const std::size_t count = session.Tower().FloorCount();
  while (session.Tower().FloorCount() > 0) session.DeleteFloor();
  // With no floors left no slot is valid, so a press, a drag and a release must all return before
  // they look at a cell. The brush would write one and the eyedropper would read one.
  for (const editor::EditorTool tool : {editor::EditorTool::Brush, editor::EditorTool::Eyedropper}) {
    session.SelectTool(tool);
    session.PressCell({1, 1});
    session.DragCell({1, 2});
    session.ReleaseCell({1, 2});
  }
  EXPECT_TRUE(session.Problems().empty());
  // Each deletion is a step of its own, so the first undo brings back exactly one floor.
  ASSERT_TRUE(session.Key("ctrl+z"));
  EXPECT_EQ(session.Tower().FloorCount(), 1u);
  // Ends because Key returns false once nothing is left to undo.
  while (session.Key("ctrl+z")) {}
  EXPECT_EQ(session.Tower().FloorCount(), count);
}

}  // namespace

namespace {

TEST(EditorSessionKeys, HTakesTheHeroFromTheNextSaveSlotThatHasOne) {
  editor::EditorSession session(editor_test::OpenEditor("Base"));
  EXPECT_FALSE(session.Key("h"));  // no store to read
  // The source answers for a slot number, or gives nothing when the slot is empty; 16 is the
  // number of slots to look through. Only 2 and 5 hold a hero here, and his hp of 100 * slot tells
  // which one was taken.
  session.SetHeroSource(
      [](int slot) -> std::optional<model::PlayerAttributes> {
        if (slot != 2 && slot != 5) return std::nullopt;
        model::PlayerAttributes hero;
        hero.hp = 100 * slot;
        return hero;
      },
      16);
  ASSERT_TRUE(session.Key("h"));
  EXPECT_EQ(session.Hero().hp, 200);
  ASSERT_TRUE(session.Key("h"));
  EXPECT_EQ(session.Hero().hp, 500);
  // The search goes on after the slot used last: 2, then 5, then past the end and round to 2
  // again.
  ASSERT_TRUE(session.Key("h"));
  EXPECT_EQ(session.Hero().hp, 200);
  EXPECT_EQ(session.Status(), "arriving hero from save slot 2");
}

}  // namespace
