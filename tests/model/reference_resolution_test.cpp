// Tests of the later reading steps: a floor drawing becoming mapData, and dialogue speakers found by tileID.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/record_reader.h"
#include "model/support/json_text.h"

namespace model {
namespace {

using test::ParseJson;

// Runs the second reading step on models that are already in memory and checks both the filled
// fields and the collected RecordProblem list. Floors come from JSON through ReadFloor or are
// built in code, then ResolveLegend turns the drawing into cell numbers by asking a
// tileID-to-index lookup. Dialogues go through ResolveElementRefs, which asks a second kind of
// lookup for a pointer to the speaker's element. The drawing tests share one text and differ in
// which tileIDs their lookup knows, so the same floor serves for success and for failure.
LayerModel ReadFloor(const std::string& text) {
  rapidjson::Document json = ParseJson(text);
  std::vector<RecordProblem> problems;
  std::optional<LayerModel> floor = ReadRecord<LayerModel>(json, "Floors/f1.layer.json", problems);
  EXPECT_TRUE(problems.empty());
  // A failed read gives a default floor, so the test reports its expectations instead of
  // dereferencing an empty optional.
  return floor.value_or(LayerModel{});
}

TileIndexLookup Indexes(std::map<std::string, std::int32_t, std::less<>> indexes) {
  // The map is moved into the lambda, so the returned lookup owns its data and may outlive the
  // call. std::less<> in the map type lets find take the string_view without building a
  // std::string.
  return [indexes = std::move(indexes)](std::string_view tileID) -> std::optional<std::int32_t> {
    auto found = indexes.find(tileID);
    if (found == indexes.end()) return std::nullopt;
    return found->second;
  };
}

// Corners and one inner cell, with a two-byte and a three-byte character among them.
const char* const kDrawing = R"({"layerIndex": 1,
  "mapRows": ["A.........C",
              "...........",
              "...E.......",
              "...........",
              "...........",
              "...........",
              "...........",
              "...........",
              "...........",
              "..........é",
              "B...墙....墙D"],
  "legend": {"A": "a", "B": "b", "C": "c", "D": "d", "E": "e", "墙": "wall", "é": "e"}})";

// Cells are counted in characters, not bytes: the last row is 15 bytes long but has 11 cells, with
// the walls in columns 4 and 9. A byte count would put the second wall and D in the wrong columns.
TEST(LegendResolutionTest, DrawingBecomesColumnMajorDataWithTheTopRowFirst) {
  LayerModel floor = ReadFloor(kDrawing);
  std::vector<RecordProblem> problems;
  ASSERT_TRUE(ResolveLegend(floor, Indexes({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"wall", 6}}),
                            "Floors/f1.layer.json", problems));
  EXPECT_TRUE(problems.empty());
  // Success consumes the drawing, so a resolved floor holds mapData and no mapRows.
  EXPECT_FALSE(floor.mapRows.has_value());

  // 121 is 11 columns of 11 rows; a '.' cell stays 0 and needs no legend entry.
  std::vector<std::int32_t> expected(121, 0);
  // Index is x * 11 + y with y counted upward from the bottom row. The E is in column 3 of the
  // third row from the top, so y = 10 - 2 = 8 and its index is 3 * 11 + 8 = 41.
  auto at = [&](int x, int y) -> std::int32_t& { return expected[static_cast<std::size_t>(x * 11 + y)]; };
  at(0, 10) = 1;   // top left
  at(0, 0) = 2;    // bottom left
  at(10, 10) = 3;  // top right
  at(10, 0) = 4;   // bottom right
  at(3, 8) = 5;    // third row from the top, fourth column
  at(10, 1) = 5;   // 'é', second row from the bottom
  at(4, 0) = 6;
  at(9, 0) = 6;
  EXPECT_EQ(floor.mapData, expected);
  EXPECT_EQ(floor.StaursCount(6), 2);
}

