// Driver scripts with expected states: running the stairwise executable on one and checking every
// "#> PATH = JSON" or "#> PATH has JSON" line of the script against the state lines it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "support/temp_folder.h"

namespace test_support {

namespace fs = std::filesystem;

// Returns the bytes unchanged, without newline translation. A file that cannot be opened reads as
// an empty string.
inline std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A newline at the end adds no extra line, but empty lines in between are kept: "a\n\nb\n" gives
// "a", "" and "b".
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Wraps the text for the shell. Nothing is special inside single quotes except the quote itself,
// so each one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// exitCode stays -1 when the program could not be started or did not exit normally.
struct RunResult {
  int exitCode = -1;
  std::string output;
  std::string errors;
};

// Runs the stairwise executable with the arguments; standard output and error are kept apart.
inline RunResult RunStairwise(const std::vector<std::string>& arguments) {
  test_support::TempFolder scratch("driver-run");
  const fs::path errorsFile = scratch.Path() / "errors.txt";
  std::string command = Quoted(STAIRWISE_EXECUTABLE);
  for (const std::string& argument : arguments) command += " " + Quoted(argument);
  // popen hands back only standard output, so the shell sends standard error to a file, which is
  // read after the program has ended.
  command += " 2>" + Quoted(errorsFile.string());
  RunResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  // Reads to the end of the output before pclose; a program that fills the pipe would otherwise
  // block and never exit.
  for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, read);
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Must be read before returning, because the scratch folder lasts only as long as this function.
  result.errors = ReadFile(errorsFile);
  return result;
}

inline std::string ToJson(const rapidjson::Value& value) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  value.Accept(writer);
  return buffer.GetString();
}

// ---- expectations written in the scripts -----------------------------------------------------

// "#> PATH = JSON" or "#> PATH has JSON" after a state command: about that state line.
struct Expectation {
  // Counted from 1, as an editor shows it, while stateIndex counts the printed states from 0.
  int lineNumber = 0;
  std::size_t stateIndex = 0;
  std::string path;
  bool contains = false;
  std::string json;
};

// Malformed lines are gathered in `problems` instead of failing at once, so reading needs no test
// assertion; CheckExpectations reports the first of them.
struct ScriptExpectations {
  std::size_t stateCount = 0;
  std::vector<Expectation> expectations;
  std::vector<std::string> problems;
};

// Everything from the first '#' is cut off before the words are counted. "state # after the fight"
// is a state command, "state 2" is not, and a "#>" line leaves no words at all.
inline bool IsStateCommand(const std::string& line) {
  std::istringstream words(line.substr(0, line.find('#')));
  std::string first, second;
  return (words >> first) && first == "state" && !(words >> second);
}

// Splits "#> PATH = JSON" or "#> PATH has JSON"; false when the line has another form.
inline bool ParseExpectation(const std::string& line, Expectation& expectation) {
  // Skips the leading "#>". The path and the operator end at white space, so a path cannot contain
  // blanks.
  std::istringstream words(line.substr(2));
  std::string op;
  if (!(words >> expectation.path >> op) || (op != "=" && op != "has")) return false;
  expectation.contains = op == "has";
  // The rest of the line is the JSON, blanks included: "#> hero.name = "a b"" keeps both words.
  // Only the white space in front is dropped.
  std::getline(words >> std::ws, expectation.json);
  return !expectation.json.empty();
}

inline ScriptExpectations ReadExpectations(const std::string& script) {
  ScriptExpectations result;
  const std::vector<std::string> lines = SplitLines(script);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    if (IsStateCommand(lines[i])) {
      ++result.stateCount;
    } else if (lines[i].rfind("#>", 0) == 0) {
      Expectation expectation;
      expectation.lineNumber = static_cast<int>(i) + 1;
      if (!ParseExpectation(lines[i], expectation)) {
        result.problems.push_back(where + "not PATH = JSON or PATH has JSON");
      } else if (result.stateCount == 0) {
        result.problems.push_back(where + "an expectation before any state");
      } else {
        // An expectation belongs to the nearest state command above it: after the second "state"
        // its index is 1. Several expectations may share one state.
        expectation.stateIndex = result.stateCount - 1;
        result.expectations.push_back(std::move(expectation));
      }
    }
  }
  return result;
}

