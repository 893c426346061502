// Tests of a monster's abilities read into numbers once: the same answers as from the text lists.
#include "model/monster_attributes.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/number_text.h"

namespace {

using M = model::MonsterAbilitiesType;

// Checks that a monster gives the same answers after ReadAbilityNumbers as from its text lists.
// Monster fills both lists in step, so an ability and its argument share a position, and the tests
// compare lookups before and after reading.
model::MonsterAttributes Monster(const std::vector<std::pair<M, std::string>>& abilities) {
  model::MonsterAttributes monster;
  for (auto& [type, arg] : abilities) {
    monster.abilities.push_back(type);
    monster.abilitiesArgs.push_back(arg);
  }
  return monster;
}

TEST(AbilityNumbersTest, ReadNumbersAnswerAsTheTextListsDo) {
  const std::vector<std::vector<std::pair<M, std::string>>> cases = {
      {},
      {{M::Combo, "3"}},
      {{M::FixedDamage, "100"}, {M::PercentageDamage, "25"}},
      {{M::Combo, "2"}, {M::Combo, "5"}},  // the first position counts
      {{M::Halo, "Sente"}, {M::Solid, ""}, {M::FixedDamage, "-7"}},
      {{M::KeepAway, ""}, {M::Dauntless, ""}, {M::MagicAttack, ""}},
  };
  const M asked[] = {M::FixedDamage, M::PercentageDamage, M::Combo, M::Halo, M::Solid, M::KeepAway, M::MagicAttack};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const model::MonsterAttributes text = Monster(cases[i]);
    // The copy is made before reading, so the original goes on answering from its text.
    model::MonsterAttributes read = text;
    read.ReadAbilityNumbers();
    EXPECT_TRUE(read.abilityNumbers.read);
    for (M type : asked) {
      EXPECT_EQ(read.HasAbility(type), text.HasAbility(type)) << i;
      // Other abilities carry arguments such as "Sente" or an empty text, which are not numbers.
      // The default 41 appears in no case, so a lookup that falls back to it is easy to tell.
      if (type == M::FixedDamage || type == M::PercentageDamage || type == M::Combo) {
        EXPECT_EQ(read.GetAbilitiesArgInt(type, 41), text.GetAbilitiesArgInt(type, 41)) << i;
      }
    }
    EXPECT_EQ(read.GetFixedDanmage(), text.GetFixedDanmage()) << i;
    EXPECT_EQ(read.GetPercentageDanmage(1000), text.GetPercentageDanmage(1000)) << i;
    EXPECT_EQ(read, text);  // the numbers are derived, not part of the record
  }
}

TEST(AbilityNumbersTest, AnArgumentThatIsNotANumberStillFailsItsLookup) {
  model::MonsterAttributes monster = Monster({{M::Combo, "many"}, {M::FixedDamage, "12"}});
  // Reading must not throw on "many". The error waits for the lookup of that ability, and the
  // other one still gives 12.
  monster.ReadAbilityNumbers();
  EXPECT_THROW(monster.GetAbilitiesArgInt(M::Combo, 1), model::FormatError);
  EXPECT_EQ(monster.GetFixedDanmage(), 12);
}

TEST(AbilityNumbersTest, ReadingAgainFollowsChangedLists) {
  model::MonsterAttributes monster = Monster({{M::Combo, "2"}});
  monster.ReadAbilityNumbers();
  monster.abilitiesArgs[0] = "4";
  monster.abilities.push_back(M::FixedDamage);
  monster.abilitiesArgs.push_back("30");
  // The numbers do not follow the lists by themselves, so a change needs a new read: Combo goes
  // from 2 to 4 and the added damage of 30 appears.
  monster.ReadAbilityNumbers();
  EXPECT_EQ(monster.GetAbilitiesArgInt(M::Combo, 1), 4);
  EXPECT_EQ(monster.GetFixedDanmage(), 30);
}

}  // namespace
