// Tests of the events that change the hero, the flags, the floor, the stored floors, settings and sounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/message_center.h"
#include "platform/key_value_store.h"
#include "platform/services.h"
#include "script/event_parser.h"
#include "script/support/script_world.h"

namespace {

using model::PlayerAbilitiesType;
using model::PlayerAttributes;
using script_test::Vector2Int;
using testing::ElementsAre;
using testing::IsEmpty;

// ---- the hero's numbers ----------------------------------------------------------------------

struct NumberCase {
  // The last lambda of the suite turns this into the test's name, so each value must be unique and
  // use only characters that GoogleTest allows in test names.
  const char* name;
  // In these events "Switch" multiplies "Value" by the floor's itemRatio, "FloatValue" adds a
  // share of the number already increased by "Value", and "Switch2" asks for a log line. Events
  // whose rows expect otherwise, such as the keys, coins and buyTime, ignore part of this.
  const char* event;
  // A pointer to a member lets one test body set and read whichever number the row is about.
  std::int32_t PlayerAttributes::*field;
  // Left as {} the fixture's own hero value stands, such as hp 1000. The rounding rows set small
  // odd numbers here, because only those make a bonus end in exactly one half.
  std::optional<std::int32_t> before;  // the field's value before the event, when not the fixture's
  // Halves round to the even neighbour: hp 5 with a bonus of 0.5 gives 2.5, which rounds to 2 and
  // makes 7, while hp 7 gives 3.5, which rounds to 4 and makes 11.
  std::int32_t after;
  // Every visible log line expected after the event. An empty list demands silence, which also
  // covers events that ignore "Switch2", such as AddCoin and AddCrit.
  std::vector<std::string> messages;
};

// Each row gets a newly built world, so neither hero numbers nor log lines carry over from one row
// to the next.
class NumberEventTest : public script_test::ScriptWorld, public testing::WithParamInterface<NumberCase> {};

// The bonus is taken after "Value" has been added. From hp 5, "Value" 10 makes 15, half of that is
// 7.5 and rounds to 8, so hp ends at 23 and the log reports 18. With scaling, atk 10 plus 2 times
// 3 makes 16, a tenth of it is 1.6 and rounds to 2, so atk ends at 18 and the log reports 8. A
// bonus on the old atk of 10 would give only 17.
TEST_P(NumberEventTest, ChangesTheFieldAndLogsTheIncrease) {
  const NumberCase& c = GetParam();
  // Written straight into the live state before the event runs, so the bonus and the wrap from
  // INT32_MAX to INT32_MIN start from a known number.
  if (c.before) Hero().*c.field = *c.before;
  Run(c.event);
  EXPECT_EQ(Hero().*c.field, c.after) << c.event;
  EXPECT_EQ(Messages(), c.messages);
  EXPECT_THAT(Errors(), IsEmpty());
}

// Floor 1 has itemRatio 3.
INSTANTIATE_TEST_SUITE_P(
    Types, NumberEventTest,
    testing::Values(
        NumberCase{"AddHP", R"({"eventType":"AddHP","Value":"10"})", &PlayerAttributes::hp, {}, 1010, {}},
        NumberCase{"AddHPWithHalfBonusRoundsUp",
                   R"({"eventType":"AddHP","Value":"10","FloatValue":"0.5","Switch2":"true"})",
                   &PlayerAttributes::hp,
                   5,
                   23,
                   {"血量增加 18"}},
        NumberCase{"AddHPWithWholeBonus",
                   R"({"eventType":"AddHP","Value":"10","FloatValue":"0.5","Switch2":"true"})",
                   &PlayerAttributes::hp,
                   4,
                   21,
                   {"血量增加 17"}},
        NumberCase{"BonusHalfRoundsToEvenDown",
                   R"({"eventType":"AddHP","FloatValue":"0.5"})",
                   &PlayerAttributes::hp,
                   5,
                   7,
                   {}},
        NumberCase{
            "BonusHalfRoundsToEvenUp", R"({"eventType":"AddHP","FloatValue":"0.5"})", &PlayerAttributes::hp, 7, 11, {}},
        NumberCase{"NegativeBonus",
                   R"({"eventType":"AddHP","FloatValue":"-0.5","Switch2":"true"})",
                   &PlayerAttributes::hp,
                   {},
                   500,
                   {"血量增加 -500"}},
        NumberCase{"AddHPScaledByTheFloor",
                   R"({"eventType":"AddHP","Value":"100","Switch":"true","Switch2":"true"})",
                   &PlayerAttributes::hp,
                   {},
                   1300,
                   {"血量增加 300"}},
        NumberCase{"AddDEF",
                   R"({"eventType":"AddDEF","Value":"5","Switch2":"True"})",
                   &PlayerAttributes::def,
                   {},
                   15,
                   {"防御力增加 5"}},
        NumberCase{"AddATKBelowZero", R"({"eventType":"AddATK","Value":"-20"})", &PlayerAttributes::atk, {}, -10, {}},
        NumberCase{"AddATKScaledWithBonus",
                   R"({"eventType":"AddATK","Value":"2","Switch":"true","FloatValue":"0.1","Switch2":"true"})",
                   &PlayerAttributes::atk,
                   {},
                   18,
                   {"攻击力增加 8"}},
        NumberCase{"YellowKeysAreNeverScaled",
                   R"({"eventType":"AddYellowKey","Value":"2","Switch":"true","Switch2":"true"})",
                   &PlayerAttributes::yellowKey,
                   {},
                   7,
                   {"黄钥匙增加 2"}},
        NumberCase{"AddBlueKey",
                   R"({"eventType":"AddBlueKey","Value":"1","Switch2":"true"})",
                   &PlayerAttributes::blueKey,
                   {},
                   2,
                   {"蓝钥匙增加 1"}},
        NumberCase{
            "AddRedKeyQuietly", R"({"eventType":"AddRedKey","Value":"3"})", &PlayerAttributes::redKey, {}, 3, {}},
        NumberCase{"AddCoinIsNotScaledNorLogged",
                   R"({"eventType":"AddCoin","Value":"5","Switch":"true","Switch2":"true"})",
                   &PlayerAttributes::coin,
                   {},
                   35,
                   {}},
        NumberCase{"AddExp", R"({"eventType":"AddExp","Value":"3"})", &PlayerAttributes::exp, {}, 10, {}},
        NumberCase{"AddLevel", R"({"eventType":"AddLevel","Value":"-1"})", &PlayerAttributes::level, {}, 1, {}},
        NumberCase{"AddDodgeScaled",
                   R"({"eventType":"AddDodge","Value":"2","Switch":"true"})",
                   &PlayerAttributes::dodge,
                   {},
                   9,
                   {}},
        NumberCase{"AddCrit", R"({"eventType":"AddCrit","Value":"2"})", &PlayerAttributes::crit, {}, 7, {}},
        NumberCase{"AddCritScaled",
                   R"({"eventType":"AddCrit","Value":"2","Switch":"true","Switch2":"true"})",
                   &PlayerAttributes::crit,
                   {},
                   11,
                   {}},
        NumberCase{
            "AddBuyTimeCountsOne", R"({"eventType":"AddBuyTime","Value":"5"})", &PlayerAttributes::buyTime, {}, 4, {}},
        NumberCase{"AddHPWrapsAround",
                   R"({"eventType":"AddHP","Value":"1"})",
                   &PlayerAttributes::hp,
                   INT32_MAX,
                   INT32_MIN,
                   {}}),
    [](const testing::TestParamInfo<NumberCase>& testCase) { return std::string(testCase.param.name); });

// ---- flags, abilities, professions, advert counters ------------------------------------------

class HeroEventTest : public script_test::ScriptWorld {
 protected:
  // Keeps the container's own iteration order, so comparing the result with ElementsAre checks the
  // order of the flags as well as their values.
  std::vector<std::pair<std::string, std::string>> FlagList() {
    std::vector<std::pair<std::string, std::string>> flags;
    for (const auto& [key, value] : data->vkPlayerFlags) flags.emplace_back(key, value);
    return flags;
  }
  using Abilities = std::vector<std::pair<PlayerAbilitiesType, std::string>>;
  // Abilities and their arguments live in two parallel lists joined by index. The loop relies on
  // abilitiesArgs having an entry for each ability, even when that argument is empty.
  Abilities AbilityList() {
    Abilities list;
    for (std::size_t i = 0; i < Hero().abilities.size(); ++i) {
      list.emplace_back(Hero().abilities[i], Hero().abilitiesArgs[i]);
    }
    return list;
  }
};

// Setting "a" again must keep it ahead of "b"; removing and appending it would give the order b,
// a. An event without "Str" stores an empty string, so the flag "b" exists with no text.
TEST_F(HeroEventTest, AddPlayerFlagsAddsThenReplacesInPlace) {
  RunAll({R"({"eventType":"AddPlayerFlags","Key":"a","Str":"1"})", R"({"eventType":"AddPlayerFlags","Key":"b"})",
          R"({"eventType":"AddPlayerFlags","Key":"a","Str":"two"})"});
  EXPECT_THAT(FlagList(), ElementsAre(std::pair<std::string, std::string>{"a", "two"},
                                      std::pair<std::string, std::string>{"b", ""}));
}

// A second "Combo" overwrites the argument "2" with "4" in the same place instead of adding a
// second entry.
TEST_F(HeroEventTest, AddPlayerAbilitiyByExactNameReplacesTheArgument) {
  RunAll({R"({"eventType":"AddPlayerAbilitiy","Key":"Combo","Str":"2"})",
          R"({"eventType":"AddPlayerAbilitiy","Key":"ImmuneMagic"})",
          R"({"eventType":"AddPlayerAbilitiy","Key":"Combo","Str":"4"})",
          R"({"eventType":"AddPlayerAbilitiy","Key":"combo","Str":"9"})",
          R"({"eventType":"AddPlayerAbilitiy","Key":"6","Str":"9"})"});
  EXPECT_EQ(AbilityList(), (Abilities{{PlayerAbilitiesType::Combo, "4"}, {PlayerAbilitiesType::ImmuneMagic, ""}}));
  // The two refused keys are "combo", since the match is case-sensitive, and "6", since a number
  // is not taken as a name. Each logs one error and changes nothing.
  EXPECT_EQ(Errors().size(), 2u);
}

// The same event hands out different abilities depending on the profession set just before it in
// the same list. The third profession gets none, and that is not an error.
TEST_F(HeroEventTest, EmberProfessionUpGivesTheProfessionsAbilities) {
  struct Case {
    const char* profession;
    Abilities abilities;
  };
  for (const Case& c : {Case{"剑士", {{PlayerAbilitiesType::Combo, "3"}, {PlayerAbilitiesType::AtkMultiplier, "80"}}},
                        Case{"骑士", {{PlayerAbilitiesType::GrowDEF, "1"}}}, Case{"刺客", {}}}) {
    // Both lists must be emptied together, as they are matched by index. Without this the
    // abilities of the previous profession would still be there in the next round.
    Hero().abilities.clear();
    Hero().abilitiesArgs.clear();
    // The doubled braces are fmt's escape for a literal brace; only the single pair is replaced by
    // the profession.
    RunAll({fmt::format(R"({{"eventType":"SetPlayerProfession","Str":"{}"}})", c.profession),
            R"({"eventType":"GetEmberProfessionUp","Key":"24"})"});
    EXPECT_EQ(Hero().profession, c.profession);
    EXPECT_EQ(AbilityList(), c.abilities) << c.profession;
  }
  // Checked once after all three rounds: with the key "24" the event neither sets an advert
  // counter nor writes a log line.
  EXPECT_THAT(FlagList(), IsEmpty());
  EXPECT_THAT(Messages(), IsEmpty());
}

// With the key "50" the same event also refills the advert counters and announces it, in contrast
// to "24" in the test above.
TEST_F(HeroEventTest, EmberProfessionUpWithKeyFiftyRefillsTheCounters) {
  Run(R"({"eventType":"GetEmberProfessionUp","Key":"50"})");
  EXPECT_EQ(data->vkPlayerFlags.At("VideoHP"), "5");
  EXPECT_THAT(Messages(), ElementsAre("精灵的法力已经恢复，又能使用精灵强化啦！"));
}

// The key picks which counters are set and to what number. "50" sets five of them, "Ember" sets
// six including VideoRatio, and "24" sets none and stays silent.
TEST_F(HeroEventTest, ReflashVideoTimeByContentSet) {
  using Flags = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* key;
    Flags flags;
  };
  for (const Case& c :
       {Case{"50",
             {{"VideoHP", "5"}, {"VideoATK", "3"}, {"VideoDEF", "3"}, {"VideoYellowKey", "3"}, {"VideoBlueKey", "1"}}},
        Case{"Ember",
             {{"VideoHP", "5"},
              {"VideoATK", "5"},
              {"VideoDEF", "5"},
              {"VideoYellowKey", "5"},
              {"VideoBlueKey", "5"},
              {"VideoRatio", "2"}}},
        Case{"24", {}}}) {
    // Flags left from the previous key would otherwise show up in this comparison, most visibly
    // for "24", which expects an empty list.
    data->vkPlayerFlags.Clear();
    platform::DiagnosticLog::Clear();
    // The message log is not emptied between the rounds, so only the growth since this point says
    // whether the event announced something.
    const std::size_t before = Messages().size();
    Run(fmt::format(R"({{"eventType":"ReflashVideoTime","Key":"{}"}})", c.key));
    EXPECT_EQ(FlagList(), c.flags) << c.key;
    EXPECT_EQ(Messages().size(), before + (c.flags.empty() ? 0 : 1)) << c.key;
  }
}

