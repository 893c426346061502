// Tests of the save JSON: the exact text of a record, reading by member name, and unreadable texts.
#include "state/save_json.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "model/record_reader.h"
#include "state/support/small_game.h"

namespace {

using state::ReadSaveJson;
using state::WriteSaveJson;

// Pins the save format from both sides: the exact text written for a record, and what is read from
// complete, partial and broken texts. Small helpers build the inputs, one a full record and the
// others fragments of JSON around a single member. Reading yields either a record or an error that
// names the path to the bad value. The last tests turn to the record itself, its conversion of
// floor names to integers and its comparison.
std::string Cells(int count, const std::string& cell = "0") {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i == 0 ? "" : ",") + cell;
  return "[" + text + "]";
}

// Builds the same game that the fixed save text describes, with new floor arrays on each call, so
// a test may change one record without affecting another.
SaveDataModel SmallGameRecord() {
  SaveDataModel record;
  record.mapDatas.emplace();
  record.mapDatas->Add("1", std::make_shared<std::vector<std::int32_t>>(state_test::kFloor1));
  record.mapDatas->Add("2", std::make_shared<std::vector<std::int32_t>>(state_test::kFloor2));
  record.playerAttributes = state_test::SmallGameHero();
  record.vkPlayerFlags.emplace();
  record.vkPlayerFlags->Add("bossDown", "1");
  record.saveDate = state_test::kSmallGameSaveDate;
  return record;
}

// Compares the whole text, so a change in member order, spacing or number form fails here.
TEST(SaveJsonTest, WritesTheSmallGameExactly) {
  EXPECT_EQ(WriteSaveJson(SmallGameRecord()), state_test::kSmallGameSave);
}

TEST(SaveJsonTest, TheHeroAloneIsThePlayerAttributesMember) {
  const std::string hero = state::WritePlayerAttributesJson(state_test::SmallGameHero());
  EXPECT_EQ(hero.front(), '{');
  // The search includes the members on both sides, so the hero's text must be the complete value
  // of the member and not just a part of it.
  EXPECT_NE(state_test::kSmallGameSave.find(R"(,"playerAttributes":)" + hero + R"(,"vkPlayerFlags":)"),
            std::string::npos)
      << hero;
}

// The save writer and the content reader share the hero's one description: what a save writes,
// a mod's global record reads back unchanged.
TEST(SaveJsonTest, TheContentReaderReadsTheHeroAsTheSaveWritesIt) {
  const model::PlayerAttributes hero = state_test::SmallGameHero();
  rapidjson::Document json;
  // Parse copies the strings into the document, so the temporary text need not outlive this
  // statement.
  json.Parse(state::WritePlayerAttributesJson(hero).c_str());
  std::vector<model::RecordProblem> problems;
  const std::optional<model::PlayerAttributes> read =
      model::ReadRecord<model::PlayerAttributes>(json, "hero.json", problems);
  // Checked apart from the value, so a problem noted beside a usable record would fail too.
  EXPECT_TRUE(problems.empty());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, hero);
}

// Absent values are written as null and not left out, so every save has the same members. The
// ability lists are the exception: without entries they are written as [].
TEST(SaveJsonTest, EmptyRecordWritesNullForEveryAbsentValue) {
  EXPECT_EQ(WriteSaveJson(SaveDataModel{}),
            R"({"mapDatas":null,"playerAttributes":{"hp":0,"atk":0,"def":0,"crit":0,"dodge":0,"level":0,"coin":0,)"
            R"("exp":0,"yellowKey":0,"blueKey":0,"redKey":0,"profession":null,"layer":0,"cellPos":{"x":0,"y":0},)"
            R"("toward":0,"buyTime":0,"weaponLevel":0,"armorLevel":0,"maxLayer":0,"minLayer":0,"inventory":null,)"
            R"("abilities":[],"abilitiesArgs":[]},"vkPlayerFlags":null,"saveDate":null,"photo":null,"hintsUsed":0})");
}

