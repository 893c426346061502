// The vocabulary of scripts: argument keys, event types and condition types, with their names.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/enum_names.h"

// The argument keys a script text may carry besides "eventType".
enum class KeyType : std::int32_t {
  // The values index ScriptFields::arguments, so they must stay gapless from 0; a new key takes
  // the next number and an entry in the name table below.
  Value = 0,
  // A factor on the raised total for AddHP, AddDEF and AddATK, and the volume for PlaySE and
  // PlayBGM. Zero means no bonus in the first case and volume 1.0 in the second.
  FloatValue = 1,
  Delay = 2,
  // Asks AddHP, AddDEF, AddATK, AddDodge and AddCrit to multiply Value by the current item ratio.
  Switch = 3,
  Str = 4,
  // Written as "x,y"; the cell is {-1, -1} when absent.
  Pos = 5,
  PosEnd = 6,
  // The one argument that ReadEvent passes on as raw text.
  WaitMove = 7,
  // Its meaning depends on the event: a flag name for AddPlayerFlags, an ability name for
  // AddPlayerAbilitiy, a setting for ChangeGameSetting, a variant for ReflashVideoTime.
  Key = 8,
  // The second number where an event needs two, as in ChangeLayerData, which writes it into the
  // cell.
  Value2 = 9,
  // Asks the hp, def, atk and key events to show a message with the amount.
  Switch2 = 10,
};

// What an event does. A script may also name a number outside this list: such an event does
// nothing.
enum class EventType : std::int32_t {
  // Scripts may write these numbers instead of the names, so renumbering an entry changes the
  // meaning of such scripts. Append new events at the end and raise kEventTypeCount.
  AddHP = 0,
  AddDEF = 1,
  AddATK = 2,
  AddYellowKey = 3,
  AddBlueKey = 4,
  AddRedKey = 5,
  AddLayer = 6,
  ForceAddLayer = 7,
  SetLayer = 8,
  Clean = 9,
  Insert = 10,
  CleanAll = 11,
  // Writes a single cell of the stored floor given by Value.
  ChangeLayerData = 12,
  Move = 13,
  LookAt = 14,
  SetPlayerPos = 15,
  Battle = 16,
  PickProp = 17,
  OpenBlock = 18,
  DialogueNpc = 19,
  StartDialogue = 20,
  PlayStop = 21,
  EnterStoryLine = 22,
  // Str is appended to "Audio/SE/", and to "Audio/BGM/" for PlayBGM, so scripts give only the rest
  // of the path.
  PlaySE = 23,
  PlayBGM = 24,
  ToJail = 25,
  GetProp = 26,
  AddPlayerFlags = 27,
  // Needs no arguments; it adds one to the count that sets the next price.
  AddBuyTime = 28,
  ReflashDialogPanel = 29,
  AddCoin = 30,
  EndDialogue = 31,
  SpeedKill = 32,
  FinishGame = 33,
  WatchVideo = 34,
  CallMainUIMethod = 35,
  ChangeGameSetting = 36,
  AddExp = 37,
  ReplaceLayerData = 38,
  AddLevel = 39,
  AddDodge = 40,
  AddCrit = 41,
  ShowLog = 42,
  ShowStory = 43,
  // Scripts must use exactly this spelling, which the name table repeats; changing it there would
  // make existing script texts unreadable.
  AddPlayerAbilitiy = 44,
  // Acts on Key "50" or "Ember" and does nothing for any other.
  ReflashVideoTime = 45,
  SetPlayerProfession = 46,
  CleanOpen = 47,
  // Adds abilities according to the hero's profession and, with Key "50", also performs
  // ReflashVideoTime.
  GetEmberProfessionUp = 48,
  LoseGame = 49,
};

// What a condition tests. A number outside this list names a condition that never holds.
enum class ConditionType : std::int32_t {
  // Also the default type in ConditionArgs, so a condition that was never filled in cannot hold.
  Cannot = 0,
  YellowKeyMoreThan = 1,
  BlueKeyMoreThan = 2,
  RedKeyMoreThan = 3,
  CurrentLayerIs = 4,
  PlayerForwordPosIs = 5,
  CoinMoreThan = 6,
  PosNoME = 7,
  PosHasME = 8,
  HaveProp = 9,
  ForwordMEIs = 10,
  CanUp = 11,
  CanDown = 12,
  CanUseBoom = 13,
  ContainsPlayerFlags = 14,
  ExpMoreThan = 15,
  LayerDataIs = 16,
  PlayerFlagsMoreThan = 17,
  ForwordMETagIs = 18,
  LevelMoreThan = 19,
  HavePropTag = 20,
};

// One more than the highest number, 49, and the size of the name table. Too many table entries for
// it do not compile, but too few do, and leave blank entries at the end; so enum, count and table
// must change together.
inline constexpr std::int32_t kEventTypeCount = 50;
// Follows the same rule for ConditionType, whose numbers run from 0 to 20.
inline constexpr std::int32_t kConditionTypeCount = 21;

template <>
struct model::EnumTraits<KeyType> {
  static constexpr std::string_view typeName = "KeyType";
  // The 11 is also the number of argument slots in ScriptFields, through entries.size(). A key
  // added to the enum without an entry here would be skipped as an unknown member, and looking it
  // up would index past those slots.
  static constexpr std::array<EnumEntry<KeyType>, 11> entries{{
      {"Value", KeyType::Value},
      {"FloatValue", KeyType::FloatValue},
      {"Delay", KeyType::Delay},
      {"Switch", KeyType::Switch},
      {"Str", KeyType::Str},
      {"Pos", KeyType::Pos},
      {"PosEnd", KeyType::PosEnd},
      {"WaitMove", KeyType::WaitMove},
      {"Key", KeyType::Key},
      {"Value2", KeyType::Value2},
      {"Switch2", KeyType::Switch2},
  }};
};

