// Tests of the monster abilities' display names and introduction texts.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "model/monster_attributes.h"

namespace model {
namespace {

using M = MonsterAbilitiesType;

// One row per ability: the name expected from the test's monster, and the introduction expected
// when the argument "12" is passed in.
struct AbilityTextCase {
  M type;
  std::string showName;
  std::string introductionWithArg12;
};

TEST(AbilityTextTest, DisplayNamesAndIntroductions) {
  const AbilityTextCase cases[] = {
      {M::FixedDamage, "固伤", "战斗开始前，固定造成12点伤害"},
      {M::PercentageDamage, "汲取", "战斗开始前，扣除玩家百分之12生命"},
      {M::AroundDanmage, "巫术", "攻击路过的玩家，造成12点伤害"},
      {M::Clamp, "夹击", "当从两个夹击单位中间路过时，生命值减半"},
      {M::DragonRace, "龙族", "龙族单位，可能有特点的弱点"},
      {M::OrcRace, "兽人", "兽人族单位，可能有特定的弱点"},
      {M::VampireRace, "吸血鬼", "吸血鬼单位，可能有特定的弱点"},
      {M::Halo, "光环", "当前楼层的所有怪物将会先手攻击"},
      {M::KeepAway, "逃跑", "尝试远离玩家"},
      {M::MagicAttack, "魔攻", "攻击无视玩家防御"},
      {M::Combo, "3连击", "一回合攻击12次"},
      {M::Solid, "坚固", "若玩家攻击力高于怪物防御力，怪物防御力增加至玩家攻击力-1"},
      {M::Dauntless, "无畏", "若玩家攻击力高于怪物攻击力，怪物攻击力增加至玩家攻击力"},
  };
  // The monster holds Combo with "3" while the introductions are asked with "12". That keeps the
  // two sources apart: the name "3连击" takes its number from the monster, the text "一回合攻击12次" from
  // the passed argument. The other names need no ability on the monster.
  MonsterAttributes monster;
  monster.abilities = {M::Combo};
  monster.abilitiesArgs = {"3"};
  for (const AbilityTextCase& c : cases) {
    EXPECT_EQ(monster.GetAbilitiesTypeShowName(c.type), c.showName) << EnumName(c.type);
    EXPECT_EQ(MonsterAttributes::GetAbilitiesTypeIntroduction(c.type, "12"), c.introductionWithArg12)
        << EnumName(c.type);
  }
}

TEST(AbilityTextTest, ComboNameUsesTheMonstersOwnArgument) {
  MonsterAttributes monster;
  // Combo stands second, so its argument has to come from the same position: "5", not the "Sente"
  // of Halo.
  monster.abilities = {M::Halo, M::Combo};
  monster.abilitiesArgs = {"Sente", "5"};
  EXPECT_EQ(monster.GetAbilitiesTypeShowName(M::Combo), "5连击");
  EXPECT_EQ(MonsterAttributes::GetAbilitiesTypeIntroduction(M::Combo, "5"), "一回合攻击5次");

  // Without Combo there is no argument to build the name from, and the lookup throws instead of
  // giving an empty text.
  MonsterAttributes withoutCombo;
  EXPECT_THROW(withoutCombo.GetAbilitiesTypeShowName(M::Combo), std::out_of_range);
}

TEST(AbilityTextTest, ValuesWithoutANameHaveEmptyTexts) {
  MonsterAttributes monster;
  // 13 is one past Dauntless, the last ability at 12, and -1 is one below the first. Such values
  // give empty texts and don't throw.
  for (std::int32_t value : {-1, 13, 100}) {
    const auto type = static_cast<M>(value);
    EXPECT_EQ(monster.GetAbilitiesTypeShowName(type), "") << value;
    EXPECT_EQ(MonsterAttributes::GetAbilitiesTypeIntroduction(type, "1"), "") << value;
  }
}

}  // namespace
}  // namespace model
