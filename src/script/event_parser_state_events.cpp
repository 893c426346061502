// EventParser: the handlers of the events that change the hero, the flags, the stored floors, settings and sounds.
#include <cmath>
#include <limits>
#include <span>

#include <fmt/format.h>

#include "framework/extend_grid.h"
#include "media/audio_manager.h"
#include "model/int32_math.h"
#include "script/event_parser.h"
#include "script/script_error.h"
#include "state/game_run_time_data.h"
#include "state/setting_manager.h"

namespace {

using model::PlayerAttributes;

// The proportional bonus of a stat event: FloatValue × v in single precision, rounded half to even.
std::int32_t Bonus(float factor, std::int32_t value) {
  // Converting to float is exact only up to 16777216 in magnitude; larger stats may lose their
  // last digits before the multiplication.
  const float product = factor * static_cast<float>(value);
  // In the default rounding mode halves go to the even neighbour: 0.5 × 5 gives 2.5 and then 2,
  // while 0.5 × 7 gives 3.5 and then 4.
  const float rounded = std::nearbyint(product);
  // The test is written as a negation so that NaN, which fails every comparison, is rejected too.
  // The upper bound is exclusive because 2147483648 is one more than the largest 32-bit value. It
  // must precede the cast, which is undefined for values out of range.
  if (!(rounded >= -2147483648.0f && rounded < 2147483648.0f)) {
    throw ScriptError(fmt::format("the bonus {} × {} does not fit in 32 bits", factor, value));
  }
  return static_cast<std::int32_t>(rounded);
}

float VolumeOf(float floatValue) { return floatValue == 0.0f ? 1.0f : floatValue; }

constexpr const char* kVideoRefilled = "精灵的法力已经恢复，又能使用精灵强化啦！";

}  // namespace

struct EventParser::StateEvents {
  // ---- the hero's numbers

  static void AddStat(EventParser& parser, const EventArgs& args, std::int32_t PlayerAttributes::*field,
                      std::string_view logFormat) {
    // Switch marks an amount that scales with the current item ratio: Value 20 with a ratio of 3
    // adds 60.
    const std::int32_t value = args.Switch ? model::WrapMul(args.Value, parser.CurrentItemRatio()) : args.Value;
    std::int32_t& stat = parser.Hero().*field;
    const std::int32_t raised = model::WrapAdd(stat, value);
    // The flat part is stored before the bonus is worked out, so if Bonus throws, the stat keeps
    // this raise.
    stat = raised;
    std::int32_t bonus = 0;
    if (args.FloatValue != 0.0f) {
      // The bonus is taken from the stat after the flat raise. With a stat of 100, Value 20 and
      // FloatValue 0.5, raised is 120, the bonus 60 and the final stat 180.
      bonus = Bonus(args.FloatValue, raised);
      stat = model::WrapAdd(raised, bonus);
    }
    // The message reports the flat part and the bonus together, 80 in that example. The format is
    // known only at run time, hence fmt::runtime; it needs one placeholder for the number.
    if (args.Switch2) parser.ShowMessage(fmt::format(fmt::runtime(logFormat), model::WrapAdd(value, bonus)));
  }

  static void AddHP(EventParser& parser, const EventArgs& args) {
    AddStat(parser, args, &PlayerAttributes::hp, "血量增加 {}");
  }
  static void AddDEF(EventParser& parser, const EventArgs& args) {
    AddStat(parser, args, &PlayerAttributes::def, "防御力增加 {}");
  }
  static void AddATK(EventParser& parser, const EventArgs& args) {
    AddStat(parser, args, &PlayerAttributes::atk, "攻击力增加 {}");
  }

  static void AddKeys(EventParser& parser, const EventArgs& args, std::int32_t PlayerAttributes::*field,
                      std::string_view logFormat) {
    // Keys are neither scaled nor given a bonus. A negative Value takes keys away, 3 keys and -1
    // leaving 2; whether the hero has enough must be tested beforehand, for instance with
    // YellowKeyMoreThan.
    parser.Hero().*field = model::WrapAdd(parser.Hero().*field, args.Value);
    if (args.Switch2) parser.ShowMessage(fmt::format(fmt::runtime(logFormat), args.Value));
  }

