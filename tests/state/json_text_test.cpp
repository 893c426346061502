// Tests of the stored JSON text: string escaping, and reading escaped strings back.
#include "state/json_text.h"

#include <gtest/gtest.h>

#include "state/game_setting_item.h"
#include "state/save_json.h"

namespace {

// Checks the JSON text layer in both directions, from values to text and from text to a value or
// an error. Each EscapeCase row feeds two tests: one compares the escaped form exactly, the other
// reads that form back. The writer tests cover booleans and fixed decimals. The remaining tests
// pin the error messages for text that is not JSON, is nested too deep or holds another kind of
// value.
struct EscapeCase {
  const char* name;
  std::string text;
  std::string json;
  // Well-formed UTF-8 reads back as itself; repaired bytes read back as U+FFFD.
  bool readsBackUnchanged;
};

class JsonStringTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(JsonStringTest, EscapesEveryCharacterOutsidePrintableAscii) {
  // Starts with text already in the buffer, to show that the function appends and does not
  // overwrite.
  std::string out = "prefix:";
  state::AppendJsonString(out, GetParam().text);
  EXPECT_EQ(out, "prefix:" + GetParam().json);
}

TEST_P(JsonStringTest, ReadsBackWhatWasWritten) {
  std::string json;
  state::AppendJsonString(json, GetParam().text);
  // Written strings may hold only the bytes 32 to 126, so the output does not depend on how a
  // reader decodes other bytes.
  for (unsigned char c : json) ASSERT_TRUE(c >= 32 && c <= 126) << "raw byte " << int{c} << " in " << json;
  const state::JsonReadResult<std::string> read = state::ReadJsonText<std::string>(json);
  ASSERT_TRUE(read) << read.error;
  // Repaired bytes have become U+FFFD and cannot equal the input, so for those rows a successful
  // read is enough.
  if (GetParam().readsBackUnchanged) {
    EXPECT_EQ(*read.value, GetParam().text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonStringTest,
    testing::Values(EscapeCase{"Plain", "Stairwise 1-2 /ok", R"("Stairwise 1-2 /ok")", true},
                    EscapeCase{"Empty", "", R"("")", true},
                    EscapeCase{"QuoteAndBackslash", R"(say "hi" \ there)", R"("say \"hi\" \\ there")", true},
                    EscapeCase{"ShortControlEscapes", "\b\f\n\r\t", R"("\b\f\n\r\t")", true},
                    EscapeCase{"OtherControls", "\x01\x1f", R"("\u0001\u001F")", true},
                    EscapeCase{"NulInside", std::string("a\0b", 3), R"("a\u0000b")", true},
                    EscapeCase{"Delete", "\x7f", R"("\u007F")", true}, EscapeCase{"Latin", "é", R"("\u00E9")", true},
                    EscapeCase{"Chinese", "幸运金币", R"("\u5E78\u8FD0\u91D1\u5E01")", true},
                    EscapeCase{"BeyondBmpAsSurrogatePair", "😀", R"("\uD83D\uDE00")", true},
                    EscapeCase{"LastCharacter", "\xf4\x8f\xbf\xbf", R"("\uDBFF\uDFFF")", true},
                    EscapeCase{"StrayByte", "a\xff", R"("a\uFFFD")", false},
                    EscapeCase{"CutSequence", "\xe5\xb9", R"("\uFFFD\uFFFD")", false},
                    EscapeCase{"EncodedSurrogate", "\xed\xa0\x80", R"("\uFFFD\uFFFD\uFFFD")", false},
                    EscapeCase{"Overlong", "\xc0\xaf", R"("\uFFFD\uFFFD")", false},
                    EscapeCase{"BeyondUnicode", "\xf4\x90\x80\x80", R"("\uFFFD\uFFFD\uFFFD\uFFFD")", false}),
    [](const testing::TestParamInfo<EscapeCase>& testCase) { return std::string(testCase.param.name); });

template <typename T>
std::string Written(const T& value) {
  // A new writer for each call, so the text holds this one value and nothing from earlier calls.
  state::JsonTextWriter writer;
  writer.Write(value);
  return writer.Text();
}

TEST(JsonTextWriterTest, WritesBooleansAsTrueAndFalse) {
  EXPECT_EQ(Written(true), "true");
  EXPECT_EQ(Written(false), "false");
}

TEST(JsonTextWriterTest, WritesFixedDecimalsWithExactlyThatManyDigitsAfterThePoint) {
  struct Case {
    double value;
    int decimals;
    const char* json;
  };
  // Values are rounded, not cut: 2/3 becomes 0.667, and 7.9 with no decimals becomes 8 without a
  // point.
  for (const Case& c : {Case{0.0, 3, "0.000"}, Case{1.5, 3, "1.500"}, Case{2.0 / 3.0, 3, "0.667"},
                        Case{86400.0, 3, "86400.000"}, Case{7.9, 0, "8"}}) {
    EXPECT_EQ(Written(state::JsonFixedDecimals{c.value, c.decimals}), c.json) << c.value;
  }
}

TEST(JsonTextReadTest, TextsThatAreNotOneJsonValueAreUnreadable) {
  // These fail in the parser, before the kind of value matters: an open string, a second value
  // after the first, half a surrogate pair, a raw byte that is not UTF-8, a cut-off literal.
  for (const char* text : {"", "  ", "\"open", "\"a\" \"b\"", "\"\\uD800\"", "\"\xff\"", "nul"}) {
    const state::JsonReadResult<std::string> read = state::ReadJsonText<std::string>(text);
    EXPECT_FALSE(read) << text;
    EXPECT_NE(read.error.find("not JSON at offset"), std::string::npos) << read.error;
  }
}

TEST(JsonTextReadTest, SavesAndSettingsNestedTooDeepAreUnreadable) {
  // 1048576 open brackets that are never closed. The error must name the depth, so reading has to
  // stop at the limit of 128 and not at the missing end.
  const std::string deep(1 << 20, '[');
  // The same depth inside a known member, so the limit has to hold below the top level too.
  const std::string deepInField = R"({"playerAttributes":)" + std::string(1 << 20, '{');
  for (const std::string* text : {&deep, &deepInField}) {
    const state::JsonReadResult<SaveDataModel> save = state::ReadSaveJson(*text);
    EXPECT_FALSE(save);
    EXPECT_NE(save.error.find("nested deeper than 128 levels"), std::string::npos) << save.error;
    const state::JsonReadResult<GameSettings> settings = state::ReadSettingsJson(*text);
    EXPECT_FALSE(settings);
    EXPECT_NE(settings.error.find("nested deeper than 128 levels"), std::string::npos) << settings.error;
  }
}

TEST(JsonTextReadTest, WrongKindNamesWhatWasFound) {
  // "12" is valid JSON, so the failure concerns the kind of value. The message says "the text"
  // because the top value has no member path.
  const state::JsonReadResult<std::string> read = state::ReadJsonText<std::string>("12");
  EXPECT_FALSE(read);
  EXPECT_EQ(read.error, "the text: expected a string, found the number 12");
}

}  // namespace