template <>
struct model::EnumTraits<EventType> {
  // Appears in the error for an unreadable type: the text Foo is reported as "Foo" is not a
  // EventType.
  static constexpr std::string_view typeName = "EventType";
  // The texts are the script format itself, while the enumerators are internal to the code.
  // Entries are kept in numeric order, which makes a missing one easy to spot.
  static constexpr std::array<EnumEntry<EventType>, kEventTypeCount> entries{{
      {"AddHP", EventType::AddHP},
      {"AddDEF", EventType::AddDEF},
      {"AddATK", EventType::AddATK},
      {"AddYellowKey", EventType::AddYellowKey},
      {"AddBlueKey", EventType::AddBlueKey},
      {"AddRedKey", EventType::AddRedKey},
      {"AddLayer", EventType::AddLayer},
      {"ForceAddLayer", EventType::ForceAddLayer},
      {"SetLayer", EventType::SetLayer},
      {"Clean", EventType::Clean},
      {"Insert", EventType::Insert},
      {"CleanAll", EventType::CleanAll},
      {"ChangeLayerData", EventType::ChangeLayerData},
      {"Move", EventType::Move},
      {"LookAt", EventType::LookAt},
      {"SetPlayerPos", EventType::SetPlayerPos},
      {"Battle", EventType::Battle},
      {"PickProp", EventType::PickProp},
      {"OpenBlock", EventType::OpenBlock},
      {"DialogueNpc", EventType::DialogueNpc},
      {"StartDialogue", EventType::StartDialogue},
      {"PlayStop", EventType::PlayStop},
      {"EnterStoryLine", EventType::EnterStoryLine},
      {"PlaySE", EventType::PlaySE},
      {"PlayBGM", EventType::PlayBGM},
      {"ToJail", EventType::ToJail},
      {"GetProp", EventType::GetProp},
      {"AddPlayerFlags", EventType::AddPlayerFlags},
      {"AddBuyTime", EventType::AddBuyTime},
      {"ReflashDialogPanel", EventType::ReflashDialogPanel},
      {"AddCoin", EventType::AddCoin},
      {"EndDialogue", EventType::EndDialogue},
      {"SpeedKill", EventType::SpeedKill},
      {"FinishGame", EventType::FinishGame},
      {"WatchVideo", EventType::WatchVideo},
      {"CallMainUIMethod", EventType::CallMainUIMethod},
      {"ChangeGameSetting", EventType::ChangeGameSetting},
      {"AddExp", EventType::AddExp},
      {"ReplaceLayerData", EventType::ReplaceLayerData},
      {"AddLevel", EventType::AddLevel},
      {"AddDodge", EventType::AddDodge},
      {"AddCrit", EventType::AddCrit},
      {"ShowLog", EventType::ShowLog},
      {"ShowStory", EventType::ShowStory},
      {"AddPlayerAbilitiy", EventType::AddPlayerAbilitiy},
      {"ReflashVideoTime", EventType::ReflashVideoTime},
      {"SetPlayerProfession", EventType::SetPlayerProfession},
      {"CleanOpen", EventType::CleanOpen},
      {"GetEmberProfessionUp", EventType::GetEmberProfessionUp},
      {"LoseGame", EventType::LoseGame},
  }};
};

template <>
struct model::EnumTraits<ConditionType> {
  static constexpr std::string_view typeName = "ConditionType";
  // Names are matched separately from event names, so a condition script that names an event, such
  // as "AddHP", is rejected.
  static constexpr std::array<EnumEntry<ConditionType>, kConditionTypeCount> entries{{
      {"Cannot", ConditionType::Cannot},
      {"YellowKeyMoreThan", ConditionType::YellowKeyMoreThan},
      {"BlueKeyMoreThan", ConditionType::BlueKeyMoreThan},
      {"RedKeyMoreThan", ConditionType::RedKeyMoreThan},
      {"CurrentLayerIs", ConditionType::CurrentLayerIs},
      {"PlayerForwordPosIs", ConditionType::PlayerForwordPosIs},
      {"CoinMoreThan", ConditionType::CoinMoreThan},
      {"PosNoME", ConditionType::PosNoME},
      {"PosHasME", ConditionType::PosHasME},
      {"HaveProp", ConditionType::HaveProp},
      {"ForwordMEIs", ConditionType::ForwordMEIs},
      {"CanUp", ConditionType::CanUp},
      {"CanDown", ConditionType::CanDown},
      {"CanUseBoom", ConditionType::CanUseBoom},
      {"ContainsPlayerFlags", ConditionType::ContainsPlayerFlags},
      {"ExpMoreThan", ConditionType::ExpMoreThan},
      {"LayerDataIs", ConditionType::LayerDataIs},
      {"PlayerFlagsMoreThan", ConditionType::PlayerFlagsMoreThan},
      {"ForwordMETagIs", ConditionType::ForwordMETagIs},
      {"LevelMoreThan", ConditionType::LevelMoreThan},
      {"HavePropTag", ConditionType::HavePropTag},
  }};
};
