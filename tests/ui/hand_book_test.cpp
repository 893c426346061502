// Tests of the monster handbook: its rows against the live hero, the cost's colours, the mod's rows and the ability
// introduction.
#include "ui/hand_book.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "map/vk_game_manager.h"
#include "map/player.h"
#include "platform/ui/ui_canvas.h"
#include "support/text_overlap.h"
#include "support/trial_game.h"

namespace {

using testing::Contains;
using testing::Not;

// Runs the monster handbook inside the trial game, opened through its button before each test, so
// the list is already bound to the first floor's monsters when a test body starts. Tests take one
// of three ways in: they read the rows as opened, bind a made-up monster to the first pooled row,
// or hand the list their own records. A row works out its numbers when it is bound, so changes to
// the hero or the mod's flags must come before the binding.
class HandBookTest : public ui_test::TrialGame {
 protected:
  void SetUp() override {
    TrialGame::SetUp();
    Run("click HandBook_Btn\n");
  }
  HandBoolSV& List() { return Component<HandBoolSV>(std::string(kPanels) + "handBook_Panel/Body/List"); }
  // The pooled rows that are shown, top first.
  std::vector<HandBookItem*> ShownRows() {
    std::vector<HandBookItem*> rows;
    for (const auto& row : List()._items) {
      // The list reuses a pool of rows and switches off those it doesn't need, so an inactive row
      // may still hold an earlier monster's texts and must not be counted.
      if (row && row->Object().ActiveSelf()) rows.push_back(static_cast<HandBookItem*>(row.Get()));
    }
    return rows;
  }
  // Needs a pool with at least one row, which opening the handbook in SetUp provides.
  HandBookItem& FirstRow() { return *static_cast<HandBookItem*>(List()._items.front().Get()); }
  // A monster made for the case, bound to the first row.
  HandBookItem& Bind(model::MonsterAttributes monster) {
    auto record = std::make_shared<model::MapElementModel>();
    record->tileID = record->showName = "试验怪";
    record->elementType = model::ElementType::Monster;
    record->monsterAttributes = std::move(monster);
    // Each call binds the same pooled row, so a reference kept from an earlier call shows the
    // newest monster.
    HandBookItem& row = FirstRow();
    row.SetData(record);
    return row;
  }
  static std::string TextOf(const platform::Handle<platform::Text>& text) { return text->text; }
  model::PlayerAttributes& Hero() { return Data().playerAttributes; }
};

TEST_F(HandBookTest, TheFirstFloorListsEachMonsterKindOnceWithItsNumbers) {
  const std::vector<HandBookItem*> rows = ShownRows();
  // Stops the test here on a wrong count, since the lines below index the rows directly.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(TextOf(rows[0]->S_Name), "绿色史莱姆");
  EXPECT_EQ(TextOf(rows[1]->S_Name), "卫兵");  // two guards on the floor, one row
  EXPECT_EQ(TextOf(rows[2]->S_Name), "石像鬼");
  EXPECT_EQ(TextOf(rows[1]->S_HP), "40");
  EXPECT_EQ(TextOf(rows[1]->S_ATK), "15");
  EXPECT_EQ(TextOf(rows[1]->S_DEF), "2");
  EXPECT_EQ(TextOf(rows[1]->S_Coin), "5");
  EXPECT_EQ(TextOf(rows[1]->S_EXP), "2");
  // The hero's 10 attack takes 10 − 2 = 8 a strike, so 40 HP lasts 5 strikes; the guard answers 4
  // of them with 15 − 10 = 5 each, 20 in all.
  EXPECT_EQ(TextOf(rows[1]->S_Danmage), "20");
  EXPECT_EQ(rows[1]->S_Danmage->color, HandBookItem::kGreen);
  EXPECT_EQ(TextOf(rows[2]->S_Danmage), "950");
  EXPECT_EQ(rows[2]->S_Danmage->color, HandBookItem::kRed);
}

TEST_F(HandBookTest, ACostEqualToTheHerosHpIsRedAndOneLessIsGreen) {
  model::MonsterAttributes monster;
  monster.hp = 35;  // 4 strikes of the hero's 10 − 1; three answered strikes of 18 − 10
  monster.atk = 18;
  monster.def = 1;
  struct Case {
    std::int32_t heroHp;
    platform::Color color;
  };
  // The cost stays 24 whatever HP the hero has; only the colour depends on it. At 24 the fight
  // would leave him with 0, which counts as lost, so green starts at 25.
  for (const Case& c : {Case{24, HandBookItem::kRed}, Case{25, HandBookItem::kGreen}, Case{23, HandBookItem::kRed}}) {
    Hero().hp = c.heroHp;
    HandBookItem& row = Bind(monster);
    EXPECT_EQ(TextOf(row.S_Danmage), "24") << c.heroHp;
    EXPECT_EQ(row.S_Danmage->color, c.color) << c.heroHp;
  }
}

TEST_F(HandBookTest, AMonsterTheHeroCannotHurtCannotBeWonAndItsCriticalIsTheGapPlusOne) {
  model::MonsterAttributes monster;
  monster.hp = 100;
  monster.atk = 30;
  monster.def = 25;  // the hero's attack is 10
  HandBookItem& row = Bind(monster);
  EXPECT_EQ(TextOf(row.S_Danmage), "无法战胜");
  EXPECT_EQ(row.S_Danmage->color, HandBookItem::kRed);
  // 25 − 10 + 1 = 16 more attack is the least that gets a strike through the defence.
  EXPECT_EQ(TextOf(row.S_Critical), "16");
}

TEST_F(HandBookTest, TheNumbersAreThoseAgainstTheLiveHeroAtTheTimeOfBinding) {
  model::MonsterAttributes monster;
  monster.hp = 50;
  monster.atk = 20;
  monster.def = 5;
  monster.abilities = {model::MonsterAbilitiesType::Solid};
  monster.abilitiesArgs = {""};
  // Set before Bind, and away from the starting 10, so that a defence of 39 can only come from the
  // hero's present attack.
  Hero().atk = 40;
  HandBookItem& row = Bind(monster);
  // Solid: its defence is the hero's attack − 1, so no attack gained saves a turn.
  EXPECT_EQ(TextOf(row.S_DEF), "39");
  EXPECT_EQ(TextOf(row.S_HP), "50");
  EXPECT_EQ(TextOf(row.S_Critical), "—");
}

TEST_F(HandBookTest, TheModsFlagsShowTheExperienceAndTheDodgeAndCritRows) {
  model::MonsterAttributes monster;
  monster.hp = 10;
  struct Case {
    bool showExp, dodgeCrit;
  };
  // The four pairs show that the flags act independently. As one row is reused throughout, they
  // also show that a part hidden by one binding comes back with a later one.
  for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    Config().globalConfigModel->showExp = c.showExp;
    Config().globalConfigModel->dodgeCritEnable = c.dodgeCrit;
    HandBookItem& row = Bind(monster);
    // The experience is hidden through the parent of its number, so the parent's own state is what
    // gets checked.
    EXPECT_EQ(row.S_EXP->Object().Parent()->ActiveSelf(), c.showExp);
    EXPECT_EQ(row.S_CritAndDodge->ActiveSelf(), c.dodgeCrit);
  }
}

