// Tests of the solver's key outlook: the doors on the cheapest way up the next floors, less the keys.
#include "app/solver/key_outlook.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map/map_manager.h"

namespace {

using stairwise::solver::KeyCounts;
using stairwise::solver::KeyOutlook;

std::shared_ptr<const model::MapElementModel> Element(std::int32_t index, std::string id, model::ElementType type,
                                                      bool canPass) {
  auto record = std::make_shared<model::MapElementModel>();
  record->tileIndex = index;
  record->tileID = std::move(id);
  record->elementType = type;
  record->canPass = canPass;
  return record;
}

GameConfigDataManager::ElementsByIndex Elements() {
  using Type = model::ElementType;
  GameConfigDataManager::ElementsByIndex elements;
  elements.Set(1, Element(1, "墙", Type::Terrain, false));
  elements.Set(6, Element(6, MapManager::kUpStairs, Type::Terrain, true));
  elements.Set(7, Element(7, MapManager::kDownStairs, Type::Terrain, true));
  auto door = [&](std::int32_t index, const char* condition) {
    auto record = std::make_shared<model::MapElementModel>(*Element(index, "门", Type::Block, false));
    if (condition != nullptr) record->blockAttributes.openConditions.push_back({condition});
    elements.Set(index, record);
  };
  door(81, R"({"eventType": "YellowKeyMoreThan", "Value": 1})");
  door(83, R"({"eventType": "RedKeyMoreThan", "Value": 1})");
  door(84, nullptr);  // opened by a script only
  auto key = std::make_shared<model::MapElementModel>(*Element(21, "黄钥匙", Type::Prop, true));
  key->propAttributes.pickEvents.push_back({R"({"eventType": "AddYellowKey", "Value": 1})"});
  elements.Set(21, key);
  elements.Set(201, Element(201, "史莱姆", Type::Monster, false));
  return elements;
}

// One floor drawn as 11 lines of 11 cells, line i holding the cells of x = i: '#' wall, 'U' and
// 'D' stairs, 'Y' yellow door, 'R' red door, 'I' a door no key opens, 'y' a yellow key, 'm' a
// monster, '.' empty.
std::vector<std::int32_t> Floor(const std::vector<std::string>& lines) {
  const std::map<char, std::int32_t> tiles = {{'#', 1},  {'U', 6},  {'D', 7},   {'Y', 81}, {'R', 83},
                                              {'I', 84}, {'y', 21}, {'m', 201}, {'.', 0}};
  std::vector<std::int32_t> cells;
  for (const std::string& line : lines) {
    for (char c : line) cells.push_back(tiles.at(c));
  }
  return cells;
}

// The way up is the middle line: down stairs at the top, up stairs at the bottom, and `middle`
// (9 cells) between them; every other cell is wall except an optional side room.
std::vector<std::int32_t> Corridor(const std::string& middle, const std::string& side = "#########") {
  std::vector<std::string> lines(11, "###########");
  lines[5] = "D" + middle + "U";
  lines[6] = "#" + side + "#";
  return Floor(lines);
}

struct Case {
  const char* what;
  std::vector<std::vector<std::int32_t>> floors;  // floors 1, 2, …; the hero stands on floor 1
  std::int32_t yellowKeys;
  int floorsAhead;
  KeyCounts shortfall;
};

TEST(KeyOutlookTest, CountsTheKeysTheWayUpNeedsBeyondThoseHeldOrLyingBeforeTheDoors) {
  const Case cases[] = {
      {"an open way", {Corridor(".........")}, 0, 2, {0, 0, 0}},
      {"a yellow door on the way", {Corridor("....Y....")}, 0, 2, {1, 0, 0}},
      {"a key the hero holds", {Corridor("....Y....")}, 1, 2, {0, 0, 0}},
      {"a key lying before the door", {Corridor("..y.Y....")}, 0, 2, {0, 0, 0}},
      {"a key behind the door does not count", {Corridor("....Y.y..")}, 0, 2, {1, 0, 0}},
      {"a monster on the way needs no key", {Corridor("..m.Y....")}, 1, 2, {0, 0, 0}},
      {"a door in a side room is not on the way",
       {Corridor("........."), Corridor(".........", "...Y.....")},
       0,
       2,
       {0, 0, 0}},
      {"the next floors' doors add up",
       {Corridor("....Y...."), Corridor("..Y......"), Corridor("......Y..")},
       1,
       2,
       {2, 0, 0}},
      {"a floor beyond the outlook does not count",
       {Corridor("....Y...."), Corridor("........."), Corridor("......Y..")},
       1,
       1,
       {0, 0, 0}},
      {"keys found on a later floor come too late for an earlier door",
       {Corridor("....Y...."), Corridor(".y.......")},
       0,
       2,
       {1, 0, 0}},
      {"a floor no key opens the way up of is passed over",
       {Corridor("....I...."), Corridor("...Y.....")},
       1,
       2,
       {0, 0, 0}},
      {"a red door on the only way", {Corridor("....R....")}, 0, 2, {0, 0, 1}},
      {"the fewest keys a hero can hold", {Corridor(".........")}, INT32_MIN, 2, {INT32_MAX, 0, 0}},
      {"the fewest keys and a door", {Corridor("....Y....")}, INT32_MIN, 2, {INT32_MAX, 0, 0}},
      {"the most keys and one more lying", {Corridor("..y......")}, INT32_MAX, 2, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const KeyOutlook ahead(Elements(), c.floorsAhead);
    GameRunTimeData::MapDatas floors;
    for (std::size_t i = 0; i < c.floors.size(); ++i) {
      floors.Set(static_cast<std::int32_t>(i + 1), std::make_shared<std::vector<std::int32_t>>(c.floors[i]));
    }
    model::PlayerAttributes hero;
    hero.layer = 1;
    hero.maxLayer = 1;
    hero.cellPos = {5, 1};
    hero.yellowKey = c.yellowKeys;
    EXPECT_EQ(ahead.Shortfall(floors, hero), c.shortfall) << c.what;
  }
}

// Between a way through two yellow doors and one through a red door, the yellow one is the
// cheaper: red keys are the rarer.
TEST(KeyOutlookTest, TakesTheWayThroughCommonerDoors) {
  // The red door splits the middle line; the line above goes round it through two yellow doors.
  std::vector<std::string> lines(11, "###########");
  lines[4] = "#....YY...#";
  lines[5] = "D....R....U";
  GameRunTimeData::MapDatas floors;
  floors.Set(1, std::make_shared<std::vector<std::int32_t>>(Floor(lines)));
  model::PlayerAttributes hero;
  hero.layer = hero.maxLayer = 1;
  hero.cellPos = {5, 1};
  EXPECT_EQ(KeyOutlook(Elements(), 0).Shortfall(floors, hero), (KeyCounts{2, 0, 0}));
}

}  // namespace
