// A small two-floor game and the save text it must produce, written out by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/player_attributes.h"

namespace state_test {

// One column (x = 0 … 10) per line, cells y = 0 … 10 within it: a wall along the left edge, a
// slime (201) at (5, 5), stairs up (3) at (5, 10) and a yellow door (81) at (10, 0).
inline const std::vector<std::int32_t> kFloor1 = {
    1,  1, 1, 1, 1, 1,   1, 1, 1, 1, 1,  //
    0,  0, 0, 0, 0, 0,   0, 0, 0, 0, 0,  //
    0,  0, 0, 0, 0, 0,   0, 0, 0, 0, 0,  //
    0,  0, 0, 0, 0, 0,   0, 0, 0, 0, 0,  //
    0,  0, 0, 0, 0, 0,   0, 0, 0, 0, 0,  //
    0,  0, 0, 0, 0, 201, 0, 0, 0, 0, 3,  //
    0,  0, 0, 0, 0, 0,   0, 0, 0, 0, 0,  //
    0,  0, 0, 0, 0, 0,   0, 0, 0, 0, 0,  //
    0,  0, 0, 0, 0, 0,   0, 0, 0, 0, 0,  //
    0,  0, 0, 0, 0, 0,   0, 0, 0, 0, 0,  //
    81, 0, 0, 0, 0, 0,   0, 0, 0, 0, 0,  //
};

// Stairs down (2) at (0, 0) and a slime (201) at (3, 7).
inline const std::vector<std::int32_t> kFloor2 = {
    2, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 201, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0,  //
};

// The hero of the small game: no profession, a Chinese item first in the inventory.
inline model::PlayerAttributes SmallGameHero() {
  using Ability = model::PlayerAbilitiesType;
  model::PlayerAttributes hero;
  hero.hp = 1000;
  hero.atk = 10;
  hero.def = 10;
  hero.crit = 5;
  hero.dodge = 3;
  hero.level = 1;
  hero.coin = 7;
  hero.exp = 2;
  hero.yellowKey = 1;
  hero.layer = 1;
  hero.cellPos = {5, 0};
  hero.toward = 3;
  hero.maxLayer = 2;
  hero.minLayer = 1;
  hero.inventory.emplace();
  hero.inventory->Add("幸运金币", 2);
  hero.inventory->Add("pickaxe", 1);
  hero.abilities = {Ability::InjuryFree, Ability::Combo};
  hero.abilitiesArgs = {"3", "2"};
  return hero;
}

inline const char* const kSmallGameSaveDate = "2024-03-09 17:05:42";

// The save JSON of the small game: floors 1 and 2, the hero above, the flag bossDown = "1",
// dated kSmallGameSaveDate, without a photo.
inline const std::string kSmallGameSave =
    R"({"mapDatas":{"1":[)"
    "1,1,1,1,1,1,1,1,1,1,1,"
    "0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,201,0,0,0,0,3,"
    "0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,"
    "81,0,0,0,0,0,0,0,0,0,0"
    R"(],"2":[)"
    "2,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,201,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0"
    R"(]},"playerAttributes":{"hp":1000,"atk":10,"def":10,"crit":5,"dodge":3,"level":1,"coin":7,"exp":2,)"
    R"("yellowKey":1,"blueKey":0,"redKey":0,"profession":null,"layer":1,"cellPos":{"x":5,"y":0},"toward":3,)"
    R"("buyTime":0,"weaponLevel":0,"armorLevel":0,"maxLayer":2,"minLayer":1,)"
    R"("inventory":{"\u5E78\u8FD0\u91D1\u5E01":2,"pickaxe":1},"abilities":[4,6],"abilitiesArgs":["3","2"]},)"
    R"("vkPlayerFlags":{"bossDown":"1"},"saveDate":"2024-03-09 17:05:42","photo":null,"hintsUsed":0})";

}  // namespace state_test
