// Tests of the hero's part of the solver's merge key: every described field counts unless left out.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "app/solver/hero_key.h"
#include "model/support/every_hero_field.h"

namespace stairwise::solver {
namespace {

using model::test::HeroFieldNames;
using model::test::HeroWithOtherValues;

bool LeftOut(const std::string& name) {
  return std::find(std::begin(kHeroFieldsLeftOut), std::end(kHeroFieldsLeftOut), name) != std::end(kHeroFieldsLeftOut);
}

TEST(HeroKey, EveryFieldButThoseLeftOutChangesTheKey) {
  const HeroKey standard = KeyOfHero(model::PlayerAttributes(), 0);
  for (const std::string& name : HeroFieldNames()) {
    const HeroKey changed = KeyOfHero(HeroWithOtherValues(name), 0);
    const bool differs = changed.structure != standard.structure || changed.numbers != standard.numbers;
    EXPECT_EQ(differs, !LeftOut(name)) << name;
  }
}

TEST(HeroKey, NumbersAreLargerWhenBetter) {
  model::PlayerAttributes hero;
  hero.hp = 100;
  hero.redKey = 2;
  hero.buyTime = 3;
  const HeroNumbers numbers = KeyOfHero(hero, 0).numbers;
  EXPECT_EQ(numbers.front(), 100);
  EXPECT_EQ(numbers[10], 2);
  EXPECT_EQ(numbers.back(), -3);
  // The numbers are compared for dominance, so they are not in the structure.
  EXPECT_EQ(KeyOfHero(hero, 0).structure, KeyOfHero(model::PlayerAttributes(), 0).structure);
}

TEST(HeroKey, AnAbsentProfessionIsNotAnEmptyOne) {
  model::PlayerAttributes empty;
  empty.profession.emplace();
  EXPECT_NE(KeyOfHero(empty, 0).structure, KeyOfHero(model::PlayerAttributes(), 0).structure);
}

}  // namespace
}  // namespace stairwise::solver