// With every row shown (experience, dodge and crit), no two texts of a row share screen space.
TEST_F(HandBookTest, TheTextsOfAFullRowDoNotOverlap) {
  Config().globalConfigModel->showExp = true;
  Config().globalConfigModel->dodgeCritEnable = true;
  model::MonsterAttributes monster;
  // Long numbers make the texts wide, the case in which neighbours would collide first.
  monster.hp = 12345;
  monster.atk = 999;
  monster.def = 999;
  monster.crit = 30;
  monster.dodge = 100;
  monster.coin = 999;
  monster.exp = 999;
  HandBookItem& row = Bind(monster);
  std::size_t looked = 0;
  EXPECT_THAT(ui_test::OverlappingTexts(row.Object(), *Scene().FindFirstComponent<platform::Canvas>(), looked),
              testing::IsEmpty());
  // An empty overlap list would also come from looking at no texts, so the count proves that the
  // row's texts were really compared.
  EXPECT_GT(looked, 15u);
}

TEST_F(HandBookTest, AbilityNamesFillTheInfoSlotsAndAMonsterWithoutAbilitiesShowsNone) {
  model::MonsterAttributes monster;
  monster.hp = 10;
  monster.abilities = {model::MonsterAbilitiesType::Combo, model::MonsterAbilitiesType::Solid};
  // Arguments pair with abilities by position: the "3" belongs to Combo and becomes part of its
  // shown name.
  monster.abilitiesArgs = {"3", ""};
  HandBookItem& row = Bind(monster);
  platform::SceneObject& info = *row.S_InfoPanel.Get();
  EXPECT_TRUE(info.FindChild("Info0")->ActiveSelf());
  EXPECT_EQ(info.FindChild("Info0")->GetComponent<platform::Text>()->text, "3连击");
  EXPECT_TRUE(info.FindChild("Info1")->ActiveSelf());
  EXPECT_FALSE(info.FindChild("Info2")->ActiveSelf());
  EXPECT_TRUE(row.S_Name->Object().ActiveSelf());

  // Rebinds the row that `info` belongs to, so slots filled by the previous monster have to be
  // switched off again.
  Bind(model::MonsterAttributes{});
  EXPECT_FALSE(info.FindChild("Info0")->ActiveSelf());
  EXPECT_FALSE(info.FindChild("Info1")->ActiveSelf());
  EXPECT_TRUE(row.S_Name->Object().ActiveSelf());
}