  static void AddYellowKey(EventParser& parser, const EventArgs& args) {
    AddKeys(parser, args, &PlayerAttributes::yellowKey, "黄钥匙增加 {}");
  }
  static void AddBlueKey(EventParser& parser, const EventArgs& args) {
    AddKeys(parser, args, &PlayerAttributes::blueKey, "蓝钥匙增加 {}");
  }
  static void AddRedKey(EventParser& parser, const EventArgs& args) {
    AddKeys(parser, args, &PlayerAttributes::redKey, "红钥匙增加 {}");
  }

  // Coins, experience and levels are plain wrapping additions: Switch, FloatValue and Switch2 have
  // no effect on them, and no message is shown.
  static void AddCoin(EventParser& parser, const EventArgs& args) {
    parser.Hero().coin = model::WrapAdd(parser.Hero().coin, args.Value);
  }
  static void AddExp(EventParser& parser, const EventArgs& args) {
    parser.Hero().exp = model::WrapAdd(parser.Hero().exp, args.Value);
  }
  static void AddLevel(EventParser& parser, const EventArgs& args) {
    parser.Hero().level = model::WrapAdd(parser.Hero().level, args.Value);
  }

  // Scaled through Switch like AddStat, but FloatValue is ignored and nothing is logged. AddCrit
  // does the same for its own field.
  static void AddDodge(EventParser& parser, const EventArgs& args) {
    const std::int32_t value = args.Switch ? model::WrapMul(args.Value, parser.CurrentItemRatio()) : args.Value;
    parser.Hero().dodge = model::WrapAdd(parser.Hero().dodge, value);
  }

  static void AddCrit(EventParser& parser, const EventArgs& args) {
    const std::int32_t value = args.Switch ? model::WrapMul(args.Value, parser.CurrentItemRatio()) : args.Value;
    parser.Hero().crit = model::WrapAdd(parser.Hero().crit, value);
  }

  // Adds exactly one per event; the arguments are not read.
  static void AddBuyTime(EventParser& parser, const EventArgs&) {
    parser.Hero().buyTime = model::WrapAdd(parser.Hero().buyTime, 1);
  }

  // ---- flags, abilities, profession

  static void AddPlayerFlags(EventParser& parser, const EventArgs& args) {
    // The value is stored as text. For PlayerFlagsMoreThan to see anything but 0, it must parse as
    // a 32-bit number.
    parser.gameRunTimeData->vkPlayerFlags.Set(args.Key, args.Str);
  }

  static void AddPlayerAbilitiy(EventParser& parser, const EventArgs& args) {
    // The name is resolved before the hero is touched, so an unknown ability raises an error and
    // changes nothing.
    const std::optional<model::PlayerAbilitiesType> ability = model::EnumFromName<model::PlayerAbilitiesType>(args.Key);
    if (!ability) throw ScriptError(fmt::format("\"{}\" is not a PlayerAbilitiesType", args.Key));
    parser.Hero().AddAbilitie(*ability, args.Str);
  }

  static void SetPlayerProfession(EventParser& parser, const EventArgs& args) { parser.Hero().profession = args.Str; }

  static void GetEmberProfessionUp(EventParser& parser, const EventArgs& args) {
    using Ability = model::PlayerAbilitiesType;
    // An unset profession becomes an empty text, which matches neither branch below and gains no
    // ability. The comparison needs the exact text stored by SetPlayerProfession.
    const std::string profession = parser.Hero().profession.value_or("");
    if (profession == "剑士") {
      parser.Hero().AddAbilitie(Ability::Combo, "3");
      parser.Hero().AddAbilitie(Ability::AtkMultiplier, "80");
    } else if (profession == "骑士") {
      parser.Hero().AddAbilitie(Ability::GrowDEF, "1");
    }
    // The same args are passed on, so ReflashVideoTime takes its "50" branch. This happens for any
    // profession, even one that gained nothing above.
    if (args.Key == "50") ReflashVideoTime(parser, args);
  }

