// Tests of UI text: colour markup into runs, plain text, and the size estimate layouts ask for.
#include "platform/ui/ui_text.h"

#include <gtest/gtest.h>

#include "platform/scene.h"

namespace {

using platform::Color;
using platform::TextRun;

// Differs from every colour the tags below name, so a run that fell back to the base colour cannot
// pass for a tagged one.
constexpr Color kBase{0.1f, 0.2f, 0.3f, 1.0f};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

struct MarkupCase {
  const char* name;
  const char* text;
  // Runs in reading order. An empty list means that no run at all is produced, not one run with
  // empty text.
  std::vector<TextRun> expected;
};

class RichTextTest : public testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextTest, SplitsTheTextIntoColouredRuns) {
  EXPECT_EQ(platform::ParseRichText(GetParam().text, kBase), GetParam().expected);
}

// Colours nest like a stack. In the nested case "b" is green and "c" blue, the first closing tag
// brings back green for "d", and the second the base colour for "e". A tag that cannot be
// understood stays in the text, brackets included. A short hex value doubles each digit: #F80
// becomes FF, 88, 00, and 88 is 136. In the last case two tags give the same red, so their texts
// join into one run.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTest,
    testing::Values(
        MarkupCase{"PlainText", "勇者的钥匙", {{"勇者的钥匙", kBase}}}, MarkupCase{"EmptyText", "", {}},
        MarkupCase{"NamedColourInChinese", "<color=red>红色</color>的门", {{"红色", kRed}, {"的门", kBase}}},
        MarkupCase{"BlanksInsideTheTagsAreKept", "伤害<color=red> 120 </color>", {{"伤害", kBase}, {" 120 ", kRed}}},
        MarkupCase{"HexColour", "<color=#00FF00>绿</color>", {{"绿", kGreen}}},
        MarkupCase{"NestedTagsReturnToTheOuterColour",
                   "a<color=#00ff00>b<color=blue>c</color>d</color>e",
                   {{"a", kBase}, {"b", kGreen}, {"c", kBlue}, {"d", kGreen}, {"e", kBase}}},
        MarkupCase{"UnclosedColourLastsToTheEnd", "x<color=red>剩下的全部", {{"x", kBase}, {"剩下的全部", kRed}}},
        MarkupCase{"StrayClosingTagStaysAsText", "a</color>b", {{"a</color>b", kBase}}},
        MarkupCase{"UnknownColourStaysAsText", "<color=nope>x</color>", {{"<color=nope>x</color>", kBase}}},
        MarkupCase{"OtherTagsStayAsText", "<b>粗</b>", {{"<b>粗</b>", kBase}}},
        MarkupCase{"AngleBracketsThatAreNoTag", "1 < 2 > 0 <", {{"1 < 2 > 0 <", kBase}}},
        MarkupCase{"ABracketBeforeATag", "<<color=red>x", {{"<", kBase}, {"x", kRed}}},
        MarkupCase{"CaseAndQuotesAreForgiven", "<COLOR=\"Red\">x</Color>", {{"x", kRed}}},
        MarkupCase{"ShortHex", "<color=#F80>x", {{"x", Color{1, 136 / 255.0f, 0, 1}}}},
        MarkupCase{"EmptyRunsAreDropped", "<color=red></color>", {}},
        MarkupCase{"NeighboursOfOneColourMerge", "<color=red>a</color><color=#FF0000>b</color>", {{"ab", kRed}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(RichTextAlphaTest, ATagsAlphaIsScaledByTheBaseAlpha) {
  // Hex 80 is 128, so the first run's alpha is 128 / 255 × 0.5, about 0.25. A named colour is
  // opaque and simply takes the base alpha of 0.5.
  const auto runs = platform::ParseRichText("<color=#FF000080>x</color><color=red>y", Color{1, 1, 1, 0.5f});
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FLOAT_EQ(runs[0].color.a, 128 / 255.0f * 0.5f);
  EXPECT_FLOAT_EQ(runs[1].color.a, 0.5f);
}

TEST(ColorValueTest, AcceptsTheHexFormsAndNamesOnly) {
  EXPECT_EQ(platform::ParseColorValue("#ffffff"), (Color{1, 1, 1, 1}));
  EXPECT_EQ(platform::ParseColorValue("#00000000"), (Color{0, 0, 0, 0}));
  // Four digits include alpha and are doubled like three: F00F becomes FF, 00, 00, FF.
  EXPECT_EQ(platform::ParseColorValue("#F00F"), kRed);
  EXPECT_EQ(platform::ParseColorValue("YELLOW"), (Color{1, 1, 0, 1}));
  // Five and seven digits match none of the forms, and "reddish" shows that a name has to match as
  // a whole, not just begin with a known colour.
  for (const char* bad : {"", "#", "#12345", "#GGGGGG", "reddish", "#1234567"}) {
    EXPECT_FALSE(platform::ParseColorValue(bad).has_value()) << bad;
  }
}

class TextComponentTest : public testing::Test {
 protected:
  platform::Scene scene;
  // The scene owns the component, so it is declared first and outlives this reference.
  platform::Text& text = *scene.Root().CreateChild("Label").AddComponent<platform::Text>();
};

TEST_F(TextComponentTest, PlainTextDropsMarkupOnlyWhenRichTextIsOn) {
  text.text = "<color=red>勇者</color>获得了<color=#FFFF00>黄钥匙</color>";
  EXPECT_EQ(text.PlainText(), "勇者获得了黄钥匙");
  // With rich text off the tags are ordinary characters, so there is one run holding the whole
  // text unchanged.
  text.richText = false;
  EXPECT_EQ(text.PlainText(), text.text);
  ASSERT_EQ(text.Runs().size(), 1u);
  EXPECT_EQ(text.Runs()[0].text, text.text);
}

TEST_F(TextComponentTest, RunsStartFromTheTextsColour) {
  // Becomes the base colour for parsing: "a", which stands before the tag, takes it, while "b"
  // takes the tag's red.
  text.color = kBlue;
  text.text = "a<color=red>b";
  EXPECT_EQ(text.Runs(), (std::vector<TextRun>{{"a", kBlue}, {"b", kRed}}));
}

struct LineCase {
  const char* name;
  const char* text;
  float width;
  int lines;
};

class LineEstimateTest : public testing::TestWithParam<LineCase> {};

// At font size 20 a narrow character is 10 units wide and a wide (Chinese) one 20.
TEST_P(LineEstimateTest, CountsExplicitBreaksAndWrapsByTheWidthEstimate) {
  EXPECT_EQ(platform::EstimateLineCount(GetParam().text, 20.0f, GetParam().width), GetParam().lines);
}

// A line may fill the width exactly: ten narrow characters make 100, the eleventh wraps. "aaa bbb"
// would need 70 of 60 units, so each word gets its own line. "勇者abcd勇者" breaks as 40, then 40 + 20
// = 60, then the last character alone. "ab勇者" at width 30 gives 20, 20 and 20, since no two pieces
// fit together. The three invalid bytes count 10 each and need two lines at 20. Combining marks
// add nothing, so "e" with three of them still fits into 10.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineEstimateTest,
    testing::Values(LineCase{"EmptyTakesNoLine", "", 100, 0}, LineCase{"ShortLine", "abc", 100, 1},
                    LineCase{"ExplicitBreaks", "a\nb\nc", 100, 3}, LineCase{"TrailingBreakStartsALine", "a\n", 100, 2},
                    LineCase{"WindowsBreaks", "a\r\nb", 100, 2},
                    LineCase{"NarrowCharactersFillTheWidthExactly", "aaaaaaaaaa", 100, 1},
                    LineCase{"OneNarrowCharacterTooMany", "aaaaaaaaaaa", 100, 2},
                    LineCase{"ChineseIsTwiceAsWide", "一二三四五六七八九十", 100, 2},
                    LineCase{"AWordThatDoesNotFitGoesWholeToTheNextLine", "aaa bbb ccc", 60, 3},
                    LineCase{"ASpaceAtTheEdgeIsDropped", "aaaaa bbbbb", 50, 2},
                    LineCase{"AWordWiderThanTheLineIsBrokenBetweenItsLetters", "a bbbbbbbbbbbb", 60, 3},
                    LineCase{"WordsBreakAroundChinese", "勇者abcd勇者", 60, 3},
                    LineCase{"MixedWidths", "ab勇者", 30, 3},
                    LineCase{"ACharacterWiderThanTheLineStillTakesOne", "勇", 5, 1},
                    LineCase{"NoWidthMeansNoWrapping", "一二三四五六七八九十一二三四五六七八九十", 0, 1},
                    LineCase{"InvalidBytesCountAsNarrow", "\xff\xfe\xfd", 20, 2},
                    LineCase{"CombiningMarksTakeNoWidth", "e\xcc\x81\xcc\x81\xcc\x81", 10, 1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TextComponentTest, PreferredSizeComesFromTheEstimateWithoutMarkup) {
  text.fontSize = 20;
  // The tags must not count towards the width, or the results below would be larger.
  text.text = "<color=red>一二三四五六</color>\nab";
  EXPECT_EQ(text.LineCount(100), 3);  // six wide characters wrap after five, then "ab"
  // The second argument gives the height of one line: 3 × 30 = 90.
  EXPECT_FLOAT_EQ(text.PreferredHeight(100, 30), 90.0f);
  text.lineSpacing = 1.5f;
  // Without that argument the line height comes from the font size and spacing: 20 × 1.5 = 30,
  // again for three lines.
  EXPECT_FLOAT_EQ(text.PreferredHeight(100), 90.0f);
  // The widest line before any wrapping: six wide characters of 20 units, against 20 units for
  // "ab".
  EXPECT_FLOAT_EQ(text.PreferredWidth(), 120.0f);
}

}  // namespace
