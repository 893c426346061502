// The examples of docs/modding.md: each is part of a file under docs/examples/, and those files pass check --strict.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/content_check.h"
#include "platform/diagnostic_log.h"

namespace {

namespace fs = std::filesystem;

// The docs folder is taken as a sibling of the macro's path: /src/tools gives /src/docs, but a
// trailing slash would give /src/tools/docs.
const fs::path kDocs = fs::path(STAIRWISE_TOOLS_FOR_TESTS).parent_path() / "docs";
constexpr std::string_view kMarker = "<!-- example: ";

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lets a block match its file despite other indentation or line ends. Blanks inside JSON strings
// go too, so "a b" and "ab" compare equal.
std::string WithoutBlanks(const std::string& text) {
  std::string kept;
  for (const char c : text) {
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') kept += c;
  }
  return kept;
}

// A ```json block of the guide and the example file its marker names ("" without a marker).
struct Example {
  int line = 0;
  std::string file;
  std::string text;
};

std::vector<Example> JsonBlocks() {
  std::istringstream guide(ReadText(kDocs / "modding.md"));
  std::vector<Example> blocks;
  std::string previous;
  int number = 0;
  for (std::string line; std::getline(guide, line);) {
    ++number;
    if (line != "```json") {
      // Holds only the line directly above a fence, so even an empty line between marker and block
      // loses the file name.
      previous = line;
      continue;
    }
    Example example{number, {}, {}};
    if (previous.starts_with(kMarker) && previous.ends_with(" -->")) {
      // The 4 is the length of " -->": a marker line of 24 characters leaves 24 - 14 - 4 = 6, as
      // in "a.json".
      example.file = previous.substr(kMarker.size(), previous.size() - kMarker.size() - 4);
    }
    for (std::string inside; std::getline(guide, inside) && inside != "```";) {
      ++number;
      example.text += inside + "\n";
    }
    blocks.push_back(example);
    // Keeps a block that follows at once from inheriting this marker.
    previous.clear();
  }
  return blocks;
}

TEST(DocsExamplesTest, EveryJsonExampleOfTheGuideIsPartOfAnExampleFile) {
  const std::vector<Example> blocks = JsonBlocks();
  // A guide that cannot be opened reads as empty text, and without this the loop would pass having
  // checked nothing.
  ASSERT_THAT(blocks, testing::Not(testing::IsEmpty()));
  for (const Example& example : blocks) {
    SCOPED_TRACE("docs/modding.md line " + std::to_string(example.line));
    ASSERT_FALSE(example.file.empty()) << "no <!-- example: FILE --> line above the block";
    const fs::path file = kDocs / "examples" / example.file;
    ASSERT_TRUE(fs::exists(file)) << file;
    const std::string text = ReadText(file);
    EXPECT_NE(WithoutBlanks(text).find(WithoutBlanks(example.text)), std::string::npos) << file;
    rapidjson::Document document;
    // The whole file is parsed, not the block, which may be a fragment that is no JSON document by
    // itself.
    EXPECT_FALSE(document.Parse(text.c_str()).HasParseError()) << file << " is not JSON";
  }
}

TEST(DocsExamplesTest, TheExampleModPassesTheStrictCheck) {
  platform::DiagnosticLog::SetEcho(false);
  const stairwise::ContentCheckReport report =
      stairwise::RunContentCheckReport({"Examples"}, (kDocs / "examples").string());
  EXPECT_THAT(report.problems, testing::IsEmpty());
  EXPECT_THAT(report.warnings, testing::IsEmpty());
}

}  // namespace
