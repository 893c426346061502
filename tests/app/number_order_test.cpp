// Tests of NumberOrder: the records whose rules punish more of a hero's number leave it unordered.
#include "app/solver/number_order.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using stairwise::solver::NumberOrder;

// Feeds JSON text, and then whole fixture folders, to NumberOrder and checks the ordered flag of
// each hero number, whether regions may merge, and the reasons given. The JSON tests start from
// AllOrdered, so a cleared flag must come from the text just read. These constants are positions
// in the ordered array and have to stay in step with its numbering.
constexpr std::size_t kHp = 0;
constexpr std::size_t kAtk = 1;
constexpr std::size_t kDef = 2;
constexpr std::size_t kBuyTime = 11;

TEST(NumberOrderTest, FormulasAndAbilitiesThatPunishMoreOfANumberLeaveItUnordered) {
  // List the unordered numbers in ascending order: the loop below collects them from 0 upwards and
  // the two vectors are compared element by element.
  struct Case {
    const char* json;
    std::vector<std::size_t> unordered;
    bool regionsMerge;
  };
  // A formula such as -[DEF]*3 gives -30 at a defence of 10 and -33 at 11, so more defence costs
  // health and defence loses its order. An ability's argument counts as well as its name:
  // PercentageDamage keeps health ordered at 25 but not at 150.
  const Case cases[] = {
      // Plain amounts, flags, the floor's ratio and shown texts read nothing that is ordered.
      {R"([{"tileID": "药水", "propAttributes": {"pickEvents": [{"eventType": "AddHP", "Value": "&200*[GetLayerRatio]&"},
          {"eventType": "AddATK", "Value": "[GetPlayerFlags(VideoATK)]"}]}},
          {"content": "你有 [HP] 点生命"}])",
       {},
       true},
      {R"({"eventType": "AddHP", "Value": "-[DEF]*3"})", {kDef}, true},
      {R"({"eventType": "CoinMoreThan", "Value": "[ATK]"})", {kAtk}, true},
      {R"({"eventType": "AddATK", "Value": "[ToRed([HP])]"})", {kHp}, true},
      // A price in coins asked for and paid is ordered as purchases are; any other use is not.
      {R"([{"eventType": "CoinMoreThan", "Value": "[BuyCost]"}, {"eventType": "AddCoin", "Value": "-[BuyCost]"}])",
       {},
       true},
      {R"({"eventType": "AddATK", "Value": "[BuyCost]"})", {kBuyTime}, true},
      {R"({"eventType": "SpeedKill", "Pos": "[PlayerUp]"})", {}, false},
      {R"({"eventType": "AddHP", "Value": "[NoSuchFunction]"})", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false},
      {R"({"tileID": "骑士", "monsterAttributes": {"abilities": ["Dauntless", "Solid"], "abilitiesArgs": ["", ""]}})",
       {kAtk},
       true},
      {R"({"monsterAttributes": {"abilities": ["PercentageDamage"], "abilitiesArgs": ["25"]}})", {}, true},
      {R"({"monsterAttributes": {"abilities": ["PercentageDamage"], "abilitiesArgs": ["150"]}})", {kHp}, true},
      {R"({"eventType": "AddPlayerAbilitiy", "Key": "AtkMultiplier", "Str": "-50"})", {kAtk}, true},
      // What an item does when used is not read: the search never uses one.
      {R"({"propAttributes": {"useEvents": [{"eventType": "SpeedKill", "Pos": "[PlayerLeft]"}]}})", {}, true},
  };
  for (const Case& c : cases) {
    // A new order for each case, so that nothing a former record cleared carries over.
    NumberOrder order = NumberOrder::AllOrdered();
    ASSERT_TRUE(order.ReadText(c.json, "case")) << c.json;
    std::vector<std::size_t> unordered;
    for (std::size_t number = 0; number < order.ordered.size(); ++number) {
      if (!order.ordered[number]) unordered.push_back(number);
    }
    EXPECT_EQ(unordered, c.unordered) << c.json;
    EXPECT_EQ(order.regionsMerge, c.regionsMerge) << c.json;
    // A reason is due exactly when something was lost. SpeedKill unorders no number but stops
    // regions from merging, so it must still give one.
    EXPECT_EQ(order.reasons.empty(), c.unordered.empty() && c.regionsMerge) << c.json;
  }
}

TEST(NumberOrderTest, ScriptsThatPlaceOrGiveElementsAreNoted) {
  NumberOrder order = NumberOrder::AllOrdered();
  ASSERT_TRUE(order.ReadText(R"([{"eventType": "GetProp", "Str": "破墙镐"}, {"eventType": "Insert", "Str": "炸弹"},
                                 {"eventType": "AddHP", "Str": "圣水"}])",
                             "case"));
  // The AddHP record names an element too, yet neither gives nor places it; this matcher fails on
  // an extra name, so 圣水 would be noticed.
  EXPECT_THAT(order.placedByScripts, testing::UnorderedElementsAre("破墙镐", "炸弹"));
}

TEST(NumberOrderTest, ReadsEveryRecordOfTheFoldersAndOrdersNothingWhereOneCannotBeRead) {
  const std::string fixtures = STAIRWISE_TEST_FIXTURES;
  const NumberOrder fearless = NumberOrder::Read({fixtures + "/ModsConfig/Undaunted"});
  EXPECT_FALSE(fearless.ordered[kAtk]);
  EXPECT_TRUE(fearless.ordered[kHp]);
  EXPECT_THAT(fearless.reasons, testing::ElementsAre(testing::HasSubstr("黑骑士")));
  // Health stayed ordered for the folder above, so it is the number that shows the difference
  // here.
  const NumberOrder broken = NumberOrder::Read({fixtures + "/ModsConfig/Broken"});
  EXPECT_FALSE(broken.ordered[kHp]);
}

}  // namespace
