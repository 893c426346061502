// Tests of condition evaluation: every condition type on the fixture floor, lists, templates and errors.
#include <gtest/gtest.h>

#include "script/event_parser.h"
#include "script/script_error.h"
#include "script/support/script_world.h"

namespace {

using script_test::Vector2Int;

// Declared ahead because the two types refer to each other: a case holds a function taking the
// fixture, and the fixture is parameterised by the case. A reference to the incomplete class is
// enough for the pointer's type.
class ConditionTest;

// One row of the table below: a condition text, the answer it must give and, where the fixture's
// starting state does not suit, a change to make first.
struct ConditionCase {
  const char* name;
  const char* condition;
  bool holds;
  // A plain function pointer, so the lambdas in the table must not capture anything; they reach
  // the world only through the fixture passed in. Left null, the case runs on the starting state.
  void (*setUp)(ConditionTest&) = nullptr;
};

// The helpers are public because the setUp lambdas call them from outside the class. Each
// parameter gets a fixture of its own, so a change made by one case does not reach the next.
class ConditionTest : public script_test::ScriptWorld, public testing::WithParamInterface<ConditionCase> {
 public:
  // The direction is a number: from the cases below, 0 looks down, 1 left, 2 right and 3 up, with
  // y growing upwards. From (5, 10) facing 3, the cell in front is (5, 11).
  void Face(Vector2Int cell, std::int32_t toward) { PlaceHero(cell, toward); }
  // Returns a reference so that a case can change the live hero: setting layer to 2 turns CanUp
  // false and CanDown true.
  model::PlayerAttributes& TheHero() { return Hero(); }
  // Flags are stored as texts even when a condition compares them as numbers: " 4 " counts as 4,
  // while "abc" and an absent flag count as 0.
  GameRunTimeData::PlayerFlags& Flags() { return data->vkPlayerFlags; }
  void Carry(const char* item) {
    // The inventory may not exist yet. It is created only then, because emplacing over an existing
    // one would drop the items already carried.
    if (!Hero().inventory) Hero().inventory.emplace();
    Hero().inventory->Set(item, 1);
  }
};

// The cases come in pairs around a limit to pin the comparison. With 30 coins, CoinMoreThan holds
// for 30 and not for 31, so it means "at least"; PlayerFlagsMoreThan is strict, as a flag of 3 is
// above 2 but not above 3.
TEST_P(ConditionTest, HoldsAsTheRuleSays) {
  // Must come before the evaluation, which reads the hero, the flags and the floor as they are at
  // that moment.
  if (GetParam().setUp) GetParam().setUp(*this);
  EXPECT_EQ(Holds(GetParam().condition), GetParam().holds) << GetParam().condition;
  // A condition that does not hold is an ordinary answer and must log nothing, even for the
  // unknown number 99. The message is built only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The hero stands at (5, 5) facing up, at the green slime (5, 6); the door is on the left and
// the iron slime on the right.
INSTANTIATE_TEST_SUITE_P(
    Types, ConditionTest,
    testing::Values(
        ConditionCase{"Cannot", R"({"eventType":"Cannot"})", false},
        ConditionCase{"FiveYellowKeysAreAtLeastFive", R"({"eventType":"YellowKeyMoreThan","Value":"5"})", true},
        ConditionCase{"FiveYellowKeysAreNotSix", R"({"eventType":"YellowKeyMoreThan","Value":"6"})", false},
        ConditionCase{"OneBlueKey", R"({"eventType":"BlueKeyMoreThan","Value":"1"})", true},
        ConditionCase{"NotTwoBlueKeys", R"({"eventType":"BlueKeyMoreThan","Value":"2"})", false},
        ConditionCase{"NoRedKeyIsAtLeastZero", R"({"eventType":"RedKeyMoreThan"})", true},
        ConditionCase{"NoRedKey", R"({"eventType":"RedKeyMoreThan","Value":"1"})", false},
        ConditionCase{"OnFloorOne", R"({"eventType":"CurrentLayerIs","Value":"1"})", true},
        ConditionCase{"NotOnFloorTwo", R"({"eventType":"4","Value":"2"})", false},
        ConditionCase{"FrontCell", R"({"eventType":"PlayerForwordPosIs","Pos":"5,6"})", true},
        ConditionCase{"NotOwnCell", R"({"eventType":"PlayerForwordPosIs","Pos":"5,5"})", false},
        ConditionCase{"FrontCellOffTheTopRow", R"({"eventType":"PlayerForwordPosIs","Pos":"5,11"})", true,
                      [](ConditionTest& test) {
                        // The top row is y 10, so the cell in front is (5, 11), outside the floor.
                        // The condition must compare that position as it is, without pulling it
                        // back to the edge.
                        test.Face({5, 10}, 3);
                      }},
        ConditionCase{"NoFloorCellInFrontOfTheTopRow", R"({"eventType":"PlayerForwordPosIs","Pos":"5,10"})", false,
                      [](ConditionTest& test) {
                        // The same stance as the case before, asked about the hero's own cell: a
                        // front position clamped to the floor would be (5, 10) and would wrongly
                        // match.
                        test.Face({5, 10}, 3);
                      }},
        ConditionCase{"ThirtyCoins", R"({"eventType":"CoinMoreThan","Value":"30"})", true},
        ConditionCase{"NotThirtyOneCoins", R"({"eventType":"CoinMoreThan","Value":"31"})", false},
        ConditionCase{"NoElementOffTheFloor", R"({"eventType":"PosNoME"})", true},
        ConditionCase{"NoElementAtMinusOne", R"({"eventType":"PosHasME"})", false},
        ConditionCase{"SlimeCellIsTaken", R"({"eventType":"PosNoME","Pos":"5,6"})", false},
        ConditionCase{"SlimeCellHasOne", R"({"eventType":"PosHasME","Pos":"5,6"})", true},
        ConditionCase{"TheHeroIsNoTableElement", R"({"eventType":"PosHasME","Pos":"5,5"})", false},
        ConditionCase{"CarriesTheKey", R"({"eventType":"HaveProp","Str":"黄钥匙"})", true,
                      [](ConditionTest& test) { test.Carry("黄钥匙"); }},
        ConditionCase{"CarriesNothing", R"({"eventType":"HaveProp","Str":"黄钥匙"})", false},
        ConditionCase{"SlimeInFront", R"({"eventType":"ForwordMEIs","Str":"绿色史莱姆"})", true},
        ConditionCase{"NoDoorInFront", R"({"eventType":"ForwordMEIs","Str":"黄门"})", false},
        ConditionCase{"DoorOnTheLeft", R"({"eventType":"ForwordMEIs","Str":"黄门"})", true,
                      [](ConditionTest& test) {
                        // Turning on the spot is enough to change the answer: the cell in front
                        // becomes (4, 5), where the door is.
                        test.Face({5, 5}, 1);
                      }},
        ConditionCase{"NothingInFrontOfTheEdge", R"({"eventType":"ForwordMEIs","Str":""})", false,
                      [](ConditionTest& test) {
                        // From the corner, facing right leads to (11, 10), past the last column,
                        // so there is no element to compare with.
                        test.Face({10, 10}, 2);
                      }},
        ConditionCase{"SlimeTagInFront", R"({"eventType":"ForwordMETagIs","Str":"slime"})", true},
        ConditionCase{"NoDoorTagInFront", R"({"eventType":"ForwordMETagIs","Str":"door"})", false},
        ConditionCase{"EmptyCellHasNoTag", R"({"eventType":"ForwordMETagIs","Str":""})", false,
                      [](ConditionTest& test) {
                        // Facing down looks at (5, 4), which is on the floor but empty, unlike the
                        // edge case above.
                        test.Face({5, 5}, 0);
                      }},
        ConditionCase{"BelowTheHighestFloor", R"({"eventType":"CanUp"})", true},
        ConditionCase{"OnTheHighestFloorReached", R"({"eventType":"CanUp"})", false,
                      [](ConditionTest& test) { test.TheHero().layer = 2; }},
        ConditionCase{"OnTheLowestFloorReached", R"({"eventType":"CanDown"})", false},
        ConditionCase{"AboveTheLowestFloor", R"({"eventType":"CanDown"})", true,
                      [](ConditionTest& test) { test.TheHero().layer = 2; }},
        ConditionCase{"SlimeNextToTheHero", R"({"eventType":"CanUseBoom"})", true},
        ConditionCase{"OnlyAnUnkillableNeighbour", R"({"eventType":"CanUseBoom"})", false,
                      [](ConditionTest& test) {
                        // The iron slime at (6, 5) is now on the left of the hero. It is a
                        // neighbour, but one that cannot be killed, so it does not count.
                        test.Face({7, 5}, 3);
                      }},
        ConditionCase{"SlimeOnlyDiagonal", R"({"eventType":"CanUseBoom"})", false,
                      [](ConditionTest& test) {
                        // The slime at (2, 2) touches (3, 3) only at a corner; just the four
                        // straight neighbours count.
                        test.Face({3, 3}, 3);
                      }},
        ConditionCase{"SlimeOnlyUnderTheHero", R"({"eventType":"CanUseBoom"})", false,
                      [](ConditionTest& test) {
                        // The hero now shares the cell (2, 2) with the slime, and the hero's own
                        // cell is not searched.
                        test.Face({2, 2}, 3);
                      }},
        ConditionCase{"FlagWithEmptyText", R"({"eventType":"ContainsPlayerFlags","Str":"f"})", true,
                      [](ConditionTest& test) { test.Flags().Set("f", ""); }},
        ConditionCase{"FlagAbsent", R"({"eventType":"ContainsPlayerFlags","Str":"f"})", false},
        ConditionCase{"SevenExperience", R"({"eventType":"ExpMoreThan","Value":"7"})", true},
        ConditionCase{"NotEightExperience", R"({"eventType":"ExpMoreThan","Value":"8"})", false},
        ConditionCase{"SlimeInTheStoredData", R"({"eventType":"LayerDataIs","Value":"1","Pos":"5,6","Value2":"201"})",
                      true},
        ConditionCase{"NotEmptyInTheStoredData", R"({"eventType":"LayerDataIs","Value":"1","Pos":"5,6"})", false},
        ConditionCase{"StairsOnAnotherFloor", R"({"eventType":"LayerDataIs","Value":"2","Pos":"0,0","Value2":"2"})",
                      true},
        ConditionCase{"FlagThreeIsNotAboveThree", R"({"eventType":"PlayerFlagsMoreThan","Key":"n","Value":"3"})", false,
                      [](ConditionTest& test) { test.Flags().Set("n", "3"); }},
        ConditionCase{"FlagThreeIsAboveTwo", R"({"eventType":"PlayerFlagsMoreThan","Key":"n","Value":"2"})", true,
                      [](ConditionTest& test) { test.Flags().Set("n", "3"); }},
        ConditionCase{"FlagWithBlanksReadsAsNumber", R"({"eventType":"PlayerFlagsMoreThan","Key":"n","Value":"3"})",
                      true, [](ConditionTest& test) { test.Flags().Set("n", " 4 "); }},
        ConditionCase{"WordFlagIsZero", R"({"eventType":"PlayerFlagsMoreThan","Key":"n","Value":"-1"})", true,
                      [](ConditionTest& test) { test.Flags().Set("n", "abc"); }},
        ConditionCase{"WordFlagIsNotAboveZero", R"({"eventType":"PlayerFlagsMoreThan","Key":"n","Value":"0"})", false,
                      [](ConditionTest& test) { test.Flags().Set("n", "abc"); }},
        ConditionCase{"AbsentFlagIsZero", R"({"eventType":"PlayerFlagsMoreThan","Key":"n","Value":"-1"})", true},
        ConditionCase{"AbsentFlagIsNotAboveZero", R"({"eventType":"PlayerFlagsMoreThan","Key":"n"})", false},
        ConditionCase{"LevelTwo", R"({"eventType":"LevelMoreThan","Value":"2"})", true},
        ConditionCase{"NotLevelThree", R"({"eventType":"LevelMoreThan","Value":"3"})", false},
        ConditionCase{"CarriesAKeyTaggedItem", R"({"eventType":"HavePropTag","Str":"key"})", true,
                      [](ConditionTest& test) { test.Carry("黄钥匙"); }},
        ConditionCase{"CarriesNoGem", R"({"eventType":"HavePropTag","Str":"gem"})", false,
                      [](ConditionTest& test) { test.Carry("黄钥匙"); }},
        ConditionCase{"EmptyInventoryHasNoTag", R"({"eventType":"HavePropTag","Str":""})", false},
        ConditionCase{"NumberOfNoTypeNeverHolds", R"({"eventType":"99"})", false},
        ConditionCase{"ExtraMembersAreIgnored", R"({"eventType":"CoinMoreThan","value":"1000","Delay":"2"})", true}),
    [](const testing::TestParamInfo<ConditionCase>& testCase) { return std::string(testCase.param.name); });

// The parameter is the condition text itself, since each case expects the same outcome: an
// exception and one log line that quotes the text.
class FailingConditionTest : public script_test::ScriptWorld, public testing::WithParamInterface<const char*> {};

TEST_P(FailingConditionTest, EndsTheEvaluationWithALogLine) {
  if (!Hero().inventory) Hero().inventory.emplace();
  // The order of the two items matters to the gem case: the key does not carry that tag, so the
  // search goes on to the item after it.
  Hero().inventory->Set("黄钥匙", 1);
  Hero().inventory->Set("幽灵", 1);
  EXPECT_ANY_THROW(Holds(GetParam())) << GetParam();
  // Exactly one line, so a failure is not logged again on its way out. ASSERT stops the test here
  // if the list is empty, which keeps the index below valid.
  ASSERT_EQ(Errors().size(), 1u) << GetParam();
  EXPECT_NE(Errors()[0].find(GetParam()), std::string::npos) << Errors()[0];
}

// The texts fail for different reasons: unreadable JSON, a missing or unknown type, a malformed
// member, or a place that does not exist, such as floor 7 or column 11 where the last is 10. No
// name generator is given, so the cases are numbered.
INSTANTIATE_TEST_SUITE_P(
    Texts, FailingConditionTest,
    testing::Values("", "{}", R"({"eventType":"Sometimes"})", R"({"eventType":"PosNoME","Pos":"1"})",
                    R"({"eventType":"CanUp","Switch":"yes"})", R"({"eventType":"LayerDataIs","Value":"7","Pos":"0,0"})",
                    R"({"eventType":"LayerDataIs","Value":"1","Pos":"11,0"})",
                    R"({"eventType":"LayerDataIs","Value":"1"})",
                    // The second item has no record; the search meets it.
                    R"({"eventType":"HavePropTag","Str":"gem"})", R"({"eventType":"CoinMoreThan","Value":"[Nope]"})"));

class ConditionListTest : public script_test::ScriptWorld {
 protected:
  // Goes through ParseConditions, the route for whole lists, which also expands templates in each
  // text. Exceptions pass through to the caller.
  bool HoldAll(const std::vector<const char*>& texts) {
    std::vector<model::ConditionConfig> list;
    for (const char* text : texts) list.push_back({text});
    return parser->ParseConditions(list);
  }
};

TEST_F(ConditionListTest, AnEmptyListHolds) { EXPECT_TRUE(HoldAll({})); }

TEST_F(ConditionListTest, StopsAtTheFirstThatDoesNotHold) {
  // The second text would throw and log if it were parsed, so a quiet false proves that evaluation
  // stopped before it.
  EXPECT_FALSE(HoldAll({R"({"eventType":"Cannot"})", "not even JSON"}));
  // Here the stop comes in the middle: CanUp holds on floor 1, CanDown does not, and the broken
  // third text is not reached.
  EXPECT_FALSE(HoldAll({R"({"eventType":"CanUp"})", R"({"eventType":"CanDown"})", "{"}));
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(HoldAll({R"({"eventType":"CanUp"})", R"({"eventType":"CurrentLayerIs","Value":"1"})"}));
}

// A broken condition is not the same as one that does not hold: the list throws instead of
// returning false, and adds no second log line to that of the condition.
TEST_F(ConditionListTest, AFailureAfterHoldingConditionsIsThrown) {
  EXPECT_THROW(HoldAll({R"({"eventType":"CanUp"})", R"({"eventType":"Nope"})"}), ScriptError);
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(ConditionListTest, ListTextsAreExpandedButASingleTextIsNot) {
  // A flag whose name looks like a template tells the two routes apart: only a text left
  // unexpanded can still find it under "[HP]".
  data->vkPlayerFlags.Set("[HP]", "x");
  // The template has to become "5,6", the cell in front of the hero, before the position is read.
  EXPECT_TRUE(HoldAll({R"({"eventType":"PlayerForwordPosIs","Pos":"[PlayerUp]"})"}));
  // The hero has 30 coins, so the quotient must be above 30 here and at most 30 with 34 in the
  // next line. An hp of 1000, for example, gives 31 and 29.
  EXPECT_FALSE(HoldAll({R"({"eventType":"CoinMoreThan","Value":"&[HP]/32&"})"}));
  EXPECT_TRUE(HoldAll({R"({"eventType":"CoinMoreThan","Value":"&[HP]/34&"})"}));
  EXPECT_TRUE(parser->ParseCondition(R"({"eventType":"ContainsPlayerFlags","Str":"[HP]"})"));
  // Unexpanded, "[HP]" is not a number, so the same kind of Value that works in a list throws
  // here.
  EXPECT_THROW(parser->ParseCondition(R"({"eventType":"CoinMoreThan","Value":"[HP]"})"), ScriptError);
}

// Clean takes the live element away, yet both conditions still answer as if the slime stood there,
// so they do not go by what ElementAt returns. Changing either to look at live elements would
// change these results.
TEST_F(ConditionListTest, AnUnrecordedRemovalStillCountsAsOccupied) {
  Run(R"({"eventType":"Clean","Pos":"5,6","Value":"1","Switch":"true"})");
  EXPECT_EQ(ElementAt({5, 6}), nullptr);
  EXPECT_TRUE(Holds(R"({"eventType":"ForwordMEIs","Str":"绿色史莱姆"})"));
  EXPECT_TRUE(Holds(R"({"eventType":"CanUseBoom"})"));
}

}  // namespace
