// GameRunTimeData: the save-format check, the change watch, save records, slots and the undo history.
#include "state/game_run_time_data.h"

#include <algorithm>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "framework/message_center.h"
#include "model/number_text.h"
#include "platform/runtime.h"
#include "platform/base64.h"
#include "platform/date_time.h"
#include "platform/diagnostic_log.h"
#include "platform/field_visitor.h"
#include "platform/services.h"
#include "state/save_json.h"
#include "state/value_text.h"

// Holds the running game's state and turns it into save JSON and back. SetData takes a record in
// and GenerateSaveDataJson writes one out; the store slots and the in-memory undo list both carry
// that text. Undo and Redo move a cursor over the list and load the entry they reach through the
// loadGame hook, or through SetData when no hook is set. Update compares the hero's hash with the
// last one seen and broadcasts changes, so code that edits the hero need not announce it.
UnreadableSaveError::UnreadableSaveError(std::string source, std::string problem)
    : std::runtime_error(fmt::format("save \"{}\" cannot be read: {}", source, problem)),
      source_(std::move(source)),
      problem_(std::move(problem)) {}

std::string GameRunTimeData::SaveSlotKey(std::string_view modName, std::int32_t slot) {
  return fmt::format("{}SaveData{}", modName, slot);
}

void GameRunTimeData::InitSelf() {
  GameManagerBase::InitSelf();
  // Taken as the baseline, so an unchanged hero causes no broadcast on the first Update.
  previousPlayerAttributesCode = playerAttributes.GetHashCode();
  platform::KeyValueStore& store = GetScene().Runtime().Store();
  // A store without the key reads as 0, which differs from level 1, so it is wiped and stamped as
  // well.
  if (store.GetFloat(kSaveLevelKey, 0.0f) == saveLevel) return;
  platform::DiagnosticLog::Info("清理过期存档");
  store.DeleteAll();
  // Written after DeleteAll, which would otherwise remove the level and cause another wipe at the
  // next start.
  store.SetFloat(kSaveLevelKey, saveLevel);
}

void GameRunTimeData::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("maxAutoSaveCount", maxAutoSaveCount);
  visitor.Field("playerInfo.icon", playerInfo.icon);
  visitor.Field("playerInfo.name", playerInfo.name);
  visitor.Field("playerInfo.moveSprites", playerInfo.moveSprites);
  // Checked after the visitor has had its chance to set maxAutoSaveCount.
  RequireCapacity();
}

void GameRunTimeData::Update(float) {
  const std::int32_t hash = playerAttributes.GetHashCode();
  if (hash == previousPlayerAttributesCode) return;
  // Stored before the broadcast, so a change a listener makes to the hero differs from this hash
  // and is announced on the next Update.
  previousPlayerAttributesCode = hash;
  const model::PlayerAttributes copy = playerAttributes;
  QFrame::MessageCenter::Broadcast(QFrame::MessageType::OnPlayerAttributesChange, copy);
}

void GameRunTimeData::SetData(SaveDataModel record) {
  // Converted before any member is touched: a bad floor name throws here and leaves the live state
  // whole.
  MapDatas floors = record.ConvertMapDatasToIntKeys();
  playerAttributes = std::move(record.playerAttributes);
  if (!playerAttributes.inventory) playerAttributes.inventory.emplace();
  mapDatas = std::move(floors);
  vkPlayerFlags = record.vkPlayerFlags ? std::move(*record.vkPlayerFlags) : PlayerFlags{};
  hintsUsed = record.hintsUsed;
}

void GameRunTimeData::ReplaceData(std::int32_t oldID, std::int32_t newID) {
  for (auto& [number, floor] : mapDatas) {
    if (floor) std::replace(floor->begin(), floor->end(), oldID, newID);
  }
}

std::string GameRunTimeData::GenerateSaveDataJson(bool withCapture) const {
  SaveDataModel record;
  record.mapDatas.emplace();
  record.mapDatas->Reserve(mapDatas.Count());
  // Floor numbers become decimal text, the form ConvertMapDatasToIntKeys reads back in SetData.
  for (const auto& [number, floor] : mapDatas) record.mapDatas->Add(fmt::format("{}", number), floor);
  record.playerAttributes = playerAttributes;
  if (withCapture && captureProvider) {
    const std::vector<std::uint8_t> png = captureProvider();
    if (!png.empty()) record.photo = platform::Base64Encode(png);
  }
  record.saveDate = platform::DateTime::Now().Format();
  record.vkPlayerFlags = vkPlayerFlags;
  record.hintsUsed = hintsUsed;
  return state::WriteSaveJson(record);
}

void GameRunTimeData::Save(const std::string& key, const std::string& data) {
  GetScene().Runtime().Store().SetString(key, data);
}

SaveDataModel GameRunTimeData::Load(const std::string& key) const {
  SaveSlotRead slot = ReadSlot(key);
  if (slot.state == SaveSlotState::Unreadable) throw UnreadableSaveError(key, slot.problem);
  return std::move(slot.record);
}

SaveSlotRead GameRunTimeData::ReadSlot(const std::string& key) const {
  SaveSlotRead slot;
  const std::optional<platform::StoredValue> stored = GetScene().Runtime().Store().Find(key);
  if (!stored) return slot;
  const std::string* text = std::get_if<std::string>(&*stored);
  // Empty text counts as an empty slot, so it must be caught before parsing, which could report it
  // as unreadable.
  if (text != nullptr && text->empty()) return slot;
  if (text == nullptr) {
    slot.problem = "the key holds a number, not a save text";
  } else if (state::JsonReadResult<SaveDataModel> read = state::ReadSaveJson(*text)) {
    slot.state = SaveSlotState::Saved;
    slot.record = std::move(*read.value);
    return slot;
  } else {
    slot.problem = std::move(read.error);
  }
  // Only the two failing branches get here: a stored number, or text the JSON reader refused.
  slot.state = SaveSlotState::Unreadable;
  platform::DiagnosticLog::ErrorFormat("save slot \"{}\" cannot be read: {}", key, slot.problem);
  return slot;
}

