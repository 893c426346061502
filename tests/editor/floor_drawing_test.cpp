// FloorDrawing: painting and erasing cells keeps the legend to the characters drawn, in a stable order.
#include <gtest/gtest.h>

#include "editor/floor_drawing.h"

namespace {

using editor::Cell;
using editor::FloorDrawing;
using editor::LetterChooser;

// An 11 by 11 room with walls all round and one down stairs in the middle of the bottom row. The
// rows are listed top first, while cells count y from the bottom, so cell y is row 10 - y.
FloorDrawing Walled() {
  model::MapRows rows;
  rows.rows = {"###########", "#.........#", "#.........#", "#.........#", "#.........#", "#.........#",
               "#.........#", "#.........#", "#.........#", "#.........#", "#####D#####"};
  rows.legend = {{"#", "石墙"}, {"D", "下楼梯"}};
  return FloorDrawing::FromRows(rows);
}

TEST(FloorDrawing, CellsAreReadFromTheTopRowDown) {
  const FloorDrawing drawing = Walled();
  EXPECT_EQ(drawing.TileAt({5, 0}), "下楼梯");
  EXPECT_EQ(drawing.TileAt({0, 10}), "石墙");
  EXPECT_EQ(drawing.TileAt({5, 5}), "");
  // A cell outside the board reads as "", just like an empty one inside it.
  EXPECT_EQ(drawing.TileAt({11, 0}), "");
}

TEST(FloorDrawing, PaintingANewElementAddsOneEntryInCharacterOrder) {
  FloorDrawing drawing = Walled();
  LetterChooser letters;
  EXPECT_TRUE(drawing.Paint({3, 3}, "红药水", letters));
  EXPECT_EQ(drawing.TileAt({3, 3}), "红药水");
  ASSERT_EQ(drawing.Legend().size(), 3u);
  EXPECT_EQ(drawing.Legend()[0].character, "#");
  EXPECT_EQ(drawing.Legend()[1].character, "D");
  EXPECT_EQ(drawing.Legend()[2].character, "红");  // the tileID's first character
  // Cell y = 3 is row 10 - 3 = 7. The character takes several bytes in UTF-8 but fills one column.
  EXPECT_EQ(drawing.Rows()[7], "#..红......#");
}

TEST(FloorDrawing, AnElementKeepsTheCharacterItHasAndTheModsUsualOne) {
  FloorDrawing drawing = Walled();
  LetterChooser letters;
  // The letter p is learned from legends of the mod, so it wins over the first character of the
  // tileID, which the test above gets with nothing learned.
  letters.Learn({{"p", "红药水"}});
  letters.Learn({{"p", "红药水"}, {"y", "黄钥匙"}});
  drawing.Paint({1, 1}, "石墙", letters);
  EXPECT_EQ(drawing.Rows()[9], "##........#");
  drawing.Paint({2, 2}, "红药水", letters);
  drawing.Paint({2, 3}, "红药水", letters);
  EXPECT_EQ(drawing.Rows()[8], "#.p.......#");
  EXPECT_EQ(drawing.Rows()[7], "#.p.......#");
}

TEST(FloorDrawing, ACharacterInUseIsNotGivenToAnotherElement) {
  FloorDrawing drawing = Walled();
  LetterChooser letters;
  letters.Learn({{"#", "暗墙"}});
  // The learned "#" already stands for 石墙 in this drawing. Reusing it would turn every wall into
  // the new element, so another character has to be found.
  drawing.Paint({4, 4}, "暗墙", letters);
  EXPECT_EQ(drawing.TileAt({4, 4}), "暗墙");
  EXPECT_EQ(drawing.TileAt({0, 0}), "石墙");
  EXPECT_EQ(drawing.Legend().size(), 3u);
}

TEST(FloorDrawing, EntriesNoCellUsesAreDropped) {
  FloorDrawing drawing = Walled();
  LetterChooser letters;
  drawing.Paint({5, 5}, "黄钥匙", letters);
  drawing.Paint({5, 0}, "石墙", letters);  // the only down stairs
  // Painting "" erases. The key's entry goes with its single cell, as the stairs' entry did when a
  // wall covered them, and the wall's is left.
  drawing.Paint({5, 5}, "", letters);
  ASSERT_EQ(drawing.Legend().size(), 1u);
  EXPECT_EQ(drawing.Legend()[0].tileID, "石墙");
}

TEST(FloorDrawing, PaintingWhatIsThereChangesNothing) {
  FloorDrawing drawing = Walled();
  LetterChooser letters;
  // Paint returns whether the drawing changed. The same element, an erase of an empty cell and a
  // cell off the board all give false.
  EXPECT_FALSE(drawing.Paint({0, 0}, "石墙", letters));
  EXPECT_FALSE(drawing.Paint({5, 5}, "", letters));
  EXPECT_FALSE(drawing.Paint({-1, 5}, "石墙", letters));
  EXPECT_EQ(drawing, Walled());
}

TEST(FloorDrawing, ManyElementsStillGetCharactersOfTheirOwn) {
  FloorDrawing drawing;
  LetterChooser letters;
  // 121 elements fill all 11 x 11 cells, i / 11 being the column and i % 11 the row. Each tileID
  // starts with x, so the first character can serve one of them and the rest need others.
  for (int i = 0; i < 121; ++i) drawing.Paint({i / 11, i % 11}, "x" + std::to_string(i), letters);
  EXPECT_EQ(drawing.Legend().size(), 121u);
  for (int i = 0; i < 121; ++i) EXPECT_EQ(drawing.TileAt({i / 11, i % 11}), "x" + std::to_string(i));
}

}  // namespace
