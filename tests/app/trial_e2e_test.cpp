// End-to-end play of the fixture mod Trial through the stairwise executable: driver scripts whose expected state values
// are written in them.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "framework/main_game_manager.h"
#include "platform/diagnostic_log.h"
#include "platform/key_value_store.h"
#include "platform/services.h"
#include "state/game_process_manager.h"
#include "state/game_run_time_data.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using QFrame::MainGameManager;

constexpr const char* kAutoSlot = "TrialSaveData0";

fs::path ScriptPath(const std::string& name) {
  return fs::path(STAIRWISE_TEST_FIXTURES).parent_path() / "app" / "e2e" / (name + ".txt");
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct RunResult {
  int exitCode = -1;
  std::string output;
  std::string errors;
};

// Runs the stairwise executable with the arguments; standard output and error are kept apart.
RunResult RunStairwise(const std::vector<std::string>& arguments) {
  test_support::TempFolder scratch("trial-run");
  const fs::path errorsFile = scratch.Path() / "errors.txt";
  std::string command = Quoted(STAIRWISE_EXECUTABLE);
  for (const std::string& argument : arguments) command += " " + Quoted(argument);
  command += " 2>" + Quoted(errorsFile.string());
  RunResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, read);
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.errors = ReadFile(errorsFile);
  return result;
}

// Plays a driver script headless over the test fixtures, saves and settings in dataFolder.
RunResult PlayScript(const std::string& name, const fs::path& dataFolder, unsigned seed = 1) {
  return RunStairwise({"run", "--mods", STAIRWISE_TEST_FIXTURES, "--data", dataFolder.string(), "--seed",
                       std::to_string(seed), ScriptPath(name).string()});
}

std::string ToJson(const rapidjson::Value& value) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  value.Accept(writer);
  return buffer.GetString();
}

// ---- expectations written in the scripts -----------------------------------------------------

// "#> PATH = JSON" or "#> PATH has JSON" after a state command: about that state line.
struct Expectation {
  int lineNumber = 0;
  std::size_t stateIndex = 0;
  std::string path;
  bool contains = false;
  std::string json;
};

struct ScriptExpectations {
  std::size_t stateCount = 0;
  std::vector<Expectation> expectations;
  std::vector<std::string> problems;
};

bool IsStateCommand(const std::string& line) {
  std::istringstream words(line.substr(0, line.find('#')));
  std::string first, second;
  return (words >> first) && first == "state" && !(words >> second);
}

// Splits "#> PATH = JSON" or "#> PATH has JSON"; false when the line has another form.
bool ParseExpectation(const std::string& line, Expectation& expectation) {
  std::istringstream words(line.substr(2));
  std::string op;
  if (!(words >> expectation.path >> op) || (op != "=" && op != "has")) return false;
  expectation.contains = op == "has";
  std::getline(words >> std::ws, expectation.json);
  return !expectation.json.empty();
}

ScriptExpectations ReadExpectations(const std::string& script) {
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
        expectation.stateIndex = result.stateCount - 1;
        result.expectations.push_back(std::move(expectation));
      }
    }
  }
  return result;
}

// The value at a path such as hero.cellPos.x, dialogue.options[2] or cell(4,7) (the map entry of
// that cell); nullptr when the state has nothing there.
const rapidjson::Value* Find(const rapidjson::Value& state, const std::string& path) {
  int x = 0, y = 0;
  char end = 0;
  if (std::sscanf(path.c_str(), "cell(%d,%d%c", &x, &y, &end) == 3 && end == ')') {
    const auto index = static_cast<rapidjson::SizeType>(x * 11 + y);
    if (!state.HasMember("map") || !state["map"].IsArray() || index >= state["map"].Size()) return nullptr;
    return &state["map"][index];
  }
  const rapidjson::Value* value = &state;
  std::istringstream segments(path);
  for (std::string segment; std::getline(segments, segment, '.');) {
    const std::string name = segment.substr(0, segment.find('['));
    if (name.empty() || !value->IsObject() || !value->HasMember(name.c_str())) return nullptr;
    value = &(*value)[name.c_str()];
    // Then any number of [N].
    for (std::size_t open = segment.find('['); open != std::string::npos; open = segment.find('[', open + 1)) {
      const std::size_t close = segment.find(']', open);
      const std::string digits = close == std::string::npos ? "" : segment.substr(open + 1, close - open - 1);
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return nullptr;
      const auto index = static_cast<rapidjson::SizeType>(std::stoul(digits));
      if (!value->IsArray() || index >= value->Size()) return nullptr;
      value = &(*value)[index];
    }
  }
  return value;
}

