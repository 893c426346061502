// Tests of the undo history of GameRunTimeData: snapshots, the cursor, Undo and Redo, played as sequences.
#include "state/game_run_time_data.h"

#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene.h"
#include "state/save_json.h"
#include "state/support/state_test_support.h"

namespace {

using testing::ElementsAre;

// States are told apart by the hero's hit points.
const std::map<std::string, std::int32_t> kStateHp = {{"L0", 100},  {"L1", 101},  {"L2", 102}, {"L3", 103},
                                                      {"L1'", 111}, {"L2'", 112}, {"L3'", 113}};

// Turns hit points back into a label, which works because every label has its own number. An
// unlisted number comes back as text such as "hp 50", so a failing comparison shows it instead of
// throwing.
std::string StateOfHp(std::int32_t hp) {
  for (const auto& [label, value] : kStateHp) {
    if (value == hp) return label;
  }
  return "hp " + std::to_string(hp);
}

// One action and what must hold after it. Actions: "battle X" and "door X" take a snapshot of
// the live state and then make X live; "load X" loads a save slot holding X; "undo"; "redo".
struct Step {
  // Split by Perform into a verb and, for some verbs, a label from kStateHp.
  std::string action;
  // The whole history after the action, oldest entry first.
  std::vector<std::string> list;
  // The expected autoSaveCount. When it equals the length of the list, the live state is not in
  // the list yet; otherwise it is the index of the live state.
  std::int32_t cursor;
  std::string live;
  // Filled in only for an undo or redo that cannot move. The default lets the other rows leave it
  // out, and an empty text on undo or redo means that the step must succeed.
  std::string logLine = {};
};

// One played game: all steps run on the same data, so each row builds on the result of the one
// before it.
struct Sequence {
  const char* name;
  std::int32_t capacity;
  std::vector<Step> steps;
};

// Plays each sequence on a component of its own and records its log lines and sounds through the
// hooks instead of real output.
class AutoSaveSequenceTest : public state_test::StoreTest, public testing::WithParamInterface<Sequence> {
 protected:
  platform::Scene scene;
  // The scene owns the component and has to be declared first, because members are initialized in
  // the order of their declaration.
  GameRunTimeData& data = *scene.Root().CreateChild("GameRunTimeData").AddComponent<GameRunTimeData>();
  std::vector<std::string> logLines;
  std::vector<std::string> sounds;

  // Sets the capacity before anything is recorded. The hooks copy each text, because a string_view
  // does not keep its characters alive.
  void SetUp() override {
    StoreTest::SetUp();
    data.maxAutoSaveCount = GetParam().capacity;
    data.logLine = [this](std::string_view line) { logLines.emplace_back(line); };
    data.playSound = [this](std::string_view sound) { sounds.emplace_back(sound); };
    // Floor 1 as an 11 by 11 grid of zeros, so that a snapshot has a stored floor to carry.
    data.mapDatas.Add(1, std::make_shared<std::vector<std::int32_t>>(121, 0));
    MakeLive("L0");
  }

  // Only the hit points change; at() throws for a label that is missing from the table, so a
  // typing mistake cannot pass as a state.
  void MakeLive(const std::string& label) { data.playerAttributes.hp = kStateHp.at(label); }

  // Without a space find returns npos, so the verb is the whole text and the target stays empty.
  // "battle L1" splits into "battle" and "L1".
  void Perform(const std::string& action) {
    const std::string verb = action.substr(0, action.find(' '));
    const std::string target = action.size() > verb.size() ? action.substr(verb.size() + 1) : "";
    if (verb == "battle" || verb == "door") {
      // The snapshot is taken before the new state becomes live, so the history holds what the
      // hero was before the step. In the other order undo would lead back to the state just
      // reached.
      data.AddList(data.GenerateSaveDataJson(false), false);
      MakeLive(target);
    } else if (verb == "load") {
      // Loading a slot starts a new history; entries of the earlier game must not be reachable by
      // undo afterwards.
      data.CleanAutoList();
      SaveDataModel slot;
      slot.playerAttributes.hp = kStateHp.at(target);
      data.SetData(slot);
    } else if (verb == "undo") {
      data.Undo();
    } else if (verb == "redo") {
      data.Redo();
    } else {
      FAIL() << "unknown action " << action;
    }
  }

