// Reading the game's records from JSON, one ReadValue per record kind, field by field.
#include "model/record_reader.h"

#include <cstddef>
#include <initializer_list>
#include <string>

#include <fmt/format.h>

#include "model/map_rows_reader.h"
#include "model/number_text.h"
#include "model/record_json.h"
#include "model/script_object_text.h"

namespace model {

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, EventConfig& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, ConditionConfig& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               PlayerOptionModel& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, DialogItem& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, DialogStruct& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, DialogsModel& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               PlayerAttributes& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               MonsterAttributes& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, PropAttributes& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, BlockAttributes& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, NPCAttributes& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               EffectAttributes& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, MapElementModel& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, PlayerInfo& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               GlobalConfigModel& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               ConditionsAndEvents& out);
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, LayerModel& out);

namespace {

// Counts the problems reported while one record is read.
class ProblemWatch {
 public:
  explicit ProblemWatch(const RecordReadContext& context) : context_(context), before_(context.ProblemCount()) {}
  bool Clean() const { return context_.ProblemCount() == before_; }

 private:
  const RecordReadContext& context_;
  std::size_t before_;
};

// An event or condition: {"args": "<text>"}, or the script object itself, made into its text.
bool ReadScript(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, std::string& args) {
  if (json.IsObject() && json.HasMember("args")) {
    JsonObjectReader fields(json, path, context);
    ProblemWatch watch(context);
    fields.Read("args", args);
    return watch.Clean();
  }
  if (json.IsObject() && json.HasMember("eventType")) return ScriptObjectToText(json, path, context, args);
  context.Report(path,
                 json.IsObject() ? "expected \"args\" or a script object with \"eventType\"" : "expected an object");
  return false;
}

// Parallel ability lists: as many arguments as abilities, and the argument of each ability
// that the rules read as a number (at the ability's first position) must read as one.
template <typename Ability>
void CheckAbilityArgs(const JsonObjectReader& fields, const std::vector<Ability>& abilities,
                      const std::vector<std::string>& args, std::initializer_list<Ability> integerArgs,
                      std::initializer_list<Ability> decimalArgs) {
  const std::string argsPath = fields.PathOf("abilitiesArgs");
  if (abilities.size() != args.size()) {
    fields.Context().Report(argsPath, fmt::format("{} arguments for {} abilities", args.size(), abilities.size()));
    return;
  }
  auto check = [&](Ability ability, bool integer) {
    for (std::size_t i = 0; i < abilities.size(); ++i) {
      if (abilities[i] != ability) continue;
      std::int32_t intValue = 0;
      float floatValue = 0.0f;
      const bool reads = integer ? TryParseInt32(args[i], intValue) : TryParseSingle(args[i], floatValue);
      if (!reads) {
        fields.Context().Report(IndexPath(argsPath, i),
                                fmt::format("the {} argument must be {}, found \"{}\"", EnumName(ability),
                                            integer ? "an integer" : "a number", args[i]));
      }
      return;
    }
  };
  for (Ability ability : integerArgs) check(ability, true);
  for (Ability ability : decimalArgs) check(ability, false);
}

bool ReadInventory(const JsonObjectReader& fields, std::optional<PlayerAttributes::Inventory>& out) {
  const rapidjson::Value* json = fields.Member("inventory");
  if (json == nullptr) return true;
  const std::string path = fields.PathOf("inventory");
  if (!json->IsObject()) {
    fields.Context().Report(path, "expected an object");
    return false;
  }
  bool ok = true;
  PlayerAttributes::Inventory inventory;
  for (const auto& entry : json->GetObject()) {
    std::string key(entry.name.GetString(), entry.name.GetStringLength());
    std::int32_t count = 0;
    if (ReadValue(entry.value, JoinPath(path, key), fields.Context(), count)) {
      inventory.Set(key, count);
    } else {
      ok = false;
    }
  }
  out = std::move(inventory);
  return ok;
}

}  // namespace

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, EventConfig& out) {
  return ReadScript(json, path, context, out.args);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               ConditionConfig& out) {
  return ReadScript(json, path, context, out.args);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               PlayerOptionModel& out) {
  ProblemWatch watch(context);
  JsonObjectReader fields(json, path, context);
  fields.Read("name", out.name);
  fields.Read("selectEvents", out.selectEvents);
  fields.Read("selectConditions", out.selectConditions);
  fields.Read("notice", out.notice);
  fields.Read("next", out.next);
  fields.Read("icon", out.icon);
  fields.Read("mute", out.mute);
  return watch.Clean();
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, DialogItem& out) {
  ProblemWatch watch(context);
  JsonObjectReader fields(json, path, context);
  fields.Read("Pawn", out.Pawn.tileID);
  fields.Read("Icon", out.Icon);
  fields.Read("content", out.content);
  fields.Read("hasOption", out.hasOption);
  fields.Read("hasEvent", out.hasEvent);
  fields.Read("showDelay", out.showDelay);
  fields.Read("mute", out.mute);
  fields.Read("gameEvent", out.gameEvent);
  fields.Read("playerOptions", out.playerOptions);
  return watch.Clean();
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, DialogStruct& out) {
  ProblemWatch watch(context);
  JsonObjectReader fields(json, path, context);
  fields.Read("dialogName", out.dialogName);
  fields.Read("startConditions", out.startConditions);
  fields.Read("dialogItems", out.dialogItems);
  fields.Read("findDialogByBame", out.findDialogByBame);
  return watch.Clean();
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, DialogsModel& out) {
  ProblemWatch watch(context);
  JsonObjectReader fields(json, path, context);
  fields.Read("dialogStructs", out.dialogStructs);
  return watch.Clean();
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               PlayerAttributes& out) {
  using P = PlayerAbilitiesType;
  ProblemWatch watch(context);
  JsonObjectReader fields(json, path, context);
  fields.Read("hp", out.hp);
  fields.Read("atk", out.atk);
  fields.Read("def", out.def);
  fields.Read("crit", out.crit);
  fields.Read("dodge", out.dodge);
  fields.Read("level", out.level);
  fields.Read("coin", out.coin);
  fields.Read("exp", out.exp);
  fields.Read("yellowKey", out.yellowKey);
  fields.Read("blueKey", out.blueKey);
  fields.Read("redKey", out.redKey);
  fields.Read("profession", out.profession);
  fields.Read("layer", out.layer);
  fields.Read("cellPos", out.cellPos);
  fields.Read("toward", out.toward);
  fields.Read("buyTime", out.buyTime);
  fields.Read("weaponLevel", out.weaponLevel);
  fields.Read("armorLevel", out.armorLevel);
  fields.Read("maxLayer", out.maxLayer);
  fields.Read("minLayer", out.minLayer);
  ReadInventory(fields, out.inventory);
  fields.Read("abilities", out.abilities);
  fields.Read("abilitiesArgs", out.abilitiesArgs);
  if (watch.Clean()) {
    CheckAbilityArgs(fields, out.abilities, out.abilitiesArgs,
                     {P::InjuryFree, P::BrokenArmor, P::Combo, P::AtkMultiplier}, {P::GrowDEF, P::DEFCache});
  }
  return watch.Clean();
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               MonsterAttributes& out) {
  using M = MonsterAbilitiesType;
  ProblemWatch watch(context);
  JsonObjectReader fields(json, path, context);
  fields.Read("hp", out.hp);
  fields.Read("atk", out.atk);
  fields.Read("def", out.def);
  fields.Read("coin", out.coin);
  fields.Read("exp", out.exp);
  fields.Read("crit", out.crit);
  fields.Read("dodge", out.dodge);
  fields.Read("CannotSpeedKill", out.CannotSpeedKill);
  fields.Read("beforeBattle", out.beforeBattle);
  fields.Read("afterBattle", out.afterBattle);
  fields.Read("onVictory", out.onVictory);
  fields.Read("abilities", out.abilities);
  fields.Read("abilitiesArgs", out.abilitiesArgs);
  out.ReadAbilityNumbers();
  if (watch.Clean()) {
    CheckAbilityArgs(fields, out.abilities, out.abilitiesArgs,
                     {M::FixedDamage, M::PercentageDamage, M::AroundDanmage, M::Combo}, {});
  }
  return watch.Clean();
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, PropAttributes& out) {
  ProblemWatch watch(context);
  JsonObjectReader fields(json, path, context);
  fields.Read("pickNotice", out.pickNotice);
  fields.Read("propType", out.propType);
  fields.Read("pickEvents", out.pickEvents);
  fields.Read("showInPackage", out.showInPackage);
  fields.Read("discribe", out.discribe);
  fields.Read("useEvents", out.useEvents);
  fields.Read("useConditions", out.useConditions);
  fields.Read("cannotUseNotice", out.cannotUseNotice);
  fields.Read("useNotice", out.useNotice);
  return watch.Clean();
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               BlockAttributes& out) {
  ProblemWatch watch(context);
  JsonObjectReader fields(json, path, context);
  fields.Read("cannotPassNotice", out.cannotPassNotice);
  fields.Read("openEvents", out.openEvents);
  fields.Read("openConditions", out.openConditions);
  return watch.Clean();
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, NPCAttributes& out) {
  ProblemWatch watch(context);
  JsonObjectReader fields(json, path, context);
  fields.Read("dialogs", out.dialogs);
  return watch.Clean();
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               EffectAttributes& out) {
  ProblemWatch watch(context);
  JsonObjectReader fields(json, path, context);
  fields.Read("scale", out.scale);
  fields.Read("interval", out.interval);
  return watch.Clean();
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               MapElementModel& out) {
  ProblemWatch watch(context);
  JsonObjectReader fields(json, path, context);
  fields.Read("icon", out.icon);
  fields.Read("tileID", out.tileID);
  fields.Read("tileIndex", out.tileIndex);
  fields.Read("showName", out.showName);
  fields.Read("tag", out.tag);
  fields.Read("animSprites", out.animSprites);
  fields.Read("disappearSprites", out.disappearSprites);
  fields.Read("canPass", out.canPass);
  fields.Read("passWeight", out.passWeight);
  fields.Read("showAlpha", out.showAlpha);
  fields.Read("toward", out.toward);
  fields.Read("elementType", out.elementType);
  fields.Read("ArrivedEvents", out.ArrivedEvents);
  fields.Read("EnterEvents", out.EnterEvents);
  fields.Read("monsterAttributes", out.monsterAttributes);
  fields.Read("propAttributes", out.propAttributes);
  fields.Read("blockAttributes", out.blockAttributes);
  fields.Read("npcAttributes", out.npcAttributes);
  fields.Read("effectAttributes", out.effectAttributes);
  return watch.Clean();
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, PlayerInfo& out) {
  ProblemWatch watch(context);
  JsonObjectReader fields(json, path, context);
  fields.Read("icon", out.icon);
  fields.Read("name", out.name);
  fields.Read("moveSprites", out.moveSprites);
  return watch.Clean();
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               GlobalConfigModel& out) {
  ProblemWatch watch(context);
  JsonObjectReader fields(json, path, context);
  fields.Read("showExp", out.showExp);
  fields.Read("hasShopBtn", out.hasShopBtn);
  fields.Read("jumpNeedNotStairs", out.jumpNeedNotStairs);
  fields.Read("dodgeCritEnable", out.dodgeCritEnable);
  fields.Read("topUiName", out.topUiName);
  fields.Read("onGameStart", out.onGameStart);
  fields.Read("playerAttributes", out.playerAttributes);
  fields.Read("playerInfo", out.playerInfo);
  return watch.Clean();
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               ConditionsAndEvents& out) {
  ProblemWatch watch(context);
  JsonObjectReader fields(json, path, context);
  fields.Read("name", out.name);
  fields.Read("listenPoss", out.listenPoss);
  fields.Read("conditions", out.conditions);
  fields.Read("events", out.events);
  return watch.Clean();
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, LayerModel& out) {
  ProblemWatch watch(context);
  JsonObjectReader fields(json, path, context);
  fields.Read("layerIndex", out.layerIndex);
  fields.Read("layerName", out.layerName);
  fields.Read("upPoint", out.upPoint);
  fields.Read("downPoint", out.downPoint);
  fields.Read("canNormalIn", out.canNormalIn);
  fields.Read("banQuickShop", out.banQuickShop);
  fields.Read("banJump", out.banJump);
  fields.Read("itemRatio", out.itemRatio);
  fields.Read("bgm", out.bgm);
  fields.Read("mapChangeEvents", out.mapChangeEvents);
  ReadFloorGrid(fields, out);
  return watch.Clean();
}

