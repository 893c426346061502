// Tests of reading event and condition texts: types, every argument kind, ignored members, errors.
#include "script/script_reader.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "model/number_text.h"
#include "script/script_error.h"

namespace {

using platform::Vector2Int;

// Sets the type and leaves the other fields at their EventArgs defaults. Comparing with such a
// value therefore also proves that an absent or ignored member changed nothing.
EventArgs Event(EventType type) {
  EventArgs args;
  args.type = type;
  return args;
}

// The text is also printed when a case fails, because a parameterised case is otherwise known only
// by its index.
struct EventCase {
  const char* text;
  EventArgs expected;
};

class ReadEventTest : public testing::TestWithParam<EventCase> {};

// Compares the whole EventArgs, so a value decoded into the wrong field fails as surely as a wrong
// value.
TEST_P(ReadEventTest, DecodesEachArgumentByItsKind) {
  EXPECT_EQ(script::ReadEvent(GetParam().text), GetParam().expected) << GetParam().text;
}

// Takes args by value, so the lambda edits a private copy and one expression can give both the
// base event and its changes.
EventArgs With(EventArgs args, auto change) {
  change(args);
  return args;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ReadEventTest,
    testing::Values(
        EventCase{R"({"eventType":"AddHP"})", Event(EventType::AddHP)},
        EventCase{R"({"eventType":"LoseGame"})", Event(EventType::LoseGame)},
        EventCase{R"({"eventType":"9"})", Event(EventType::Clean)},
        // A number that names no type is read; running it does nothing.
        EventCase{R"({"eventType":"77"})", Event(static_cast<EventType>(77))},
        EventCase{R"({"eventType":"AddHP","Value":" -12 ","Value2":"+7"})",
                  With(Event(EventType::AddHP), [](EventArgs& a) { a.Value = -12, a.Value2 = 7; })},
        EventCase{R"({"eventType":"AddHP","Value":"-2147483648","Value2":"2147483647"})",
                  With(Event(EventType::AddHP), [](EventArgs& a) { a.Value = INT32_MIN, a.Value2 = INT32_MAX; })},
        EventCase{R"({"eventType":"AddHP","FloatValue":"1.5e2","Delay":"0.25"})",
                  With(Event(EventType::AddHP), [](EventArgs& a) { a.FloatValue = 150.0f, a.Delay = 0.25f; })},
        EventCase{R"({"eventType":"AddHP","Switch":"True","Switch2":"tRUE"})",
                  With(Event(EventType::AddHP), [](EventArgs& a) { a.Switch = true, a.Switch2 = true; })},
        EventCase{R"({"eventType":"AddHP","Switch":"FALSE","Switch2":"false"})", Event(EventType::AddHP)},
        EventCase{R"({"eventType":"Move","Pos":"3,4,9","PosEnd":" 10 , -1 "})",
                  With(Event(EventType::Move),
                       [](EventArgs& a) {
                         // Only the first two parts make a cell, so the 9 of "3,4,9" is dropped.
                         // Spaces around each part are skipped: " 10 , -1 " gives (10, -1).
                         a.Pos = {3, 4}, a.PosEnd = {10, -1};
                       })},
        EventCase{R"({"eventType":"Move","Pos":"-2,-2,"})", With(Event(EventType::Move),
                                                                 [](EventArgs& a) {
                                                                   // The trailing comma leaves an empty third part,
                                                                   // which is not read and so is no error. "-2,-2,"
                                                                   // still gives (-2, -2).
                                                                   a.Pos = {-2, -2};
                                                                 })},
        EventCase{R"({"eventType":"AddPlayerFlags","Key":"黄钥匙","Str":""})",
                  With(Event(EventType::AddPlayerFlags), [](EventArgs& a) { a.Key = "黄钥匙"; })},
        EventCase{R"({"eventType":"ShowLog","Str":"a \"quoted\" \\ line\n"})",
                  With(Event(EventType::ShowLog), [](EventArgs& a) { a.Str = "a \"quoted\" \\ line\n"; })},
        // Keys are matched exactly: these are not arguments and are ignored.
        EventCase{R"({"eventType":"AddHP","value":"5","VALUE":"x","Note":"anything"})", Event(EventType::AddHP)},
        // WaitMove is kept as written and read by the runner after the delay.
        EventCase{R"({"eventType":"AddHP","WaitMove":"maybe"})",
                  With(Event(EventType::AddHP), [](EventArgs& a) { a.WaitMove = "maybe"; })},
        // Numbers and booleans of hand-written texts count as their JSON text.
        EventCase{
            R"({"eventType":"AddHP","Value":200,"Switch2":true,"FloatValue":0.5})",
            With(Event(EventType::AddHP), [](EventArgs& a) { a.Value = 200, a.Switch2 = true, a.FloatValue = 0.5f; })},
        // Of two members with the same key the last one counts.
        EventCase{R"({"eventType":"AddHP","Value":"1","Value":"2"})",
                  With(Event(EventType::AddHP), [](EventArgs& a) { a.Value = 2; })}));

class UnreadableEventTest : public testing::TestWithParam<const char*> {};

// Whatever step fails, be it the JSON, the type or an argument, the caller must be able to catch
// it as ScriptError.
TEST_P(UnreadableEventTest, IsAScriptError) { EXPECT_THROW(script::ReadEvent(GetParam()), ScriptError) << GetParam(); }

