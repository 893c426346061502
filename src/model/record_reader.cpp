// Reading the game's records from JSON: each record's described fields, then its checks across fields.
#include "model/record_reader.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "model/map_rows_reader.h"
#include "model/number_text.h"
#include "model/record_fields.h"
#include "model/record_json.h"
#include "model/script_object_text.h"
#include "platform/json_scalar.h"

namespace model {

// These overloads are declared ahead of the code below because records nest and the templates of
// record_json.h call ReadValue for list entries and optional members. A new record type needs a
// declaration here, a definition below, and a line among the instantiations at the end if other
// files are to read it through ReadRecord.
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
  // Remembers how many problems there were at the start. The void Read calls of JsonObjectReader
  // drop the result of ReadValue, so the growth of this count is how a failure is noticed: with 3
  // problems before and 4 after, the record is not clean. A problem in a nested record also marks
  // the records around it.
  explicit ProblemWatch(const RecordReadContext& context) : context_(context), before_(context.ProblemCount()) {}
  bool Clean() const { return context_.ProblemCount() == before_; }

 private:
  const RecordReadContext& context_;
  std::size_t before_;
};

// An event or condition: {"args": "<text>"}, or the script object itself, made into its text.
bool ReadScript(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, std::string& args) {
  // "args" is tried first and wins when "eventType" is present too. A null "args" passes this
  // test, but Read then skips it, so the text keeps its default and the script counts as read.
  if (json.IsObject() && json.HasMember("args")) {
    JsonObjectReader fields(json, path, context);
    ProblemWatch watch(context);
    fields.Read("args", args);
    return watch.Clean();
  }
  // The script object itself was given; ScriptObjectToText writes its text into the same `args`,
  // so later code finds one form whichever way the content was written.
  if (json.IsObject() && json.HasMember("eventType")) return ScriptObjectToText(json, path, context, args);
  context.Report(path, json.IsObject() ? "expected \"args\" or a script object with \"eventType\""
                                       : platform::ExpectedJson("an object", json));
  return false;
}

// Parallel ability lists: as many arguments as abilities, and the argument of each ability
// that the rules read as a number (at the ability's first position) must read as one.
template <typename Ability>
void CheckAbilityArgs(const JsonObjectReader& fields, const std::vector<Ability>& abilities,
                      const std::vector<std::string>& args, std::initializer_list<Ability> integerArgs,
                      std::initializer_list<Ability> decimalArgs) {
  const std::string argsPath = fields.PathOf("abilitiesArgs");
  // Unequal lengths are reported once, for example "2 arguments for 3 abilities", and end the
  // check. The loop below relies on this, because it uses an index into `abilities` to read
  // `args`.
  if (abilities.size() != args.size()) {
    fields.Context().Report(argsPath, fmt::format("{} arguments for {} abilities", args.size(), abilities.size()));
    return;
  }
  // Looks for the first entry with this ability, tests its argument and stops, so a repeated
  // ability has only its first argument tested. An ability the record does not have ends the loop
  // without a report. With the ability at index 1 and the argument "x", the problem is placed at
  // "abilitiesArgs[1]".
  auto check = [&](Ability ability, bool integer) {
    for (std::size_t i = 0; i < abilities.size(); ++i) {
      if (abilities[i] != ability) continue;
      std::int32_t intValue = 0;
      float floatValue = 0.0f;
      // Only whether the text parses matters here; the parsed number is discarded and the argument
      // stays in the record as text.
      const bool reads = integer ? TryParseInt32(args[i], intValue) : TryParseSingle(args[i], floatValue);
      if (!reads) {
        fields.Context().Report(IndexPath(argsPath, i),
                                fmt::format("the {} argument must be {}, found \"{}\"", EnumName(ability),
                                            integer ? "an integer" : "a number", args[i]));
      }
      return;
    }
  };
  // An ability named in neither list has its argument left unchecked, whatever text it holds.
  for (Ability ability : integerArgs) check(ability, true);
  for (Ability ability : decimalArgs) check(ability, false);
}