TEST(LegendResolutionTest, UnknownTileIDsLeaveTheFloorUnresolved) {
  LayerModel floor = ReadFloor(kDrawing);
  std::vector<RecordProblem> problems;
  EXPECT_FALSE(
      ResolveLegend(floor, Indexes({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}), "Floors/f1.layer.json", problems, "[0]"));
  // There is one problem for each legend entry, not for each tileID or drawn cell: "e" is reported
  // under both E and é, while 墙 is drawn twice but reported once. The order is that of the legend
  // text; byte order would put é before 墙. The "[0]" argument is put in front of the field path.
  EXPECT_EQ(problems, (std::vector<RecordProblem>{{"Floors/f1.layer.json", "[0].legend.E", "unknown tileID \"e\""},
                                                  {"Floors/f1.layer.json", "[0].legend.墙", "unknown tileID \"wall\""},
                                                  {"Floors/f1.layer.json", "[0].legend.é", "unknown tileID \"e\""}}));
  // Failure keeps the drawing and writes no partly filled mapData.
  EXPECT_TRUE(floor.mapRows.has_value());
  EXPECT_TRUE(floor.mapData.empty());
}

// A misspelt tileID is reported with the nearest known one; one near none gets no suggestion.
TEST(LegendResolutionTest, AnUnknownTileIDIsReportedWithTheNearestKnownOne) {
  LayerModel floor = ReadFloor(kDrawing);
  std::vector<RecordProblem> problems;
  // A lookup answers for one tileID at a time and can't list what it knows, so the candidates for
  // suggestions are passed separately. "wal" is one letter short of "wall", while "e" is three
  // edits away from it.
  const std::vector<std::string_view> known{"wal"};
  EXPECT_FALSE(ResolveLegend(floor, Indexes({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}), "f.json", problems, "", known));
  EXPECT_EQ(problems,
            (std::vector<RecordProblem>{{"f.json", "legend.E", "unknown tileID \"e\""},
                                        {"f.json", "legend.墙", "unknown tileID \"wall\" (did you mean `wal`?)"},
                                        {"f.json", "legend.é", "unknown tileID \"e\""}}));
}

TEST(LegendResolutionTest, FloorWithMapDataIsLeftAlone) {
  LayerModel floor;
  floor.mapData.assign(121, 7);
  std::vector<RecordProblem> problems;
  // Without mapRows there is nothing to resolve, so the call succeeds even with a lookup that
  // knows no tileID, and the 7s stay as they are.
  EXPECT_TRUE(ResolveLegend(floor, Indexes({}), "f.json", problems));
  EXPECT_EQ(floor.mapData, std::vector<std::int32_t>(121, 7));
  EXPECT_TRUE(problems.empty());
}

TEST(LegendResolutionTest, DrawingBuiltInCodeIsCheckedToo) {
  LayerModel floor;
  // Setting mapRows directly bypasses ReadRecord, so ResolveLegend has to check the shape itself.
  // The row count is reported alone, without a further problem for the X that has no legend entry.
  floor.mapRows = MapRows{{"X"}, {}};
  std::vector<RecordProblem> problems;
  EXPECT_FALSE(ResolveLegend(floor, Indexes({}), "f.json", problems));
  EXPECT_EQ(problems, (std::vector<RecordProblem>{{"f.json", "mapRows", "expected 11 rows, found 1"}}));
}

TEST(LegendResolutionTest, EmptyDrawingGivesAnEmptyFloor) {
  LayerModel floor = ReadFloor(R"({"mapRows": ["...........", "...........", "...........", "...........",
    "...........", "...........", "...........", "...........", "...........", "...........", "..........."]})");
  std::vector<RecordProblem> problems;
  // With nothing but '.' cells and no legend there is no tileID to look up, so a null lookup is
  // enough.
  EXPECT_TRUE(ResolveLegend(floor, nullptr, "f.json", problems));
  EXPECT_EQ(floor.mapData, std::vector<std::int32_t>(121, 0));
}

MapElementModel Element(std::string tileID, std::string icon) {
  MapElementModel element;
  element.tileID = std::move(tileID);
  element.icon = std::move(icon);
  return element;
}