// Type names and switches are matched without trimming, unlike numbers: "AddHP " and " true" fail
// where " -12 " was read. A switch may vary in case, a type name may not. 2147483648 is one more
// than INT32_MAX and must be refused, not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnreadableEventTest,
    testing::Values("", "not json", "[]", R"("AddHP")", R"({"eventType":"AddHP"} extra)", R"({"Value":"1"})",
                    R"({"eventType":"addhp"})", R"({"eventType":"AddHP "})", R"({"eventType":""})",
                    R"({"eventType":"AddHP","Switch":"1"})", R"({"eventType":"AddHP","Switch":" true"})",
                    R"({"eventType":"AddHP","Switch2":"yes"})", R"({"eventType":"Clean","Pos":"3"})",
                    R"({"eventType":"Clean","Pos":"3,"})", R"({"eventType":"Clean","PosEnd":"a,b"})",
                    R"({"eventType":"AddHP","Value":"2147483648"})", R"({"eventType":"AddHP","Value":"1.5"})",
                    R"({"eventType":"AddHP","Value":""})", R"({"eventType":"AddHP","FloatValue":"1,5"})",
                    R"({"eventType":"AddHP","Delay":"soon"})", R"({"eventType":"AddHP","Str":null})",
                    R"({"eventType":"AddHP","Str":{"a":"b"}})", R"({"eventType":"AddHP","Key":["a"]})",
                    // Every present argument is decoded, also one the type does not use.
                    R"({"eventType":"ShowLog","Str":"hi","Value2":"x"})"));

TEST(UnreadableScriptTest, NestingDeeperThanAnyScriptNeedsIsRefusedBeforeParsing) {
  // Each text holds 1 << 20 = 1048576 opening brackets. The first nests from the start, the second
  // inside an argument of a proper event, so the limit has to cover the whole text.
  for (const std::string& text :
       {std::string(1 << 20, '['), R"({"eventType":"AddHP","Str":)" + std::string(1 << 20, '{')}) {
    // A plain EXPECT_THROW can't see the message. The message matters here because neither text is
    // ever closed, so each would also fail as bad JSON; only the wording shows that the depth
    // check refused it.
    try {
      script::ReadEvent(text);
      ADD_FAILURE() << "read a text nested a million levels deep";
    } catch (const ScriptError& error) {
      EXPECT_NE(std::string(error.what()).find("nested deeper than 128 levels"), std::string::npos);
    }
    EXPECT_THROW(script::ReadCondition(text), ScriptError);
  }
}

TEST(ReadConditionTest, ReadsTheArgumentsConditionsUse) {
  // The text below also gives FloatValue, Switch and Delay, but nothing is set for them here: they
  // are accepted without showing in the compared result.
  ConditionArgs expected;
  expected.type = ConditionType::LayerDataIs;
  expected.Value = 2;
  expected.Value2 = 201;
  expected.Pos = {3, 7};
  expected.Str = "s";
  expected.Key = "k";
  EXPECT_EQ(
      script::ReadCondition(R"({"eventType":"LayerDataIs","Value":"2","Value2":"201","Pos":"3,7","Str":"s","Key":"k",)"
                            R"("FloatValue":"1.5","Switch":"true","Delay":"2"})"),
      expected);
  // As with events, a number that names no condition type is kept as it is.
  EXPECT_EQ(script::ReadCondition(R"({"eventType":"500"})").type, static_cast<ConditionType>(500));
}

TEST(ReadConditionTest, ChecksFloatSwitchAndDelayButNotTheEventOnlyKeys) {
  // One fault in each text: a bad float, a switch that is not a word, an empty delay, an event
  // name used as a condition, and a cell with a single part.
  for (const char* bad :
       {R"({"eventType":"CanUp","FloatValue":"x"})", R"({"eventType":"CanUp","Switch":"1"})",
        R"({"eventType":"CanUp","Delay":""})", R"({"eventType":"AddHP"})", R"({"eventType":"CanUp","Pos":"1"})"}) {
    EXPECT_THROW(script::ReadCondition(bad), ScriptError) << bad;
  }
  // PosEnd, Switch2 and WaitMove hold "x" and the result still equals a bare CanUp, so conditions
  // skip these keys. In an event a Switch2 of "yes" is an error.
  ConditionArgs canUp;
  canUp.type = ConditionType::CanUp;
  EXPECT_EQ(script::ReadCondition(R"({"eventType":"CanUp","PosEnd":"x","Switch2":"x","WaitMove":"x"})"), canUp);
}

// ReadCell reports its own failures as model::FormatError, while bad cells inside an event or
// condition surface as ScriptError.
TEST(ReadCellTest, SplitsAtEveryCommaAndReadsTheFirstTwoParts) {
  EXPECT_EQ(script::ReadCell("3,4"), (Vector2Int{3, 4}));
  // "abc" and the empty last part would fail as numbers, so this passes only if parts after the
  // second are never converted.
  EXPECT_EQ(script::ReadCell("3,4,abc,"), (Vector2Int{3, 4}));
  EXPECT_EQ(script::ReadCell("\t-1 ,\n11"), (Vector2Int{-1, 11}));
  // Without a comma there is one part and no second number. "3;4" below fails for the same reason,
  // since a semicolon does not split.
  EXPECT_THROW(script::ReadCell("34"), model::FormatError);
  EXPECT_THROW(script::ReadCell(",4"), model::FormatError);
  EXPECT_THROW(script::ReadCell("3;4"), model::FormatError);
}

}  // namespace
