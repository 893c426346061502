// Tests that every field of the hero's record description counts: in equality and in the attribute hash.
#include <string>

#include <gtest/gtest.h>

#include "model/player_attributes.h"
#include "model/support/every_hero_field.h"

namespace model {
namespace {

using test::HeroFieldNames;
using test::HeroWithOtherValues;

TEST(HeroFields, EqualityTellsEveryFieldApart) {
  const PlayerAttributes standard;
  for (const std::string& name : HeroFieldNames()) {
    const PlayerAttributes changed = HeroWithOtherValues(name);
    EXPECT_FALSE(changed == standard) << name;
    EXPECT_TRUE(changed == PlayerAttributes(changed)) << name;
  }
}

TEST(HeroFields, EqualityIgnoresTheAbilityNumbersCache) {
  const PlayerAttributes unread = HeroWithOtherValues();
  PlayerAttributes read = HeroWithOtherValues();
  read.HasAbility(PlayerAbilitiesType::Combo);  // fills the cache of `read` alone
  EXPECT_TRUE(read == unread);
}

TEST(HeroFields, EveryFieldChangesTheAttributeHash) {
  const std::int32_t standard = PlayerAttributes().GetHashCode();
  for (const std::string& name : HeroFieldNames()) {
    EXPECT_NE(HeroWithOtherValues(name).GetHashCode(), standard) << name;
  }
}

}  // namespace
}  // namespace model