  static void ReflashVideoTime(EventParser& parser, const EventArgs& args) {
    GameRunTimeData::PlayerFlags& flags = parser.gameRunTimeData->vkPlayerFlags;
    // The counters are set to fixed values, not added to. They are written as text because flags
    // hold text, which PlayerFlagsMoreThan parses back.
    if (args.Key == "50") {
      flags.Set("VideoHP", "5");
      flags.Set("VideoATK", "3");
      flags.Set("VideoDEF", "3");
      flags.Set("VideoYellowKey", "3");
      flags.Set("VideoBlueKey", "1");
    } else if (args.Key == "Ember") {
      for (const char* counter : {"VideoHP", "VideoATK", "VideoDEF", "VideoYellowKey", "VideoBlueKey"}) {
        flags.Set(counter, "5");
      }
      // Only this branch sets VideoRatio; the "50" branch leaves whatever value it had.
      flags.Set("VideoRatio", "2");
    } else {
      // An unknown Key changes no flag and must also skip the message below, which announces a
      // refill.
      return;
    }
    parser.ShowMessage(kVideoRefilled);
  }

  // ---- stored floors

  static void ChangeLayerData(EventParser& parser, const EventArgs& args) {
    // The arguments have the same roles as in LayerDataIs: Value is the floor, Pos the cell and
    // Value2 the number. The write goes to the stored floor and does not go through the map's
    // element table.
    QFrame::Extend::Set2D(parser.StoredFloor(args.Value), args.Pos, args.Value2);
  }

  static void ReplaceLayerData(EventParser& parser, const EventArgs& args) {
    // No floor or cell is passed, only the two numbers Value and Value2; ChangeLayerData is the
    // event for a single cell.
    parser.gameRunTimeData->ReplaceData(args.Value, args.Value2);
  }

  // ---- settings, sounds, the message log

  static void ChangeGameSetting(EventParser& parser, const EventArgs& args) {
    // Key names the setting, Str gives its value and Value goes into saveHour. The item is local
    // and not used again, so it can be moved into the call.
    GameSettingItem item;
    item.value = args.Str;
    item.saveHour = args.Value;
    parser.GetManager<SettingManager>().ChangeSetting(args.Key, std::move(item));
  }

  static void PlaySE(EventParser& parser, const EventArgs& args) {
    // Str is relative to the sound folder: "hit" becomes "Audio/SE/hit". PlayBGM does the same
    // with its own folder, so scripts must not repeat the prefix.
    parser.GetManager<AudioManager>().PlaySoundEffect("Audio/SE/" + args.Str, VolumeOf(args.FloatValue));
  }

  static void PlayBGM(EventParser& parser, const EventArgs& args) {
    parser.GetManager<AudioManager>().PlayBackgroundMusic("Audio/BGM/" + args.Str, VolumeOf(args.FloatValue), false);
  }

  static void ShowLog(EventParser& parser, const EventArgs& args) { parser.ShowMessage(args.Str); }
};

// The table is static so that the span remains valid after the return. AddStat and AddKeys have no
// row because they take extra parameters and are reached through their wrappers.
std::span<const EventParser::EventRegistration> EventParser::StateEventHandlers() {
  using S = StateEvents;
  static constexpr EventRegistration kHandlers[] = {
      {EventType::AddHP, &S::AddHP},
      {EventType::AddDEF, &S::AddDEF},
      {EventType::AddATK, &S::AddATK},
      {EventType::AddYellowKey, &S::AddYellowKey},
      {EventType::AddBlueKey, &S::AddBlueKey},
      {EventType::AddRedKey, &S::AddRedKey},
      {EventType::AddCoin, &S::AddCoin},
      {EventType::AddExp, &S::AddExp},
      {EventType::AddLevel, &S::AddLevel},
      {EventType::AddDodge, &S::AddDodge},
      {EventType::AddCrit, &S::AddCrit},
      {EventType::AddBuyTime, &S::AddBuyTime},
      {EventType::AddPlayerFlags, &S::AddPlayerFlags},
      {EventType::AddPlayerAbilitiy, &S::AddPlayerAbilitiy},
      {EventType::SetPlayerProfession, &S::SetPlayerProfession},
      {EventType::GetEmberProfessionUp, &S::GetEmberProfessionUp},
      {EventType::ReflashVideoTime, &S::ReflashVideoTime},
      {EventType::ChangeLayerData, &S::ChangeLayerData},
      {EventType::ReplaceLayerData, &S::ReplaceLayerData},
      {EventType::ChangeGameSetting, &S::ChangeGameSetting},
      {EventType::PlaySE, &S::PlaySE},
      {EventType::PlayBGM, &S::PlayBGM},
      {EventType::ShowLog, &S::ShowLog},
  };
  return kHandlers;
}