bool GameRunTimeData::GetPrefsBool(const std::string& key, bool defaultValue) const {
  const std::string* text = vkPlayerFlags.Find(key);
  return text == nullptr ? defaultValue : state::ParseFlagText(*text).value_or(defaultValue);
}

std::string GameRunTimeData::GetPrefsString(const std::string& key, std::string defaultValue) const {
  const std::string* text = vkPlayerFlags.Find(key);
  if (text == nullptr) return defaultValue;
  return *text;
}

std::int32_t GameRunTimeData::GetPrefsInt(const std::string& key, std::int32_t defaultValue) const {
  const std::string* text = vkPlayerFlags.Find(key);
  std::int32_t value = defaultValue;
  // The parsed value counts only when the whole attempt succeeds; otherwise the default is
  // returned, whatever the parser left in value.
  return text != nullptr && model::TryParseInt32(*text, value) ? value : defaultValue;
}

float GameRunTimeData::GetPrefsFloat(const std::string& key, float defaultValue) const {
  const std::string* text = vkPlayerFlags.Find(key);
  float value = defaultValue;
  return text != nullptr && model::TryParseSingle(*text, value) ? value : defaultValue;
}

// After Cut the cursor equals the length, so the new entry always lands last. With capacity 10 and
// 10 entries, the append makes 11, the oldest goes and the cursor stays at 10, again the head.
// keepCount then steps it back to 9, the index of the new entry.
void GameRunTimeData::AddList(std::string data, bool keepCount) {
  RequireCapacity();
  Cut();
  autoSaveList.push_back(std::move(data));
  if (ListLength() > maxAutoSaveCount) {
    autoSaveList.erase(autoSaveList.begin());
  } else {
    ++autoSaveCount;
  }
  if (keepCount) --autoSaveCount;
}

void GameRunTimeData::Cut() {
  // Clamped first, because an iterator built from a cursor outside the list would be invalid.
  autoSaveCount = std::clamp(autoSaveCount, 0, ListLength());
  autoSaveList.erase(autoSaveList.begin() + autoSaveCount, autoSaveList.end());
}

void GameRunTimeData::CleanAutoList() {
  autoSaveCount = 0;
  autoSaveList = {};
}

SaveDataModel GameRunTimeData::LoadAuto(std::int32_t index) const {
  if (index < 0 || index >= ListLength()) {
    throw std::out_of_range(fmt::format("no undo entry {} in a history of {}", index, autoSaveList.size()));
  }
  state::JsonReadResult<SaveDataModel> read = state::ReadSaveJson(autoSaveList[static_cast<std::size_t>(index)]);
  if (!read) throw UnreadableSaveError(fmt::format("autoSaveList[{}]", index), read.error);
  return std::move(*read.value);
}

void GameRunTimeData::Undo() {
  if (autoSaveCount <= 0) {
    WriteNotice("没有可以撤销的步骤");
    return;
  }
  // At the head the live state is in no entry yet, so it is appended for Redo to return to. With 3
  // entries and the cursor at 3, the list grows to 4 and the cursor stays at 3; entry 2 is loaded
  // and the cursor becomes 2.
  if (autoSaveCount == ListLength()) AddList(GenerateSaveDataJson(false), true);
  PlayEffect(kLoadSound);
  const std::int32_t used = hintsUsed;
  LoadGame(LoadAuto(autoSaveCount - 1));
  // Loading overwrites hintsUsed with the snapshot's count, so the larger one is kept: 3 used now
  // against 1 in the snapshot stays 3.
  hintsUsed = std::max(hintsUsed, used);
  --autoSaveCount;
  WriteLogLine("已撤销一步");
}

void GameRunTimeData::Redo() {
  // The entry at the cursor is the live state, so a redo needs one after it. With 4 entries,
  // cursor 2 can move to 3, while 3 and the head position 4 are refused.
  if (autoSaveCount + 1 >= ListLength()) {
    WriteNotice("没有可以重做的步骤");
    return;
  }
  PlayEffect(kLoadSound);
  const std::int32_t used = hintsUsed;
  LoadGame(LoadAuto(autoSaveCount + 1));
  hintsUsed = std::max(hintsUsed, used);
  ++autoSaveCount;
  WriteLogLine("已重做一步");
}

void GameRunTimeData::RequireCapacity() {
  // With a capacity of 1, undoing from a full list would drop the only older entry, leave the
  // cursor at 0 and ask LoadAuto for index -1.
  if (maxAutoSaveCount >= kMinAutoSaveCount) return;
  platform::DiagnosticLog::ErrorFormat("GameRunTimeData.maxAutoSaveCount {} is below {}; {} is used", maxAutoSaveCount,
                                       kMinAutoSaveCount, kMinAutoSaveCount);
  maxAutoSaveCount = kMinAutoSaveCount;
}

void GameRunTimeData::LoadGame(SaveDataModel record) {
  if (loadGame) {
    loadGame(std::move(record));
  } else {
    SetData(std::move(record));
  }
}

void GameRunTimeData::WriteLogLine(std::string_view text) {
  if (logLine) {
    logLine(text);
  } else {
    platform::DiagnosticLog::Info(text);
  }
}

void GameRunTimeData::WriteNotice(std::string_view text) {
  if (noticeLine) {
    noticeLine(text);
  } else {
    WriteLogLine(text);
  }
}

void GameRunTimeData::PlayEffect(std::string_view path) {
  if (playSound) playSound(path);
}
