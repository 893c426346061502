// EventParser: the condition handlers, which test the live state and the current floor.
#include <exception>
#include <span>

#include <fmt/format.h>

#include "framework/extend_grid.h"
#include "model/const_game_data.h"
#include "model/number_text.h"
#include "platform/diagnostic_log.h"
#include "script/event_parser.h"
#include "script/script_error.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"

namespace {

// Both axes use the half-open range 0 to mapSize - 1, so (0,0) passes while (-1,3) and (mapSize,0)
// fail. FrontRecord relies on this when the hero faces the edge.
bool OnFloor(platform::Vector2Int cell) {
  return cell.x >= 0 && cell.x < model::ConstGameData::mapSize && cell.y >= 0 && cell.y < model::ConstGameData::mapSize;
}

}  // namespace

// The conditions are joined by "and" and tested in list order; the first one that fails ends the
// loop, so later ones are neither expanded nor read. An empty list holds.
bool EventParser::ParseConditions(const std::vector<model::ConditionConfig>& conditionConfigs) {
  for (const model::ConditionConfig& config : conditionConfigs) {
    try {
      if (!EvaluateCondition(script::ReadCondition(ExpandTemplates(config.args)))) return false;
    } catch (const std::exception& error) {
      // The log shows the text as configured, before template expansion. The rethrow keeps a
      // broken condition distinct from one that is merely false.
      platform::DiagnosticLog::ErrorFormat("condition {} failed: {}", config.args, error.what());
      throw;
    }
  }
  return true;
}

// The text goes to ReadCondition as it stands; unlike ParseConditions, no templates are expanded
// here, so the caller must pass finished JSON.
bool EventParser::ParseCondition(const std::string& json) {
  try {
    return EvaluateCondition(script::ReadCondition(json));
  } catch (const std::exception& error) {
    platform::DiagnosticLog::ErrorFormat("condition {} failed: {}", json, error.what());
    throw;
  }
}

// The type's number serves as the index into the handler table. A type whose slot is null yields
// false instead of an error, the same answer as an unknown number.
bool EventParser::EvaluateCondition(const ConditionArgs& args) {
  const auto number = static_cast<std::int32_t>(args.type);
  // A number that names no condition type never holds.
  if (number < 0 || number >= kConditionTypeCount) return false;
  // The range check above must come first: a negative number cast to size_t would turn into a huge
  // index.
  const ConditionHandler handler = ConditionHandlers().handlers[static_cast<std::size_t>(number)];
  return handler != nullptr && handler(*this, args);
}

// The handlers share one static signature so that the table below can hold them as plain function
// pointers. They only read; a missing map or record surfaces as an exception from the helpers they
// call.
struct EventParser::Conditions {
  static bool Cannot(EventParser&, const ConditionArgs&) { return false; }
  static bool YellowKeyMoreThan(EventParser& parser, const ConditionArgs& args) {
    // The comparison is inclusive despite the name: with Value 1, a hero holding exactly one key
    // passes. The other key, coin, exp and level tests work the same way, while
    // PlayerFlagsMoreThan is strict.
    return parser.Hero().yellowKey >= args.Value;
  }
  static bool BlueKeyMoreThan(EventParser& parser, const ConditionArgs& args) {
    return parser.Hero().blueKey >= args.Value;
  }
  static bool RedKeyMoreThan(EventParser& parser, const ConditionArgs& args) {
    return parser.Hero().redKey >= args.Value;
  }
  static bool CurrentLayerIs(EventParser& parser, const ConditionArgs& args) {
    return parser.Hero().layer == args.Value;
  }
  static bool PlayerForwordPosIs(EventParser& parser, const ConditionArgs& args) {
    return parser.HeroForwardCell() == args.Pos;
  }
  static bool CoinMoreThan(EventParser& parser, const ConditionArgs& args) { return parser.Hero().coin >= args.Value; }
  // ElementRecordAt gives null both for a cell without an entry and for an entry without a record,
  // so either counts as empty here and as not occupied in PosHasME.
  static bool PosNoME(EventParser& parser, const ConditionArgs& args) {
    return parser.ElementRecordAt(args.Pos) == nullptr;
  }
  static bool PosHasME(EventParser& parser, const ConditionArgs& args) {
    return parser.ElementRecordAt(args.Pos) != nullptr;
  }
  static bool HaveProp(EventParser& parser, const ConditionArgs& args) {
    const model::PlayerAttributes& hero = parser.Hero();
    // The inventory may be unset, which means the hero holds nothing; testing it first keeps the
    // dereference valid. The item's count is not looked at.
    return hero.inventory && hero.inventory->Contains(args.Str);
  }

  // The record of the element in front of the hero, or null (also when the front is off the floor).
  static const model::MapElementModel* FrontRecord(EventParser& parser) {
    const platform::Vector2Int front = parser.HeroForwardCell();
    return OnFloor(front) ? parser.ElementRecordAt(front) : nullptr;
  }
  static bool ForwordMEIs(EventParser& parser, const ConditionArgs& args) {
    const model::MapElementModel* record = FrontRecord(parser);
    return record != nullptr && record->tileID == args.Str;
  }
  static bool ForwordMETagIs(EventParser& parser, const ConditionArgs& args) {
    const model::MapElementModel* record = FrontRecord(parser);
    return record != nullptr && record->tag == args.Str;
  }