TEST(SaveJsonTest, TablesKeepTheirEnumerationOrderWithReusedSlots) {
  SaveDataModel record;
  record.vkPlayerFlags.emplace();
  record.vkPlayerFlags->Add("a", "1");
  record.vkPlayerFlags->Add("b", "2");
  record.vkPlayerFlags->Add("c", "3");
  // Frees the first slot, which "z" then takes. The order written is that of the slots, z, b, c,
  // and not the order of insertion.
  record.vkPlayerFlags->Remove("a");
  record.vkPlayerFlags->Add("z", "4");  // takes the freed first slot
  const std::string text = WriteSaveJson(record);
  EXPECT_NE(text.find(R"("vkPlayerFlags":{"z":"4","b":"2","c":"3"})"), std::string::npos) << text;
}

TEST(SaveJsonTest, ReadingAndWritingAgainGivesTheSameText) {
  SaveDataModel withPhoto = SmallGameRecord();
  withPhoto.photo = "iVBORw0KGgo=";
  // Quotes and a line break need escapes, and the flag added next has a key outside ASCII, so keys
  // go through the same escaping as values.
  withPhoto.playerAttributes.profession = "勇者 \"1\"\n";
  withPhoto.vkPlayerFlags->Add("表情", "😀");
  for (const std::string& text : {state_test::kSmallGameSave, WriteSaveJson(withPhoto), WriteSaveJson({})}) {
    const state::JsonReadResult<SaveDataModel> read = ReadSaveJson(text);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(WriteSaveJson(*read.value), text);
  }
  // Equal texts alone would not reveal a field that the writer leaves out, so the record read back
  // is compared with the original as well.
  const state::JsonReadResult<SaveDataModel> read = ReadSaveJson(WriteSaveJson(withPhoto));
  ASSERT_TRUE(read);
  EXPECT_EQ(*read.value, withPhoto);
}

// Old or foreign saves stay readable: "version", "mana" with its nested content and "extra" are
// skipped, and what is missing keeps its zero value.
TEST(SaveJsonTest, MissingMembersAreZeroAndUnknownOnesSkipped) {
  const state::JsonReadResult<SaveDataModel> read =
      ReadSaveJson(R"({"version":3,"playerAttributes":{"hp":5,"mana":[1,{"x":2}],"cellPos":{"y":4}},"extra":null})");
  ASSERT_TRUE(read) << read.error;
  SaveDataModel expected;
  expected.playerAttributes.hp = 5;
  // Only y was given in the text, so x stays 0.
  expected.playerAttributes.cellPos = {0, 4};
  EXPECT_EQ(*read.value, expected);
}

// Null is accepted for tables, lists and texts and means the same as a missing member. Plain
// numbers refuse it, as the NullInteger case below shows.
TEST(SaveJsonTest, NullIsAbsentWhereAValueMayBeAbsent) {
  const state::JsonReadResult<SaveDataModel> read =
      ReadSaveJson(R"({"mapDatas":null,"playerAttributes":{"profession":null,"inventory":null,"abilities":null,)"
                   R"("abilitiesArgs":null},"vkPlayerFlags":null,"saveDate":null,"photo":null,"hintsUsed":0})");
  ASSERT_TRUE(read) << read.error;
  EXPECT_TRUE(read.value->IsEmpty());
  EXPECT_TRUE(ReadSaveJson("{}").value->IsEmpty());
}

