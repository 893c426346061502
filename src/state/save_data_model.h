// SaveDataModel: the save record, the whole live state of a game as stored in a save slot.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/player_attributes.h"
#include "platform/ordered_table.h"

// One save: every floor's contents, the hero and the game's flags, with the date of saving and
// a picture of the map. A value record whose floor arrays are shared: a record made from the
// live state holds the live arrays, and SetData makes a record's arrays the live ones.
//
// The empty record (every field absent or zero) stands for an empty slot.
struct SaveDataModel {
  // One floor: mapSize × mapSize element indices, cell (x, y) at index x * mapSize + y.
  using FloorData = std::shared_ptr<std::vector<std::int32_t>>;
  // Floor number as decimal text → floor contents.
  using MapDatas = platform::OrderedTable<std::string, FloorData>;
  using PlayerFlags = platform::OrderedTable<std::string, std::string>;
  // Floor number → floor contents, the form the live state keeps.
  using FloorTable = platform::OrderedTable<std::int32_t, FloorData>;

  std::optional<MapDatas> mapDatas;
  model::PlayerAttributes playerAttributes;
  std::optional<PlayerFlags> vkPlayerFlags;
  // "yyyy-MM-dd HH:mm:ss"; absent in a new game's initial record.
  std::optional<std::string> saveDate;
  // Base64 of a PNG picture of the map; absent when saved without one.
  std::optional<std::string> photo;
  // How many hints the player asked for in this run; 0 in a save written before they were counted.
  std::int32_t hintsUsed = 0;

  // A new table keyed by the floor numbers read as decimal integers, holding the record's own
  // arrays (not copies), in the record's order. Throws model::FormatError for a name that is
  // not a 32-bit decimal integer and std::invalid_argument for two names of the same number
  // ("3" and "+3"). An absent table gives an empty one.
  FloorTable ConvertMapDatasToIntKeys() const;

  bool IsEmpty() const;

  // Compares floor contents, not array identity; tables compare in enumeration order.
  friend bool operator==(const SaveDataModel& a, const SaveDataModel& b);
};
