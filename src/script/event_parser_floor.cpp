// EventParser: the current floor's elements, the message log, and the handlers of the events on the floor's elements.
#include <span>

#include <fmt/format.h>

#include "map/hero_reference.h"
#include "map/map_element.h"
#include "map/map_manager.h"
#include "map/player.h"
#include "platform/diagnostic_log.h"
#include "script/event_parser.h"
#include "script/script_error.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "ui/main_ui.h"

namespace {

using platform::Vector2Int;

// The script's number is taken as the enumerator's own value, so renumbering
// MapManager::ChangeType would change the meaning of existing event texts.
MapManager::ChangeType ChangeTypeOf(std::int32_t value) { return static_cast<MapManager::ChangeType>(value); }

}  // namespace

// Turning a missing map into a ScriptError lets callers use the reference without a check. It also
// means that a condition such as PosNoME throws without a map, and does not answer true.
MapManager& EventParser::Map() {
  if (map == nullptr) throw ScriptError("the scene has no MapManager");
  return *map;
}

Vector2Int EventParser::HeroCell() {
  if (const Player* hero = HeroReference::Of(GetScene().Runtime())) return hero->cellPosition;
  // Before the hero object exists the live state's cell is the hero's cell.
  return Hero().cellPos;
}

// The pointer is borrowed from the entry's record and must not be kept across a call that may
// change the table. Handlers that clean a cell and still need the record copy the owning handle
// first, as CleanOpen does.
const model::MapElementModel* EventParser::ElementRecordAt(Vector2Int cell) {
  const MapElementEntry* entry = Map().mapElementDic.Find(cell);
  return entry == nullptr ? nullptr : entry->model.get();
}

void EventParser::ShowMessage(const std::string& text, const std::string& icon) {
  if (MainUI* ui = MainUI::FindIn(GetScene().Runtime())) {
    ui->Log(text, icon);
  } else {
    // A scene without a main screen is not an error here; the text goes to the diagnostic log and
    // the icon is dropped.
    platform::DiagnosticLog::InfoFormat("no message log in the scene for: {}", text);
  }
}

struct EventParser::FloorEvents {
  static void Clean(EventParser& parser, const EventArgs& args) {
    // Switch is handed over inverted: an event with Switch false passes true. Insert, CleanAll and
    // CleanOpen follow the same convention.
    parser.Map().CleanME(parser.ResolvePos(args.Pos), ChangeTypeOf(args.Value), !args.Switch);
  }

  static void Insert(EventParser& parser, const EventArgs& args) {
    const Vector2Int cell = parser.ResolvePos(args.Pos);
    // The record is looked up first, so a bad tile id leaves the cell as it was.
    const GameConfigDataManager::ElementRecord* record =
        parser.gameConfigDataManager->mapElementConfigDic.Find(args.Str);
    if (record == nullptr || !*record) throw ScriptError(fmt::format("no element record \"{}\"", args.Str));
    const GameConfigDataManager::ElementRecord inserted = *record;
    MapManager& floor = parser.Map();
    // The old occupant goes at once, whatever change type the event asks for; Value and Switch
    // apply only to the new element. Cleaning first keeps the cell from holding two elements.
    if (floor.mapElementDic.Contains(cell)) floor.CleanME(cell, MapManager::ChangeType::Immediate, true);
    floor.InsertME(inserted, cell, ChangeTypeOf(args.Value), !args.Switch);
  }

  static void CleanAll(EventParser& parser, const EventArgs& args) {
    MapManager& floor = parser.Map();
    std::vector<std::pair<Vector2Int, MapElementEntry>> snapshot;
    // CleanME alters the table, so iterating over it directly while cleaning would be invalid. The
    // copied entries also keep their records, which makes the pointer comparison below meaningful.
    for (const auto& [cell, entry] : floor.mapElementDic) snapshot.emplace_back(cell, entry);
    // Cleaning runs against table order: entries A, B, C are handled as C, B, A.
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
      const auto& [cell, entry] = *it;
      if (!entry.model || entry.model->tileID != args.Str) continue;
      if (MapElement* element = entry.element.Get()) {
        floor.CleanME(*element, ChangeTypeOf(args.Value), !args.Switch, 3);
      } else if (const MapElementEntry* still = floor.mapElementDic.Find(cell); still && still->model == entry.model) {
        // Its object already left the screen unrecorded: only the table and data are left.
        floor.CleanME(cell, ChangeTypeOf(args.Value), !args.Switch);
      }
    }
  }

  static void CleanOpen(EventParser& parser, const EventArgs& args) {
    MapManager& floor = parser.Map();
    const Vector2Int cell = parser.ResolvePos(args.Pos);
    const MapElementEntry* entry = floor.mapElementDic.Find(cell);
    if (entry == nullptr) return;
    // The entry may be gone once CleanME returns, so the record is copied now; neither the entry
    // pointer nor its fields are used afterwards. An empty cell has already returned, so it runs
    // no events.
    const GameConfigDataManager::ElementRecord record = entry->model;
    floor.CleanME(cell, ChangeTypeOf(args.Value), !args.Switch);
    // The open events start only after the cleaning call, so they act on the floor as that call
    // left it.
    if (record) parser.ParseEvents(record->blockAttributes.openEvents, {record->tileID, "openEvents"});
  }

  static void GetProp(EventParser& parser, const EventArgs& args) {
    const GameConfigDataManager::ElementRecord* record =
        parser.gameConfigDataManager->mapElementConfigDic.Find(args.Str);
    if (record == nullptr || !*record) throw ScriptError(fmt::format("no element record \"{}\"", args.Str));
    // Held for the call: the item's pick events run inside it.
    const GameConfigDataManager::ElementRecord item = *record;
    parser.RoutineHero().GetProp(*item);
  }
};

// Static storage again keeps the span valid for the caller, as in the condition table.
std::span<const EventParser::EventRegistration> EventParser::FloorEventHandlers() {
  using F = FloorEvents;
  static constexpr EventRegistration kHandlers[] = {
      {EventType::Clean, &F::Clean},         {EventType::Insert, &F::Insert},   {EventType::CleanAll, &F::CleanAll},
      {EventType::CleanOpen, &F::CleanOpen}, {EventType::GetProp, &F::GetProp},
  };
  return kHandlers;
}