template <typename Record>
std::optional<Record> ReadRecord(const rapidjson::Value& json, std::string_view file,
                                 std::vector<RecordProblem>& problems, std::string_view path) {
  RecordReadContext context(file, problems);
  Record record{};
  if (!ReadValue(json, std::string(path), context, record)) return std::nullopt;
  return record;
}

template std::optional<MapElementModel> ReadRecord(const rapidjson::Value&, std::string_view,
                                                   std::vector<RecordProblem>&, std::string_view);
template std::optional<LayerModel> ReadRecord(const rapidjson::Value&, std::string_view, std::vector<RecordProblem>&,
                                              std::string_view);
template std::optional<GlobalConfigModel> ReadRecord(const rapidjson::Value&, std::string_view,
                                                     std::vector<RecordProblem>&, std::string_view);
template std::optional<DialogsModel> ReadRecord(const rapidjson::Value&, std::string_view, std::vector<RecordProblem>&,
                                                std::string_view);
template std::optional<PlayerAttributes> ReadRecord(const rapidjson::Value&, std::string_view,
                                                    std::vector<RecordProblem>&, std::string_view);
template std::optional<MonsterAttributes> ReadRecord(const rapidjson::Value&, std::string_view,
                                                     std::vector<RecordProblem>&, std::string_view);
