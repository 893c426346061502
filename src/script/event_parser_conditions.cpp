// EventParser: evaluating conditions against the live state and the current floor.
#include <exception>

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

// Valid cells run from 0 to mapSize - 1 on both axes; a cell at mapSize or at -1 is off the floor,
// as the one in front of a hero at the edge can be.
bool OnFloor(platform::Vector2Int cell) {
  return cell.x >= 0 && cell.x < model::ConstGameData::mapSize && cell.y >= 0 && cell.y < model::ConstGameData::mapSize;
}

}  // namespace

bool EventParser::ParseConditions(const std::vector<model::ConditionConfig>& conditionConfigs) {
  for (const model::ConditionConfig& config : conditionConfigs) {
    try {
      // Expansion happens one entry at a time, so the templates after a condition that does not
      // hold are never expanded and cannot fail. ExpandTemplates is used instead of ParseStr
      // because the catch below already logs the failure.
      if (!EvaluateCondition(script::ReadCondition(ExpandTemplates(config.args)))) return false;
    } catch (const std::exception& error) {
      platform::DiagnosticLog::ErrorFormat("condition {} failed: {}", config.args, error.what());
      throw;
    }
  }
  return true;
}

bool EventParser::ParseCondition(const std::string& json) {
  try {
    return EvaluateCondition(script::ReadCondition(json));
  } catch (const std::exception& error) {
    platform::DiagnosticLog::ErrorFormat("condition {} failed: {}", json, error.what());
    throw;
  }
}

bool EventParser::EvaluateCondition(const ConditionArgs& args) {
  const model::PlayerAttributes& hero = Hero();
  switch (args.type) {
    case ConditionType::Cannot:
      return false;
    case ConditionType::YellowKeyMoreThan:
      // Despite its name the test includes equality: with Value 3, a hero holding exactly 3 keys
      // passes. The other key, coin, exp and level tests do the same, but PlayerFlagsMoreThan is
      // strict.
      return hero.yellowKey >= args.Value;
    case ConditionType::BlueKeyMoreThan:
      return hero.blueKey >= args.Value;
    case ConditionType::RedKeyMoreThan:
      return hero.redKey >= args.Value;
    case ConditionType::CurrentLayerIs:
      return hero.layer == args.Value;
    case ConditionType::PlayerForwordPosIs:
      return HeroForwardCell() == args.Pos;
    case ConditionType::CoinMoreThan:
      return hero.coin >= args.Value;
    case ConditionType::PosNoME:
      // The cell is taken as written, without ResolvePos. An entry that has no record counts as no
      // element, just like an empty cell.
      return ElementRecordAt(args.Pos) == nullptr;
    case ConditionType::PosHasME:
      return ElementRecordAt(args.Pos) != nullptr;
    case ConditionType::HaveProp:
      // A missing inventory counts as an empty one.
      return hero.inventory && hero.inventory->Contains(args.Str);
    case ConditionType::ForwordMEIs:
    case ConditionType::ForwordMETagIs: {
      const platform::Vector2Int front = HeroForwardCell();
      if (!OnFloor(front)) return false;
      const model::MapElementModel* record = ElementRecordAt(front);
      if (record == nullptr) return false;
      // The two condition types share every step except this one: the type picks whether the tile
      // ID or the tag is compared with Str.
      return (args.type == ConditionType::ForwordMEIs ? record->tileID : record->tag) == args.Str;
    }
    case ConditionType::CanUp:
      return hero.layer < hero.maxLayer;
    case ConditionType::CanDown:
      return hero.minLayer < hero.layer;
    case ConditionType::CanUseBoom:
      // One neighbouring monster that may be speed-killed is enough; empty cells and other
      // elements are passed over.
      for (platform::Vector2Int cell : QFrame::Extend::GetNeighbors(HeroCell())) {
        const model::MapElementModel* record = ElementRecordAt(cell);
        if (record != nullptr && record->elementType == model::ElementType::Monster &&
            !record->monsterAttributes.CannotSpeedKill) {
          return true;
        }
      }
      return false;
    case ConditionType::ContainsPlayerFlags:
      return gameRunTimeData->vkPlayerFlags.Contains(args.Str);
    case ConditionType::ExpMoreThan:
      return hero.exp >= args.Value;
    case ConditionType::LayerDataIs:
      // Value picks the stored floor, Pos the cell in it, and Value2 is the number expected there.
      return QFrame::Extend::Get2D(StoredFloor(args.Value), args.Pos) == args.Value2;
    case ConditionType::PlayerFlagsMoreThan: {
      std::int32_t flag = 0;
      const std::string* text = gameRunTimeData->vkPlayerFlags.Find(args.Key);
      // A flag that is absent or not a number counts as 0, whatever the failed parse left in the
      // variable. Such a flag passes for Value -1 (0 > -1) but not for Value 0.
      if (text == nullptr || !model::TryParseInt32(*text, flag)) flag = 0;
      return flag > args.Value;
    }
    case ConditionType::LevelMoreThan:
      return hero.level >= args.Value;
    case ConditionType::HavePropTag:
      if (!hero.inventory) return false;
      for (const auto& [tileID, count] : *hero.inventory) {
        const model::MapElementModel* record = gameConfigDataManager->GetElementById(tileID);
        // An item without a record is an error, not a mismatch; it is reached only when no item
        // before it in the iteration had the tag.
        if (record == nullptr) throw ScriptError(fmt::format("no element record for the item \"{}\"", tileID));
        if (record->tag == args.Str) return true;
      }
      return false;
  }
  // A number that names no condition type never holds.
  return false;
}
