// The record text tree: every shipped record file reads and writes back to the same bytes, and
// values written by the editor take the content tools' layout.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "editor/record_text.h"

namespace {

// Checks the text form of records in both directions: parsing and formatting shipped files, then
// formatting nodes built by hand. Files are read in binary mode, because newline translation would
// hide a difference that the byte comparison has to show. FormatRecordJson gives the laid-out file
// text with its final newline, FlatJson a single line without one.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RecordText, EveryShippedRecordFileIsWrittenBackByteForByte) {
  const std::filesystem::path mods = std::filesystem::path(STAIRWISE_ASSET_ROOT_FOR_TESTS) / "ModsConfig";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(mods)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string text = ReadFile(entry.path());
    std::string error;
    const std::optional<editor::JsonNode> json = editor::ParseRecordJson(text, error);
    ASSERT_TRUE(json) << entry.path() << ": " << error;
    EXPECT_EQ(editor::FormatRecordJson(*json), text) << entry.path();
    ++files;
  }
  // Without this, a folder holding no record files would pass with nothing compared.
  EXPECT_GT(files, 0);
}

// A number is kept as written: turned into a double and back, 1.50 would lose its zero and 1e3 its
// exponent. The members stay b, a, c, unsorted.
TEST(RecordText, NumbersKeepTheirTextAndMembersTheirOrder) {
  std::string error;
  const std::optional<editor::JsonNode> json = editor::ParseRecordJson(R"({"b": 1.50, "a": -0, "c": 1e3})", error);
  ASSERT_TRUE(json) << error;
  EXPECT_EQ(editor::FlatJson(*json), R"({"b": 1.50, "a": -0, "c": 1e3})");
}

TEST(RecordText, StringsAreEscapedOnlyWhereJsonNeedsIt) {
  const editor::JsonNode text = editor::JsonNode::String("门 \"a\"\\\n\t\x01");
  EXPECT_EQ(editor::FlatJson(text), "\"门 \\\"a\\\"\\\\\\n\\t\\u0001\"");
}

TEST(RecordText, LongValuesBreakOneMemberALineAndElevenRowsOneALine) {
  editor::JsonNode record = editor::JsonNode::Object();
  record.Set("layerIndex", editor::JsonNode::Number(3));
  std::vector<editor::JsonNode> rows(11, editor::JsonNode::String("###########"));
  record.Set("mapRows", editor::JsonNode::Array(rows));
  const std::string text = editor::FormatRecordJson(record);
  // The 38 characters end two spaces into the first row's indent; the next check shows that rows
  // are indented by four.
  EXPECT_EQ(text.substr(0, 38), "{\n  \"layerIndex\": 3,\n  \"mapRows\": [\n  ");
  EXPECT_NE(text.find("    \"###########\",\n    \"###########\""), std::string::npos);
  // The closing brackets share the last row's line instead of taking lines of their own.
  EXPECT_TRUE(text.ends_with("\"###########\" ] }\n"));
}

TEST(RecordText, ShortValuesStayOnOneLineMeasuredInCharacters) {
  editor::JsonNode record = editor::JsonNode::Object();
  // 40 Chinese characters are 120 bytes but 40 characters: one line.
  std::string name;
  for (int i = 0; i < 40; ++i) name += "层";
  record.Set("layerName", editor::JsonNode::String(name));
  EXPECT_EQ(editor::FormatRecordJson(record), "{\"layerName\": \"" + name + "\"}\n");
}

TEST(RecordText, TextThatIsNotJsonIsRefused) {
  std::string error;
  EXPECT_FALSE(editor::ParseRecordJson("{\"a\": }", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
