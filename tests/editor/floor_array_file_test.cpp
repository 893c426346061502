// Floor files that hold an array of floor records: opened entry by entry, saved with the other
// entries' bytes untouched, deleted and restored entries, and the play-test's copy of them.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "editor/record_text.h"
#include "editor/support/editor_fixture.h"

namespace {

namespace fs = std::filesystem;
using editor::TowerEditor;
using editor_test::CopiedMod;
using editor_test::Lines;
using editor_test::ReadFile;

// Tiny keeps its first two floors in one file: floor 1 as mapData, floor 2 as rows, laid out by hand.
fs::path FloorsFile(const CopiedMod& mod) { return mod.ModFolder() / "Layer" / "floors.layer.json"; }

// Binary mode keeps every "\n" as one byte, so the byte and line comparisons below hold on each
// platform. The stream closes when the function returns, so a read or Open right after it sees the
// whole text.
void Write(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// The lines of `after` that differ from `before`, when both have as many.
std::vector<std::string> ChangedLines(const std::string& before, const std::string& after) {
  const std::vector<std::string> a = Lines(before), b = Lines(after);
  // A different line count fails the test here but does not stop it. The loop below is bounded by
  // the shorter list, so it cannot run past either one.
  EXPECT_EQ(a.size(), b.size());
  std::vector<std::string> changed;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) changed.push_back(b[i]);
  }
  return changed;
}

TEST(FloorArrayFile, EveryEntryIsAFloorAndTheFileWrittenAsOpenedIsTheSameBytes) {
  const CopiedMod mod("Tiny", editor_test::kFixtures);
  const TowerEditor tower = mod.Open();
  ASSERT_TRUE(tower.SlotOf(1) && tower.SlotOf(2));
  // The place is the entry's zero-based position in the file's array, not the floor's number:
  // floor 1 is entry 0 and floor 2 is entry 1.
  EXPECT_EQ(tower.Floor(*tower.SlotOf(1)).place, 0);
  EXPECT_EQ(tower.Floor(*tower.SlotOf(2)).place, 1);
  EXPECT_EQ(tower.Floor(*tower.SlotOf(2)).layerName, "第二层");
  // Nothing has been edited, so the text must be the hand-laid file byte for byte, not a
  // reformatted version of it. Files are keyed by their generic path, with forward slashes.
  EXPECT_EQ(tower.FileText(FloorsFile(mod).generic_string()), ReadFile(FloorsFile(mod)));
  EXPECT_TRUE(tower.ChangedFiles().empty());
}

TEST(FloorArrayFile, AnEditInTheToolsLayoutChangesOnlyThatFloorsRow) {
  const CopiedMod mod("Tiny", editor_test::kFixtures);
  // The file in the layout the content tools write, as a tool would have left it.
  std::string error;
  const std::optional<editor::JsonNode> json = editor::ParseRecordJson(ReadFile(FloorsFile(mod)), error);
  ASSERT_TRUE(json) << error;
  // Formatting the file before it is opened takes layout out of the comparison: whatever differs
  // after the save comes from the edit. The tower must be opened after this write, or it would
  // hold the old text.
  Write(FloorsFile(mod), editor::FormatRecordJson(*json));
  const std::string before = ReadFile(FloorsFile(mod));
  TowerEditor tower = mod.Open();
  const std::size_t second = *tower.SlotOf(2);
  // The cell must be empty first; painting the wall over a wall would change no line and the count
  // below would prove nothing.
  ASSERT_EQ(tower.Pick(second, {4, 4}), "");
  ASSERT_TRUE(tower.Paint(second, {{4, 4}}, "石墙"));
  ASSERT_TRUE(tower.Save(error)) << error;
  const std::string after = ReadFile(FloorsFile(mod));
  // Row 4 from the bottom is the seventh of the rows from the top.
  const std::vector<std::string> changed = ChangedLines(before, after);
  ASSERT_EQ(changed.size(), 1u);
  // The wall painted at x = 4 is the fifth character of the row, between the side wall at x = 0
  // and the one at x = 10.
  EXPECT_NE(changed[0].find("\"#...#.....#\","), std::string::npos) << changed[0];
  const TowerEditor reread = mod.Open();
  EXPECT_EQ(reread.Pick(*reread.SlotOf(2), {4, 4}), "石墙");
  EXPECT_EQ(reread.Floor(*reread.SlotOf(1)).drawing, tower.Floor(*tower.SlotOf(1)).drawing);
}

TEST(FloorArrayFile, AnEditOfOneFloorKeepsTheOtherEntrysBytesInAHandMadeLayout) {
  const CopiedMod mod("Tiny", editor_test::kFixtures);
  const std::string before = ReadFile(FloorsFile(mod));
  TowerEditor tower = mod.Open();
  // A rename touches one field and no cell, so the drawing read back at the end must equal the one
  // in memory.
  ASSERT_TRUE(tower.RenameFloor(*tower.SlotOf(2), "二楼"));
  std::string error;
  ASSERT_TRUE(tower.Save(error)) << error;
  const std::string after = ReadFile(FloorsFile(mod));
  // Floor 1's entry, and everything before floor 2's, is as it was.
  const std::size_t second = before.find("{ \"layerIndex\": 2");
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(after.substr(0, second), before.substr(0, second));
  // The array's closing bracket keeps its own line after the last entry is rewritten.
  EXPECT_TRUE(after.ends_with("}\n]\n"));
  const TowerEditor reread = mod.Open();
  EXPECT_EQ(reread.Floor(*reread.SlotOf(2)).layerName, "二楼");
  EXPECT_EQ(reread.Floor(*reread.SlotOf(2)).drawing, tower.Floor(*tower.SlotOf(2)).drawing);
}