// ---- the floor: Clean, Insert, CleanAll, CleanOpen -------------------------------------------

class ChangeTypeTest : public script_test::ScriptWorld, public testing::WithParamInterface<int> {
 protected:
  // How an element leaves by change type: a fade takes 0.5 s with the gate closed; the others
  // (the templates have no animator) go at once.
  void ExpectLeaves(const std::vector<Vector2Int>& cells) {
    // Must be called right after the event, before the scene advances. Change type 0 expects the
    // objects to be still there and the input paused; the other types skip straight to the final
    // checks.
    if (GetParam() == 0) {
      for (Vector2Int cell : cells) EXPECT_NE(ElementAt(cell), nullptr);
      EXPECT_TRUE(input->IsPaused());
      // Slightly more than the 0.5 s fade, so that the fade has surely ended when the objects are
      // looked up.
      scene.Advance(0.55);
    }
    // Shared by all change types: in the end the objects are gone and the input is open again.
    for (Vector2Int cell : cells) EXPECT_EQ(ElementAt(cell), nullptr);
    EXPECT_FALSE(input->IsPaused());
  }
  // Puts the change type into "Value" and pastes the extra text just before the closing brace, so
  // that text must begin with a comma. With change type 1, the type "Clean" and the extra
  // ,"Pos":"2,2" the result is {"eventType":"Clean","Value":"1","Pos":"2,2"}.
  std::string Event(const char* type, const char* more = "") {
    return fmt::format(R"({{"eventType":"{}","Value":"{}"{}}})", type, GetParam(), more);
  }
};

