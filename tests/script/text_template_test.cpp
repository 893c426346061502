// Tests of text templates: the text functions, nested calls, formulas, and what fails.
#include <gtest/gtest.h>

#include "script/event_parser.h"
#include "script/script_error.h"
#include "script/support/script_world.h"

namespace {

using model::PlayerAbilitiesType;

// ---- formulas --------------------------------------------------------------------------------

struct FormulaCase {
  const char* formula;
  std::int32_t value;
};

// EvaluateNumericFormula is called as a static function, so these cases need neither a ScriptWorld
// nor a hero. Calls in square brackets are ParseStr's work and do not occur here.
class FormulaTest : public testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaTest, EvaluatesAndRoundsHalfToEven) {
  EXPECT_EQ(EventParser::EvaluateNumericFormula(GetParam().formula), GetParam().value) << GetParam().formula;
}

// Division keeps fractions and only the final result is rounded: 7/2 is 3.5 and becomes 4, 5/2 is
// 2.5 and becomes 2. The remainder keeps fractions too, so 7.5%2 is 1.5 and gives 2, and it takes
// the sign of the left operand, so -7%3 is -1. 2147483647.4 passes because the range is judged
// after rounding.
INSTANTIATE_TEST_SUITE_P(Values, FormulaTest,
                         testing::Values(FormulaCase{"1+2", 3}, FormulaCase{"7/2", 4}, FormulaCase{"5/2", 2},
                                         FormulaCase{"-7/2", -4}, FormulaCase{"-5/2", -2}, FormulaCase{"6/4", 2},
                                         FormulaCase{"2.5", 2}, FormulaCase{"3.4999", 3}, FormulaCase{"7%3", 1},
                                         FormulaCase{"-7%3", -1}, FormulaCase{"7.5%2", 2}, FormulaCase{"2+3*4", 14},
                                         FormulaCase{"(2+3)*4", 20}, FormulaCase{"10-2-3", 5}, FormulaCase{"2*-3", -6},
                                         FormulaCase{"  12 / 3  ", 4}, FormulaCase{"1000*2", 2000},
                                         FormulaCase{"2147483647", INT32_MAX}, FormulaCase{"-2147483648", INT32_MIN},
                                         FormulaCase{"2147483647.4", INT32_MAX}));

class BadFormulaTest : public testing::TestWithParam<const char*> {};

TEST_P(BadFormulaTest, IsAScriptError) {
  EXPECT_THROW(EventParser::EvaluateNumericFormula(GetParam()), ScriptError) << GetParam();
}

// Blank text is an error, not zero. 2147483647.5 lies halfway and its even neighbour is
// 2147483648, one past the 32-bit range, so it fails where 2147483647.4 passes. Division by zero
// must throw for 1/0 and 0/0 alike.
INSTANTIATE_TEST_SUITE_P(Texts, BadFormulaTest,
                         testing::Values("", "   ", "abc", "1+", "(1", "1,2", "2147483648", "2147483647.5",
                                         "-2147483649", "1/0", "0/0", " b "));

// The price after n purchases is 20 + 10 * n * (n + 1), so n = 3 gives 20 + 120 = 140. A negative
// count is priced like 0.
TEST(GetCoinCostTest, GrowsBySumsOfTwentyFromTwenty) {
  std::vector<std::int32_t> costs;
  for (std::int32_t buyTime : {-3, 0, 1, 2, 3, 4}) costs.push_back(EventParser::GetCoinCost(buyTime));
  EXPECT_EQ(costs, (std::vector<std::int32_t>{20, 20, 40, 80, 140, 220}));
  // The price stops at the largest 32-bit value instead of wrapping to a negative one.
  EXPECT_EQ(EventParser::GetCoinCost(14653), 2147250640);
  // By the same formula 14654 would give 2147543720, which is above INT32_MAX.
  EXPECT_EQ(EventParser::GetCoinCost(14654), INT32_MAX);
  // Here 10 * n * (n + 1) is about 4.6e19, more than a signed 64-bit integer holds, so a limit
  // applied only after such a product would come too late.
  EXPECT_EQ(EventParser::GetCoinCost(INT32_MAX), INT32_MAX);
}

// ---- ParseStr --------------------------------------------------------------------------------

class ParseStrTest : public script_test::ScriptWorld {
 protected:
  // The flag "empty" is present with no text, unlike an absent flag, which reads "0". "call" and
  // "sum" hold texts that look like templates themselves, to show what is expanded a second time.
  void SetUp() override {
    data->vkPlayerFlags.Set("empty", "");
    data->vkPlayerFlags.Set("word", "abc");
    data->vkPlayerFlags.Set("call", "[HP]");
    data->vkPlayerFlags.Set("sum", "&1+1&");
    Hero().AddAbilitie(PlayerAbilitiesType::Combo, "3");
  }
};

struct TemplateCase {
  const char* input;
  const char* output;
};

// ParseStrTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ExpansionTest : public ParseStrTest, public testing::WithParamInterface<TemplateCase> {};

TEST_P(ExpansionTest, ReplacesCallsThenFormulas) {
  EXPECT_EQ(parser->ParseStr(GetParam().input), GetParam().output) << GetParam().input;
}

