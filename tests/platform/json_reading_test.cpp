// Tests of reading JSON with a nesting bound: what reads, what is refused and where.
#include "platform/json_reading.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using platform::JsonReadError;
using platform::kMaxJsonDepth;
using platform::ReadJson;

// 0 inside `depth` arrays, or inside `depth` objects {"a": …}.
std::string Nested(int depth, bool objects) {
  // Nested(2, false) gives [[0]] and Nested(2, true) gives {"a":{"a":0}}: all openings first, then
  // the number, then as many closings.
  std::string text;
  for (int i = 0; i < depth; ++i) text += objects ? "{\"a\":" : "[";
  text += "0";
  text.append(static_cast<std::size_t>(depth), objects ? '}' : ']');
  return text;
}

TEST(JsonReadingTest, ReadsUpToTheBoundAndRefusesDeeperTextWithItsOffset) {
  struct Case {
    const char* name;
    std::string text;
    bool reads;
    std::size_t offset;  // of the refusal, when refused for depth
  };
  // Offsets count from 0, so in a run of 129 brackets the one past the bound of 128 stands at
  // offset 128. In the last case 200 spaces push it to 328, as white space counts in the offset
  // but not in the depth.
  const Case cases[] = {
      {"arrays at the bound", Nested(kMaxJsonDepth, false), true, 0},
      {"objects at the bound", Nested(kMaxJsonDepth, true), true, 0},
      {"arrays one past the bound", Nested(kMaxJsonDepth + 1, false), false, kMaxJsonDepth},
      {"a megabyte of [", std::string(1 << 20, '['), false, kMaxJsonDepth},
      {"a megabyte of {", std::string(1 << 20, '{'), false, kMaxJsonDepth},
      {"brackets inside a text do not nest", "[\"" + std::string(1000, '[') + "\"]", true, 0},
      {"an escaped quote does not end the text", "[\"\\\"" + std::string(1000, '{') + "\"]", true, 0},
      {"closed levels free their depth",
       std::string(200, ' ') + "[" + std::string(300, '[') + std::string(300, ']') + "]", false, 200 + kMaxJsonDepth},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh document, which starts as null, so the check for null below shows
    // that a refused text leaves no half-built value behind.
    rapidjson::Document document;
    JsonReadError error;
    EXPECT_EQ(ReadJson(c.text, document, error), c.reads) << c.name << ": " << error.message;
    if (c.reads) continue;
    EXPECT_EQ(error.message, "nested deeper than 128 levels") << c.name;
    EXPECT_EQ(error.offset, c.offset) << c.name;
    EXPECT_TRUE(document.IsNull()) << c.name;
  }
}

TEST(JsonReadingTest, SiblingsAtTheBoundReadAndTheParsersOwnErrorsKeepTheirMessage) {
  // The outer array is one level and each sibling adds 127, which makes 128. The second sibling
  // reads only if the levels closed by the first are given back.
  const std::string wide = "[" + Nested(kMaxJsonDepth - 1, false) + "," + Nested(kMaxJsonDepth - 1, false) + "]";
  rapidjson::Document document;
  JsonReadError error;
  EXPECT_TRUE(ReadJson(wide, document, error)) << error.message;
  // The text breaks off after five characters, so the parser's own error lies at offset 5, where
  // it looked for a comma or a closing bracket.
  EXPECT_FALSE(ReadJson("[1, 2", document, error));
  EXPECT_NE(error.message.find("Missing a comma"), std::string::npos) << error.message;
  EXPECT_EQ(error.offset, 5u);
}

}  // namespace

namespace {

TEST(JsonReadingTest, AnythingButWhiteSpaceAfterTheValueIsRefusedWithItsOffset) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string text;
    bool reads;
    std::size_t offset;
  };
  // The s suffix keeps the NUL bytes in the text, where a plain literal would end at the first
  // one. The offset is that of the first character that is neither part of the value nor white
  // space: {"a": 1} fills offsets 0 to 7, so the NUL is at 8.
  const Case cases[] = {
      {"white space after the value", "{\"a\": 1}  \n\t", true, 0},
      {"a NUL byte and junk after the value", "{\"a\": 1}\0junk"s, false, 8},
      {"a NUL byte alone after the value", "[1]\0"s, false, 3},
      {"a NUL byte after white space", "[1] \n\0"s, false, 5},
      {"a second value", "[1] [2]", false, 4},
  };
  for (const Case& c : cases) {
    rapidjson::Document document;
    JsonReadError error;
    EXPECT_EQ(ReadJson<rapidjson::kParseValidateEncodingFlag>(c.text, document, error), c.reads) << c.name;
    if (c.reads) continue;
    EXPECT_EQ(error.offset, c.offset) << c.name << ": " << error.message;
    // The value before the junk was complete, yet the document must still end up null.
    EXPECT_TRUE(document.IsNull()) << c.name;
  }
}

}  // namespace