// The hero stands at (5, 5) facing up, so the cell in front is (5, 6) with its green slime. Stored
// data and table are checked before ExpectLeaves, because they must be cleared at once even while
// a fade is still showing the object.
TEST_P(ChangeTypeTest, CleanWithoutPosRemovesTheElementInFrontAndItsData) {
  Run(Event("Clean"));
  EXPECT_EQ(DataAt(1, {5, 6}), 0);
  EXPECT_EQ(TableAt({5, 6}), "");
  ExpectLeaves({{5, 6}});
  EXPECT_THAT(Errors(), IsEmpty());
}

// The flag is absent and reads as "0", so appending "a" gives "0a". The check comes before any
// time passes: the listener does not wait for the fade.
TEST_P(ChangeTypeTest, CleanFiresTheListenerOfTheCell) {
  Run(Event("Clean", R"(,"Pos":"2,2")"));
  EXPECT_EQ(data->vkPlayerFlags.At("heard"), "0a");
  ExpectLeaves({{2, 2}});
}

// "Switch" set to true makes the removal unrecorded. The object leaves the scene, but the stored
// number 201, the table entry and the silent listener are as if nothing had happened.
TEST_P(ChangeTypeTest, AnUnrecordedCleanKeepsTableDataAndListenersQuiet) {
  Run(Event("Clean", R"(,"Pos":"2,2","Switch":"true")"));
  EXPECT_EQ(DataAt(1, {2, 2}), 201);
  EXPECT_EQ(TableAt({2, 2}), "绿色史莱姆");
  EXPECT_FALSE(data->vkPlayerFlags.Contains("heard"));
  ExpectLeaves({{2, 2}});
}

