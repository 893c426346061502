// Tests of the faults the record reader reports: each broken input with its file, field and problem.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/record_reader.h"
#include "model/support/json_text.h"

namespace model {

// Readable failure messages: "file: field: problem".
void PrintTo(const RecordProblem& p, std::ostream* out) { *out << p.file << ": " << p.path << ": " << p.problem; }

namespace {

using test::ParseJson;

using Reader = std::function<bool(const rapidjson::Value&, std::vector<RecordProblem>&)>;

// Reads a record of one kind from "f.json"; true when a record came out.
template <typename Record>
Reader Read() {
  // The record itself is dropped and just its presence is returned, so readers of different record
  // types fit the one `Reader` type and can share a table of cases.
  return [](const rapidjson::Value& json, std::vector<RecordProblem>& problems) {
    return ReadRecord<Record>(json, "f.json", problems).has_value();
  };
}

struct Expected {
  // Path of the field from the record down, such as "animSprites[1]"; empty when the record as a
  // whole is at fault.
  std::string field;
  std::string problem;
};

struct BrokenCase {
  Reader read;
  std::string json;
  // In the order the reader reports them, since the lists are compared entry by entry.
  std::vector<Expected> expected;
};

// Runs each case with its own empty problem list, so that nothing reported for one case counts for
// the next. The comparison is exact: a missing, extra or reordered problem fails the case, and the
// JSON text in the message tells which one it was.
void ExpectProblems(const std::vector<BrokenCase>& cases) {
  for (const BrokenCase& c : cases) {
    rapidjson::Document json = ParseJson(c.json);
    std::vector<RecordProblem> problems;
    // A single problem anywhere, even deep in a nested record, is enough for no record to come
    // out.
    EXPECT_FALSE(c.read(json, problems)) << c.json;
    std::vector<RecordProblem> expected;
    // The cases leave out the file name because `Read` passes "f.json" for all of them.
    for (const Expected& e : c.expected) expected.push_back({"f.json", e.field, e.problem});
    EXPECT_EQ(problems, expected) << c.json;
  }
}

// Values at the edges matter here: 2147483648 is one more than a 32-bit integer holds, -1 is an
// integer but not an unsigned one, and 1e300 is a valid double that no float can hold. Reading
// goes on after a wrong value, so an array with two bad entries gives two problems,
// "animSprites[1]" and "animSprites[3]", and a monster with a bad `hp` and a bad `coin` gives
// both. Paths join members with dots and entries with indexes, down to the innermost value.
TEST(RecordProblemsTest, WrongFieldTypes) {
  ExpectProblems({
      {Read<MapElementModel>(), R"([])", {{"", "expected an object, found an array"}}},
      {Read<MapElementModel>(), R"({"tileIndex": "3"})", {{"tileIndex", "expected a 32-bit integer, found a string"}}},
      {Read<MapElementModel>(),
       R"({"tileIndex": 3.5})",
       {{"tileIndex", "expected a 32-bit integer, found the number 3.5"}}},
      {Read<MapElementModel>(),
       R"({"tileIndex": 2147483648})",
       {{"tileIndex", "expected a 32-bit integer, found the number 2147483648"}}},
      {Read<MapElementModel>(), R"({"canPass": 1})", {{"canPass", "expected true or false, found the number 1"}}},
      {Read<MapElementModel>(), R"({"showAlpha": "1"})", {{"showAlpha", "expected a number, found a string"}}},
      {Read<MapElementModel>(),
       R"({"showAlpha": 1e300})",
       {{"showAlpha", "expected a number within the float range (±3.4028235e+38), found the number 1e+300"}}},
      {Read<MapElementModel>(), R"({"icon": 5})", {{"icon", "expected a string, found the number 5"}}},
      {Read<MapElementModel>(), R"({"icon": {"path": "a"}})", {{"icon", "expected a string, found an object"}}},
      {Read<MapElementModel>(), R"({"animSprites": "a"})", {{"animSprites", "expected an array, found a string"}}},
      {Read<MapElementModel>(),
       R"({"animSprites": ["a", 3, "c", false]})",
       {{"animSprites[1]", "expected a string, found the number 3"},
        {"animSprites[3]", "expected a string, found false"}}},
      {Read<MapElementModel>(),
       R"({"propAttributes": 3})",
       {{"propAttributes", "expected an object, found the number 3"}}},
      {Read<MapElementModel>(),
       R"({"monsterAttributes": {"hp": "x", "def": 1, "coin": []}})",
       {{"monsterAttributes.hp", "expected a 32-bit integer, found a string"},
        {"monsterAttributes.coin", "expected a 32-bit integer, found an array"}}},
      {Read<MapElementModel>(),
       R"({"effectAttributes": {"interval": -1}})",
       {{"effectAttributes.interval", "expected an unsigned 32-bit integer, found the number -1"}}},
      {Read<MapElementModel>(),
       R"({"npcAttributes": {"dialogs": [{"dialogItems": [{}, {"Pawn": {"tileID": "x"}}]}]}})",
       {{"npcAttributes.dialogs[0].dialogItems[1].Pawn", "expected a string, found an object"}}},
      {Read<MapElementModel>(),
       R"({"npcAttributes": {"dialogs": [{"dialogItems": [{"playerOptions": [{"next": "yes"}]}]}]}})",
       {{"npcAttributes.dialogs[0].dialogItems[0].playerOptions[0].next", "expected true or false, found a string"}}},
      {Read<GlobalConfigModel>(),
       R"({"playerAttributes": {"profession": 3}})",
       {{"playerAttributes.profession", "expected a string, found the number 3"}}},
      {Read<GlobalConfigModel>(),
       R"({"playerAttributes": {"inventory": {"钥匙": "1", "金币": 2}}})",
       {{"playerAttributes.inventory.钥匙", "expected a 32-bit integer, found a string"}}},
      {Read<GlobalConfigModel>(),
       R"({"playerAttributes": {"inventory": ["钥匙"]}})",
       {{"playerAttributes.inventory", "expected an object, found an array"}}},
      {Read<DialogsModel>(),
       R"({"dialogStructs": {"dialogName": "a"}})",
       {{"dialogStructs", "expected an array, found an object"}}},
  });
}

// Names must match in case, so "monster" is unknown although "Monster" is a name. A whole number
// outside the enumeration gets its own message, while true and 1.5 can be neither name nor number
// and are reported as the wrong type. The ability lists come with as many arguments as abilities,
// three for three, because a differing count is a problem of its own and would add to the expected
// list.
TEST(RecordProblemsTest, UnknownEnumerations) {
  ExpectProblems({
      {Read<MapElementModel>(),
       R"({"elementType": "Monstr"})",
       {{"elementType", "unknown ElementType name \"Monstr\""}}},
      {Read<MapElementModel>(),
       R"({"elementType": "monster"})",
       {{"elementType", "unknown ElementType name \"monster\""}}},
      {Read<MapElementModel>(), R"({"elementType": 6})", {{"elementType", "no ElementType has the number 6"}}},
      {Read<MapElementModel>(), R"({"elementType": -1})", {{"elementType", "no ElementType has the number -1"}}},
      {Read<MapElementModel>(),
       R"({"elementType": true})",
       {{"elementType", "expected a name or number of ElementType, found true"}}},
      {Read<MapElementModel>(),
       R"({"elementType": 1.5})",
       {{"elementType", "expected a name or number of ElementType, found the number 1.5"}}},
      {Read<MapElementModel>(),
       R"({"propAttributes": {"propType": "Weapon"}})",
       {{"propAttributes.propType", "unknown PropType name \"Weapon\""}}},
      {Read<MapElementModel>(),
       R"({"monsterAttributes": {"abilities": ["Solid", "Nope", 13], "abilitiesArgs": ["", "", ""]}})",
       {{"monsterAttributes.abilities[1]", "unknown MonsterAbilitiesType name \"Nope\""},
        {"monsterAttributes.abilities[2]", "no MonsterAbilitiesType has the number 13"}}},
      {Read<PlayerAttributes>(),
       R"({"abilities": ["ImmuneMagic", 10], "abilitiesArgs": ["", ""]})",
       {{"abilities[1]", "no PlayerAbilitiesType has the number 10"}}},
  });
}

// Arguments pair with abilities by position, so the two lists must be equally long; a list left
// out counts as empty, which gives "0 arguments for 1 abilities". What an argument must look like
// depends on its ability: `Halo` takes "Sente" without complaint, `FixedDamage` needs an integer,
// and `GrowDEF` needs a number, which may have a fraction. So "1.5" fails for `AtkMultiplier`, and
// an empty text fails for `AroundDanmage`. The last case shows that the check also runs for a hero
// nested in the global record.
TEST(RecordProblemsTest, AbilityArgumentsThatTheRulesCannotRead) {
  ExpectProblems({
      {Read<MonsterAttributes>(),
       R"({"abilities": ["FixedDamage"], "abilitiesArgs": []})",
       {{"abilitiesArgs", "0 arguments for 1 abilities"}}},
      {Read<MonsterAttributes>(),
       R"({"abilities": ["FixedDamage"]})",
       {{"abilitiesArgs", "0 arguments for 1 abilities"}}},
      {Read<MonsterAttributes>(), R"({"abilitiesArgs": ["1"]})", {{"abilitiesArgs", "1 arguments for 0 abilities"}}},
      {Read<MonsterAttributes>(),
       R"({"abilities": ["Halo", "FixedDamage"], "abilitiesArgs": ["Sente", "ten"]})",
       {{"abilitiesArgs[1]", "the FixedDamage argument must be an integer, found \"ten\""}}},
      {Read<MonsterAttributes>(),
       R"({"abilities": ["PercentageDamage"], "abilitiesArgs": ["12.5"]})",
       {{"abilitiesArgs[0]", "the PercentageDamage argument must be an integer, found \"12.5\""}}},
      {Read<MonsterAttributes>(),
       R"({"abilities": ["AroundDanmage"], "abilitiesArgs": [""]})",
       {{"abilitiesArgs[0]", "the AroundDanmage argument must be an integer, found \"\""}}},
      {Read<MonsterAttributes>(),
       R"({"abilities": ["Combo"], "abilitiesArgs": ["x3"]})",
       {{"abilitiesArgs[0]", "the Combo argument must be an integer, found \"x3\""}}},
      {Read<PlayerAttributes>(),
       R"({"abilities": ["InjuryFree"], "abilitiesArgs": ["much"]})",
       {{"abilitiesArgs[0]", "the InjuryFree argument must be an integer, found \"much\""}}},
      {Read<PlayerAttributes>(),
       R"({"abilities": ["BrokenArmor", "AtkMultiplier"], "abilitiesArgs": ["1", "1.5"]})",
       {{"abilitiesArgs[1]", "the AtkMultiplier argument must be an integer, found \"1.5\""}}},
      {Read<GlobalConfigModel>(),
       R"({"playerAttributes": {"abilities": ["GrowDEF"], "abilitiesArgs": ["fast"]}})",
       {{"playerAttributes.abilitiesArgs[0]", "the GrowDEF argument must be a number, found \"fast\""}}},
  });
}

// `FixedDamage` stands at positions 0 and 1. Its first argument, "3", is an integer and passes;
// the "x" of the second is not looked at, though it would be a problem in first place. The "y" of
// `Halo` passes because that ability takes any text here. The lists still have three entries each,
// so the count check is met.
TEST(RecordProblemsTest, OnlyTheFirstPositionOfAnAbilityIsChecked) {
  rapidjson::Document json =
      ParseJson(R"({"abilities": ["FixedDamage", "FixedDamage", "Halo"], "abilitiesArgs": ["3", "x", "y"]})");
  std::vector<RecordProblem> problems;
  EXPECT_TRUE(ReadRecord<MonsterAttributes>(json, "f.json", problems).has_value());
  EXPECT_TRUE(problems.empty());
}

// An entry of an event or condition list must be an object holding either `args`, the finished
// script text, or `eventType`, whose object is turned into such text. The key is matched exactly,
// so "eventtype" does not count, and a script written directly as a string is refused. The values
// of a script object must be strings, numbers or booleans: null is a problem here, although a null
// record field just keeps its default. Each bad value is reported under its own key, so one script
// can give two problems.
TEST(RecordProblemsTest, BrokenScripts) {
  ExpectProblems({
      {Read<MapElementModel>(),
       R"({"ArrivedEvents": [{"eventType": "Battle"}, {"eventType": "AddHP", "Value": [1]}, 3]})",
       {{"ArrivedEvents[1].Value", "a script value must be a string, a number or a boolean"},
        {"ArrivedEvents[2]", "expected an object, found the number 3"}}},
      {Read<MapElementModel>(),
       R"({"EnterEvents": [{"eventType": "AddHP", "Value": null, "Str": {}}]})",
       {{"EnterEvents[0].Value", "a script value must be a string, a number or a boolean"},
        {"EnterEvents[0].Str", "a script value must be a string, a number or a boolean"}}},
      {Read<MapElementModel>(),
       R"({"EnterEvents": [{"args": 5}]})",
       {{"EnterEvents[0].args", "expected a string, found the number 5"}}},
      {Read<MapElementModel>(),
       R"({"EnterEvents": [{"Value": "1"}]})",
       {{"EnterEvents[0]", "expected \"args\" or a script object with \"eventType\""}}},
      {Read<MapElementModel>(),
       R"({"EnterEvents": ["{\"eventType\":\"Battle\"}"]})",
       {{"EnterEvents[0]", "expected an object, found a string"}}},
      {Read<MapElementModel>(),
       R"({"blockAttributes": {"openConditions": [{"eventtype": "HaveProp"}]}})",
       {{"blockAttributes.openConditions[0]", "expected \"args\" or a script object with \"eventType\""}}},
      {Read<LayerModel>(),
       R"({"mapChangeEvents": [{"events": [{"eventType": "Clean", "Pos": [3, 4]}]}]})",
       {{"mapChangeEvents[0].events[0].Pos", "a script value must be a string, a number or a boolean"}}},
  });
}

