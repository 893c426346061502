// The script reference of docs/modding.md against the game's own tables: every event type, condition
// type and text function documented, each example reading as what its row names.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/game_scene.h"
#include "framework/main_game_manager.h"
#include "platform/diagnostic_log.h"
#include "script/event_parser.h"
#include "script/script_reader.h"
#include "script/script_types.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGuide = fs::path(STAIRWISE_TOOLS_FOR_TESTS).parent_path() / "docs" / "modding.md";

// One row of a reference table: the name in its first column and its cells.
struct Row {
  std::string name;
  std::vector<std::string> cells;
};

// The text of the first code span of a cell ("" when it has none).
std::string CodeOf(const std::string& cell) {
  const std::size_t open = cell.find('`');
  const std::size_t close = open == std::string::npos ? open : cell.find('`', open + 1);
  return close == std::string::npos ? std::string() : cell.substr(open + 1, close - open - 1);
}

// The rows of the table under the heading `heading` of the guide, keyed by their name.
std::map<std::string, Row> TableUnder(const std::string& heading) {
  std::ifstream in(kGuide);
  std::map<std::string, Row> rows;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("#")) {
      inside = line == heading;
      continue;
    }
    if (!inside || !line.starts_with("| `")) continue;
    Row row;
    std::string cell;
    // Cells are split at '|' outside code spans; "\|" is a pipe inside a cell.
    bool code = false;
    for (std::size_t i = 1; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '`') code = !code;
      if (c == '|' && !code && line[i - 1] != '\\') {
        row.cells.push_back(cell);
        cell.clear();
      } else {
        cell += c;
      }
    }
    row.name = CodeOf(row.cells.front());
    rows.emplace(row.name, row);
  }
  return rows;
}

template <typename Type>
std::vector<std::string> EnumNames() {
  std::vector<std::string> names;
  for (const auto& entry : model::EnumTraits<Type>::entries) names.emplace_back(entry.name);
  return names;
}

std::vector<std::string> Keys(const std::map<std::string, Row>& rows) {
  std::vector<std::string> names;
  for (const auto& [name, row] : rows) names.push_back(name);
  return names;
}

TEST(ScriptReferenceTest, EveryEventTypeIsDocumentedWithAnExampleOfItsType) {
  const std::map<std::string, Row> rows = TableUnder("### Event types");
  EXPECT_THAT(Keys(rows), testing::UnorderedElementsAreArray(EnumNames<EventType>()));
  for (const auto& [name, row] : rows) {
    SCOPED_TRACE(name);
    ASSERT_EQ(row.cells.size(), 4u);
    EXPECT_FALSE(row.cells[2].find_first_not_of(' ') == std::string::npos) << "no meaning";
    const EventArgs example = script::ReadEvent(CodeOf(row.cells[3]));
    EXPECT_EQ(model::EnumNameView(example.type), name);
    EXPECT_EQ(EventParser::EventHandlerCount(example.type), 1);
  }
}

TEST(ScriptReferenceTest, EveryConditionTypeIsDocumentedWithAnExampleOfItsType) {
  const std::map<std::string, Row> rows = TableUnder("### Condition types");
  EXPECT_THAT(Keys(rows), testing::UnorderedElementsAreArray(EnumNames<ConditionType>()));
  for (const auto& [name, row] : rows) {
    SCOPED_TRACE(name);
    ASSERT_EQ(row.cells.size(), 4u);
    const ConditionArgs example = script::ReadCondition(CodeOf(row.cells[3]));
    EXPECT_EQ(model::EnumNameView(example.type), name);
    EXPECT_EQ(EventParser::ConditionHandlerCount(example.type), 1);
  }
}

TEST(ScriptReferenceTest, EveryTextFunctionOfTheGameIsDocumentedWithAnExampleCallingIt) {
  platform::DiagnosticLog::SetEcho(false);
  test_support::TempFolder data("script-reference");
  stairwise::GameScene game(std::string(STAIRWISE_TEST_FIXTURES), data.Path().string());
  ASSERT_TRUE(game.Load());
  const std::vector<std::string> functions =
      QFrame::MainGameManager::GetIn<EventParser>(game.Runtime()).TextFunctionNames();
  ASSERT_THAT(functions, testing::Not(testing::IsEmpty()));
  const std::map<std::string, Row> rows = TableUnder("### Text functions");
  EXPECT_THAT(Keys(rows), testing::UnorderedElementsAreArray(functions));
  for (const auto& [name, row] : rows) {
    ASSERT_EQ(row.cells.size(), 4u) << name;
    EXPECT_THAT(CodeOf(row.cells[3]), testing::HasSubstr("[" + name)) << name;
  }
}

}  // namespace
