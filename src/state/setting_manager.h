// SettingManager: the player's settings, kept as one JSON text in the key-value store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/game_manager_base.h"
#include "platform/date_time.h"
#include "state/game_setting_item.h"

// The device's settings: named text values that survive games and restarts, stored under
// "GameSettings" after every change and announced on OnSettingChange. A setting may carry a
// lifetime in hours; it is dropped when the settings are loaded after it has run out.
//
// A stored text that cannot be read (not JSON, or not the settings form) is reported with an
// error line; the game then runs with no settings, and the stored text stays as it is until a
// setting changes, which replaces it (with another error line saying so).
class SettingManager : public QFrame::GameManagerBase {
 public:
  static constexpr std::string_view kStoreKey = "GameSettings";

  // LoadSettings, then one OnSettingChange broadcast. Called when a game starts.
  void InitSettings();
  // Stamps `item` with the current date and time (whatever it held), adds or replaces it,
  // broadcasts OnSettingChange and then stores the table. The table is stored even when a
  // listener throws; the listener's error then reaches the caller.
  void ChangeSetting(const std::string& key, GameSettingItem item);
  bool ContainsKey(const std::string& key) const;
  void SaveSettings();
  // Reads the stored table (nothing changes when the key is absent) and drops, one store
  // write each, the settings whose lifetime ran out: more than saveHour hours since saveTime.
  // A setting with a lifetime but no readable saveTime is dropped the same way.
  void LoadSettings();

  // The value read as "True"/"False" in any letter case; `defaultValue` when the key or its
  // value is absent or the text is not a flag.
  bool GetSettingBool(const std::string& key, bool defaultValue) const;
  // The stored value when the key exists (the empty text for an absent value), else `defaultValue`.
  std::string GetSettingString(const std::string& key, std::string defaultValue) const;
  // The value read as a 32-bit decimal integer, `defaultValue` when absent or not one.
  std::int32_t GetSettingInt(const std::string& key, std::int32_t defaultValue) const;
  // The value read as a decimal number, `defaultValue` when absent or not one.
  float GetSettingFloat(const std::string& key, float defaultValue) const;

  const GameSettings& Settings() const { return gameSettings; }

 private:
  const std::string* FindValue(const std::string& key) const;
  // Why the setting must go now, or nothing when it stays.
  std::optional<std::string> DropReason(const GameSettingItem& item, const platform::DateTime& now) const;
  void ForgetUnreadableText(std::string_view problem);

  GameSettings gameSettings;
  // The stored text could not be read and has not been replaced yet.
  bool storedTextUnreadable = false;
};
