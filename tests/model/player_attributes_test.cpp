// Tests of the hero's ability list operations, the attribute hash and record equality.
#include "model/player_attributes.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace model {
namespace {

using P = PlayerAbilitiesType;

// The two lists grow together and keep the order of adding, so position i names an ability in one
// and its argument in the other.
TEST(PlayerAttributesTest, AddAbilitieAppendsANewAbilityWithItsArgument) {
  PlayerAttributes hero;
  hero.AddAbilitie(P::GrowDEF, "0.5");
  hero.AddAbilitie(P::Combo, "2");
  EXPECT_EQ(hero.abilities, (std::vector<P>{P::GrowDEF, P::Combo}));
  EXPECT_EQ(hero.abilitiesArgs, (std::vector<std::string>{"0.5", "2"}));
}

// Adding a held ability must not create a second entry. GrowDEF keeps position 0 and has its text
// changed from "0.5" to "0.75", while DEFCache stays where it was.
TEST(PlayerAttributesTest, AddAbilitieOfAHeldAbilityReplacesOnlyItsArgument) {
  PlayerAttributes hero;
  hero.AddAbilitie(P::GrowDEF, "0.5");
  hero.AddAbilitie(P::DEFCache, "0");
  hero.AddAbilitie(P::GrowDEF, "0.75");
  EXPECT_EQ(hero.abilities, (std::vector<P>{P::GrowDEF, P::DEFCache}));
  EXPECT_EQ(hero.abilitiesArgs, (std::vector<std::string>{"0.75", "0"}));
}

// A default stands in for an ability that is absent, not for one that can't be read: "0.25" asked
// as an integer throws although 0 was offered. The text lookup gives the argument back with its
// blanks, " 12 ", while the integer lookup reads it as 12.
TEST(PlayerAttributesTest, ArgumentsReadAsNumbersWithDefaultsWhenAbsent) {
  PlayerAttributes hero;
  hero.AddAbilitie(P::GrowDEF, "0.25");
  hero.AddAbilitie(P::InjuryFree, " 12 ");
  EXPECT_EQ(hero.GetAbilitiesArgFloat(P::GrowDEF, 9.0f), 0.25f);
  EXPECT_EQ(hero.GetAbilitiesArgFloat(P::DEFCache, 9.0f), 9.0f);
  EXPECT_EQ(hero.GetAbilitiesArgInt(P::InjuryFree, 0), 12);
  EXPECT_EQ(hero.GetAbilitiesArgInt(P::BrokenArmor, -3), -3);
  EXPECT_EQ(hero.GetAbilitiesArg(P::InjuryFree), " 12 ");
  EXPECT_THROW(hero.GetAbilitiesArgInt(P::GrowDEF, 0), FormatError);
}

// The arguments are read into numbers once; every way the lists change is seen by the next lookup.
TEST(PlayerAttributesTest, ArgumentNumbersFollowEveryChangeOfTheLists) {
  PlayerAttributes hero;
  // Asking before anything is held matters here: the answer "absent" must not stick once Combo is
  // added.
  EXPECT_EQ(hero.GetAbilitiesArgInt(P::Combo, 1), 1);
  EXPECT_FALSE(hero.HasAbility(P::Combo));
  hero.AddAbilitie(P::Combo, "2");
  EXPECT_EQ(hero.GetAbilitiesArgInt(P::Combo, 1), 2);
  // The lists keep their length of 1 in this step, so noticing a change by length alone would
  // still answer 2.
  hero.AddAbilitie(P::Combo, "3");  // replaced in place
  EXPECT_EQ(hero.GetAbilitiesArgInt(P::Combo, 1), 3);

  // Growing the public lists without AddAbilitie needs no further call before the next lookup.
  hero.abilities.push_back(P::AtkMultiplier);  // the lists grown directly
  hero.abilitiesArgs.push_back("150");
  EXPECT_TRUE(hero.HasAbility(P::AtkMultiplier));
  EXPECT_EQ(hero.GetAbilitiesArgInt(P::AtkMultiplier, 100), 150);

  // The copy gets new lists of its own. Its lookups must follow those, and the hero it was copied
  // from must still answer 3.
  PlayerAttributes copy = hero;
  copy.abilities = {P::BrokenArmor};
  copy.abilitiesArgs = {"7"};
  EXPECT_EQ(copy.GetAbilitiesArgInt(P::BrokenArmor, 0), 7);
  EXPECT_FALSE(copy.HasAbility(P::Combo));
  EXPECT_EQ(hero.GetAbilitiesArgInt(P::Combo, 1), 3);

  // Overwriting an element leaves the lengths as they are, so the caller has to call
  // ForgetAbilityNumbers before the next lookup.
  hero.abilitiesArgs[0] = "5";  // rewritten in place: said so
  hero.ForgetAbilityNumbers();
  EXPECT_EQ(hero.GetAbilitiesArgInt(P::Combo, 1), 5);

  // An unreadable argument doesn't hide the ability: it counts as held, and the integer lookup
  // throws.
  hero.AddAbilitie(P::InjuryFree, "many");
  EXPECT_TRUE(hero.HasAbility(P::InjuryFree));
  EXPECT_THROW(hero.GetAbilitiesArgInt(P::InjuryFree, 0), FormatError);
  hero = copy;  // assigned: the numbers are the other hero's
  EXPECT_FALSE(hero.HasAbility(P::InjuryFree));
  EXPECT_EQ(hero.GetAbilitiesArgInt(P::BrokenArmor, 0), 7);
}

// The hash mixes 19 integers in a fixed order, starting from 17: h = 17·23^19 + Σ vᵢ·23^(18−i)
// (mod 2^32), then the optional parts. The pinned values below come from that formula.
TEST(PlayerAttributesTest, HashOfPlainRecordsFollowsTheMixingOrder) {
  // With all mixed values zero only the start value is left, multiplied by 23 nineteen times. This
  // pins the start value and the number of steps on their own.
  PlayerAttributes zero;
  EXPECT_EQ(zero.GetHashCode(), -1117710473);  // 17·23^19 mod 2^32

  PlayerAttributes counted;
  // Each mixed value gets a different number, so swapping two fields in the mixing changes the
  // result. The pointers are listed in mixing order, hp first and minLayer last; a field added to
  // the hash needs its place here and a new pinned value.
  std::int32_t next = 1;
  for (std::int32_t* field :
       {&counted.hp, &counted.atk, &counted.def, &counted.crit, &counted.dodge, &counted.level, &counted.coin,
        &counted.exp, &counted.yellowKey, &counted.blueKey, &counted.redKey, &counted.layer}) {
    *field = next++;
  }
  // The cell enters as one value, the thirteenth, between layer with 12 and toward with 14.
  counted.cellPos = {13, 0};  // the cell code is x XOR (y << 2) = 13
  next = 14;
  for (std::int32_t* field : {&counted.toward, &counted.buyTime, &counted.weaponLevel, &counted.armorLevel,
                              &counted.maxLayer, &counted.minLayer}) {
    *field = next++;
  }
  EXPECT_EQ(counted.GetHashCode(), 2138496193);  // values 1 … 19 in order
}

// Different cells can share a code: (-1, 1) and (-5, 0) both give -5. Equal hashes therefore don't
// prove equal records.
TEST(PlayerAttributesTest, HashMixesTheCellAsXXorYShiftedByTwo) {
  PlayerAttributes hero;
  hero.cellPos = {-1, 1};  // -1 XOR 4 = -5
  EXPECT_EQ(hero.GetHashCode(), -1857889918);
  PlayerAttributes same;
  same.cellPos = {-5, 0};
  EXPECT_EQ(same.GetHashCode(), hero.GetHashCode());
}

TEST(PlayerAttributesTest, HashOfOptionalParts) {
  EXPECT_EQ(AttributeStringHash(""), -2128831035);  // FNV-1a offset basis 0x811C9DC5
  EXPECT_EQ(AttributeStringHash("a"), static_cast<std::int32_t>(0xE40C292Cu));

  // An empty profession is not the same as none: its text hash is the nonzero offset basis, which
  // changes the result, while an absent one leaves the hash as it was.
  PlayerAttributes emptyProfession;
  emptyProfession.profession = "";
  EXPECT_EQ(emptyProfession.GetHashCode(), -2066368138);
  EXPECT_NE(emptyProfession.GetHashCode(), PlayerAttributes().GetHashCode());

  PlayerAttributes inventory;
  inventory.inventory.emplace();
  inventory.inventory->Add("a", 2);
  EXPECT_EQ(inventory.GetHashCode(), -759615523);

  PlayerAttributes ability;
  ability.AddAbilitie(P::AtkMultiplier, "150");
  EXPECT_EQ(ability.GetHashCode(), 1255006953);
}

// The same two entries added in the other order give another hash, so code that rebuilds an
// inventory has to keep its order if the hash is to match.
TEST(PlayerAttributesTest, HashFollowsTheInventoryOrder) {
  PlayerAttributes ab;
  ab.inventory.emplace();
  ab.inventory->Add("a", 2);
  ab.inventory->Add("b", 1);
  PlayerAttributes ba;
  ba.inventory.emplace();
  ba.inventory->Add("b", 1);
  ba.inventory->Add("a", 2);
  EXPECT_EQ(ab.GetHashCode(), 851707713);
  EXPECT_EQ(ba.GetHashCode(), -2086400735);
}

// The hash can't tell a missing inventory from an empty one, although operator== does.
TEST(PlayerAttributesTest, AbsentAndEmptyTablesAndListsHashAlike) {
  PlayerAttributes absent;
  PlayerAttributes empty;
  empty.inventory.emplace();
  EXPECT_EQ(absent.GetHashCode(), empty.GetHashCode());
}

// Every field that the hash covers changes it.
TEST(PlayerAttributesTest, EveryCoveredFieldChangesTheHash) {
  // One change per entry, each moving a single part away from its value in the base record. A
  // field newly covered by the hash needs an entry here, as the loop can't notice one that is
  // missing.
  const std::function<void(PlayerAttributes&)> changes[] = {
      [](PlayerAttributes& p) { p.hp = 1; },
      [](PlayerAttributes& p) { p.atk = 1; },
      [](PlayerAttributes& p) { p.def = 1; },
      [](PlayerAttributes& p) { p.crit = 1; },
      [](PlayerAttributes& p) { p.dodge = 1; },
      [](PlayerAttributes& p) { p.level = 1; },
      [](PlayerAttributes& p) { p.coin = 1; },
      [](PlayerAttributes& p) { p.exp = 1; },
      [](PlayerAttributes& p) { p.yellowKey = 1; },
      [](PlayerAttributes& p) { p.blueKey = 1; },
      [](PlayerAttributes& p) { p.redKey = 1; },
      [](PlayerAttributes& p) { p.layer = 1; },
      [](PlayerAttributes& p) { p.cellPos.x = 1; },
      [](PlayerAttributes& p) { p.cellPos.y = 1; },
      [](PlayerAttributes& p) { p.toward = 1; },
      [](PlayerAttributes& p) { p.buyTime = 1; },
      [](PlayerAttributes& p) { p.weaponLevel = 1; },
      [](PlayerAttributes& p) { p.armorLevel = 1; },
      [](PlayerAttributes& p) { p.maxLayer = 1; },
      [](PlayerAttributes& p) { p.minLayer = 1; },
      [](PlayerAttributes& p) { p.profession.emplace("x"); },
      [](PlayerAttributes& p) { p.inventory->Set("k", 1); },
      [](PlayerAttributes& p) { p.AddAbilitie(P::Combo, "2"); },
  };
  // The inventory must exist before the change that calls inventory->Set dereferences it. Creating
  // it empty leaves the base hash the same as without it.
  PlayerAttributes base;
  base.inventory.emplace();
  const std::int32_t baseHash = base.GetHashCode();
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    // Every change starts from a fresh copy, so the differences don't add up or cancel out.
    PlayerAttributes changed = base;
    changes[i](changed);
    EXPECT_NE(changed.GetHashCode(), baseHash) << "change " << i;
  }
}

