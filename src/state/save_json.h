// The save JSON: the compact text of a SaveDataModel stored in a save slot and in the undo history.
#pragma once

#include <string>
#include <string_view>

#include "model/player_attributes.h"
#include "model/record_fields.h"
#include "state/json_text.h"
#include "state/save_data_model.h"

namespace state {

// The hero's members as the records describe them (model/record_fields.h); abilities are written
// as their numbers.
template <>
struct JsonFields<model::PlayerAttributes> {
  template <typename Hero, typename Field>
  static void Visit(Hero& hero, Field&& field) {
    auto member = [&field](std::string_view name, auto& value, auto...) { field(name, value); };
    model::Describe(hero, member);
  }
  // The ability and argument lists must be as long as each other.
  static void Check(const model::PlayerAttributes& hero, const JsonPath& path);
};

template <>
struct JsonFields<SaveDataModel> {
  template <typename Record, typename Field>
  static void Visit(Record& record, Field&& field) {
    field("mapDatas", record.mapDatas);
    field("playerAttributes", record.playerAttributes);
    field("vkPlayerFlags", record.vkPlayerFlags);
    field("saveDate", record.saveDate);
    field("photo", record.photo);
    field("hintsUsed", record.hintsUsed);
  }
  // Floor names are distinct 32-bit integers and every floor is a full grid.
  static void Check(const SaveDataModel& record, const JsonPath& path);
};

// The record as compact JSON: the members "mapDatas", "playerAttributes", "vkPlayerFlags",
// "saveDate", "photo", "hintsUsed" in this order; the hero's members in declaration order with abilities
// as their numbers; tables in enumeration order; absent values as null; strings escaped by
// AppendJsonString (pure ASCII output).
std::string WriteSaveJson(const SaveDataModel& record);

// Reads a save text. Beyond the general rules of ReadJsonValue, a text is unreadable when a
// floor name is not a 32-bit decimal integer or names a floor twice ("3" and "+3"), when a
// floor is not an array of mapSize × mapSize integers, or when the hero's ability and
// argument lists differ in length: each of these would break the game later, far from the
// slot that caused it.
JsonReadResult<SaveDataModel> ReadSaveJson(std::string_view text);

// The hero alone as in a save: the "playerAttributes" object of WriteSaveJson.
std::string WritePlayerAttributesJson(const model::PlayerAttributes& hero);

}  // namespace state