TEST_F(HandBookTest, TheIntroductionExplainsEachAbilityOrSaysThereIsNone) {
  Run("click S_Info_Btn 0\n");
  EXPECT_THAT(Texts(), Contains("该怪物平平无奇，没有什么特殊能力"));
  AbilityIntroductionPanel& panel =
      Component<AbilityIntroductionPanel>(std::string(kPanels) + "handBook_Panel/AbilityIntroductionPanel");
  // A copy of the mod's record; the wizard is not among this floor's rows, so his name can appear
  // only through the panel.
  model::MapElementModel wizard = *Config().GetElementById("巫师");
  panel.ShowIntroduction(wizard);
  platform::SceneObject& slots = *panel.content.Get();
  const std::string expected =
      wizard.monsterAttributes.GetAbilitiesTypeShowName(model::MonsterAbilitiesType::AroundDanmage) + ":" +
      model::MonsterAttributes::GetAbilitiesTypeIntroduction(model::MonsterAbilitiesType::AroundDanmage, "46");
  EXPECT_EQ(slots.FindChild("AbilityIntroduction0")->GetComponent<platform::Text>()->text, expected);
  EXPECT_FALSE(slots.FindChild("AbilityIntroduction1")->ActiveSelf());
  EXPECT_EQ(panel.nameText->text, "巫师");
  Run("click Close_Btn\n");
  EXPECT_FALSE(panel.Object().ActiveSelf());
  EXPECT_THAT(Texts(), Not(Contains("巫师")));
}

TEST_F(HandBookTest, ScrollingReBindsTheRowsSoARowOpensTheMonsterItNowShows) {
  std::vector<MonsterRecord> kinds;
  for (int i = 0; i < 20; ++i) {
    // Each kind is a copy with its own name, which leaves the mod's guard record unchanged and
    // lets a row's text tell which index it is bound to.
    auto record = std::make_shared<model::MapElementModel>(*Config().GetElementById("卫兵"));
    record->showName = "卫兵" + std::to_string(i);
    kinds.push_back(record);
  }
  List().ShowMonsters(kinds);
  const std::size_t pool = List()._items.size();
  EXPECT_EQ(pool, static_cast<std::size_t>(List()._canShowItmeCount));
  platform::ScrollView& view = *List()._scrollView.Get();
  // Five and a half rows down, the sixth record is still half in view, so the first pooled row
  // must hold index 5 and not 6.
  view.ScrollTo(List()._itemHeight * 5.5f);
  EXPECT_EQ(List()._startIndex, 5);
  EXPECT_EQ(TextOf(FirstRow().S_Name), "卫兵5");
  Run("click S_Info_Btn 0\n");
  EXPECT_THAT(Texts(), Contains("卫兵5"));
  // Past the end the pool is held at the last rows; no row was made or lost.
  view.ScrollTo(1e9f);
  // The last start index that still fills the pool: with 8 rows, for example, it would be 12, and
  // the bottom row would show record 19.
  EXPECT_EQ(List()._startIndex, 20 - List()._canShowItmeCount);
  EXPECT_EQ(List()._items.size(), pool);
  EXPECT_EQ(List().S_content->ChildCount(), pool);
}

TEST_F(HandBookTest, AFloorWithoutMonstersShowsNoRowAndSaysSo) {
  List().ShowMonsters({});
  EXPECT_TRUE(ShownRows().empty());
  EXPECT_THAT(Texts(), Contains("这一层没有怪物"));
  // Reopening lists the floor's own monsters again, so neither the empty list nor its message may
  // linger.
  Run("click BackToGame_Btn\nclick HandBook_Btn\n");
  EXPECT_THAT(Texts(), Not(Contains("这一层没有怪物")));
}

TEST_F(HandBookTest, OpeningItAgainListsTheFloorOfNow) {
  // The handbook is closed first so that the tap reaches the map, and "settle" comes before
  // reopening so that the list is built after the slime's removal.
  Run("click BackToGame_Btn\ntap 2 5\nsettle\nclick HandBook_Btn\n");
  const std::vector<HandBookItem*> rows = ShownRows();
  ASSERT_EQ(rows.size(), 2u);  // the slime is gone
  EXPECT_EQ(TextOf(rows[0]->S_Name), "卫兵");
}

}  // namespace