  // Reads every entry back from its JSON, so the text that is stored is tested too. An entry that
  // fails to parse becomes "unreadable" and keeps its place in the list.
  std::vector<std::string> ListStates() const {
    std::vector<std::string> states;
    for (const std::string& entry : data.autoSaveList) {
      const state::JsonReadResult<SaveDataModel> read = state::ReadSaveJson(entry);
      states.push_back(read ? StateOfHp(read.value->playerAttributes.hp) : "unreadable");
      if (read) {
        // The snapshots are made with the argument false and must not carry a photo.
        EXPECT_EQ(read.value->photo, std::nullopt);
      }
    }
    return states;
  }
};

// Checks the list, the cursor, the live state, the log and the sounds after every single action,
// so a failure points to the first step that went wrong.
TEST_P(AutoSaveSequenceTest, ListCursorAndLiveStateAfterEachAction) {
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE("after \"" + step.action + "\"");
    // Cleared for each step, so the comparisons below see only what this action produced.
    logLines.clear();
    sounds.clear();
    Perform(step.action);

    EXPECT_EQ(ListStates(), step.list);
    EXPECT_EQ(data.autoSaveCount, step.cursor);
    EXPECT_EQ(StateOfHp(data.playerAttributes.hp), step.live);
    // Derived from the row: an undo or redo without an expected refusal must have moved. Battles,
    // doors and loads count as not moved and must stay silent.
    const bool moved = (step.action == "undo" || step.action == "redo") && step.logLine.empty();
    // A step that moved says so; one that could not says why.
    std::vector<std::string> expectedLog;
    if (moved) expectedLog.emplace_back(step.action == "undo" ? "已撤销一步" : "已重做一步");
    if (!step.logLine.empty()) expectedLog.push_back(step.logLine);
    EXPECT_EQ(logLines, expectedLog);
    // The loading sound belongs to a successful move only; a refused one plays nothing.
    EXPECT_EQ(sounds, moved ? std::vector<std::string>{"Audio/SE/Load"} : std::vector<std::string>{});
  }
}

// An undo from the newest state first appends that state, so redo can come back to it, and then
// steps back. At capacity 3 with [L1, L1', L2'] and L3' live, appending makes four entries, L1
// drops out, and the cursor lands on index 1, L2'. A battle after an undo cuts the list from the
// cursor on: at L1 in [L0, L1, L2] only L0 stays, L1 is stored again, and L2 is gone.
INSTANTIATE_TEST_SUITE_P(Sequences, AutoSaveSequenceTest,
                         testing::Values(Sequence{"WorkedSequence",
                                                  3,
                                                  {
                                                      {"battle L1", {"L0"}, 1, "L1"},
                                                      {"battle L2", {"L0", "L1"}, 2, "L2"},
                                                      {"undo", {"L0", "L1", "L2"}, 1, "L1"},
                                                      {"undo", {"L0", "L1", "L2"}, 0, "L0"},
                                                      {"undo", {"L0", "L1", "L2"}, 0, "L0", "没有可以撤销的步骤"},
                                                      {"redo", {"L0", "L1", "L2"}, 1, "L1"},
                                                      {"door L1'", {"L0", "L1"}, 2, "L1'"},
                                                      {"battle L2'", {"L0", "L1", "L1'"}, 3, "L2'"},
                                                      {"battle L3'", {"L1", "L1'", "L2'"}, 3, "L3'"},
                                                      {"undo", {"L1'", "L2'", "L3'"}, 1, "L2'"},
                                                      {"redo", {"L1'", "L2'", "L3'"}, 2, "L3'"},
                                                      {"redo", {"L1'", "L2'", "L3'"}, 2, "L3'", "没有可以重做的步骤"},
                                                  }},
                                         Sequence{"NothingToWalkInANewGame",
                                                  3,
                                                  {
                                                      {"undo", {}, 0, "L0", "没有可以撤销的步骤"},
                                                      {"redo", {}, 0, "L0", "没有可以重做的步骤"},
                                                  }},
                                         Sequence{"OneBattleUndoRedoUndo",
                                                  5,
                                                  {
                                                      {"battle L1", {"L0"}, 1, "L1"},
                                                      {"redo", {"L0"}, 1, "L1", "没有可以重做的步骤"},
                                                      {"undo", {"L0", "L1"}, 0, "L0"},
                                                      {"redo", {"L0", "L1"}, 1, "L1"},
                                                      {"undo", {"L0", "L1"}, 0, "L0"},
                                                  }},
                                         Sequence{"ANewStepAfterUndoDropsTheFuture",
                                                  5,
                                                  {
                                                      {"battle L1", {"L0"}, 1, "L1"},
                                                      {"battle L2", {"L0", "L1"}, 2, "L2"},
                                                      {"undo", {"L0", "L1", "L2"}, 1, "L1"},
                                                      {"battle L2'", {"L0", "L1"}, 2, "L2'"},
                                                      {"redo", {"L0", "L1"}, 2, "L2'", "没有可以重做的步骤"},
                                                      {"undo", {"L0", "L1", "L2'"}, 1, "L1"},
                                                  }},
                                         Sequence{"BeyondCapacityTheOldestGoFirst",
                                                  2,
                                                  {
                                                      {"battle L1", {"L0"}, 1, "L1"},
                                                      {"battle L2", {"L0", "L1"}, 2, "L2"},
                                                      {"battle L3", {"L1", "L2"}, 2, "L3"},
                                                      {"undo", {"L2", "L3"}, 0, "L2"},
                                                      {"undo", {"L2", "L3"}, 0, "L2", "没有可以撤销的步骤"},
                                                      {"redo", {"L2", "L3"}, 1, "L3"},
                                                  }},
                                         Sequence{"LoadingASlotEmptiesTheHistory",
                                                  3,
                                                  {
                                                      {"battle L1", {"L0"}, 1, "L1"},
                                                      {"battle L2", {"L0", "L1"}, 2, "L2"},
                                                      {"load L0", {}, 0, "L0"},
                                                      {"undo", {}, 0, "L0", "没有可以撤销的步骤"},
                                                  }}),
                         [](const testing::TestParamInfo<Sequence>& testCase) {
                           // GoogleTest accepts only letters, digits and underscores here, which
                           // is why the sequence names have no spaces.
                           return std::string(testCase.param.name);
                         });

