// Tests of the event runner: immediate and delayed events, WaitMove, expansion at list start, failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "script/event_parser.h"
#include "script/script_error.h"
#include "script/script_types.h"
#include "script/support/script_world.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Feeds event texts to the parser of a prepared script world and reads the outcome from its
// message and error logs. Whatever runs without waiting is visible when the call returns; delayed
// and held events need scene.Advance or RunFrames before they are checked.
class EventRunnerTest : public script_test::ScriptWorld {
 protected:
  // The doubled braces are literal ones for fmt. The second argument goes in right after the quote
  // that closes Str, so it must begin with a comma: Say("a", R"(,"Delay":"1")") ends in
  // "Str":"a","Delay":"1"}. Neither argument is escaped.
  static std::string Say(const char* text, const char* more = "") {
    return fmt::format(R"({{"eventType":"ShowLog","Str":"{}"{}}})", text, more);
  }
  // Wraps texts as records to reach the other ParseEvents overload, which treats an empty text as
  // a failure instead of skipping it.
  std::vector<model::EventConfig> Records(std::vector<std::string> texts) {
    std::vector<model::EventConfig> records;
    for (std::string& text : texts) records.push_back({std::move(text)});
    return records;
  }
};

TEST_F(EventRunnerTest, EventsWithoutWaitRunDuringTheCallInListOrder) {
  RunAll({Say("one"), Say("two"), Say("three")});
  EXPECT_THAT(Messages(), ElementsAre("one", "two", "three"));
}

TEST_F(EventRunnerTest, DelaysCountFromTheStartOfTheList) {
  // If delays added up, the third event would come at 2.5 s. Counted from the list start it is due
  // at 0.5 s, ahead of the two before it.
  RunAll({Say("first", R"(,"Delay":"1")"), Say("second", R"(,"Delay":"1")"), Say("third", R"(,"Delay":"0.5")")});
  EXPECT_THAT(Messages(), IsEmpty());
  // The steps stop just short of each due time and then reach it: 0.45, 0.5, 0.95 and 1.0 s.
  scene.Advance(0.45);
  EXPECT_THAT(Messages(), IsEmpty());
  scene.Advance(0.05);
  EXPECT_THAT(Messages(), ElementsAre("third"));
  scene.Advance(0.45);
  EXPECT_THAT(Messages(), ElementsAre("third"));
  scene.Advance(0.05);
  // Events with equal delays keep their list order.
  EXPECT_THAT(Messages(), ElementsAre("third", "first", "second"));
}

TEST_F(EventRunnerTest, ADelayedEventCarriesTheValuesOfTheListStart) {
  RunAll({R"({"eventType":"AddPlayerFlags","Key":"hp","Str":"[HP]","Delay":"1"})",
          R"({"eventType":"AddHP","Value":"50"})"});
  // The second event has no delay, so HP has already risen from 1000 to 1050 while the first one
  // waits.
  EXPECT_EQ(Hero().hp, 1050);
  scene.Advance(1.0);
  // [HP] was replaced before the wait; expanding it at 1.0 s would have stored 1050.
  EXPECT_EQ(data->vkPlayerFlags.At("hp"), "1000");
}

TEST_F(EventRunnerTest, ABadEventBetweenTwoGoodOnesFailsAlone) {
  // Four kinds of failure: an unknown type, a value that is no number, an empty text, and an event
  // that is well formed but fails when it runs.
  for (const char* bad : {R"({"eventType":"Nope"})", R"({"eventType":"AddCoin","Value":"x"})", "",
                          R"({"eventType":"ChangeLayerData","Value":"9"})"}) {
    platform::DiagnosticLog::Clear();
    Hero().coin = 30;
    parser->ParseEvents(
        Records({R"({"eventType":"AddCoin","Value":"1"})", bad, R"({"eventType":"AddCoin","Value":"2"})"}));
    // 30 + 1 + 2: both neighbours of the bad event ran.
    EXPECT_EQ(Hero().coin, 33) << bad;
    ASSERT_EQ(Errors().size(), 1u) << bad;
    // An empty substring matches any message, so for the empty text the error count above is the
    // real check.
    EXPECT_THAT(Errors()[0], HasSubstr(bad));
  }
}