TEST(RecordProblemsTest, MalformedCells) {
  // Shared start of the message; each case adds what was found. That names the type of the whole
  // value, not of the faulty coordinate: {"x": 1.5, "y": 2} is reported as "an object".
  const std::string cell = "expected a cell {\"x\": integer, \"y\": integer}, found ";
  ExpectProblems({
      {Read<LayerModel>(), R"({"upPoint": {"x": 1}})", {{"upPoint", cell + "an object"}}},
      {Read<LayerModel>(), R"({"upPoint": [1, 2]})", {{"upPoint", cell + "an array"}}},
      {Read<LayerModel>(), R"({"downPoint": "1,2"})", {{"downPoint", cell + "a string"}}},
      {Read<LayerModel>(), R"({"downPoint": {"x": 1.5, "y": 2}})", {{"downPoint", cell + "an object"}}},
      {Read<LayerModel>(),
       R"({"mapChangeEvents": [{"listenPoss": [{"x": 1, "y": 2}, {"x": 1, "y": "2"}]}]})",
       {{"mapChangeEvents[0].listenPoss[1]", cell + "an object"}}},
      {Read<PlayerAttributes>(), R"({"cellPos": {"y": 3}})", {{"cellPos", cell + "an object"}}},
  });
}

// Eleven rows of eleven empty cells, with `row` replaced.
std::string Rows(std::size_t row = 99, const std::string& text = "") {
  // The default `row` of 99 matches no index from 0 to 10, so `Rows()` gives a plain empty floor.
  // `text` goes between the quotes unescaped, so it must not hold a quote or backslash of its own.
  std::string rows = "[";
  for (std::size_t i = 0; i < 11; ++i) {
    if (i > 0) rows += ", ";
    rows += "\"" + (i == row ? text : std::string("...........")) + "\"";
  }
  return rows + "]";
}