// Removes the slimes at (2, 2), (5, 6) and (9, 9) with one event. Only the first and the last have
// listeners, so the flag holds two letters for three removals.
TEST_P(ChangeTypeTest, CleanAllGoesFromLastToFirst) {
  Run(Event("CleanAll", R"(,"Str":"绿色史莱姆")"));
  const std::vector<Vector2Int> slimes = {{2, 2}, {5, 6}, {9, 9}};
  for (Vector2Int cell : slimes) EXPECT_EQ(DataAt(1, cell), 0);
  ExpectLeaves(slimes);
  // The table lists (2, 2) before (9, 9): visiting it backwards hears b first.
  EXPECT_EQ(data->vkPlayerFlags.At("heard"), "0ba");
  // The iron slime has another tileID and must survive.
  EXPECT_EQ(TableAt({6, 5}), "铁甲史莱姆");
}

// The door's open events raise coin from 30 to 35, set "opened" to the hero's x of 5 and write a
// log line. All of it has happened before the scene advances, so it does not wait for the fade.
TEST_P(ChangeTypeTest, CleanOpenRemovesAndRunsTheOpenEventsFirst) {
  RunAll({Event("CleanOpen", R"(,"Pos":"4,5")"), R"({"eventType":"ShowLog","Str":"after"})"});
  EXPECT_EQ(DataAt(1, {4, 5}), 0);
  EXPECT_EQ(Hero().coin, 35);
  EXPECT_EQ(data->vkPlayerFlags.At("opened"), "5");
  // The order shows that the door's open events finish before the next event of the outer list
  // starts.
  EXPECT_THAT(Messages(), ElementsAre("门开了", "after"));
  ExpectLeaves({{4, 5}});
}