TEST(ElementRefResolutionTest, SpeakersOfEveryDialogueOfAnElementAreFound) {
  const std::map<std::string, MapElementModel, std::less<>> elements = {{"老人", Element("老人", "Sprites/Npc/old")},
                                                                        {"勇者", Element("勇者", "Sprites/Hero/idle")}};
  // The lookup hands out pointers into `elements`, which is const and outlives `boss`; the checks
  // below compare addresses, not contents.
  ElementLookup lookup = [&](std::string_view tileID) -> const MapElementModel* {
    auto found = elements.find(tileID);
    return found == elements.end() ? nullptr : &found->second;
  };
  rapidjson::Document json = ParseJson(R"({"tileID": "boss",
    "monsterAttributes": {"beforeBattle": [{"dialogItems": [{"Pawn": "勇者"}]}],
                          "afterBattle": [{"dialogItems": [{"Pawn": "老人"}, {"Pawn": "幽灵"}]}]},
    "npcAttributes": {"dialogs": [{"dialogItems": [{"Pawn": "老人"}, {}]}]}})");
  std::vector<RecordProblem> problems;
  std::optional<MapElementModel> boss = ReadRecord<MapElementModel>(json, "boss.element.json", problems);
  ASSERT_TRUE(boss.has_value());

  // One bad page makes the result false but does not stop the walk: later pages and the other
  // dialogue lists are still resolved. A page without a Pawn gets through ReadRecord and is
  // reported here.
  EXPECT_FALSE(ResolveElementRefs(*boss, lookup, "boss.element.json", problems));
  EXPECT_EQ(boss->monsterAttributes.beforeBattle[0].dialogItems[0].Pawn.model, &elements.at("勇者"));
  EXPECT_EQ(boss->monsterAttributes.afterBattle[0].dialogItems[0].Pawn.model, &elements.at("老人"));
  EXPECT_EQ(boss->monsterAttributes.afterBattle[0].dialogItems[1].Pawn.model, nullptr);
  EXPECT_EQ(boss->npcAttributes.dialogs[0].dialogItems[0].Pawn.model, &elements.at("老人"));
  EXPECT_EQ(
      problems,
      (std::vector<RecordProblem>{
          {"boss.element.json", "monsterAttributes.afterBattle[0].dialogItems[1].Pawn", "unknown tileID \"幽灵\""},
          {"boss.element.json", "npcAttributes.dialogs[0].dialogItems[1].Pawn", "a page needs a speaker"}}));
}

TEST(ElementRefResolutionTest, SpeakersOfTheNamedDialoguesAreFound) {
  const MapElementModel merchant = Element("商人", "Sprites/Npc/merchant");
  ElementLookup lookup = [&](std::string_view tileID) { return tileID == "商人" ? &merchant : nullptr; };
  DialogsModel dialogs;
  // The first dialogue has no pages and must be passed over without a problem.
  dialogs.dialogStructs.resize(2);
  dialogs.dialogStructs[1].dialogItems.resize(1);
  dialogs.dialogStructs[1].dialogItems[0].Pawn.tileID = "商人";
  std::vector<RecordProblem> problems;
  EXPECT_TRUE(ResolveElementRefs(dialogs, lookup, "Dialogs/Dialogs.dialogs.json", problems));
  EXPECT_EQ(dialogs.dialogStructs[1].dialogItems[0].Pawn.model, &merchant);
  EXPECT_TRUE(problems.empty());
}

TEST(DialogItemTest, OnPawnChangeTakesTheSpeakersIconOrClearsIt) {
  const MapElementModel merchant = Element("商人", "Sprites/Npc/merchant");
  DialogItem page;
  page.Icon = "Sprites/old";
  page.OnPawnChange(&merchant);
  EXPECT_EQ(page.Icon, "Sprites/Npc/merchant");
  // A null speaker clears the icon to an empty string instead of keeping the merchant's.
  page.OnPawnChange(nullptr);
  EXPECT_EQ(page.Icon, "");
}

TEST(LayerModelTest, StaursCountCountsTheCellsHoldingAnElement) {
  LayerModel floor;
  // A floor without mapData has no cells, so even 0 is counted zero times.
  EXPECT_EQ(floor.StaursCount(0), 0);
  floor.mapData.assign(121, 0);
  floor.mapData[3] = 88;
  floor.mapData[120] = 88;
  floor.mapData[50] = 89;
  EXPECT_EQ(floor.StaursCount(88), 2);
  EXPECT_EQ(floor.StaursCount(89), 1);
  // 121 cells less the three set above leaves 118.
  EXPECT_EQ(floor.StaursCount(0), 118);
  EXPECT_EQ(floor.StaursCount(-1), 0);
}

}  // namespace
}  // namespace model