// The value at a path such as hero.cellPos.x, dialogue.options[2] or cell(4,7) (the map entry of
// that cell); nullptr when the state has nothing there.
inline const rapidjson::Value* Find(const rapidjson::Value& state, const std::string& path) {
  int x = 0, y = 0;
  char end = 0;
  // The closing bracket is read with %c because scanf's count does not tell whether a literal
  // after the last number matched. Cells are stored column by column, 11 to a column, so cell(4,7)
  // is entry 4 * 11 + 7 = 51.
  if (std::sscanf(path.c_str(), "cell(%d,%d%c", &x, &y, &end) == 3 && end == ')') {
    const auto index = static_cast<rapidjson::SizeType>(x * 11 + y);
    if (!state.HasMember("map") || !state["map"].IsArray() || index >= state["map"].Size()) return nullptr;
    return &state["map"][index];
  }
  const rapidjson::Value* value = &state;
  std::istringstream segments(path);
  for (std::string segment; std::getline(segments, segment, '.');) {
    // The part before the first bracket is the member name: "options[2]" looks up "options" first,
    // then entry 2 of it.
    const std::string name = segment.substr(0, segment.find('['));
    if (name.empty() || !value->IsObject() || !value->HasMember(name.c_str())) return nullptr;
    value = &(*value)[name.c_str()];
    // Then any number of [N].
    for (std::size_t open = segment.find('['); open != std::string::npos; open = segment.find('[', open + 1)) {
      const std::size_t close = segment.find(']', open);
      const std::string digits = close == std::string::npos ? "" : segment.substr(open + 1, close - open - 1);
      // Only plain digits reach stoul, which would throw on text such as "[]" or "[a]"; these give
      // nullptr like any other path that leads nowhere.
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return nullptr;
      const auto index = static_cast<rapidjson::SizeType>(std::stoul(digits));
      if (!value->IsArray() || index >= value->Size()) return nullptr;
      value = &(*value)[index];
    }
  }
  return value;
}

// With "=" the whole values must be equal; RapidJSON compares objects without regard to member
// order. With "has", a string must contain the expected string, and an array must have an element
// equal to the expected value: [1,2] has 2, but not [2].
inline bool Holds(const rapidjson::Value& actual, const rapidjson::Value& expected, bool contains) {
  if (!contains) return actual == expected;
  if (actual.IsString() && expected.IsString()) {
    return std::string(actual.GetString()).find(expected.GetString()) != std::string::npos;
  }
  if (!actual.IsArray()) return false;
  for (const rapidjson::Value& element : actual.GetArray()) {
    if (element == expected) return true;
  }
  return false;
}

// Every line of the output has to be one JSON state. A line that does not parse fails the test but
// keeps its place in the list, so the states after it still have the right index.
inline std::vector<rapidjson::Document> ParseStates(const std::string& output) {
  std::vector<rapidjson::Document> states;
  for (const std::string& line : SplitLines(output)) {
    states.emplace_back();
    states.back().Parse(line.c_str());
    EXPECT_FALSE(states.back().HasParseError()) << line;
  }
  return states;
}

// Every expectation of the script at scriptPath, checked against the state lines the run printed.
inline void CheckExpectations(const fs::path& scriptPath, const RunResult& run) {
  const std::string name = scriptPath.stem().string();
  // Checked first, so that a crashed run shows its error output instead of a puzzling difference
  // in the number of states.
  ASSERT_EQ(run.exitCode, 0) << name << ": " << run.errors;
  const ScriptExpectations script = ReadExpectations(ReadFile(scriptPath));
  ASSERT_TRUE(script.problems.empty()) << name << ": " << script.problems.front();
  // Without this, a script whose expectations were lost or misspelt as plain comments would pass
  // without checking anything.
  ASSERT_FALSE(script.expectations.empty()) << name << " expects nothing";
  const std::vector<rapidjson::Document> states = ParseStates(run.output);
  // Equal counts also make every stateIndex valid for the lookup below, since each is less than
  // stateCount.
  ASSERT_EQ(states.size(), script.stateCount) << name;
  for (const Expectation& expectation : script.expectations) {
    const std::string where = name + ".txt:" + std::to_string(expectation.lineNumber) + ": " + expectation.path;
    rapidjson::Document expected;
    expected.Parse(expectation.json.c_str());
    if (expected.HasParseError()) {
      ADD_FAILURE() << where << ": the expected value is not JSON: " << expectation.json;
      // Goes on to the next expectation, so one run reports every mismatch of the script.
      continue;
    }
    const rapidjson::Value* actual = Find(states[expectation.stateIndex], expectation.path);
    if (actual == nullptr) {
      ADD_FAILURE() << where << ": the state has no such value";
    } else {
      EXPECT_TRUE(Holds(*actual, expected, expectation.contains))
          << where << (expectation.contains ? " has " : " = ") << expectation.json << ", but it is " << ToJson(*actual);
    }
  }
}

}  // namespace test_support
