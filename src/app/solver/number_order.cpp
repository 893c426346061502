// NumberOrder: a walk over a mod's records for formulas and abilities that punish more of a number.
#include "app/solver/number_order.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <rapidjson/document.h>

namespace stairwise::solver {
namespace {

namespace fs = std::filesystem;
using rapidjson::Value;

// Places in HeroNumbers (hero_key.h).
constexpr std::size_t kHp = 0;
// These indices and the names below follow the row order of kHeroNumbers; a shift there would
// clear the wrong number here.
constexpr std::size_t kAtk = 1;
constexpr std::size_t kDef = 2;
constexpr std::size_t kBuyTime = 11;

const char* const kNumberNames[kHeroNumberCount] = {"hp",   "atk", "def",       "crit",    "dodge",  "level",
                                                    "coin", "exp", "yellowKey", "blueKey", "redKey", "buyTime"};

// Text functions that read nothing a state compares by order: flags and abilities are part of
// the merge key, the others are constants or markup.
constexpr std::string_view kHarmlessFunctions[] = {"GetPlayerFlags", "GetPlayerAbilitiyArg", "GetLayerRatio", "ToRed",
                                                   "GetEmberProfessionInfo"};
// Reading one of these makes the hero's exact cell matter, so it clears regionsMerge but leaves
// the numbers ordered.
constexpr std::string_view kCellFunctions[] = {"PlayerPosX",  "PlayerPosY", "PlayerLeft",
                                               "PlayerRight", "PlayerUp",   "PlayerDown"};

// Events that put an element on a floor or in the hero's hands, by name and by number.
constexpr std::string_view kPlacingEvents[] = {"Insert", "GetProp", "ChangeLayerData", "ReplaceLayerData", "10", "26",
                                               "12",     "38"};

bool Contains(const auto& list, std::string_view name) {
  return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

// Gives 10 and "10" the same text, so a type written either way matches the lists. Other kinds of
// value become empty, which matches no name and fails IntegerIn.
std::string TextOf(const Value& value) {
  if (value.IsString()) return value.GetString();
  if (value.IsInt64()) return std::to_string(value.GetInt64());
  return {};
}

// The whole text must be the number: for "5x" stol uses one character of two, so the answer is no.
// Empty text, a formula such as "[ATK]" and a number too large for long make stol throw, which
// also means no.
bool IntegerIn(const std::string& text, long low, long high) {
  std::size_t used = 0;
  try {
    const long number = std::stol(text, &used);
    return used == text.size() && number >= low && number <= high;
  } catch (const std::exception&) {
    return false;
  }
}

// Walks one JSON tree and records its findings in the caller's NumberOrder. Flags only go from
// true to false, so the order in which records are met changes the reasons but not the flags.
class Reader {
 public:
  explicit Reader(NumberOrder& order) : order_(order) {}

  void Walk(const Value& value, const std::string& where) {
    if (value.IsArray()) {
      for (const Value& item : value.GetArray()) Walk(item, where);
      return;
    }
    if (!value.IsObject()) return;
    // The nearest enclosing tileID names the record in the reasons; outside one, the name passed
    // in is kept.
    const std::string here = value.HasMember("tileID") ? TextOf(value["tileID"]) : where;
    if (value.HasMember("eventType")) ReadScript(value, here);
    if (value.HasMember("abilities") && value["abilities"].IsArray()) ReadAbilities(value, here);
    for (const auto& member : value.GetObject()) {
      const std::string_view name = member.name.GetString();
      // Nothing below these two members is read, so formulas and placed elements in them leave the
      // result unchanged.
      if (name == "useEvents" || name == "useConditions") continue;
      Walk(member.value, here);
    }
  }

 private:
  void Unorder(std::size_t number, const std::string& why) {
    // Only the first finding against a number is reported.
    if (!order_.ordered[number]) return;
    order_.ordered[number] = false;
    order_.reasons.push_back(fmt::format("{}: {}", kNumberNames[number], why));
  }

  // An event or condition: every text argument is expanded before it runs.
  void ReadScript(const Value& script, const std::string& where) {
    const std::string type = TextOf(script["eventType"]);
    if (Contains(kPlacingEvents, type)) {
      // Both fields are taken without telling which one names the element, so the set may also
      // hold texts that name none.
      for (const char* field : {"Str", "Value"}) {
        if (script.HasMember(field)) order_.placedByScripts.insert(TextOf(script[field]));
      }
    }
    // Only the script's own strings are scanned here; Walk reaches scripts nested in its members.
    for (const auto& member : script.GetObject()) {
      if (member.value.IsString()) ReadCalls(type, member.value.GetString(), where);
    }
    if (type == "AddPlayerAbilitiy" && script.HasMember("Key") && TextOf(script["Key"]) == "AtkMultiplier") {
      const std::string arg = script.HasMember("Str") ? TextOf(script["Str"]) : "";
      // Only a plain integer from 0 to 2^30 keeps attack ordered. A missing Str counts as empty
      // text and clears it.
      if (!IntegerIn(arg, 0, 1L << 30))
        Unorder(kAtk, fmt::format("{} gives an attack multiplier of \"{}\"", where, arg));
    }
  }

  void ReadCalls(const std::string& type, const std::string& text, const std::string& where) {
    // The search resumes just after each opening bracket, so nested calls are found too:
    // "[GetLayerRatio([HP])]" yields GetLayerRatio, then HP.
    for (std::size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
      const std::size_t end = text.find_first_of("([]", open + 1);
      const std::string name = text.substr(open + 1, end == std::string::npos ? std::string::npos : end - open - 1);
      const std::string why = fmt::format("{} reads [{}] in a {} script (\"{}\")", where, name, type, text);
      if (name == "HP") {
        Unorder(kHp, why);
      } else if (name == "ATK") {
        Unorder(kAtk, why);
      } else if (name == "DEF") {
        Unorder(kDef, why);
      } else if (name == "BuyTime") {
        Unorder(kBuyTime, why);
      } else if (name == "BuyCost") {
        // As a price (paid, or the coins asked for) fewer purchases are better, as the order has it.
        const bool price =
            (type == "AddCoin" && text == "-[BuyCost]") || (type == "CoinMoreThan" && text == "[BuyCost]");
        // The texts must match exactly; "-[BuyCost]*2" in an AddCoin script already clears
        // buyTime.
        if (!price) Unorder(kBuyTime, why);
      } else if (Contains(kCellFunctions, name)) {
        // Tested before the flag is cleared, so that only the first cell reading gives a reason.
        if (order_.regionsMerge) order_.reasons.push_back(fmt::format("cells: {}", why));
        order_.regionsMerge = false;
      } else if (!Contains(kHarmlessFunctions, name)) {
        // An unknown function might read any number, so none stays ordered.
        UnorderAll(why);
      }
    }
  }

  void ReadAbilities(const Value& record, const std::string& where) {
    const Value& abilities = record["abilities"];
    const Value* args =
        record.HasMember("abilitiesArgs") && record["abilitiesArgs"].IsArray() ? &record["abilitiesArgs"] : nullptr;
    // Arguments pair with abilities by index; a missing one becomes empty text, which IntegerIn
    // rejects.
    for (rapidjson::SizeType i = 0; i < abilities.Size(); ++i) {
      const std::string name = TextOf(abilities[i]);
      const std::string arg = args != nullptr && i < args->Size() ? TextOf((*args)[i]) : "";
      // By name or by number (the numbers of the monster's and of the hero's abilities overlap:
      // either reading is taken).
      if (name == "Dauntless" || name == "12") {
        // More attack for the hero would also mean more for this opponent, so higher is no longer
        // plainly better.
        Unorder(kAtk, fmt::format("{} raises its attack to the hero's (Dauntless)", where));
      }
      // Up to 100 % more hp never leaves less: at 50 %, 100 hp leaves 50 and 80 leaves 40. At 150
      // % they would leave -50 and -40, reversing the order.
      if ((name == "PercentageDamage" || name == "1") && !IntegerIn(arg, 0, 100)) {
        Unorder(kHp, fmt::format("{} takes a share of \"{}\" % of the hero's hp", where, arg));
      }
      if ((name == "AtkMultiplier" || name == "7") && !IntegerIn(arg, 0, 1L << 30)) {
        Unorder(kAtk, fmt::format("{} has an attack multiplier of \"{}\"", where, arg));
      }
    }
  }

  void UnorderAll(const std::string& why) {
    for (std::size_t number = 0; number < kHeroNumberCount; ++number) Unorder(number, why);
    // Cleared without a reason of its own.
    order_.regionsMerge = false;
  }

  NumberOrder& order_;
};

}  // namespace

// The starting point for Read, after which entries can only be cleared.
NumberOrder NumberOrder::AllOrdered() {
  NumberOrder order;
  order.ordered.fill(true);
  return order;
}

// Adds to what earlier calls found. On a parse error it returns false before walking anything,
// leaving the order untouched for the caller to decide.
bool NumberOrder::ReadText(std::string_view json, const std::string& source) {
  rapidjson::Document document;
  document.Parse(json.data(), json.size());
  if (document.HasParseError()) return false;
  Reader(*this).Walk(document, source);
  return true;
}

// All folders feed one result, so a single formula in one of them clears a number for the whole
// set.
NumberOrder NumberOrder::Read(const std::vector<fs::path>& folders) {
  NumberOrder order = AllOrdered();
  for (const fs::path& folder : folders) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      if (!it->is_regular_file(error) || it->path().extension() != ".json") continue;
      std::ifstream file(it->path(), std::ios::binary);
      std::ostringstream text;
      text << file.rdbuf();
      const std::string source = it->path().filename().string();
      // What cannot be read cannot be vouched for.
      if (!order.ReadText(text.str(), source)) {
        // A file that fails to open gives empty text, which RapidJSON rejects as an empty
        // document, so it ends here as well. The flags are cleared directly to give one shared
        // reason instead of one per number.
        for (std::size_t number = 0; number < kHeroNumberCount; ++number) order.ordered[number] = false;
        order.regionsMerge = false;
        order.reasons.push_back(fmt::format("every number: {} cannot be read", source));
      }
    }
  }
  return order;
}

}  // namespace stairwise::solver
