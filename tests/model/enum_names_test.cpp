// Tests of the name and number conversions of the record enumerations.
#include "model/enum_names.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "model/map_element_model.h"
#include "model/monster_attributes.h"
#include "model/player_attributes.h"

namespace model {
namespace {

// The fields don't use E. It ties a list of rows to one enumeration, so a list made for another
// one can't be passed by mistake.
template <typename E>
struct NamedValue {
  std::string name;
  std::int32_t number;
};

// Every name with its number as the game defines them; a typed test per enumeration.
template <typename E>
void ExpectNamesAndNumbers(std::initializer_list<NamedValue<E>> expected) {
  // The loop alone would pass over an enumerator that has no row here. Comparing the counts makes
  // a newly added one fail until its row is written.
  EXPECT_EQ(EnumTraits<E>::entries.size(), expected.size());
  for (const NamedValue<E>& entry : expected) {
    // Each row is checked in both directions: "Monster" must give 1, and 1 must give "Monster".
    // The ASSERT lines leave the helper before an empty optional would be dereferenced.
    std::optional<E> byName = EnumFromName<E>(entry.name);
    ASSERT_TRUE(byName.has_value()) << entry.name;
    EXPECT_EQ(EnumValue(*byName), entry.number) << entry.name;
    std::optional<E> byNumber = EnumFromNumber<E>(entry.number);
    ASSERT_TRUE(byNumber.has_value()) << entry.number;
    EXPECT_EQ(EnumName(*byNumber), entry.name);
  }
}

TEST(EnumNamesTest, ElementTypeNamesAndNumbers) {
  ExpectNamesAndNumbers<ElementType>(
      {{"Terrain", 0}, {"Monster", 1}, {"Prop", 2}, {"Block", 3}, {"Npc", 4}, {"Effect", 5}});
}

TEST(EnumNamesTest, PropTypeNamesAndNumbers) {
  ExpectNamesAndNumbers<PropType>({{"Item", 0}, {"Tool", 1}, {"Constant", 2}, {"Equip", 3}});
}

// Names are compared letter by letter, so the spelling AroundDanmage belongs to the contract:
// changing it would stop existing texts with that name from being found.
TEST(EnumNamesTest, MonsterAbilitiesTypeNamesAndNumbers) {
  ExpectNamesAndNumbers<MonsterAbilitiesType>({{"FixedDamage", 0},
                                               {"PercentageDamage", 1},
                                               {"AroundDanmage", 2},
                                               {"Clamp", 3},
                                               {"DragonRace", 4},
                                               {"OrcRace", 5},
                                               {"VampireRace", 6},
                                               {"Halo", 7},
                                               {"KeepAway", 8},
                                               {"MagicAttack", 9},
                                               {"Combo", 10},
                                               {"Solid", 11},
                                               {"Dauntless", 12}});
}

// Combo is 6 here but 10 among the monster abilities. A bare number or name therefore means
// something only together with its enumeration.
TEST(EnumNamesTest, PlayerAbilitiesTypeNamesAndNumbers) {
  ExpectNamesAndNumbers<PlayerAbilitiesType>({{"DragonWeakness", 0},
                                              {"OrcWeakness", 1},
                                              {"VampireWeakness", 2},
                                              {"ImmuneMagic", 3},
                                              {"InjuryFree", 4},
                                              {"BrokenArmor", 5},
                                              {"Combo", 6},
                                              {"AtkMultiplier", 7},
                                              {"GrowDEF", 8},
                                              {"DEFCache", 9}});
}

// Neither letter case nor blanks are forgiven: "GrowDef" isn't GrowDEF, and a leading blank makes
// " Monster" unknown. The number reader, in contrast, accepts blanks around its text.
TEST(EnumNamesTest, NamesMatchExactlyIncludingLetterCase) {
  EXPECT_FALSE(EnumFromName<ElementType>("monster").has_value());
  EXPECT_FALSE(EnumFromName<ElementType>(" Monster").has_value());
  EXPECT_FALSE(EnumFromName<ElementType>("").has_value());
  EXPECT_FALSE(EnumFromName<PlayerAbilitiesType>("GrowDef").has_value());
}

// The two directions treat unknown values differently. Looking up a number without an enumerator
// gives no value, as with 4, one past Equip at 3. Asking for the name of such a value gives its
// decimal text, so 13 becomes "13" and is not lost when written or printed.
TEST(EnumNamesTest, ValueWithoutNameIsWrittenAsItsNumber) {
  EXPECT_FALSE(EnumFromNumber<PropType>(4).has_value());
  EXPECT_FALSE(EnumFromNumber<ElementType>(-1).has_value());
  EXPECT_EQ(EnumName(static_cast<MonsterAbilitiesType>(13)), "13");
  EXPECT_EQ(EnumName(static_cast<ElementType>(-2)), "-2");
}

}  // namespace
}  // namespace model