// A floor is 11 rows of 11 cells, so `mapData` needs 121 entries. The count is checked once the
// entries themselves are good: [0, "1", 2] reports its string and not its length, and so do two
// rows that are numbers. Rows are measured in characters, not bytes, and columns count from 0: in
// "墙.........门" the door is at column 10, although 墙 takes three bytes in UTF-8. The bad legend
// entry for é is reported at the legend alone, not a second time at row 2 that uses it. "legend.."
// is the path of the key ".".
TEST(RecordProblemsTest, BrokenFloorGrids) {
  // Far too short for a floor, yet the case using it expects just the complaint that both forms
  // are given, not one about 121 entries.
  std::string shortData = "[0, 1, 2]";
  ExpectProblems({
      {Read<LayerModel>(), R"({"mapData": [0, 1, 2]})", {{"mapData", "expected 121 entries, found 3"}}},
      {Read<LayerModel>(),
       R"({"mapData": [0, "1", 2]})",
       {{"mapData[1]", "expected a 32-bit integer, found a string"}}},
      {Read<LayerModel>(),
       R"({"mapRows": ["...........", "..........."]})",
       {{"mapRows", "expected 11 rows, found 2"}}},
      {Read<LayerModel>(),
       R"({"mapRows": )" + Rows(3, "..........") + "}",
       {{"mapRows[3]", "expected 11 characters, found 10"}}},
      {Read<LayerModel>(),
       R"({"mapRows": )" + Rows(0, "....X.....Y") + R"(, "legend": {"Y": "y"}})",
       {{"mapRows[0]", "'X' (column 4) has no legend entry"}}},
      {Read<LayerModel>(),
       R"({"mapRows": )" + Rows(10, "墙.........门") + R"(, "legend": {"墙": "红墙"}})",
       {{"mapRows[10]", "'门' (column 10) has no legend entry"}}},
      {Read<LayerModel>(),
       R"({"mapRows": )" + Rows(2, "..........\u00e9") + R"(, "legend": {"ab": "x", ".": "y", "é": 3}})",
       {{"legend.ab", "a legend key must be one character"},
        {"legend..", "'.' is always an empty cell"},
        {"legend.é", "expected a string, found the number 3"}}},
      {Read<LayerModel>(),
       R"({"mapRows": [1, 2]})",
       {{"mapRows[0]", "expected a string, found the number 1"},
        {"mapRows[1]", "expected a string, found the number 2"}}},
      {Read<LayerModel>(),
       R"({"mapRows": )" + Rows() + R"(, "legend": "x"})",
       {{"legend", "expected an object, found a string"}}},
      {Read<LayerModel>(),
       R"({"mapRows": )" + Rows() + R"(, "mapData": )" + shortData + "}",
       {{"mapRows", "a floor gives mapData or mapRows, not both"}}},
      {Read<LayerModel>(), R"({"legend": {"X": "x"}})", {{"legend", "a legend needs mapRows"}}},
  });
}