bool Holds(const rapidjson::Value& actual, const rapidjson::Value& expected, bool contains) {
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

std::vector<rapidjson::Document> ParseStates(const std::string& output) {
  std::vector<rapidjson::Document> states;
  for (const std::string& line : SplitLines(output)) {
    states.emplace_back();
    states.back().Parse(line.c_str());
    EXPECT_FALSE(states.back().HasParseError()) << line;
  }
  return states;
}

// Every expectation of the script, checked against the state lines the run printed.
void CheckExpectations(const std::string& name, const RunResult& run) {
  ASSERT_EQ(run.exitCode, 0) << name << ": " << run.errors;
  const ScriptExpectations script = ReadExpectations(ReadFile(ScriptPath(name)));
  ASSERT_TRUE(script.problems.empty()) << name << ": " << script.problems.front();
  ASSERT_FALSE(script.expectations.empty()) << name << " expects nothing";
  const std::vector<rapidjson::Document> states = ParseStates(run.output);
  ASSERT_EQ(states.size(), script.stateCount) << name;
  for (const Expectation& expectation : script.expectations) {
    const std::string where = name + ".txt:" + std::to_string(expectation.lineNumber) + ": " + expectation.path;
    rapidjson::Document expected;
    expected.Parse(expectation.json.c_str());
    if (expected.HasParseError()) {
      ADD_FAILURE() << where << ": the expected value is not JSON: " << expectation.json;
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

// ---- the scripted routes ---------------------------------------------------------------------

class TrialRouteTest : public testing::TestWithParam<const char*> {
 protected:
  test_support::TempFolder dataFolder{"trial-e2e"};
};

TEST_P(TrialRouteTest, PlaysToEveryExpectedState) {
  CheckExpectations(GetParam(), PlayScript(GetParam(), dataFolder.Path()));
}

INSTANTIATE_TEST_SUITE_P(Scripts, TrialRouteTest,
                         testing::Values("trial_win", "trial_undo_redo", "trial_lose", "trial_autosave",
                                         "trial_chance", "trial_handbook", "trial_tools"),
                         [](const testing::TestParamInfo<const char*>& testCase) {
                           return std::string(testCase.param);
                         });

TEST(TrialSeedTest, TheSameSeedReplaysAChanceRouteExactlyAndAnotherSeedChangesIt) {
  test_support::TempFolder first("trial-seed"), second("trial-seed"), other("trial-seed");
  const RunResult run = PlayScript("trial_chance", first.Path(), 20240501);
  const RunResult again = PlayScript("trial_chance", second.Path(), 20240501);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  EXPECT_EQ(run.output, again.output);

  // The route depends on chance at all: of a few other seeds, one ends elsewhere.
  bool changed = false;
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    test_support::TempFolder folder("trial-seed");
    const RunResult otherRun = PlayScript("trial_chance", folder.Path(), seed);
    ASSERT_EQ(otherRun.exitCode, 0) << otherRun.errors;
    changed = changed || otherRun.output != run.output;
  }
  EXPECT_TRUE(changed);
}

// ---- the automatic slot ----------------------------------------------------------------------

std::optional<std::string> StoredText(const fs::path& dataFolder, const char* key) {
  platform::SqliteKeyValueStore store(platform::StoreFilePath(dataFolder));
  return store.FindString(key);
}

// ---- saving into a slot and loading it in a later run -----------------------------------------

TEST(TrialSaveSlotTest, SlotSevenSavedOnPageTwoGivesTheSavedGameBackInASecondRun) {
  test_support::TempFolder dataFolder("trial-slot");
  CheckExpectations("trial_save", PlayScript("trial_save", dataFolder.Path()));
  const std::optional<std::string> slot = StoredText(dataFolder.Path(), "TrialSaveData7");
  ASSERT_TRUE(slot.has_value());
  rapidjson::Document save;
  save.Parse(slot->c_str());
  ASSERT_FALSE(save.HasParseError());
  EXPECT_EQ(save["playerAttributes"]["yellowKey"].GetInt(), 0);
  ASSERT_TRUE(save["photo"].IsString());
  EXPECT_GT(save["photo"].GetStringLength(), 0u);
  // Only slot 7 was written by hand.
  for (int other : {1, 2, 5, 6, 8, 12, 15}) {
    EXPECT_FALSE(StoredText(dataFolder.Path(), ("TrialSaveData" + std::to_string(other)).c_str())) << other;
  }
  CheckExpectations("trial_load", PlayScript("trial_load", dataFolder.Path()));
}

// A game scene over the fixtures and a data folder, with its headless driver.
class InProcessGame {
 public:
  explicit InProcessGame(const fs::path& dataFolder)
      : game_(std::string(STAIRWISE_TEST_FIXTURES), dataFolder.string()) {
    platform::DiagnosticLog::SetEcho(false);
    loaded_ = game_.Load();
    if (loaded_) driver_ = std::make_unique<stairwise::HeadlessDriver>(game_);
  }
  bool Loaded() const { return loaded_; }
  stairwise::GameScene& Game() { return game_; }

  // Runs driver commands; returns the state lines they printed, or fails the test.
  std::vector<rapidjson::Document> Run(const std::string& commands) {
    std::istringstream input(commands);
    std::ostringstream output, errors;
    EXPECT_EQ(driver_->Run(input, output, errors), 0) << errors.str();
    return ParseStates(output.str());
  }

 private:
  stairwise::GameScene game_;
  bool loaded_ = false;
  std::unique_ptr<stairwise::HeadlessDriver> driver_;
};

TEST(TrialAutoSaveTest, TheClimbWritesTheNewFloorToTheAutomaticSlotAndLoadingItShowsThatFloor) {
  test_support::TempFolder dataFolder("trial-autosave");
  const RunResult run = PlayScript("trial_autosave", dataFolder.Path());
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<rapidjson::Document> states = ParseStates(run.output);
  ASSERT_FALSE(states.empty());
  const rapidjson::Value& arrived = states.back();

  // The slot in the store file holds the state the hero arrived in.
  const std::optional<std::string> slot = StoredText(dataFolder.Path(), kAutoSlot);
  ASSERT_TRUE(slot.has_value());
  rapidjson::Document save;
  save.Parse(slot->c_str());
  ASSERT_FALSE(save.HasParseError());
  EXPECT_EQ(save["playerAttributes"], arrived["hero"]);
  EXPECT_EQ(save["vkPlayerFlags"], arrived["flags"]);
  EXPECT_EQ(save["mapDatas"]["2"], arrived["map"]);
  const rapidjson::Value& firstFloor = save["mapDatas"]["1"];
  EXPECT_EQ(firstFloor[4 * 11 + 7].GetInt(), 0);  // both guards and the gate are gone
  EXPECT_EQ(firstFloor[6 * 11 + 7].GetInt(), 0);
  EXPECT_EQ(firstFloor[5 * 11 + 7].GetInt(), 0);
  ASSERT_TRUE(save["photo"].IsString());
  EXPECT_GT(save["photo"].GetStringLength(), 0u);
  ASSERT_TRUE(save["saveDate"].IsString());

  // A later session on the same data folder: a new game, then the slot loaded over it.
  InProcessGame session(dataFolder.Path());
  ASSERT_TRUE(session.Loaded());
  ASSERT_EQ(session.Run("start Trial\nstate\n").back()["floor"].GetInt(), 1);
  GameRunTimeData& data = MainGameManager::Get<GameRunTimeData>();
  MainGameManager::Get<GameProcessManager>().LoadGame(data.Load(kAutoSlot));
  const std::vector<rapidjson::Document> loaded = session.Run("settle\nstate\n");
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0]["floor"].GetInt(), 2);
  EXPECT_EQ(loaded[0]["hero"], arrived["hero"]);
  EXPECT_EQ(loaded[0]["map"], arrived["map"]);
  EXPECT_EQ(loaded[0]["flags"], arrived["flags"]);
  const auto& firstFloorLoaded = data.mapDatas.At(1);
  ASSERT_TRUE(firstFloorLoaded);
  EXPECT_EQ((*firstFloorLoaded)[5 * 11 + 7], 0);
}

TEST(TrialAutoSaveTest, TheSlotIsWrittenOneFrameAfterTheNewFloorIsShown) {
  test_support::TempFolder dataFolder("trial-autosave-frame");
  // The autosave script up to the tap on the stairs of the first floor.
  std::string climb;
  for (const std::string& line : SplitLines(ReadFile(ScriptPath("trial_autosave")))) {
    if (line.rfind("tap 5 9", 0) == 0) break;
    climb += line + "\n";
  }
  InProcessGame session(dataFolder.Path());
  ASSERT_TRUE(session.Loaded());
  session.Run(climb + "tap 5 9\n");
  GameRunTimeData& data = MainGameManager::Get<GameRunTimeData>();
  platform::Scene& scene = session.Game().GetScene();
  for (int frame = 0; frame < 120 && data.playerAttributes.layer != 2; ++frame) {
    EXPECT_FALSE(platform::Services::Store().HasKey(kAutoSlot)) << "frame " << frame;
    scene.Step(1.0f / 60.0f);
  }
  ASSERT_EQ(data.playerAttributes.layer, 2);
  EXPECT_FALSE(platform::Services::Store().HasKey(kAutoSlot));
  scene.Step(1.0f / 60.0f);
  EXPECT_TRUE(platform::Services::Store().HasKey(kAutoSlot));
}

// ---- the content check -----------------------------------------------------------------------

TEST(TrialCheckTest, TheFixtureAndTheSharedModPassTheCheck) {
  const RunResult check = RunStairwise({"check", "--mods", STAIRWISE_TEST_FIXTURES, "Trial", "Common"});
  EXPECT_EQ(check.exitCode, 0) << check.output << check.errors;
  EXPECT_EQ(check.output, "");
  EXPECT_NE(check.errors.find("no problems (Trial, Common)"), std::string::npos) << check.errors;
}

}  // namespace
