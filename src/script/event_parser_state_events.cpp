// EventParser: the events that change the hero, the flags, the stored floors, settings and sounds.
#include <cmath>
#include <limits>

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
  // Above 2^24 the conversion to float is no longer exact: 16777217 enters the product as
  // 16777216.
  const float product = factor * static_cast<float>(value);
  // Halves go to the even neighbour: 0.5 × 5 = 2.5 gives 2, while 0.5 × 7 = 3.5 gives 4.
  const float rounded = std::nearbyint(product);
  // The test is written as a negated range so that NaN, which fails both comparisons, is rejected
  // too. The upper bound is exclusive because 2^31 is exact in a float and 2^31 - 1 is not;
  // without this check the cast below would be undefined for large products.
  if (!(rounded >= -2147483648.0f && rounded < 2147483648.0f)) {
    throw ScriptError(fmt::format("the bonus {} × {} does not fit in 32 bits", factor, value));
  }
  return static_cast<std::int32_t>(rounded);
}

// Zero is also what an omitted FloatValue decodes to, so a script without one plays at 1.0, and a
// written 0 cannot ask for silence.
float VolumeOf(float floatValue) { return floatValue == 0.0f ? 1.0f : floatValue; }

constexpr const char* kVideoRefilled = "精灵的法力已经恢复，又能使用精灵强化啦！";

}  // namespace

// ---- the hero's numbers ----------------------------------------------------------------------

void EventParser::AddStat(const EventArgs& args, std::int32_t PlayerAttributes::*field, std::string_view logFormat) {
  // The item ratio multiplies only the flat part, and only when the script sets Switch. Both this
  // product and the sums below wrap around on overflow, whereas an oversized bonus throws.
  const std::int32_t value = args.Switch ? model::WrapMul(args.Value, CurrentItemRatio()) : args.Value;
  std::int32_t& stat = Hero().*field;
  const std::int32_t raised = model::WrapAdd(stat, value);
  // The flat part is stored before the bonus is computed, so it stays in place if Bonus throws.
  stat = raised;
  std::int32_t bonus = 0;
  if (args.FloatValue != 0.0f) {
    // The bonus is taken from the raised total, not from the amount added. With hp 100, Value 20
    // and FloatValue 0.5, the total rises to 120, the bonus is 60 and hp ends at 180.
    bonus = Bonus(args.FloatValue, raised);
    stat = model::WrapAdd(raised, bonus);
  }
  // The message reports flat part and bonus together, 80 in the example above. The format arrives
  // at run time, so a placeholder that does not fit one integer fails here and not at compile
  // time.
  if (args.Switch2) ShowMessage(fmt::format(fmt::runtime(logFormat), model::WrapAdd(value, bonus)));
}

void EventParser::AddHP(const EventArgs& args) { AddStat(args, &PlayerAttributes::hp, "血量增加 {}"); }
void EventParser::AddDEF(const EventArgs& args) { AddStat(args, &PlayerAttributes::def, "防御力增加 {}"); }
void EventParser::AddATK(const EventArgs& args) { AddStat(args, &PlayerAttributes::atk, "攻击力增加 {}"); }

// Keys take Value as it stands: Switch and FloatValue have no effect on them, unlike in AddStat.
void EventParser::AddKeys(const EventArgs& args, std::int32_t PlayerAttributes::*field, std::string_view logFormat) {
  Hero().*field = model::WrapAdd(Hero().*field, args.Value);
  if (args.Switch2) ShowMessage(fmt::format(fmt::runtime(logFormat), args.Value));
}

void EventParser::AddYellowKey(const EventArgs& args) { AddKeys(args, &PlayerAttributes::yellowKey, "黄钥匙增加 {}"); }
void EventParser::AddBlueKey(const EventArgs& args) { AddKeys(args, &PlayerAttributes::blueKey, "蓝钥匙增加 {}"); }
void EventParser::AddRedKey(const EventArgs& args) { AddKeys(args, &PlayerAttributes::redKey, "红钥匙增加 {}"); }

void EventParser::AddCoin(const EventArgs& args) { Hero().coin = model::WrapAdd(Hero().coin, args.Value); }
void EventParser::AddExp(const EventArgs& args) { Hero().exp = model::WrapAdd(Hero().exp, args.Value); }
void EventParser::AddLevel(const EventArgs& args) { Hero().level = model::WrapAdd(Hero().level, args.Value); }