TEST(SaveJsonTest, NegativeFloorsAndEmptyTablesRead) {
  // Each floor needs exactly 121 cells to be accepted, hence the generated arrays.
  const state::JsonReadResult<SaveDataModel> read =
      ReadSaveJson(R"({"mapDatas":{"-1":)" + Cells(121, "7") + R"(,"3":)" + Cells(121) +
                   R"(},"playerAttributes":{"inventory":{}},"vkPlayerFlags":{}})");
  ASSERT_TRUE(read) << read.error;
  const SaveDataModel& record = *read.value;
  ASSERT_TRUE(record.mapDatas);
  EXPECT_EQ(record.mapDatas->Keys(), (std::vector<std::string>{"-1", "3"}));
  // Index 120 is the last of the 121 cells, so the floor was read to its end.
  EXPECT_EQ(record.mapDatas->At("-1")->at(120), 7);
  // An empty object gives a table that exists and has no entries, whereas null gives no table.
  ASSERT_TRUE(record.playerAttributes.inventory);
  EXPECT_TRUE(record.playerAttributes.inventory->Empty());
  ASSERT_TRUE(record.vkPlayerFlags);
  EXPECT_TRUE(record.vkPlayerFlags->Empty());
}

struct UnreadableCase {
  const char* name;
  std::string text;
  // A part of the expected message, looked up with find, so a row may leave out the end of it.
  std::string error;
};

class UnreadableSaveTextTest : public testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableSaveTextTest, ReportsWhereAndWhat) {
  const state::JsonReadResult<SaveDataModel> read = ReadSaveJson(GetParam().text);
  EXPECT_FALSE(read);
  EXPECT_NE(read.error.find(GetParam().error), std::string::npos) << read.error;
}

// Wraps the given members in an otherwise valid save, so the member under test is the only thing
// wrong with it.
std::string Hero(const std::string& members) { return R"({"playerAttributes":{)" + members + "}}"; }
std::string Floors(const std::string& members) { return R"({"mapDatas":{)" + members + "}}"; }

// Paths join member names with dots and put list positions in brackets. Cut ends after 300
// characters, so the parser stops at offset 300. 2147483648 is one above the largest 32-bit
// integer. FloorTwice shows that floors are compared as numbers: "3" and "+3" are both 3.
// CellNotInteger has only 8 cells, yet the message concerns cell 7, so the kind of each cell is
// checked before the count.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableSaveTextTest,
    testing::Values(
        UnreadableCase{"Empty", "", "not JSON at offset 0"},
        UnreadableCase{"Cut", state_test::kSmallGameSave.substr(0, 300), "not JSON at offset 300"},
        UnreadableCase{"TrailingText", "{} {}", "not JSON at offset 3"},
        UnreadableCase{"LoneSurrogate", R"({"photo":"\uD800"})", "not JSON"},
        UnreadableCase{"RawBytesNotUtf8", "{\"photo\":\"\xff\"}", "not JSON"},
        UnreadableCase{"NotAnObject", "[]", "the text: expected an object, found an array"},
        UnreadableCase{"TextForInteger", Hero(R"("hp":"10")"),
                       "playerAttributes.hp: expected a 32-bit integer, found a string"},
        UnreadableCase{"Fraction", Hero(R"("hp":1.5)"),
                       "playerAttributes.hp: expected a 32-bit integer, found the number 1.5"},
        UnreadableCase{"Beyond32Bits", Hero(R"("coin":2147483648)"),
                       "playerAttributes.coin: expected a 32-bit integer, found the number 2147483648"},
        UnreadableCase{"NullInteger", Hero(R"("atk":null)"),
                       "playerAttributes.atk: expected a 32-bit integer, found null"},
        UnreadableCase{"NumberForText", Hero(R"("profession":5)"), "playerAttributes.profession: expected a string"},
        UnreadableCase{"CellAsArray", Hero(R"("cellPos":[1,2])"), "playerAttributes.cellPos: expected a cell object"},
        UnreadableCase{"CellMember", Hero(R"("cellPos":{"x":true})"),
                       "playerAttributes.cellPos.x: expected a 32-bit integer, found true"},
        UnreadableCase{"HeroNull", R"({"playerAttributes":null})", "playerAttributes: expected an object, found null"},
        UnreadableCase{"ItemCount", Hero(R"("inventory":{"key":"1"})"),
                       "playerAttributes.inventory.key: expected a 32-bit integer"},
        UnreadableCase{"ItemTwice", Hero(R"("inventory":{"key":1,"key":2})"),
                       "playerAttributes.inventory.key: the key is given twice"},
        UnreadableCase{"AbilityArgument", Hero(R"("abilities":[4],"abilitiesArgs":[3])"),
                       "playerAttributes.abilitiesArgs[0]: expected a string"},
        UnreadableCase{"AbilityListsDiffer", Hero(R"("abilities":[4,6],"abilitiesArgs":["3"])"),
                       "playerAttributes.abilitiesArgs: 1 arguments for 2 abilities"},
        UnreadableCase{"FlagNotText", R"({"vkPlayerFlags":{"met":true}})",
                       "vkPlayerFlags.met: expected a string, found true"},
        UnreadableCase{"DateNotText", R"({"saveDate":20240309})", "saveDate: expected a string"},
        UnreadableCase{"FloorsAsArray", R"({"mapDatas":[]})", "mapDatas: expected an object, found an array"},
        UnreadableCase{"FloorName", Floors(R"("first":)" + Cells(121)),
                       "mapDatas.first: a floor name must be an integer"},
        UnreadableCase{"FloorTwice", Floors(R"("3":)" + Cells(121) + R"(,"+3":)" + Cells(121)),
                       "mapDatas.+3: floor 3 is given twice"},
        UnreadableCase{"ShortFloor", Floors(R"("3":)" + Cells(120)), "mapDatas.3: a floor holds 121 cells, found 120"},
        UnreadableCase{"NullFloor", Floors(R"("3":null)"), "mapDatas.3: a floor holds 121 cells, found null"},
        UnreadableCase{"CellNotInteger", Floors(R"("3":[0,0,0,0,0,0,0,"5"])"),
                       "mapDatas.3[7]: expected a 32-bit integer, found a string"}),
    [](const testing::TestParamInfo<UnreadableCase>& testCase) { return std::string(testCase.param.name); });