// An inventory is an object whose member names are the keys and whose values are the counts, so it
// cannot go through the field-by-field reading of records. The result is false when anything was
// reported.
bool ReadInventory(const JsonObjectReader& fields, std::string_view name,
                   std::optional<PlayerAttributes::Inventory>& out) {
  const rapidjson::Value* json = fields.Member(name);
  // An absent or null inventory is no problem and leaves `out` as it was. An empty object is
  // different: it goes through the loop with no entries and stores an empty inventory, so the
  // optional then has a value.
  if (json == nullptr) return true;
  const std::string path = fields.PathOf(name);
  if (!json->IsObject()) {
    fields.Context().Report(path, platform::ExpectedJson("an object", *json));
    return false;
  }
  bool ok = true;
  PlayerAttributes::Inventory inventory;
  // Entries are set in the order the JSON has them. One with a bad count is reported under its own
  // key and left out, and the loop goes on so that the other bad counts are reported as well.
  for (const auto& entry : json->GetObject()) {
    std::string key(entry.name.GetString(), entry.name.GetStringLength());
    std::int32_t count = 0;
    if (ReadValue(entry.value, JoinPath(path, key), fields.Context(), count)) {
      inventory.Set(key, count);
    } else {
      ok = false;
    }
  }
  // The inventory is stored even when some entries failed; the false result and the reported
  // problems tell the caller that it is incomplete.
  out = std::move(inventory);
  return ok;
}

// Reads each described field from its JSON member, leniently: an absent member keeps the default.
class FieldReader {
 public:
  explicit FieldReader(const JsonObjectReader& fields) : fields_(fields) {}

  template <typename T, typename... Tags>
  void operator()(std::string_view name, T& member, Tags...) const {
    // The fold over the tags is false for an untagged field, which then goes on to the other
    // branches. Because the test is made at compile time, the branches not taken are not
    // instantiated, and a FloorGrid field's type needs no ReadValue overload.
    if constexpr ((std::is_same_v<Tags, field::FloorGrid> || ...)) {
      return;  // mapData or its drawing: ReadFloorGrid
    } else if constexpr (std::is_same_v<T, std::optional<PlayerAttributes::Inventory>>) {
      // The returned bool can be dropped because each failure has also been reported, and the
      // ProblemWatch in ReadFields counts it. Without this branch the general Read would look for
      // a ReadValue overload for Inventory.
      ReadInventory(fields_, name, member);
    } else {
      // Overload resolution picks the plain or the optional form of Read. An optional member is
      // set only when its value was read without a problem, while a plain one may be left partly
      // filled.
      fields_.Read(name, member);
    }
  }

 private:
  const JsonObjectReader& fields_;
};

// Reads the record's described fields, then runs `after` (checks across fields) on the members;
// false when anything was reported.
template <typename Record, typename After>
bool ReadFields(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, Record& out,
                After after) {
  // The watch must be made before the JsonObjectReader, whose constructor reports a value that is
  // not an object. In the other order that problem would already be in the starting count, and the
  // record would pass as clean with all its defaults.
  ProblemWatch watch(context);
  JsonObjectReader fields(json, path, context);
  FieldReader reader(fields);
  // Visits the fields in the order Describe lists them and goes on after a failing one, so one
  // pass reports the problems of all fields.
  Describe(out, reader);
  // `after` runs even when fields have failed, and for a value that is not an object. It gets the
  // watch so that it can decide for itself whether the fields are fit to be compared.
  after(fields, watch);
  // Asked only after `after` has returned, so problems found by the checks across fields make the
  // record fail too.
  return watch.Clean();
}

// For records without checks across fields: the same reading with an `after` that does nothing.
template <typename Record>
bool ReadFields(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, Record& out) {
  return ReadFields(json, path, context, out, [](const JsonObjectReader&, const ProblemWatch&) {});
}

}  // namespace

// Events and conditions have the same two JSON forms and differ only in the type that holds the
// text, so both overloads hand their args to ReadScript.
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, EventConfig& out) {
  return ReadScript(json, path, context, out.args);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               ConditionConfig& out) {
  return ReadScript(json, path, context, out.args);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               PlayerOptionModel& out) {
  return ReadFields(json, path, context, out);
}

