// SettingManager: changing, storing, loading and expiring the player's settings.
#include "state/setting_manager.h"

#include <variant>

#include "framework/message_center.h"
#include "model/number_text.h"
#include "platform/runtime.h"
#include "platform/date_time.h"
#include "platform/diagnostic_log.h"
#include "platform/services.h"
#include "state/value_text.h"

namespace {

// Keeps the settings table in memory, mirrors it as one JSON text in the store and reads its text
// values as typed ones. Loading fills the table and a change writes the whole table back, while
// the getters look only at memory. A failed load sets storedTextUnreadable, which the next save or
// readable load clears. Lifetimes are checked only during loading, so a setting that runs out
// during play stays until the next load.
constexpr std::int64_t kSecondsPerHour = 3600;

void BroadcastSettingChange() { QFrame::MessageCenter::Broadcast(QFrame::MessageType::OnSettingChange); }

}  // namespace

void SettingManager::InitSettings() {
  LoadSettings();
  BroadcastSettingChange();
}

void SettingManager::ChangeSetting(const std::string& key, GameSettingItem item) {
  // DropReason measures the lifetime from this stamp, so changing a setting starts its lifetime
  // anew.
  item.saveTime = platform::DateTime::Now().Format();
  // The table is updated before the broadcast, so listeners that call the getters see the new
  // value.
  gameSettings.Set(key, std::move(item));
  try {
    BroadcastSettingChange();
  } catch (...) {
    // The table already holds the new item; without this save the store would lag behind it until
    // a later save.
    SaveSettings();
    throw;
  }
  SaveSettings();
}

bool SettingManager::ContainsKey(const std::string& key) const { return gameSettings.Contains(key); }

void SettingManager::SaveSettings() {
  // Clearing the flag here keeps later saves from reporting the replacement again.
  if (storedTextUnreadable) {
    platform::DiagnosticLog::Error("GameSettings: the unreadable stored settings are replaced now");
    storedTextUnreadable = false;
  }
  GetScene().Runtime().Store().SetString(kStoreKey, state::WriteSettingsJson(gameSettings));
}

void SettingManager::LoadSettings() {
  const std::optional<platform::StoredValue> stored = GetScene().Runtime().Store().Find(kStoreKey);
  if (!stored) return;
  // The store can hold a number under a key as well as a text, so the kind is tested before
  // parsing.
  const std::string* text = std::get_if<std::string>(&*stored);
  if (text == nullptr) return ForgetUnreadableText("the key holds a number, not a settings text");
  state::JsonReadResult<GameSettings> read = state::ReadSettingsJson(*text);
  if (!read) return ForgetUnreadableText(read.error);
  // Cleared before the expiry loop, whose SaveSettings calls would otherwise report replacing an
  // unreadable text.
  storedTextUnreadable = false;
  gameSettings = std::move(*read.value);

  const platform::DateTime now = platform::DateTime::Now();
  for (const std::string& key : gameSettings.Keys()) {
    const std::optional<std::string> reason = DropReason(gameSettings.At(key), now);
    if (!reason) continue;
    platform::DiagnosticLog::InfoFormat("GameSettings: setting \"{}\" dropped: {}", key, *reason);
    gameSettings.Remove(key);
    SaveSettings();
  }
}

std::optional<std::string> SettingManager::DropReason(const GameSettingItem& item,
                                                      const platform::DateTime& now) const {
  // Zero hours means no lifetime: the setting stays, whatever its saveTime holds.
  if (item.saveHour == 0) return std::nullopt;
  const std::optional<platform::DateTime> saved =
      item.saveTime ? platform::DateTime::Parse(*item.saveTime) : std::nullopt;
  if (!saved) return "it has a lifetime but no readable saveTime";
  // The hours are widened to 64 bits before multiplying, so the product is not limited to 32 bits.
  // With saveHour 24 the limit is 86400 seconds: at exactly 86400 the setting stays, at 86401 it
  // goes.
  if (now.SecondsSince(*saved) > std::int64_t{item.saveHour} * kSecondsPerHour) return "its lifetime is over";
  return std::nullopt;
}

void SettingManager::ForgetUnreadableText(std::string_view problem) {
  platform::DiagnosticLog::ErrorFormat(
      "GameSettings cannot be read ({}); the game runs with no settings and keeps the stored text until a "
      "setting changes",
      problem);
  // Drops what an earlier load or change left in memory, so the next save writes only settings
  // made from here on.
  gameSettings.Clear();
  storedTextUnreadable = true;
}

const std::string* SettingManager::FindValue(const std::string& key) const {
  const GameSettingItem* item = gameSettings.Find(key);
  // A missing key and an item without a value both give null. The pointer leads into the table, so
  // use it before the table changes.
  return item != nullptr && item->value ? &*item->value : nullptr;
}

bool SettingManager::GetSettingBool(const std::string& key, bool defaultValue) const {
  const std::string* value = FindValue(key);
  return value == nullptr ? defaultValue : state::ParseFlagText(*value).value_or(defaultValue);
}

std::string SettingManager::GetSettingString(const std::string& key, std::string defaultValue) const {
  // Uses Find rather than FindValue because a missing key and an item without a value have
  // different answers here.
  const GameSettingItem* item = gameSettings.Find(key);
  if (item == nullptr) return defaultValue;
  return item->value.value_or(std::string());
}

std::int32_t SettingManager::GetSettingInt(const std::string& key, std::int32_t defaultValue) const {
  const std::string* value = FindValue(key);
  std::int32_t parsed = defaultValue;
  // A failed parse returns defaultValue itself, so it does not matter what the parser left in
  // parsed.
  return value != nullptr && model::TryParseInt32(*value, parsed) ? parsed : defaultValue;
}

float SettingManager::GetSettingFloat(const std::string& key, float defaultValue) const {
  const std::string* value = FindValue(key);
  float parsed = defaultValue;
  return value != nullptr && model::TryParseSingle(*value, parsed) ? parsed : defaultValue;
}