template std::optional<PropAttributes> ReadRecord(const rapidjson::Value&, std::string_view,
                                                  std::vector<RecordProblem>&, std::string_view);
template std::optional<BlockAttributes> ReadRecord(const rapidjson::Value&, std::string_view,
                                                   std::vector<RecordProblem>&, std::string_view);
template std::optional<NPCAttributes> ReadRecord(const rapidjson::Value&, std::string_view, std::vector<RecordProblem>&,
                                                 std::string_view);
template std::optional<EffectAttributes> ReadRecord(const rapidjson::Value&, std::string_view,
                                                    std::vector<RecordProblem>&, std::string_view);
template std::optional<DialogStruct> ReadRecord(const rapidjson::Value&, std::string_view, std::vector<RecordProblem>&,
                                                std::string_view);
template std::optional<DialogItem> ReadRecord(const rapidjson::Value&, std::string_view, std::vector<RecordProblem>&,
                                              std::string_view);
template std::optional<PlayerOptionModel> ReadRecord(const rapidjson::Value&, std::string_view,
                                                     std::vector<RecordProblem>&, std::string_view);
template std::optional<PlayerInfo> ReadRecord(const rapidjson::Value&, std::string_view, std::vector<RecordProblem>&,
                                              std::string_view);
template std::optional<ConditionsAndEvents> ReadRecord(const rapidjson::Value&, std::string_view,
                                                       std::vector<RecordProblem>&, std::string_view);
template std::optional<EventConfig> ReadRecord(const rapidjson::Value&, std::string_view, std::vector<RecordProblem>&,
                                               std::string_view);
template std::optional<ConditionConfig> ReadRecord(const rapidjson::Value&, std::string_view,
                                                   std::vector<RecordProblem>&, std::string_view);

}  // namespace model