// Leaves the hooks unset and the capacity at its default, so each test below sets just what it
// needs.
class AutoSaveTest : public state_test::StoreTest {
 protected:
  platform::Scene scene;
  GameRunTimeData& data = *scene.Root().CreateChild("GameRunTimeData").AddComponent<GameRunTimeData>();
};

// Undo stores the live 50 behind the 100 and passes the record with 100 to the hook; redo then
// passes the 50. The history moves its cursor by itself, whatever the hook does with the record.
TEST_F(AutoSaveTest, UndoGoesThroughTheLoadGameHook) {
  data.playerAttributes.hp = 100;
  data.AddList(data.GenerateSaveDataJson(false), false);
  data.playerAttributes.hp = 50;
  std::vector<std::int32_t> loaded;
  data.loadGame = [&](const SaveDataModel& record) { loaded.push_back(record.playerAttributes.hp); };

  data.Undo();
  EXPECT_THAT(loaded, ElementsAre(100));
  EXPECT_EQ(data.playerAttributes.hp, 50);  // the hook, not SetData, decides what becomes live
  EXPECT_EQ(data.autoSaveCount, 0);
  data.Redo();
  EXPECT_THAT(loaded, ElementsAre(100, 50));
}

// With no logLine hook the refusal must still be reported, at level Info and not as an error.
TEST_F(AutoSaveTest, WithoutHooksTheLineGoesToTheDiagnosticLog) {
  data.Undo();
  EXPECT_TRUE(Logged(platform::LogLevel::Info, "没有可以撤销的步骤"));
  data.Redo();
  EXPECT_TRUE(Logged(platform::LogLevel::Info, "没有可以重做的步骤"));
}

// After the first call the cursor is 1, one past the only entry. The second call keeps it there,
// so it now names the new entry at index 1.
TEST_F(AutoSaveTest, KeepCountLeavesTheCursorOnTheNewEntry) {
  data.AddList("{}", false);
  data.AddList("{}", true);
  EXPECT_EQ(data.autoSaveList.size(), 2u);
  EXPECT_EQ(data.autoSaveCount, 1);
  // Drops the entries from the cursor on: with the cursor at 1 only the entry at index 0 remains.
  data.Cut();
  EXPECT_EQ(data.autoSaveList.size(), 1u);
  data.CleanAutoList();
  EXPECT_TRUE(data.autoSaveList.empty());
  EXPECT_EQ(data.autoSaveCount, 0);
}

// Undo from the newest state needs room for both that state and the one before it. With room for
// one, the 102 would push out everything it could go back to. At 2 the list [100, 101] becomes
// [101, 102], and undo loads 101.
TEST_F(AutoSaveTest, ACapacityBelowTwoIsRaisedBeforeUse) {
  data.maxAutoSaveCount = 1;
  data.playerAttributes.hp = 100;
  data.AddList(data.GenerateSaveDataJson(false), false);
  data.playerAttributes.hp = 101;
  data.AddList(data.GenerateSaveDataJson(false), false);
  EXPECT_EQ(data.maxAutoSaveCount, 2);
  // The correction is not silent: the error names the value that was refused.
  EXPECT_TRUE(Logged(platform::LogLevel::Error, "maxAutoSaveCount 1 is below 2"));
  data.playerAttributes.hp = 102;
  data.Undo();
  EXPECT_EQ(data.playerAttributes.hp, 101);
}

// An empty JSON object is a readable record that counts as empty. Index 1 with one entry and index
// -1 both throw out_of_range.
TEST_F(AutoSaveTest, LoadAutoRefusesPositionsOutsideTheList) {
  data.AddList("{}", false);
  EXPECT_TRUE(data.LoadAuto(0).IsEmpty());
  EXPECT_THROW(data.LoadAuto(1), std::out_of_range);
  EXPECT_THROW(data.LoadAuto(-1), std::out_of_range);
  data.AddList("{broken", false);
  // The position is valid by now, so the failure has to be about the content and comes as a
  // different exception than a wrong index.
  EXPECT_THROW(data.LoadAuto(1), UnreadableSaveError);
}

}  // namespace