TEST(RecordProblemsTest, RowThatIsNotUtf8) {
  rapidjson::Document json = ParseJson(R"({"mapRows": )" + Rows() + "}");
  // The bad byte is set after parsing, so the text handed to `ParseJson` stays valid. Ten dots and
  // one byte make eleven, which keeps the row's length from being the obvious fault. Passing the
  // allocator makes rapidjson copy the text into the document.
  json["mapRows"][5].SetString("..........\xff", json.GetAllocator());
  std::vector<RecordProblem> problems;
  EXPECT_FALSE(ReadRecord<LayerModel>(json, "f.json", problems).has_value());
  EXPECT_EQ(problems, (std::vector<RecordProblem>{{"f.json", "mapRows[5]", "not UTF-8 text"}}));
}

// For a file that holds an array, the caller passes the record's own place as the last argument.
// Field paths are appended to it with a dot, so "[4]" and "monsterAttributes.atk" become
// "[4].monsterAttributes.atk".
TEST(RecordProblemsTest, ProblemPathsStartAtTheRecordsOwnPath) {
  rapidjson::Document json = ParseJson(R"({"monsterAttributes": {"atk": false}})");
  std::vector<RecordProblem> problems;
  EXPECT_FALSE(ReadRecord<MapElementModel>(json, "MapElement/slimes.element.json", problems, "[4]").has_value());
  EXPECT_EQ(problems, (std::vector<RecordProblem>{{"MapElement/slimes.element.json", "[4].monsterAttributes.atk",
                                                   "expected a 32-bit integer, found false"}}));
}

}  // namespace
}  // namespace model