// Scaled by the item ratio like the AddStat events, but without a proportional bonus or a message.
void EventParser::AddDodge(const EventArgs& args) {
  const std::int32_t value = args.Switch ? model::WrapMul(args.Value, CurrentItemRatio()) : args.Value;
  Hero().dodge = model::WrapAdd(Hero().dodge, value);
}

void EventParser::AddCrit(const EventArgs& args) {
  const std::int32_t value = args.Switch ? model::WrapMul(args.Value, CurrentItemRatio()) : args.Value;
  Hero().crit = model::WrapAdd(Hero().crit, value);
}

// The arguments are ignored and the count rises by exactly one. GetCoinCost derives the next price
// from this count, so a purchase script needs this event for the price to climb.
void EventParser::AddBuyTime(const EventArgs&) { Hero().buyTime = model::WrapAdd(Hero().buyTime, 1); }

// ---- flags, abilities, profession ------------------------------------------------------------

void EventParser::AddPlayerFlags(const EventArgs& args) { gameRunTimeData->vkPlayerFlags.Set(args.Key, args.Str); }

void EventParser::AddPlayerAbilitiy(const EventArgs& args) {
  const std::optional<model::PlayerAbilitiesType> ability = model::EnumFromName<model::PlayerAbilitiesType>(args.Key);
  // An unknown name stops here, before the hero is touched.
  if (!ability) throw ScriptError(fmt::format("\"{}\" is not a PlayerAbilitiesType", args.Key));
  Hero().AddAbilitie(*ability, args.Str);
}

void EventParser::SetPlayerProfession(const EventArgs& args) { Hero().profession = args.Str; }

void EventParser::GetEmberProfessionUp(const EventArgs& args) {
  using Ability = model::PlayerAbilitiesType;
  // A hero without a profession is treated as one with an unknown profession: no ability is added,
  // but the refill below can still happen.
  const std::string profession = Hero().profession.value_or("");
  if (profession == "剑士") {
    // These arguments are what the GetEmberProfessionInfo text function describes to the player,
    // three hits at 80% attack here and 1 defence below, so change both places together.
    Hero().AddAbilitie(Ability::Combo, "3");
    Hero().AddAbilitie(Ability::AtkMultiplier, "80");
  } else if (profession == "骑士") {
    Hero().AddAbilitie(Ability::GrowDEF, "1");
  }
  // The same args are passed on, so ReflashVideoTime sees Key "50" again and takes its first
  // branch.
  if (args.Key == "50") ReflashVideoTime(args);
}

void EventParser::ReflashVideoTime(const EventArgs& args) {
  GameRunTimeData::PlayerFlags& flags = gameRunTimeData->vkPlayerFlags;
  // Counters are set to fixed texts, whatever they held before. This branch leaves VideoRatio
  // alone; only the "Ember" branch writes it.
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
    flags.Set("VideoRatio", "2");
  } else {
    // With any other Key nothing was refilled, so the message must not appear.
    return;
  }
  ShowMessage(kVideoRefilled);
}

// ---- stored floors ---------------------------------------------------------------------------

void EventParser::ChangeLayerData(const EventArgs& args) {
  // Value selects the stored floor, Pos the cell and Value2 what is written there. A script that
  // omits Pos passes the default cell {-1, -1}.
  QFrame::Extend::Set2D(StoredFloor(args.Value), args.Pos, args.Value2);
}

void EventParser::ReplaceLayerData(const EventArgs& args) { gameRunTimeData->ReplaceData(args.Value, args.Value2); }

// ---- settings, sounds, the message log -------------------------------------------------------

void EventParser::ChangeGameSetting(const EventArgs& args) {
  // Str becomes the setting's text and Value its saveHour, which is 0 when the script gives no
  // Value.
  GameSettingItem item;
  item.value = args.Str;
  item.saveHour = args.Value;
  GetManager<SettingManager>().ChangeSetting(args.Key, std::move(item));
}

void EventParser::PlaySE(const EventArgs& args) {
  GetManager<AudioManager>().PlaySoundEffect("Audio/SE/" + args.Str, VolumeOf(args.FloatValue));
}

void EventParser::PlayBGM(const EventArgs& args) {
  GetManager<AudioManager>().PlayBackgroundMusic("Audio/BGM/" + args.Str, VolumeOf(args.FloatValue), false);
}

void EventParser::ShowLog(const EventArgs& args) { ShowMessage(args.Str); }
