// GameRunTimeData: the live state of a game, its save records and the undo history.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/game_manager_base.h"
#include "model/global_config_model.h"
#include "model/player_attributes.h"
#include "state/save_data_model.h"

// A save text that cannot be read: the slot or history entry it came from, and why.
class UnreadableSaveError : public std::runtime_error {
 public:
  UnreadableSaveError(std::string source, std::string problem);
  const std::string& Source() const { return source_; }
  const std::string& Problem() const { return problem_; }

 private:
  std::string source_;
  std::string problem_;
};

// What a save slot holds, for panels that list slots without failing on a bad one.
enum class SaveSlotState { Empty, Saved, Unreadable };

struct SaveSlotRead {
  SaveSlotState state = SaveSlotState::Empty;
  // The record when Saved; the empty record otherwise.
  SaveDataModel record;
  // Why the text cannot be read, when Unreadable.
  std::string problem;
};

// The manager that holds the whole live state: every floor's contents (the map works on these
// arrays directly), the hero and the game's flags. It turns the state into save records and
// back, reads and writes save slots in the key-value store, announces every change of the hero
// once per frame on OnPlayerAttributesChange, and keeps the in-memory undo history: snapshots
// taken before battles and openings, walked by Undo and Redo.
//
// Collaborators that come from other subsystems are reached through hooks; each hook left
// empty has a default that keeps this manager working alone (as in unit tests).
class GameRunTimeData : public QFrame::GameManagerBase {
 public:
  using MapDatas = SaveDataModel::FloorTable;
  using PlayerFlags = SaveDataModel::PlayerFlags;

  static constexpr std::string_view kSaveLevelKey = "saveLevel";
  static constexpr std::string_view kLoadSound = "Audio/SE/Load";
  static constexpr std::int32_t kMinAutoSaveCount = 2;

  // Floor number → the floor's live contents.
  MapDatas mapDatas;
  // The live hero; replaced when a game starts or loads.
  model::PlayerAttributes playerAttributes;
  // The hero's look (set in the scene); not part of saves.
  model::PlayerInfo playerInfo;
  // The game's own flags, written by scripts and adverts.
  PlayerFlags vkPlayerFlags;
  // Hints asked for in this run: saved and loaded with it, never taken back by undo or redo.
  std::int32_t hintsUsed = 0;
  // The attribute hash seen last.
  std::int32_t previousPlayerAttributesCode = 0;
  // Cursor into autoSaveList: equal to its length at the head, else the entry of the live state.
  std::int32_t autoSaveCount = 0;
  // Capacity of the undo history (set in the scene); values below 2 are raised to 2 with an
  // error line, as a smaller history cannot undo from a full list.
  std::int32_t maxAutoSaveCount = 10;
  // Snapshots as save JSON without a picture, oldest first.
  std::vector<std::string> autoSaveList;
  // Whether moves add undo points and floor changes write the automatic save; a game that reads
  // neither (the solver's) turns it off.
  bool recordsSaves = true;

  // --- hooks; an empty hook takes the default named
  // PNG bytes of the map for a save's photo. Default: no capture, so saves carry no photo;
  // empty bytes likewise give no photo.
  std::function<std::vector<std::uint8_t>()> captureProvider;
  // Makes a history entry the game's live state and shows its floor. Default: SetData.
  std::function<void(SaveDataModel)> loadGame;
  // Shows one line in the player's message log ("已撤销一步"). Default: an information line in
  // the diagnostic log.
  std::function<void(std::string_view)> logLine;
  // Shows a refusal where the player is looking ("没有可以撤销的步骤"). Default: logLine.
  std::function<void(std::string_view)> noticeLine;
  // Plays a sound effect by asset path. Default: silence.
  std::function<void(std::string_view)> playSound;

  // The store key of a mod's save slot: modName + "SaveData" + slot (0 is the automatic slot).
  static std::string SaveSlotKey(std::string_view modName, std::int32_t slot);

  // Records the hero's hash; when the stored "saveLevel" differs from this build's level,
  // logs "清理过期存档", deletes every key of the store and stores the level.
  void InitSelf() override;
  // "maxAutoSaveCount", "playerInfo.icon", "playerInfo.name", "playerInfo.moveSprites".
  void DescribeFields(platform::FieldVisitor& visitor) override;

  // Makes the record the live state: its hero (with an empty inventory when it has none), its
  // floors (the record's arrays themselves) and its flags (an empty table when it has none).
  // A floor name that is not an integer throws model::FormatError before anything changes.
  void SetData(SaveDataModel record);
  // Every cell holding oldID on every floor becomes newID, in place.
  void ReplaceData(std::int32_t oldID, std::int32_t newID);
  // The live state as save JSON, dated now; with a photo only when asked and captured.
  std::string GenerateSaveDataJson(bool withCapture) const;
  void Save(const std::string& key, const std::string& data);
  // The record under `key`; the empty record when the key is absent or its text is empty. A
  // text that cannot be read is logged as an error and thrown as UnreadableSaveError; the
  // stored text is left as it is.
  SaveDataModel Load(const std::string& key) const;
  // Like Load, but answers an unreadable slot (also logged) instead of throwing.
  SaveSlotRead ReadSlot(const std::string& key) const;

  // Typed reads of vkPlayerFlags; `defaultValue` when the key is absent or its text is not a
  // flag ("True"/"False", any letter case), a 32-bit decimal integer or a decimal number.
  bool GetPrefsBool(const std::string& key, bool defaultValue) const;
  std::string GetPrefsString(const std::string& key, std::string defaultValue) const;
  std::int32_t GetPrefsInt(const std::string& key, std::int32_t defaultValue) const;
  float GetPrefsFloat(const std::string& key, float defaultValue) const;

  // --- the undo history
  // Drops the entries from the cursor on, appends `data` and, beyond the capacity, the oldest
  // entry; the cursor ends at the head, or on the appended entry when keepCount.
  void AddList(std::string data, bool keepCount);
  // Drops the entries from the cursor to the end.
  void Cut();
  void CleanAutoList();
  // The entry at `index` read as save JSON; std::out_of_range for a position outside the list,
  // UnreadableSaveError for a text that cannot be read.
  SaveDataModel LoadAuto(std::int32_t index) const;
  // Back one step ("已撤销一步"; the notice "没有可以撤销的步骤" when there is none), recording the live state first at
  // the head.
  void Undo();
  // Forward one step ("已重做一步"; the notice "没有可以重做的步骤" when there is none).
  void Redo();

 protected:
  // The change watch: one OnPlayerAttributesChange with a copy of the hero when its hash moved.
  void Update(float deltaTime) override;

 private:
  void RequireCapacity();
  std::int32_t ListLength() const { return static_cast<std::int32_t>(autoSaveList.size()); }
  void LoadGame(SaveDataModel record);
  void WriteLogLine(std::string_view text);
  void WriteNotice(std::string_view text);
  void PlayEffect(std::string_view path);

  // The level of the save format; a new level wipes the store once.
  float saveLevel = 1.0f;
};
