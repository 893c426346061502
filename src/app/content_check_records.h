// ContentRecordChecker: the content checks of one record at a time, against one loaded mod.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/dialog_models.h"
#include "model/global_config_model.h"
#include "model/layer_model.h"
#include "model/map_element_model.h"
#include "model/record_problem.h"
#include "model/script_config.h"
#include "platform/asset_loader.h"
#include "script/script_reader.h"
#include "state/game_config_data_manager.h"

namespace stairwise::content_check {

using TextFunctionNames = std::set<std::string, std::less<>>;

// What records are checked against: one mod as the game loaded it.
struct CheckTarget {
  const GameConfigDataManager& config;
  // The loaded mod, and the shared mod under it ("" for none, or when the shared mod is
  // checked on its own).
  std::string modName;
  std::string sharedModName;
  // False when the shared mod is checked on its own: it has no floors and no stories, so the
  // names of those are left to the check of each mod.
  bool playedMod = true;
  // The names of the game's text functions.
  const TextFunctionNames& textFunctions;
  // Every asset root, for sprites and sounds.
  const platform::AssetLoader& assets;
  // The root of the loaded mod's folder, for its stories.
  const platform::AssetLoader& modAssets;
};

// Checks records read from their files and adds what is wrong to `problems`, at the record's
// file and the JSON path of the field. Faults that the loader reports (JSON, field types,
// speakers, grids, duplicate keys) are not repeated here. Every script text is checked with
// its templates replaced by neutral values; the dialogues, floors, elements and stories that
// a script names are looked up in the loaded mod, unless the name comes from a template.
class ContentRecordChecker {
 public:
  // Faults go to `problems`; what reads but is likely a slip (an unknown member, a default
  // that breaks play) goes to `warnings`.
  ContentRecordChecker(const CheckTarget& target, std::vector<model::RecordProblem>& problems,
                       std::vector<model::RecordProblem>& warnings);

  void Element(const std::string& file, const std::string& path, const model::MapElementModel& element);
  void Floor(const std::string& file, const std::string& path, const model::LayerModel& layer);
  void Global(const std::string& file, const std::string& path, const model::GlobalConfigModel& global);
  void NamedDialog(const std::string& file, const std::string& path, const model::DialogStruct& dialog);
  // The events a story's StoryEvent runs when the story is closed; `path` names the component.
  void StoryEvents(const std::string& file, const std::string& path, const std::vector<model::EventConfig>& events);

  // "mod Tiny (with the shared mod Common)": where the element and dialogue tables come from.
  std::string LayeredModsText() const;

 private:
  static constexpr std::size_t kKeyCount = 11;
  // The argument keys whose written value holds a template.
  using TemplatedKeys = std::bitset<kKeyCount>;

  void Report(const std::string& file, const std::string& path, std::string problem);
  void Warn(const std::string& file, const std::string& path, std::string warning);

  // --- records (content_check_records.cpp)
  // Walks the fields a record describes (model/record_fields.h), checking each by what it holds.
  template <typename Record>
  class FieldWalk;
  void Candidates(const std::string& file, const std::string& path, const std::vector<model::DialogStruct>& dialogs);
  void Sprite(const std::string& file, const std::string& path, const std::string& sprite);
  void SpriteList(const std::string& file, const std::string& path, const std::vector<std::string>& sprites);
  // Why the sprite's file cannot be drawn ("" when it can): unreadable, not a PNG file or
  // beyond the sprite size limit; each sprite is read once per check.
  const std::string& SpriteProblem(const std::string& sprite);
  // `what` names the sound in the message ("the music", "PlaySE plays the sound").
  void Sound(const std::string& file, const std::string& path, const std::string& sound, std::string_view what);
  void Story(const std::string& file, const std::string& path, const std::string& name, std::string_view what);
  // A negative FixedDamage or PercentageDamage argument of a monster.
  void PreBattleDamage(const std::string& file, const std::string& path, const model::MonsterAttributes& monster);