TEST(SaveDataModelTest, FloorNamesBecomeNumbersSharingTheArrays) {
  SaveDataModel record = SmallGameRecord();
  // Added last, so the expected order 1, 2, -1 shows that the conversion keeps the table's order
  // and does not sort.
  record.mapDatas->Add("-1", std::make_shared<std::vector<std::int32_t>>(121, 4));
  const SaveDataModel::FloorTable floors = record.ConvertMapDatasToIntKeys();
  EXPECT_EQ(floors.Keys(), (std::vector<std::int32_t>{1, 2, -1}));
  EXPECT_EQ(floors.At(1), record.mapDatas->At("1"));  // the same array, not a copy
  // A record without a floor table converts to an empty one and does not throw.
  EXPECT_TRUE(SaveDataModel{}.ConvertMapDatasToIntKeys().Empty());

  record.mapDatas->Add("B1", nullptr);
  // One name that is not an integer fails the whole conversion, although the other three floors
  // are valid. SetData relies on this to reject a record.
  EXPECT_THROW(record.ConvertMapDatasToIntKeys(), model::FormatError);
}

TEST(SaveDataModelTest, EqualityComparesFloorContents) {
  // Both records come from separate calls, so an equality that compared only the array pointers
  // would fail at the first check.
  SaveDataModel a = SmallGameRecord();
  SaveDataModel b = SmallGameRecord();  // other arrays, same contents
  EXPECT_EQ(a, b);
  (*b.mapDatas->At("2"))[40] = 0;
  // A single changed cell on floor 2 is enough to make the records differ.
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(a.IsEmpty());
  // A date alone, with no floors, hero values or flags, already makes a record count as not empty.
  SaveDataModel onlyDate;
  onlyDate.saveDate = "";
  EXPECT_FALSE(onlyDate.IsEmpty());
}

}  // namespace