// Replacing the slime counts as removing it, so its listener is heard. After that the data and the
// table must show the new gem, which proves that the recorded removal did not wipe the insert.
TEST_P(ChangeTypeTest, InsertOntoATakenCellRecordsTheRemovalFirst) {
  Run(Event("Insert", R"(,"Pos":"2,2","Str":"红宝石")"));
  EXPECT_EQ(data->vkPlayerFlags.At("heard"), "0a");
  EXPECT_EQ(DataAt(1, {2, 2}), 27);
  EXPECT_EQ(TableAt({2, 2}), "红宝石");
  ASSERT_NE(ElementAt({2, 2}), nullptr);
  // ElementAt returns the first live object on the cell, so the old slime must not be found here,
  // even when the gem is still fading in.
  EXPECT_EQ(ElementAt({2, 2})->model->tileID, "红宝石");
  // Only a fade-in closes the gate.
  EXPECT_EQ(input->IsPaused(), GetParam() == 0);
  // Runs past the end of a fade-in: the gate must open again and, unlike after a fade-out, the
  // object must remain.
  scene.Advance(0.55);
  EXPECT_FALSE(input->IsPaused());
  EXPECT_NE(ElementAt({2, 2}), nullptr);
}

// The numbers go into the events as "Value", so every test of this fixture runs once for each
// change type.
INSTANTIATE_TEST_SUITE_P(FadeImmediateAnim, ChangeTypeTest, testing::Values(0, 1, 2));

class FloorEventTest : public script_test::ScriptWorld {};

// Without "Pos" the event aims at the cell in front, (5, 6), where the merchant takes the slime's
// place. The position -2,-2 stands for the hero's own cell, (5, 5).
TEST_F(FloorEventTest, SpecialPositionsNameTheFrontAndTheHerosCell) {
  Run(R"({"eventType":"Insert","Value":"1","Str":"商人"})");
  Run(R"({"eventType":"Insert","Value":"1","Pos":"-2,-2","Str":"黄钥匙","Switch":"true"})");
  EXPECT_EQ(TableAt({5, 6}), "商人");
  // The key was inserted with "Switch" true, so it exists as an object while the stored data keeps
  // its 0.
  EXPECT_EQ(DataAt(1, {5, 5}), 0);
  ASSERT_NE(ElementAt({5, 5}), nullptr);
  EXPECT_EQ(ElementAt({5, 5})->model->tileID, "黄钥匙");
}