// Signed overflow is undefined in C++, so the pinned value relies on the mixing being done modulo
// 2^32. The extreme values stand at the first and last step and in the cell, where shifting the
// lowest integer left by two pushes its single set bit out.
TEST(PlayerAttributesTest, HashWrapsWithoutFault) {
  PlayerAttributes hero;
  hero.hp = std::numeric_limits<std::int32_t>::max();
  hero.minLayer = std::numeric_limits<std::int32_t>::min();
  hero.cellPos = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
  // The cell code is INT32_MIN XOR (INT32_MIN << 2 = 0) = INT32_MIN.
  EXPECT_EQ(hero.GetHashCode(), -999513882);
}

TEST(PlayerAttributesTest, EqualityComparesTheInventoryInOrder) {
  PlayerAttributes a;
  a.inventory.emplace();
  a.inventory->Add("a", 1);
  a.inventory->Add("b", 2);
  PlayerAttributes b = a;
  EXPECT_EQ(a, b);
  b.inventory->Remove("a");
  b.inventory->Add("a", 1);  // takes the freed first slot again: same order
  EXPECT_EQ(a, b);
  // Now both entries are gone, and "b" is added before "a". It ends up in front, so the records
  // hold the same pairs in different order and are unequal.
  b.inventory->Remove("b");
  b.inventory->Remove("a");
  b.inventory->Add("b", 2);
  b.inventory->Add("a", 1);
  EXPECT_FALSE(a == b);
  // Equality separates a missing inventory from an empty one. Together with the equal hashes of
  // these two, that still keeps the rule that equal records hash alike.
  PlayerAttributes absent;
  PlayerAttributes empty;
  empty.inventory.emplace();
  EXPECT_FALSE(absent == empty);
}

}  // namespace
}  // namespace model