  // --- defaults that break play (content_check_defaults.cpp)
  // A beforeBattle dialogue whose last page starts no fight.
  void BeforeBattleEnding(const std::string& file, const std::string& path, const model::MonsterAttributes& monster);
  // A floor with items scaled by [GetLayerRatio] and an itemRatio of 0 or below.
  void ItemRatio(const std::string& file, const std::string& path, const model::LayerModel& layer);
  // True when an event of the list gives a value times the floor's itemRatio.
  static bool ScaledByTheFloor(const std::vector<model::EventConfig>& events);
  // Two legend entries of a drawn floor whose elements have the same tileIndex.
  void LegendCollisions(const std::string& file, const std::string& path, const model::LayerModel& layer);
  void RequireFloorCell(const std::string& file, const std::string& path, platform::Vector2Int cell,
                        std::string_view what);
  // The hero's start cell must not hold an element he cannot stand in (a wall, a door).
  void StartCellFree(const std::string& file, const std::string& path, const model::PlayerAttributes& hero);
  void RequireDialog(const std::string& file, const std::string& path, const std::string& name, std::string_view what);
  void RequireFloor(const std::string& file, const std::string& path, std::int32_t layer, std::string_view what);
  void RequireElement(const std::string& file, const std::string& path, const std::string& tileID,
                      std::string_view what);
  void RequireTileIndex(const std::string& file, const std::string& path, std::int32_t tileIndex,
                        std::string_view what);

  // --- scripts and templates (content_check_scripts.cpp)
  void Events(const std::string& file, const std::string& path, const std::vector<model::EventConfig>& events);
  void Conditions(const std::string& file, const std::string& path,
                  const std::vector<model::ConditionConfig>& conditions);
  // `prefix` starts every message (the part of a WatchVideo list); `references` is false for
  // a text whose values were already made neutral, so that names are not looked up.
  void Event(const std::string& file, const std::string& path, const std::string& text, const std::string& prefix,
             bool references);
  void Condition(const std::string& file, const std::string& path, const std::string& text);
  void EventReferences(const std::string& file, const std::string& path, const EventArgs& args,
                       const TemplatedKeys& templated, const std::string& prefix);
  // A text shown to the player: its templates must name known functions and formulas must evaluate.
  void ShownText(const std::string& file, const std::string& path, const std::string& text);
  // The text with every call replaced by a neutral value ("1", or "1,1" for the functions
  // that give a cell) and every formula by "1"; nothing when a template is faulty (reported).
  std::optional<std::string> NeutralText(const std::string& file, const std::string& path, std::string_view text,
                                         const std::string& prefix);
  bool CallsAreKnown(const std::string& file, const std::string& path, std::string_view text, const std::string& prefix,
                     std::string& neutral);
  static TemplatedKeys TemplatedKeysOf(std::string_view text);
  // True when the text holds a call or a formula.
  static bool HasTemplate(std::string_view text);
  // The event of a text without templates that reads; nothing otherwise.
  static std::optional<EventArgs> PlainEvent(const std::string& text);
  // Warns of each member of a script text that is neither "eventType" nor an argument key;
  // gives the written eventType, or nothing when the text is not a JSON object.
  std::optional<std::string> ScriptMembers(const std::string& file, const std::string& path, std::string_view text,
                                           const std::string& prefix);
  // " (did you mean `AddHP`?)" when the text's eventType is no name of `Type` but near one.
  template <typename Type>
  static std::string TypeSuggestion(const std::optional<std::string>& written);

  // --- lists that start themselves again (content_check_scripts.cpp)
  void ItemPickingItself(const std::string& file, const std::string& path, const std::vector<model::EventConfig>& pick);
  void ListenerRefillingItsCell(const std::string& file, const std::string& path,
                                const model::ConditionsAndEvents& listener);

  const CheckTarget& target_;
  std::vector<model::RecordProblem>& problems_;
  std::map<std::string, std::string, std::less<>> spriteProblems_;
  std::vector<model::RecordProblem>& warnings_;
};

}  // namespace stairwise::content_check