// [PlayerDown] has to be resolved before the position is read: from the hero at (5, 5) it gives
// (5, 4). The parser is called directly because this passes EventConfig values, while RunAll takes
// plain texts.
TEST_F(FloorEventTest, APositionMadeByATemplatePlacesNextToTheHero) {
  parser->ParseEvents(std::vector<model::EventConfig>{{R"({"eventType":"Insert","Pos":"[PlayerDown]","Str":"商人"})"}});
  EXPECT_EQ(TableAt({5, 4}), "商人");
  EXPECT_EQ(DataAt(1, {5, 4}), 101);
}

// Covers the hero's own cell, an empty cell, a tile that is not on the floor and a position
// outside it. All four pass quietly instead of reporting an error.
TEST_F(FloorEventTest, EventsOnEmptyCellsDoNothing) {
  // A copy is needed, since Floor returns a reference and the comparison would otherwise set the
  // floor against itself.
  const std::vector<std::int32_t> before = Floor(1);
  const int objects = ElementObjectCount();
  RunAll({R"({"eventType":"Clean","Pos":"-2,-2"})", R"({"eventType":"CleanOpen","Pos":"3,3"})",
          R"({"eventType":"CleanAll","Str":"蝙蝠"})", R"({"eventType":"Clean","Pos":"-5,40"})"});
  EXPECT_EQ(Floor(1), before);
  EXPECT_EQ(ElementObjectCount(), objects);
  EXPECT_THAT(Errors(), IsEmpty());
}

// The tile name must be resolved before the old element is removed. Otherwise the slime would be
// lost and its listener heard for an insert that fails.
TEST_F(FloorEventTest, InsertOfAnUnknownTileFailsAndLeavesTheCell) {
  Run(R"({"eventType":"Insert","Pos":"2,2","Str":"幽灵"})");
  EXPECT_EQ(TableAt({2, 2}), "绿色史莱姆");
  EXPECT_FALSE(data->vkPlayerFlags.Contains("heard"));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_THAT(Errors()[0], testing::HasSubstr("幽灵"));
}

// The first two events succeed. The other two are refused with one error each: floor 7 is not
// stored, and x 11 lies outside the columns 0 to 10.
TEST_F(FloorEventTest, ChangeLayerDataWritesStoredDataWithoutRebuilding) {
  RunAll({R"({"eventType":"ChangeLayerData","Value":"2","Pos":"3,4","Value2":"201"})",
          R"({"eventType":"ChangeLayerData","Value":"1","Pos":"5,4","Value2":"27"})",
          R"({"eventType":"ChangeLayerData","Value":"7","Pos":"0,0","Value2":"1"})",
          R"({"eventType":"ChangeLayerData","Value":"1","Pos":"11,0","Value2":"1"})"});
  EXPECT_EQ(DataAt(2, {3, 4}), 201);
  EXPECT_EQ(DataAt(1, {5, 4}), 27);
  // Only the stored number changed to 27; the table and the scene keep showing an empty cell.
  EXPECT_EQ(TableAt({5, 4}), "");
  EXPECT_EQ(ElementAt({5, 4}), nullptr);
  EXPECT_EQ(Errors().size(), 2u);
}

// A slime is first written to floor 2, so the replacement has something to change on a floor the
// hero is not on.
TEST_F(FloorEventTest, ReplaceLayerDataChangesEveryStoredFloor) {
  RunAll({R"({"eventType":"ChangeLayerData","Value":"2","Pos":"3,4","Value2":"201"})",
          R"({"eventType":"ReplaceLayerData","Value":"201","Value2":"202"})"});
  EXPECT_EQ(std::count(Floor(1).begin(), Floor(1).end(), 201), 0);
  // Three green slimes turned into 202 join the iron slime that was already there, which makes
  // four.
  EXPECT_EQ(std::count(Floor(1).begin(), Floor(1).end(), 202), 4);
  EXPECT_EQ(DataAt(2, {3, 4}), 202);
  // The table still names the green slime, because only stored numbers are replaced.
  EXPECT_EQ(TableAt({5, 6}), "绿色史莱姆");
}