// The path grows with the nesting: JoinPath adds the member name and IndexPath the list position,
// so a problem deep inside a dialog still names the exact place in the file.
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, DialogItem& out) {
  return ReadFields(json, path, context, out);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, DialogStruct& out) {
  return ReadFields(json, path, context, out);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, DialogsModel& out) {
  return ReadFields(json, path, context, out);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               PlayerAttributes& out) {
  using P = PlayerAbilitiesType;
  return ReadFields(json, path, context, out, [&out](const JsonObjectReader& fields, const ProblemWatch& watch) {
    // The checks wait until the whole record is clean. A list entry that fails to read still stays
    // in its list with a default value, so checking now could report a second, misleading problem
    // for the same entry. A bad hp puts them off as well.
    if (!watch.Clean()) return;
    // The first list holds the abilities whose argument must be an integer, the second those that
    // may take a decimal number.
    CheckAbilityArgs(fields, out.abilities, out.abilitiesArgs,
                     {P::InjuryFree, P::BrokenArmor, P::Combo, P::AtkMultiplier}, {P::GrowDEF, P::DEFCache});
  });
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               MonsterAttributes& out) {
  using M = MonsterAbilitiesType;
  return ReadFields(json, path, context, out, [&out](const JsonObjectReader& fields, const ProblemWatch& watch) {
    // Called once the described fields have been filled, since it works on the record itself, and
    // before the test below, so it runs whether or not problems were reported.
    out.ReadAbilityNumbers();
    if (!watch.Clean()) return;
    // No monster ability is checked for a decimal argument, hence the empty second list.
    CheckAbilityArgs(fields, out.abilities, out.abilitiesArgs,
                     {M::FixedDamage, M::PercentageDamage, M::AroundDanmage, M::Combo}, {});
  });
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, PropAttributes& out) {
  return ReadFields(json, path, context, out);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               BlockAttributes& out) {
  return ReadFields(json, path, context, out);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, NPCAttributes& out) {
  return ReadFields(json, path, context, out);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               EffectAttributes& out) {
  return ReadFields(json, path, context, out);
}

// The attribute records inside an element are read by their own overloads above. A problem in any
// of them also makes the element fail, because the watch started here counts it.
bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               MapElementModel& out) {
  return ReadFields(json, path, context, out);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, PlayerInfo& out) {
  return ReadFields(json, path, context, out);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               GlobalConfigModel& out) {
  return ReadFields(json, path, context, out);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context,
               ConditionsAndEvents& out) {
  return ReadFields(json, path, context, out);
}

bool ReadValue(const rapidjson::Value& json, const std::string& path, RecordReadContext& context, LayerModel& out) {
  // FieldReader has passed over mapData, so the floor is filled here. The watch is not consulted:
  // the grid is read even after another field has failed, and its problems are reported in the
  // same pass.
  return ReadFields(json, path, context, out,
                    [&out](const JsonObjectReader& fields, const ProblemWatch&) { ReadFloorGrid(fields, out); });
}

// Problems are added to the caller's vector, and those already there do not affect the result, so
// one vector can serve many records. `path` is where the record sits in its file: with "[2]", a
// bad hp is reported at "[2].hp".
template <typename Record>
std::optional<Record> ReadRecord(const rapidjson::Value& json, std::string_view file,
                                 std::vector<RecordProblem>& problems, std::string_view path) {
  RecordReadContext context(file, problems);
  Record record{};
  // A record with any problem is dropped whole, so callers never receive a partly filled one.
  if (!ReadValue(json, std::string(path), context, record)) return std::nullopt;
  return record;
}

// The body of ReadRecord stands in this file, so other files can link only to the types
// instantiated here. Using it with another type compiles against a declaration but fails at link
// time.
template std::optional<MapElementModel> ReadRecord(const rapidjson::Value&, std::string_view,
                                                   std::vector<RecordProblem>&, std::string_view);
template std::optional<LayerModel> ReadRecord(const rapidjson::Value&, std::string_view, std::vector<RecordProblem>&,
                                              std::string_view);
template std::optional<GlobalConfigModel> ReadRecord(const rapidjson::Value&, std::string_view,
                                                     std::vector<RecordProblem>&, std::string_view);
template std::optional<DialogsModel> ReadRecord(const rapidjson::Value&, std::string_view, std::vector<RecordProblem>&,
                                                std::string_view);
// Records that are normally part of another are listed as well, so each can be read from a JSON
// value of its own.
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
// EventConfig and ConditionConfig have no Describe; ReadRecord works for them because it needs
// only a ReadValue overload.
template std::optional<EventConfig> ReadRecord(const rapidjson::Value&, std::string_view, std::vector<RecordProblem>&,
                                               std::string_view);
template std::optional<ConditionConfig> ReadRecord(const rapidjson::Value&, std::string_view,
                                                   std::vector<RecordProblem>&, std::string_view);

}  // namespace model