// Calls go first, so &[HP]*2& turns into &1000*2& and then into 2000. A single & has no partner
// and stays text. Up adds 1 to y, so from (5, 5) it is 5,6.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExpansionTest,
    testing::Values(TemplateCase{"", ""}, TemplateCase{"no templates here (really)", "no templates here (really)"},
                    TemplateCase{"[HP]", "1000"}, TemplateCase{"[ToRed(x)", "[ToRed(x)"},
                    TemplateCase{"[ATK]/[DEF] [BuyTime]", "10/10 3"}, TemplateCase{"price [BuyCost]", "price 140"},
                    TemplateCase{"x[GetLayerRatio]", "x3"}, TemplateCase{"[ToRed(abc)]", "<color=red> abc </color>"},
                    TemplateCase{"[ToRed([HP])]", "<color=red> 1000 </color>"},
                    // The argument ends at the first ')': the inner call stays, and ")]" is left over.
                    TemplateCase{"[ToRed([GetPlayerFlags(a)])]", "<color=red> [GetPlayerFlags(a </color>)]"},
                    TemplateCase{"[PlayerPosX],[PlayerPosY]", "5,5"},
                    TemplateCase{"[PlayerLeft] [PlayerRight] [PlayerUp] [PlayerDown]", "4,5 6,5 5,6 5,4"},
                    TemplateCase{"<[GetPlayerFlags(missing)]>", "<0>"}, TemplateCase{"<[GetPlayerFlags(empty)]>", "<>"},
                    TemplateCase{"[GetPlayerFlags(word)]", "abc"},
                    // A function's result is not expanded as a call again, but formulas run over it.
                    TemplateCase{"[GetPlayerFlags(call)]", "[HP]"}, TemplateCase{"[GetPlayerFlags(sum)]", "2"},
                    TemplateCase{"[GetPlayerAbilitiyArg(Combo)]", "3"}, TemplateCase{"[GetEmberProfessionInfo]", ""},
                    TemplateCase{"&1+2&", "3"}, TemplateCase{"&7/2&", "4"}, TemplateCase{"&5/2&", "2"},
                    TemplateCase{"&[HP]*2& hp", "2000 hp"}, TemplateCase{"&1&&2&", "12"},
                    TemplateCase{"fish & chips", "fish & chips"}, TemplateCase{"&[HP]/3&, &[ATK]+1&!", "333, 11!"},
                    // A call or a formula does not span lines.
                    TemplateCase{"[HP\n]", "[HP\n]"}, TemplateCase{"&1\n+2&", "&1\n+2&"},
                    TemplateCase{"&1\r\n&", "&1\r\n&"}, TemplateCase{"a\n[HP]\nb", "a\n1000\nb"},
                    // The argument is any text without ')', line breaks included.
                    TemplateCase{"[ToRed(a\nb)]", "<color=red> a\nb </color>"},
                    TemplateCase{"[ToRed(红色)]的", "<color=red> 红色 </color>的"}));

class FailingTemplateTest : public ParseStrTest, public testing::WithParamInterface<const char*> {};

// ASSERT_EQ guards the indexing below it and pins one log line per failure, also when the failing
// call is nested in another.
TEST_P(FailingTemplateTest, ThrowsAndLogsTheText) {
  EXPECT_THROW(parser->ParseStr(GetParam()), ScriptError) << GetParam();
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find(GetParam()), std::string::npos) << Errors()[0];
}

// Names match exactly, so [hp] and [HP ] are unknown. Two & signs in prose enclose a formula:
// "fish & chips & peas" tries to evaluate " chips ". &[HP]*3000000& comes to 3000000000, past the
// 32-bit range.
INSTANTIATE_TEST_SUITE_P(Texts, FailingTemplateTest,
                         testing::Values("[Nope]", "[hp]", "a [word] b", "[HP ]", "[]", "[GetPlayerAbilitiyArg(Fly)]",
                                         "[GetPlayerAbilitiyArg(DragonWeakness)]", "fish & chips & peas", "&&",
                                         "&[HP]*3000000&", "&1/0&", "[ToRed([Nope])]"));

TEST_F(ParseStrTest, NeighbourCellsMayLieOffTheFloor) {
  // At x = 0 and y = 10 the left and upper neighbours are reported as -1 and 11, without clamping
  // to the floor.
  PlaceHero({0, 10}, 3);
  EXPECT_EQ(parser->ParseStr("[PlayerLeft]|[PlayerUp]|[PlayerRight]|[PlayerDown]"), "-1,10|0,11|1,10|0,9");
}

TEST_F(ParseStrTest, ProfessionInfoFollowsTheHero) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"剑士", "转职强化，以80%的攻击力进行三次攻击"}, {"骑士", "转职强化，击败敌人后永久提升防御力1"}, {"刺客", ""}};
  // 刺客 has no text and yields an empty string, not an error.
  for (const auto& [profession, info] : cases) {
    Hero().profession = profession;
    EXPECT_EQ(parser->ParseStr("[GetEmberProfessionInfo]"), info) << profession;
  }
}

TEST_F(ParseStrTest, FunctionsReadTheStateOfTheMoment) {
  Hero().buyTime = 0;
  // Only the hero's floor number changes, with no move on the map. The ratio is looked up by that
  // number when ParseStr runs, and floor 2 has ratio 1.
  Hero().layer = 2;
  EXPECT_EQ(parser->ParseStr("[BuyCost] [GetLayerRatio]"), "20 1");
  // The mod has no floor 9, and the lookup throws instead of assuming a ratio.
  Hero().layer = 9;
  EXPECT_THROW(parser->ParseStr("[GetLayerRatio]"), ScriptError);
}

}  // namespace