// ---- settings, sounds, the message log, items ------------------------------------------------

class ServiceEventTest : public script_test::ScriptWorld {
 protected:
  // Flattens each recorded request to one line, such as "effect Audio/SE/coin 0.5 once", so a test
  // can compare channel, clip, volume and looping in the order of the requests.
  std::vector<std::string> SoundRequests() {
    std::vector<std::string> lines;
    for (const platform::AudioRequest& request : sound->Requests()) {
      lines.push_back(fmt::format("{} {} {} {}", request.channel == platform::AudioChannel::Music ? "music" : "effect",
                                  request.clip, request.volume, request.loop ? "loop" : "once"));
    }
    return lines;
  }
};

// "Value" ends up as saveHour. The setting must also be in the store as soon as the event has run,
// not only in memory.
TEST_F(ServiceEventTest, ChangeGameSettingStoresAndAnnounces) {
  int heard = 0;
  // Registered before the event so that its announcement is counted; exactly one is expected.
  QFrame::MessageCenter::AddListener(QFrame::MessageType::OnSettingChange, QFrame::Action<>([&heard] { ++heard; }));
  Run(R"({"eventType":"ChangeGameSetting","Key":"Shop","Str":"True","Value":"2"})");
  // The fallback is false, so a true result can only come from the stored text "True".
  EXPECT_TRUE(settings->GetSettingBool("Shop", false));
  EXPECT_EQ(settings->Settings().At("Shop").saveHour, 2);
  EXPECT_EQ(heard, 1);
  EXPECT_THAT(platform::Services::Store().GetString(SettingManager::kStoreKey),
              testing::HasSubstr(R"("Shop":{"value":"True")"));
}

// Five events leave three requests. The missing effect adds none, and the two PlayBGM events
// together add a single one, at volume 1 although the first of them gives "FloatValue" 0: zero
// counts as not given.
TEST_F(ServiceEventTest, SoundsPlayUnderTheirFoldersAtVolumeOneUnlessGiven) {
  // Drops whatever was requested while the world was being built, so the list holds only the
  // requests of these events.
  sound->ClearRequests();
  RunAll({R"({"eventType":"PlaySE","Str":"coin"})", R"({"eventType":"PlaySE","Str":"coin","FloatValue":"0.5"})",
          R"({"eventType":"PlaySE","Str":"missing"})", R"({"eventType":"PlayBGM","Str":"boss","FloatValue":"0"})",
          R"({"eventType":"PlayBGM","Str":"../Audio/BGM/boss"})"});
  EXPECT_THAT(SoundRequests(), ElementsAre("effect Audio/SE/coin 1 once", "effect Audio/SE/coin 0.5 once",
                                           "music Audio/BGM/boss 1 once"));
}

// The template [HP] is replaced by the hero's 1000. An event without "Str" still takes up a line,
// which is visible but empty.
TEST_F(ServiceEventTest, ShowLogWritesALineWithoutIcon) {
  RunAll({R"({"eventType":"ShowLog","Str":"你好 [HP]"})", R"({"eventType":"ShowLog"})"});
  EXPECT_THAT(Messages(), ElementsAre("你好 1000", ""));
  platform::SceneObject& log = logPanel->Object();
  // The newest line is the last child of the panel. Without an icon its image must be switched
  // off, or an empty picture would show beside the text.
  platform::SceneObject* image = log.Child(log.ChildCount() - 1).FindChild("Image");
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->ActiveSelf());
}

// The known item passes without an error, so the single error must belong to the unknown one and
// has to name it.
TEST_F(ServiceEventTest, GetPropNeedsAKnownItem) {
  RunAll({R"({"eventType":"GetProp","Str":"红宝石"})", R"({"eventType":"GetProp","Str":"幽灵"})"});
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_THAT(Errors()[0], testing::HasSubstr("幽灵"));
}

}  // namespace
