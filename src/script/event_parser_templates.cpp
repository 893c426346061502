// EventParser: text templates, the text functions they call, formulas and purchase prices.
#include <limits>

#include <fmt/format.h>

#include "framework/extend_grid.h"
#include "model/enum_names.h"
#include "platform/diagnostic_log.h"
#include "script/event_parser.h"
#include "script/numeric_formula.h"
#include "script/script_error.h"
#include "script/template_pattern.h"
#include "state/game_run_time_data.h"

namespace {

// Turns the templates in script texts into plain text: bracketed calls are replaced by what a
// named text function returns, then formulas between ampersands by their integer value. ParseStr
// logs failures around ExpandTemplates, which reaches the functions through CallStringFunction.
// BuildStringFunctions must have filled their table before a text with a call is parsed. Most
// functions read the hero or the flags at the moment of the call, so the same text can expand
// differently later.
std::string CellText(platform::Vector2Int cell) { return fmt::format("{},{}", cell.x, cell.y); }

}  // namespace

// Nested arguments recurse through ExpandTemplates, not through here, so a failure is logged once,
// with the whole outer text, before it reaches the caller.
std::string EventParser::ParseStr(const std::string& input) {
  try {
    return ExpandTemplates(input);
  } catch (const std::exception& error) {
    platform::DiagnosticLog::ErrorFormat("text template {} failed: {}", input, error.what());
    throw;
  }
}

// Calls go before formulas so that their results can be operands: with hp 50, "&[HP]*2&" becomes
// "&50*2&" and then "100".
std::string EventParser::ExpandTemplates(const std::string& input) {
  if (input.empty()) return input;
  std::string called = input;
  if (input.find('[') != std::string::npos) {
    called = script::TemplatePattern::Calls().ReplaceAll(input, [this](const script::TemplateMatch& match) {
      std::string argument(match.group2.value_or(std::string_view()));
      // An inner call is expanded first: in "[ToRed([HP])]" with hp 50, ToRed receives "50".
      if (argument.find('[') != std::string::npos) argument = ExpandTemplates(argument);
      return CallStringFunction(match.group1.value_or(std::string_view()), argument);
    });
  }
  if (called.find('&') == std::string::npos) return called;
  return script::TemplatePattern::Formulas().ReplaceAll(called, [](const script::TemplateMatch& match) {
    return fmt::format("{}", script::EvaluateNumericFormula(match.group1.value_or(std::string_view())));
  });
}

std::int32_t EventParser::EvaluateNumericFormula(const std::string& formula) {
  return script::EvaluateNumericFormula(formula);
}

// The price is 20 + 10 * n * (n + 1): 40 for n = 1, 80 for 2, 140 for 3, and 20 for zero or less.
std::int32_t EventParser::GetCoinCost(std::int32_t buyTime) {
  if (buyTime <= 0) return 20;
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::int64_t pairs = static_cast<std::int64_t>(buyTime) * (static_cast<std::int64_t>(buyTime) + 1);
  // Compares before multiplying by 10, so the result fits in 32 bits; from buyTime 14654 on the
  // price stays at the largest int32.
  if (pairs > (kMax - 20) / 10) return static_cast<std::int32_t>(kMax);
  return static_cast<std::int32_t>(20 + 10 * pairs);
}

std::string EventParser::CallStringFunction(std::string_view name, const std::string& argument) {
  auto function = stringFunctions.find(name);
  // Whatever matches the call pattern is a call, so "[]" or a misspelt name throws instead of
  // staying in the text.
  if (function == stringFunctions.end()) throw ScriptError(fmt::format("no text function named \"{}\"", name));
  return function->second(argument);
}

void EventParser::BuildStringFunctions() {
  using model::PlayerAttributes;
  // The returned function keeps the member pointer, not the value, so each call reads the hero's
  // current number.
  auto number = [this](std::int32_t PlayerAttributes::*field) {
    return [this, field](const std::string&) { return fmt::format("{}", Hero().*field); };
  };
  auto neighbour = [this](int toward) {
    return [this, toward](const std::string&) {
      return CellText(QFrame::Extend::GetNeighborTowardPostion(HeroCell(), toward));
    };
  };
  // emplace keeps an existing entry, so a rebuild has to start from an empty table.
  stringFunctions.clear();
  stringFunctions.emplace("BuyTime", number(&PlayerAttributes::buyTime));
  stringFunctions.emplace("ATK", number(&PlayerAttributes::atk));
  stringFunctions.emplace("DEF", number(&PlayerAttributes::def));
  stringFunctions.emplace("HP", number(&PlayerAttributes::hp));
  stringFunctions.emplace("GetLayerRatio",
                          [this](const std::string&) { return fmt::format("{}", CurrentItemRatio()); });
  stringFunctions.emplace("BuyCost",
                          [this](const std::string&) { return fmt::format("{}", GetCoinCost(Hero().buyTime)); });
  stringFunctions.emplace("ToRed", [](const std::string& text) { return "<color=red> " + text + " </color>"; });
  stringFunctions.emplace("PlayerPosX", [this](const std::string&) { return fmt::format("{}", HeroCell().x); });
  stringFunctions.emplace("PlayerPosY", [this](const std::string&) { return fmt::format("{}", HeroCell().y); });
  stringFunctions.emplace("PlayerLeft", neighbour(1));
  stringFunctions.emplace("PlayerRight", neighbour(2));
  stringFunctions.emplace("PlayerUp", neighbour(3));
  stringFunctions.emplace("PlayerDown", neighbour(0));
  // An unset flag reads as "0", so a formula can use it as a number before anything has set it.
  stringFunctions.emplace("GetPlayerFlags", [this](const std::string& flag) {
    const std::string* text = gameRunTimeData->vkPlayerFlags.Find(flag);
    return text == nullptr ? std::string("0") : *text;
  });
  stringFunctions.emplace("GetPlayerAbilitiyArg", [this](const std::string& name) {
    const std::optional<model::PlayerAbilitiesType> ability = model::EnumFromName<model::PlayerAbilitiesType>(name);
    if (!ability) throw ScriptError(fmt::format("\"{}\" is not a PlayerAbilitiesType", name));
    if (!Hero().HasAbility(*ability)) throw ScriptError(fmt::format("the hero has no ability {}", name));
    return Hero().GetAbilitiesArg(*ability);
  });
  stringFunctions.emplace("GetEmberProfessionInfo", [this](const std::string&) {
    // A hero without a profession gets the empty text, as does one whose profession matches
    // neither name.
    const std::string profession = Hero().profession.value_or("");
    if (profession == "剑士") return std::string("转职强化，以80%的攻击力进行三次攻击");
    if (profession == "骑士") return std::string("转职强化，击败敌人后永久提升防御力1");
    return std::string();
  });
}