TEST(FloorArrayFile, ADeletedEntryLeavesTheFileAndAnUndoBringsItBack) {
  const CopiedMod mod("Tiny", editor_test::kFixtures);
  const std::string original = ReadFile(FloorsFile(mod));
  TowerEditor tower = mod.Open();
  const std::size_t floors = tower.FloorCount();
  ASSERT_TRUE(tower.DeleteFloor(*tower.SlotOf(1)));
  // Floor 2 still lives in the file, so deleting floor 1 makes it a changed file and not a removed
  // one.
  EXPECT_EQ(tower.ChangedFiles(), std::vector<std::string>{FloorsFile(mod).generic_string()});
  EXPECT_TRUE(tower.RemovedFiles().empty());
  std::string error;
  ASSERT_TRUE(tower.Save(error)) << error;
  {
    const TowerEditor reread = mod.Open();
    EXPECT_EQ(reread.FloorCount(), floors - 1);
    EXPECT_FALSE(reread.SlotOf(1));
    // With floor 1's entry gone, floor 2 moves from place 1 to place 0. A place is therefore good
    // only for the file as it stands.
    EXPECT_EQ(reread.Floor(*reread.SlotOf(2)).place, 0);
  }
  // The undo comes after a save, so saving must keep the undo history. The second save then has to
  // put an entry back into a file that no longer holds it.
  ASSERT_TRUE(tower.Undo());
  ASSERT_TRUE(tower.Save(error)) << error;
  const TowerEditor restored = mod.Open();
  EXPECT_EQ(restored.FloorCount(), floors);
  EXPECT_EQ(restored.Floor(*restored.SlotOf(1)).drawing, tower.Floor(*tower.SlotOf(1)).drawing);
  // Floor 2 kept its bytes through both saves; floor 1 came back after it.
  const std::size_t second = original.find("{ \"layerIndex\": 2");
  // Floor 2 is the last entry of the original, so its text runs from its opening brace to the last
  // closing brace of the file. The + 1 takes that brace in, and subtracting the start turns the
  // end position into a length.
  const std::string secondEntry = original.substr(second, original.rfind('}') + 1 - second);
  EXPECT_NE(ReadFile(FloorsFile(mod)).find(secondEntry), std::string::npos);
}

TEST(FloorArrayFile, DeletingEveryFloorOfTheFileRemovesIt) {
  const CopiedMod mod("Tiny", editor_test::kFixtures);
  TowerEditor tower = mod.Open();
  ASSERT_TRUE(tower.DeleteFloor(*tower.SlotOf(2)));
  // The slot is looked up again after the first deletion, so the test does not rely on slots
  // staying where they were.
  ASSERT_TRUE(tower.DeleteFloor(*tower.SlotOf(1)));
  // The file counts as removed once its last floor is deleted, before any save; the disk is
  // checked after Save.
  EXPECT_EQ(tower.RemovedFiles(), std::vector<std::string>{FloorsFile(mod).generic_string()});
  std::string error;
  ASSERT_TRUE(tower.Save(error)) << error;
  EXPECT_FALSE(fs::exists(FloorsFile(mod)));
}

TEST(FloorArrayFile, EveryFileIsGivenOnceWithAllItsFloors) {
  const CopiedMod mod("Tiny", editor_test::kFixtures);
  TowerEditor tower = mod.Open();
  // Only floor 1 is edited, yet the text given for the file must still carry both entries. A list
  // built per floor would give the file twice and fail the count at the end.
  ASSERT_TRUE(tower.Paint(*tower.SlotOf(1), {{4, 4}}, "石墙"));
  std::size_t seen = 0;
  for (const auto& [file, text] : tower.FileTexts()) {
    if (file != FloorsFile(mod).generic_string()) continue;
    ++seen;
    std::string error;
    const std::optional<editor::JsonNode> json = editor::ParseRecordJson(text, error);
    ASSERT_TRUE(json) << error;
    EXPECT_EQ(json->items.size(), 2u);
  }
  EXPECT_EQ(seen, 1u);
}

TEST(TopArraySpans, EntriesAreFoundPastStringsWithBracketsAndEscapes) {
  // Unescaped, the first entry is an object whose string holds ]}, then an escaped quote and a [.
  // A scan that counted brackets inside strings, or took the escaped quote as the string's end,
  // would split the entries wrongly.
  const std::string text = " [ {\"a\": \"]},\\\"[\"}, [1, 2] ,3 ]\n";
  const std::optional<std::vector<editor::TextSpan>> spans = editor::TopArraySpans(text);
  ASSERT_TRUE(spans);
  std::vector<std::string> entries;
  // A span is half open, so end - begin is its length. The blanks around an entry are outside it:
  // "[1, 2]" comes back without the space before its comma.
  for (const editor::TextSpan span : *spans) entries.push_back(text.substr(span.begin, span.end - span.begin));
  EXPECT_EQ(entries, (std::vector<std::string>{"{\"a\": \"]},\\\"[\"}", "[1, 2]", "3"}));
  // Text whose top value is not an array gives no list at all, while an empty array gives a list
  // with nothing in it. Callers can tell the two apart.
  EXPECT_FALSE(editor::TopArraySpans("{\"a\": [1]}"));
  EXPECT_TRUE(editor::TopArraySpans("[]")->empty());
}

}  // namespace