  // Strict comparison: with maxLayer 5 the test holds on layer 4 and fails on layer 5. CanDown
  // mirrors it with minLayer.
  static bool CanUp(EventParser& parser, const ConditionArgs&) { return parser.Hero().layer < parser.Hero().maxLayer; }
  static bool CanDown(EventParser& parser, const ConditionArgs&) {
    return parser.Hero().minLayer < parser.Hero().layer;
  }
  // One suitable neighbour of the hero's cell is enough. Cells without a record, elements that are
  // not monsters, and monsters marked CannotSpeedKill are passed over; the SpeedKill event applies
  // the same two monster tests.
  static bool CanUseBoom(EventParser& parser, const ConditionArgs&) {
    for (platform::Vector2Int cell : QFrame::Extend::GetNeighbors(parser.HeroCell())) {
      const model::MapElementModel* record = parser.ElementRecordAt(cell);
      if (record != nullptr && record->elementType == model::ElementType::Monster &&
          !record->monsterAttributes.CannotSpeedKill) {
        return true;
      }
    }
    return false;
  }
  // Only the presence of the flag counts, with its name taken from Str. PlayerFlagsMoreThan takes
  // the name from Key and compares the value.
  static bool ContainsPlayerFlags(EventParser& parser, const ConditionArgs& args) {
    return parser.gameRunTimeData->vkPlayerFlags.Contains(args.Str);
  }
  static bool ExpMoreThan(EventParser& parser, const ConditionArgs& args) { return parser.Hero().exp >= args.Value; }
  static bool LayerDataIs(EventParser& parser, const ConditionArgs& args) {
    // Value selects the stored floor, Pos the cell and Value2 the expected number. This reads the
    // stored data and not the element table that PosHasME looks at.
    return QFrame::Extend::Get2D(parser.StoredFloor(args.Value), args.Pos) == args.Value2;
  }
  static bool PlayerFlagsMoreThan(EventParser& parser, const ConditionArgs& args) {
    std::int32_t flag = 0;
    const std::string* text = parser.gameRunTimeData->vkPlayerFlags.Find(args.Key);
    // Flags are stored as text. A missing flag or one that is not a number counts as 0, and the
    // reset discards whatever a failed parse left behind.
    if (text == nullptr || !model::TryParseInt32(*text, flag)) flag = 0;
    // Strictly greater: a flag of "5" passes with Value 4 and fails with Value 5. A missing flag
    // passes only when Value is negative.
    return flag > args.Value;
  }
  static bool LevelMoreThan(EventParser& parser, const ConditionArgs& args) {
    return parser.Hero().level >= args.Value;
  }
  // The inventory holds tile ids, so the tag has to be fetched from each item's configured record.
  // The walk stops at the first match; an id without a record that is met before then raises an
  // error instead of being skipped.
  static bool HavePropTag(EventParser& parser, const ConditionArgs& args) {
    const model::PlayerAttributes& hero = parser.Hero();
    if (!hero.inventory) return false;
    for (const auto& [tileID, count] : *hero.inventory) {
      const model::MapElementModel* record = parser.gameConfigDataManager->GetElementById(tileID);
      if (record == nullptr) throw ScriptError(fmt::format("no element record for the item \"{}\"", tileID));
      if (record->tag == args.Str) return true;
    }
    return false;
  }
};

// The table is static, so the returned span stays valid after the call; a plain local array would
// leave it dangling. Each row names its type beside its handler, so the two must be kept paired
// when rows are added or moved.
std::span<const EventParser::ConditionRegistration> EventParser::ConditionTypeHandlers() {
  using C = Conditions;
  static constexpr ConditionRegistration kHandlers[] = {
      {ConditionType::Cannot, &C::Cannot},
      {ConditionType::YellowKeyMoreThan, &C::YellowKeyMoreThan},
      {ConditionType::BlueKeyMoreThan, &C::BlueKeyMoreThan},
      {ConditionType::RedKeyMoreThan, &C::RedKeyMoreThan},
      {ConditionType::CurrentLayerIs, &C::CurrentLayerIs},
      {ConditionType::PlayerForwordPosIs, &C::PlayerForwordPosIs},
      {ConditionType::CoinMoreThan, &C::CoinMoreThan},
      {ConditionType::PosNoME, &C::PosNoME},
      {ConditionType::PosHasME, &C::PosHasME},
      {ConditionType::HaveProp, &C::HaveProp},
      {ConditionType::ForwordMEIs, &C::ForwordMEIs},
      {ConditionType::CanUp, &C::CanUp},
      {ConditionType::CanDown, &C::CanDown},
      {ConditionType::CanUseBoom, &C::CanUseBoom},
      {ConditionType::ContainsPlayerFlags, &C::ContainsPlayerFlags},
      {ConditionType::ExpMoreThan, &C::ExpMoreThan},
      {ConditionType::LayerDataIs, &C::LayerDataIs},
      {ConditionType::PlayerFlagsMoreThan, &C::PlayerFlagsMoreThan},
      {ConditionType::ForwordMETagIs, &C::ForwordMETagIs},
      {ConditionType::LevelMoreThan, &C::LevelMoreThan},
      {ConditionType::HavePropTag, &C::HavePropTag},
  };
  return kHandlers;
}