TEST_F(EventRunnerTest, ADelayedFailureLeavesTheOthersRunning) {
  RunAll(
      {Say("early"), R"({"eventType":"ChangeLayerData","Value":"9","Delay":"0.5"})", Say("late", R"(,"Delay":"1")")});
  scene.Advance(0.45);
  EXPECT_THAT(Errors(), IsEmpty());
  // Brings the total to 1.0 s, past the failure at 0.5 s and up to the last event.
  scene.Advance(0.55);
  EXPECT_THAT(Messages(), ElementsAre("early", "late"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_THAT(Errors()[0], HasSubstr("no stored data for floor 9"));
}

TEST_F(EventRunnerTest, ATemplateErrorStopsTheListAtThatEntry) {
  // Unlike an event that fails when run, a template that cannot be expanded is both logged and
  // thrown to the caller.
  EXPECT_THROW(parser->ParseEvents(
                   Records({R"({"eventType":"AddCoin","Value":"1"})", R"({"eventType":"AddCoin","Value":"[Nope]"})",
                            R"({"eventType":"AddCoin","Value":"2"})"})),
               ScriptError);
  // The first entry had already added its coin before the throw, and the third was never reached;
  // with it the sum would be 33.
  EXPECT_EQ(Hero().coin, 31);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_THAT(Errors()[0], HasSubstr("[Nope]"));
}

TEST_F(EventRunnerTest, EmptyTextsAreSkippedButEmptyRecordsFail) {
  // The flag holds an empty text, so the template in the list below becomes empty only after
  // expansion and is skipped all the same.
  data->vkPlayerFlags.Set("nothing", "");
  RunAll({"", "[GetPlayerFlags(nothing)]", Say("kept")});
  EXPECT_THAT(Errors(), IsEmpty());
  parser->ParseEvents(Records({"", Say("also kept")}));
  EXPECT_THAT(Messages(), ElementsAre("kept", "also kept"));
  EXPECT_EQ(Errors().size(), 1u);
  // A list without entries must simply return; an exception here would fail the test.
  parser->ParseEvents(std::vector<model::EventConfig>{});
}

TEST_F(EventRunnerTest, WaitMoveWaitsUntilInputIsFree) {
  input->EnterStoryLine.SetValue(true);
  // The switch is read without regard to case, and "false" means the same as leaving it out.
  RunAll({Say("waited", R"(,"WaitMove":"TRUE")"), Say("now", R"(,"WaitMove":"false")")});
  EXPECT_THAT(Messages(), ElementsAre("now"));
  // Time alone does not release the event; the input gate has to open.
  scene.Advance(1.0);
  EXPECT_THAT(Messages(), ElementsAre("now"));
  input->EnterStoryLine.SetValue(false);
  // One frame is enough for the waiting event to notice that input is free.
  scene.RunFrames(1);
  EXPECT_THAT(Messages(), ElementsAre("now", "waited"));
}

TEST_F(EventRunnerTest, WaitMoveWithInputFreeRunsAtOnce) {
  RunAll({Say("a", R"(,"WaitMove":"true")"), Say("b")});
  // With input free, "a" does not even lose a frame, or "b" would come first.
  EXPECT_THAT(Messages(), ElementsAre("a", "b"));
}

TEST_F(EventRunnerTest, WaitMoveIsReadAfterTheDelay) {
  // "soon" is no valid switch value, but the error appears only at 0.5 s, when the delay is over
  // and WaitMove is read.
  RunAll({Say("never", R"(,"Delay":"0.5","WaitMove":"soon")")});
  EXPECT_THAT(Errors(), IsEmpty());
  scene.Advance(0.5);
  EXPECT_THAT(Messages(), IsEmpty());
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_THAT(Errors()[0], HasSubstr("WaitMove"));
}

TEST_F(EventRunnerTest, AnEventWaitingOutItsDelayOrForInputIsPendingUntilItRuns) {
  EXPECT_FALSE(parser->HasWaitingEvents());
  RunAll({Say("now"), Say("later", R"(,"Delay":"0.5")"), Say("broken", R"(,"Delay":"0.25","WaitMove":"soon")")});
  EXPECT_TRUE(parser->HasWaitingEvents());
  // At 0.3 s the 0.25 s event has failed; its end must not clear the pending state of the other
  // one.
  scene.Advance(0.3);
  EXPECT_TRUE(parser->HasWaitingEvents()) << "the 0.5 s event still waits after the failed one ended";
  scene.Advance(0.25);
  EXPECT_THAT(Messages(), ElementsAre("now", "later"));
  EXPECT_FALSE(parser->HasWaitingEvents());

  // A running fade blocks input just as story mode does, so the next event has no delay and yet
  // stays pending.
  input->FadingCount.SetValue(1);
  RunAll({Say("moved", R"(,"WaitMove":"true")")});
  scene.Advance(0.5);
  EXPECT_TRUE(parser->HasWaitingEvents());
  input->FadingCount.SetValue(0);
  scene.Advance(0.05);
  EXPECT_FALSE(parser->HasWaitingEvents());
}

TEST_F(EventRunnerTest, WaitMoveFollowsTheDelay) {
  input->FadingCount.SetValue(1);
  RunAll({Say("moved", R"(,"Delay":"0.5","WaitMove":"true")")});
  scene.Advance(0.25);
  // Input becomes free halfway through the delay. The event still waits for the full 0.5 s, and
  // the time spent blocked is not added to it.
  input->FadingCount.SetValue(0);
  scene.Advance(0.2);
  EXPECT_THAT(Messages(), IsEmpty());
  scene.Advance(0.05);
  EXPECT_THAT(Messages(), ElementsAre("moved"));
}

TEST_F(EventRunnerTest, AnInnerListRunsBeforeTheNextOuterEvent) {
  parser->ParseEvents(Records({R"({"eventType":"CleanOpen","Pos":"4,5","Value":"1"})", Say("outer")}));
  // The opened element's own event list logs its message before the outer list moves on.
  EXPECT_THAT(Messages(), ElementsAre("门开了", "outer"));
}

TEST_F(EventRunnerTest, AListStartedByADelayedEventRunsItsImmediatePartAtOnce) {
  RunAll({R"({"eventType":"CleanOpen","Pos":"4,5","Value":"1","Delay":"0.5"})"});
  scene.Advance(0.5);
  // The coins and the message of the inner list are there as soon as the delay ends, with no
  // further frame.
  EXPECT_EQ(Hero().coin, 35);
  EXPECT_THAT(Messages(), ElementsAre("门开了"));
}

TEST_F(EventRunnerTest, ATypeNumberWithoutATypeDoesNothing) {
  // A copy, so the later comparison is not made against the changed hero.
  const model::PlayerAttributes before = Hero();
  // Numbers are accepted as event types. 50 and -1 match none and pass silently, unlike an unknown
  // name, which is an error; 30 adds the three coins.
  RunAll({R"({"eventType":"50","Value":"3"})", R"({"eventType":"-1"})", R"({"eventType":"30","Value":"3"})"});
  EXPECT_THAT(Errors(), IsEmpty());
  EXPECT_EQ(Hero().coin, before.coin + 3);
}

TEST_F(EventRunnerTest, ParseEventIsARoutineOfItsOwn) {
  // ParseEvent hands back a routine, which StartRoutine has to run.
  parser->StartRoutine(parser->ParseEvent(Say("later", R"(,"Delay":"0.5")")));
  parser->StartRoutine(parser->ParseEvent("broken"));
  // The malformed text fails at once and leaves the routine started before it waiting.
  EXPECT_EQ(Errors().size(), 1u);
  scene.Advance(0.5);
  EXPECT_THAT(Messages(), ElementsAre("later"));
}

}  // namespace
