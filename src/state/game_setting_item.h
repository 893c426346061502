// GameSettingItem: one stored setting, and the JSON text of the settings table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ordered_table.h"
#include "state/json_text.h"

// One setting: its value as text ("True"/"False" for flags, a decimal integer for numbers),
// when it was last changed, and how many hours it lives from then (0: for ever).
struct GameSettingItem {
  std::optional<std::string> value;
  // "yyyy-MM-dd HH:mm:ss", set by SettingManager::ChangeSetting.
  std::optional<std::string> saveTime;
  std::int32_t saveHour = 0;

  bool operator==(const GameSettingItem&) const = default;
};

// Setting key → setting, in the table's enumeration order.
using GameSettings = platform::OrderedTable<std::string, GameSettingItem>;

namespace state {

// The table as compact JSON: a member per setting, each {"value","saveTime","saveHour"}, with
// the strings escaped as in the save JSON.
std::string WriteSettingsJson(const GameSettings& settings);

// Reads a settings text by the rules of ReadJsonValue; a text that is not such an object, or
// any member of the wrong kind, makes the whole text unreadable.
JsonReadResult<GameSettings> ReadSettingsJson(std::string_view text);

}  // namespace state
