// TowerEditor: cell edits, tools, undo and redo, the floor list and saving the mod's floor files.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "editor/tower_editor.h"
#include "editor/support/editor_fixture.h"

namespace {

using editor::Cell;
using editor::RectangleShape;
using editor::TowerEditor;
using editor_test::CopiedMod;
using editor_test::Lines;
using editor_test::ReadFile;

// Edits floors through TowerEditor and checks them in memory, in the history and in the written
// files. Floors are addressed by slot, their position in the list, while SlotOf turns a floor
// number into one. Tests that save work on a CopiedMod and open it a second time to see what
// reached the disk; the others open the shipped mods and keep their edits in memory. This empty
// class only carries the mod's name into the byte-for-byte test, which runs once for each name
// given at the instantiation.
class ShippedMod : public testing::TestWithParam<const char*> {};

TEST_P(ShippedMod, EveryFloorWrittenAsOpenedIsItsFileByteForByte) {
  const TowerEditor tower = editor_test::OpenEditor(GetParam());
  // A mod that opened with no floors would otherwise pass the loop without a comparison.
  ASSERT_GT(tower.FloorCount(), 0u);
  for (std::size_t slot = 0; slot < tower.FloorCount(); ++slot) {
    const editor::EditedFloor& floor = tower.Floor(slot);
    EXPECT_EQ(floor.Text(), ReadFile(floor.file)) << floor.file;
  }
  EXPECT_FALSE(tower.HasUnsavedChanges());
  EXPECT_TRUE(tower.ChangedFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(Mods, ShippedMod, testing::Values("Base", "Vesk24", "VeskEmber"));

TEST(TowerEditor, FloorsAreInTheOrderOfTheirNumbers) {
  const TowerEditor tower = editor_test::OpenEditor("Base");
  for (std::size_t slot = 1; slot < tower.FloorCount(); ++slot) {
    // Strictly less, so two floors sharing a number fail as well.
    EXPECT_LT(tower.Floor(slot - 1).layerIndex, tower.Floor(slot).layerIndex);
  }
}

TEST(TowerEditor, SavingAnEditChangesOnlyTheEditedRowsAndReadsBack) {
  const CopiedMod mod("Base");
  TowerEditor tower = mod.Open();
  const std::size_t slot = *tower.SlotOf(2);
  // Read before the save, which overwrites this file.
  const std::string before = ReadFile(tower.Floor(slot).file);
  // Cell (3, 3) is row 7; (1, 3) too: one row changes, with elements the floor already has.
  ASSERT_EQ(tower.Pick(slot, {3, 3}), "");
  ASSERT_TRUE(tower.Paint(slot, {{1, 3}}, "石墙"));
  ASSERT_TRUE(tower.Paint(slot, {{3, 3}}, "绿色史莱姆"));
  EXPECT_TRUE(tower.HasUnsavedChanges());
  // Two edits on the same floor list its file once.
  ASSERT_EQ(tower.ChangedFiles(), std::vector<std::string>{tower.Floor(slot).file});
  std::string error;
  ASSERT_TRUE(tower.Save(error)) << error;
  EXPECT_FALSE(tower.HasUnsavedChanges());

  const std::vector<std::string> oldLines = Lines(before);
  const std::vector<std::string> newLines = Lines(ReadFile(tower.Floor(slot).file));
  // With equal line counts, the comparison by index below sets each row against its own earlier
  // text.
  ASSERT_EQ(oldLines.size(), newLines.size());
  std::vector<std::size_t> differing;
  for (std::size_t i = 0; i < oldLines.size(); ++i) {
    if (oldLines[i] != newLines[i]) differing.push_back(i);
  }
  ASSERT_EQ(differing.size(), 1u);
  // The x of a cell is the position in the row: position 1 is now the wall's # and position 3 the
  // slime's 1. Rows are written from the top, so y = 3 is row 10 - 3 = 7.
  EXPECT_EQ(newLines[differing[0]], "    \"###1杰#..y1#\",");

  const TowerEditor reopened = mod.Open();
  EXPECT_EQ(reopened.Floor(slot).drawing.Tiles(), tower.Floor(slot).drawing.Tiles());
}

TEST(TowerEditor, MembersTheEditorDoesNotManageAreKept) {
  const CopiedMod mod("Base");
  TowerEditor tower = mod.Open();
  const std::size_t slot = *tower.SlotOf(4);
  // Taken by value, so the edit and the save below cannot change it.
  const editor::JsonNode before = tower.Floor(slot).json;
  // The floor must have a member the editor does not manage, or the test would prove nothing.
  ASSERT_NE(before.Find("mapChangeEvents"), nullptr);
  ASSERT_TRUE(tower.Paint(slot, {{5, 5}}, "蓝宝石"));
  std::string error;
  ASSERT_TRUE(tower.Save(error)) << error;
  const editor::JsonNode after = *editor::ParseRecordJson(ReadFile(tower.Floor(slot).file), error);
  ASSERT_EQ(after.members.size(), before.members.size());
  for (std::size_t i = 0; i < before.members.size(); ++i) {
    EXPECT_EQ(after.members[i].first, before.members[i].first);
    // These two are written from the drawing, so the painted gem may change them; the other
    // members must be equal, and all keep their position.
    if (before.members[i].first != "mapRows" && before.members[i].first != "legend") {
      EXPECT_EQ(after.members[i].second, before.members[i].second) << before.members[i].first;
    }
  }
}

TEST(TowerEditor, AFloorGivenAsMapDataIsWrittenAsRowsInItsPlace) {
  std::string data = "[";
  // 121 numbers for 11 by 11 cells, counted column by column as x * 11 + y. Indexes 0 to 10 are 1,
  // index 12 is 7 and the rest are 0, so a reader that swapped x and y would put the 1s along a
  // row.
  for (int i = 0; i < 121; ++i) data += (i == 0 ? "" : ", ") + std::string(i == 12 ? "7" : (i < 11 ? "1" : "0"));
  data += "]";
  // The map data stands between two other members, so that the place where the rows are written
  // can be checked.
  const std::string file = "{\"layerIndex\": 1, \"mapData\": " + data + ", \"bgm\": \"x\"}";
  const TowerEditor tower = editor_test::OpenEditor("Base");
  std::string error;
  const editor::TileIdLookup tileIdOf = [&](std::int32_t index) { return tower.Catalog().TileIdOf(index); };
  const std::optional<editor::EditedFloor> floor =
      editor::ReadEditedFloor("floor.layer.json", file, tileIdOf, tower.Letters(), error);
  ASSERT_TRUE(floor) << error;
  const std::string written = floor->Text();
  const editor::JsonNode json = *editor::ParseRecordJson(written, error);
  // Three members become four, because mapRows and legend together replace mapData.
  ASSERT_EQ(json.members.size(), 4u);
  EXPECT_EQ(json.members[1].first, "mapRows");
  EXPECT_EQ(json.members[2].first, "legend");
  EXPECT_EQ(json.members[3].first, "bgm");
  // Cell index 12 is (1, 1); indexes 0 … 10 are the column x = 0.
  EXPECT_EQ(floor->drawing.TileAt({1, 1}), *tower.Catalog().TileIdOf(7));
  EXPECT_EQ(floor->drawing.TileAt({0, 10}), *tower.Catalog().TileIdOf(1));
  // The written text is read again with the same lookup and letters, so both forms must give the
  // same tiles.
  const std::optional<editor::EditedFloor> again =
      editor::ReadEditedFloor("floor.layer.json", written, tileIdOf, tower.Letters(), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->drawing.Tiles(), floor->drawing.Tiles());
}

TEST(TowerEditor, UndoAndRedoStepThroughEveryEditAndBackToSaved) {
  TowerEditor tower = editor_test::OpenEditor("Base");
  const std::size_t slot = *tower.SlotOf(2);
  // A copy to compare with later; a reference into the tower could follow the edits.
  const editor::FloorDrawing start = tower.Floor(slot).drawing;
  ASSERT_TRUE(tower.Paint(slot, {{3, 3}}, "石墙"));
  const editor::FloorDrawing painted = tower.Floor(slot).drawing;
  ASSERT_TRUE(tower.Erase(slot, {{0, 0}}));
  ASSERT_TRUE(tower.Undo());
  EXPECT_EQ(tower.Floor(slot).drawing, painted);
  ASSERT_TRUE(tower.Undo());
  EXPECT_EQ(tower.Floor(slot).drawing, start);
  // Undoing back to the opened state also clears the unsaved mark, so the mark is not simply set
  // by the first edit.
  EXPECT_FALSE(tower.HasUnsavedChanges());
  // The history is empty now, and undo reports that by returning false.
  EXPECT_FALSE(tower.Undo());
  ASSERT_TRUE(tower.Redo());
  EXPECT_EQ(tower.Floor(slot).drawing, painted);
  EXPECT_TRUE(tower.HasUnsavedChanges());
  // A new edit after an undo drops the steps that were undone.
  ASSERT_TRUE(tower.Paint(slot, {{4, 3}}, "石墙"));
  EXPECT_FALSE(tower.CanRedo());
}

TEST(TowerEditor, ADragIsOneStepOfTheHistory) {
  TowerEditor tower = editor_test::OpenEditor("Base");
  const std::size_t slot = *tower.SlotOf(2);
  const editor::FloorDrawing start = tower.Floor(slot).drawing;
  ASSERT_TRUE(tower.Paint(slot, {{1, 4}}, "石墙"));
  // The last argument joins this paint to the step before it. The first paint leaves it out and so
  // starts a step of its own, and a single undo then takes back all three cells.
  ASSERT_TRUE(tower.Paint(slot, {{1, 5}}, "石墙", true));
  ASSERT_TRUE(tower.Paint(slot, {{1, 6}}, "石墙", true));
  ASSERT_TRUE(tower.Undo());
  EXPECT_EQ(tower.Floor(slot).drawing, start);
}

TEST(TowerEditor, UnknownElementsAreNotPainted) {
  TowerEditor tower = editor_test::OpenEditor("Base");
  EXPECT_FALSE(tower.Paint(0, {{3, 3}}, "no such element"));
  // A refused paint must leave no step, or the next undo would appear to do nothing.
  EXPECT_FALSE(tower.CanUndo());
}

TEST(TowerEditor, RectanglesAndFill) {
  TowerEditor tower = editor_test::OpenEditor("Base");
  const std::size_t slot = tower.AddFloor();
  // The corners are given from high to low, so the tool has to accept them in either order.
  ASSERT_TRUE(tower.Rectangle(slot, {8, 8}, {2, 2}, "石墙", RectangleShape::Outline));
  int walls = 0;
  for (int x = 0; x < 11; ++x) {
    for (int y = 0; y < 11; ++y) walls += tower.Pick(slot, {x, y}) == "石墙";
  }
  // Columns and rows 2 to 8 make a 7 by 7 square: 49 cells less the 5 by 5 inside leaves 24.
  EXPECT_EQ(walls, 24);
  EXPECT_EQ(tower.Pick(slot, {5, 5}), "");
  // The inside of the outline is one region, the outside another.
  ASSERT_TRUE(tower.Fill(slot, {5, 5}, "蓝宝石"));
  EXPECT_EQ(tower.Pick(slot, {3, 3}), "蓝宝石");
  EXPECT_EQ(tower.Pick(slot, {0, 0}), "");
  ASSERT_TRUE(tower.Rectangle(slot, {0, 0}, {1, 1}, "石墙", RectangleShape::Filled));
  EXPECT_EQ(tower.Pick(slot, {1, 1}), "石墙");
  EXPECT_EQ(tower.Pick(slot, {2, 0}), "");
  // One legend entry for the wall and one for the gem, however many cells use them.
  EXPECT_EQ(tower.Floor(slot).drawing.Legend().size(), 2u);
}

TEST(TowerEditor, TheFloorListEditsAreUndoneAndSaved) {
  const CopiedMod mod("Vesk24");
  TowerEditor tower = mod.Open();
  const std::size_t count = tower.FloorCount();
  // The floors are ordered by number, so the last slot has the highest one.
  const std::int32_t top = tower.Floor(count - 1).layerIndex;
  const std::optional<std::size_t> copy = tower.DuplicateFloor(1);
  ASSERT_TRUE(copy);
  // The copy gets the next free number at the top, not one beside the floor it came from.
  EXPECT_EQ(tower.Floor(*copy).layerIndex, top + 1);
  EXPECT_EQ(tower.Floor(*copy).drawing, tower.Floor(1).drawing);
  ASSERT_TRUE(tower.RenameFloor(*copy, "新的一层"));
  const std::optional<std::size_t> moved = tower.MoveFloor(*copy, -1);
  ASSERT_TRUE(moved);
  EXPECT_EQ(tower.Floor(*moved).layerName, "新的一层");
  // Moving the copy down one place gives it the number top, so the numbers belong to the places in
  // the list.
  EXPECT_EQ(tower.Floor(*moved).layerIndex, top);
  ASSERT_TRUE(tower.DeleteFloor(0));
  // One floor was added and one deleted, so the count is back where it began.
  EXPECT_EQ(tower.FloorCount(), count);
  const std::string deletedFile = tower.RemovedFiles().at(0);

  std::string error;
  ASSERT_TRUE(tower.Save(error)) << error;
  EXPECT_FALSE(std::filesystem::exists(deletedFile));
  const TowerEditor reopened = mod.Open();
  EXPECT_EQ(reopened.FloorCount(), count);
  // Deleting slot 0 moved the later floors down by one, hence the slot before the one MoveFloor
  // returned.
  EXPECT_EQ(reopened.Floor(*moved - 1).layerName, "新的一层");

  // Four steps for duplicate, rename, move and delete. The history outlives the save, and undoing
  // past it leaves the tower different from the files, so there are unsaved changes again.
  for (int step = 0; step < 4; ++step) ASSERT_TRUE(tower.Undo());
  EXPECT_EQ(tower.FloorCount(), count);
  EXPECT_TRUE(tower.HasUnsavedChanges());
}

}  // namespace
