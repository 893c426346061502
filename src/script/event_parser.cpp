// EventParser: initialisation, the event runner and what the scripts look at.
#include "script/event_parser.h"

#include <exception>

#include <fmt/format.h>

#include "framework/main_game_manager.h"
#include "framework/extend_grid.h"
#include "framework/input_manager.h"
#include "map/hero_reference.h"
#include "map/map_manager.h"
#include "map/player.h"
#include "model/const_game_data.h"
#include "platform/diagnostic_log.h"
#include "script/script_error.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"

// The three pointers set here are used elsewhere without a null check: Hero(), CurrentItemRatio()
// and StoredFloor() dereference them directly. So this has to run before any list is started or
// any condition is evaluated.
void EventParser::InitSelf() {
  GameManagerBase::InitSelf();
  gameRunTimeData = &Get<GameRunTimeData>();
  gameConfigDataManager = &Get<GameConfigDataManager>();
  // A scene without a floor (a panel's test scene, a tool) still runs the scripts that need none.
  map = TryGetManager<MapManager>();
  BuildStringFunctions();
}

// ---- running lists ---------------------------------------------------------------------------

std::string EventParser::OwnerText(EventListOwner owner) {
  // A record without a list name falls back to "events": record "X" with an empty list gives: the
  // events of "X".
  return owner.record.empty()
             ? std::string("an event list")
             : fmt::format("the {} of \"{}\"", owner.list.empty() ? "events" : owner.list, owner.record);
}

std::string EventParser::ExpandEntry(const std::string& text, EventListOwner owner) {
  try {
    // ExpandTemplates rather than ParseStr, which would log the failure itself and give two lines
    // for one error.
    return ExpandTemplates(text);
  } catch (const std::exception& error) {
    if (owner.record.empty()) {
      platform::DiagnosticLog::ErrorFormat("event list stopped at {}: {}", text, error.what());
    } else {
      platform::DiagnosticLog::ErrorFormat("event list ({}) stopped at {}: {}", OwnerText(owner), text, error.what());
    }
    // Rethrowing leaves the loop in ParseEvents, so later entries are not started, while those
    // already started keep running.
    throw;
  }
}

// The text is moved into the routine's by-value parameter, so it lives in the routine's frame
// across waits and is still there for the failure line.
void EventParser::StartEvent(std::string expanded) { StartRoutine(ParseEvent(std::move(expanded))); }

// The depth is raised even when entry is refused, because the destructor lowers it
// unconditionally. With 64 lists open, the next one raises it to 65, is refused, and brings it
// back to 64 on leaving.
EventParser::NestedList::NestedList(EventParser& parser, EventListOwner owner)
    : parser_(parser), entered_(++parser.eventListDepth_ <= kMaxEventListDepth) {
  if (entered_) return;
  const std::string whose = OwnerText(owner);
  platform::DiagnosticLog::ErrorFormat(
      "{} abandoned: event lists started inside each other more than {} levels deep "
      "(does it start itself again?)",
      whose, kMaxEventListDepth);
}

void EventParser::ParseEvents(const std::vector<model::EventConfig>& gameEventConfigs, EventListOwner owner) {
  if (gameEventConfigs.empty()) return;
  const NestedList nested(*this, owner);
  if (!nested.Entered()) return;
  // Each text is expanded just before its own start, not all up front, so a template sees what
  // earlier events of the list have already changed.
  for (const model::EventConfig& config : gameEventConfigs) StartEvent(ExpandEntry(config.args, owner));
}

void EventParser::ParseEvents(const std::vector<std::string>& gameEventConfigs, EventListOwner owner) {
  if (gameEventConfigs.empty()) return;
  const NestedList nested(*this, owner);
  if (!nested.Entered()) return;
  for (const std::string& text : gameEventConfigs) {
    std::string expanded = ExpandEntry(text, owner);
    if (!expanded.empty()) StartEvent(std::move(expanded));
  }
}

platform::Routine EventParser::ParseEvent(std::string json) {
  try {
    const EventArgs args = script::ReadEvent(json);
    // Taken before any wait, so the event acts on the hero that was current when its routine
    // started.
    const platform::Handle<Player> hero = HeroReference::In(GetScene().Runtime());
    if (args.Delay != 0.0f || args.WaitMove) {
      // Counts by scope, so the number also drops when a wait throws or the suspended frame is
      // destroyed. The scope closes before ExecuteEvent, so an executing event no longer counts as
      // waiting.
      struct Waiting {
        std::shared_ptr<int> count;
        explicit Waiting(std::shared_ptr<int> counter) : count(std::move(counter)) { ++*count; }
        ~Waiting() { --*count; }
      } waiting(waitingEvents_);
      if (args.Delay != 0.0f) co_await platform::WaitSeconds{args.Delay};
      // WaitMove is read once the delay is over.
      if (args.WaitMove && script::ReadSwitch(*args.WaitMove) && !InputIsFree()) {
        co_await platform::WaitUntil{[this] { return InputIsFree(); }};
      }
    }
    ExecuteEvent(args, hero);
  } catch (const std::exception& error) {
    platform::DiagnosticLog::ErrorFormat("event {} failed: {}", json, error.what());
  }
}

bool EventParser::InputIsFree() { return !GetManager<InputManager>().IsPaused(); }

void EventParser::ExecuteEvent(const EventArgs& args, const platform::Handle<Player>& hero) {
  const auto number = static_cast<std::int32_t>(args.type);
  // A number that names no event type is read but does nothing.
  if (number < 0 || number >= kEventTypeCount) return;
  // An event may run lists whose events execute inside it: each sees its own routine's hero,
  // and the outer event gets its own back afterwards.
  struct HeroScope {
    // A reference to routineHero_ beside a copy of its old value; the destructor writes the copy
    // back even when the handler throws.
    platform::Handle<Player>& slot;
    platform::Handle<Player> saved;
    ~HeroScope() { slot = saved; }
  } scope{routineHero_, routineHero_};
  routineHero_ = hero;
  if (const EventHandler handler = EventHandlers().handlers[static_cast<std::size_t>(number)]) handler(*this, args);
}

// ---- the handler tables --------------------------------------------------------------------

namespace {

// The table of `count` type numbers from the groups' registrations.
template <typename Table, typename... Groups>
Table BuildHandlerTable(std::int32_t count, Groups... groups) {
  Table table;
  // Resizing fills the handlers with null and the counts with 0, so a type that no group registers
  // stays null and ExecuteEvent passes over it.
  table.handlers.resize(static_cast<std::size_t>(count));
  table.registrations.resize(static_cast<std::size_t>(count));
  auto add = [&table](const auto& group) {
    for (const auto& [type, handler] : group) {
      // A negative type becomes a huge unsigned value, so the single comparison below rejects both
      // ends of the range.
      const auto number = static_cast<std::size_t>(type);
      if (number >= table.handlers.size()) continue;  // a type outside the names is never run
      // A later registration replaces an earlier one, yet both are counted: two groups naming one
      // type leave the last handler and a count of 2.
      table.handlers[number] = handler;
      ++table.registrations[number];
    }
  };
  (add(groups), ...);
  return table;
}

template <typename Table, typename Type>
int RegistrationsOf(const Table& table, Type type) {
  const auto number = static_cast<std::size_t>(type);
  return number < table.registrations.size() ? table.registrations[number] : 0;
}

}  // namespace

const EventParser::HandlerTable<EventParser::EventHandler>& EventParser::EventHandlers() {
  // Built once, on first use, and shared by every parser; this works because handlers are plain
  // functions that receive the parser as an argument.
  static const auto table = BuildHandlerTable<HandlerTable<EventHandler>>(
      kEventTypeCount, StateEventHandlers(), FloorEventHandlers(), InteractionEventHandlers());
  return table;
}

const EventParser::HandlerTable<EventParser::ConditionHandler>& EventParser::ConditionHandlers() {
  static const auto table =
      BuildHandlerTable<HandlerTable<ConditionHandler>>(kConditionTypeCount, ConditionTypeHandlers());
  return table;
}

int EventParser::EventHandlerCount(EventType type) { return RegistrationsOf(EventHandlers(), type); }

int EventParser::ConditionHandlerCount(ConditionType type) { return RegistrationsOf(ConditionHandlers(), type); }

// ---- what the scripts look at ----------------------------------------------------------------

model::PlayerAttributes& EventParser::Hero() { return gameRunTimeData->playerAttributes; }

platform::Vector2Int EventParser::HeroForwardCell() {
  return QFrame::Extend::GetNeighborTowardPostion(HeroCell(), Hero().toward);
}

platform::Vector2Int EventParser::ResolvePos(platform::Vector2Int pos) {
  // Only the exact pairs are special: {-1,-1} is the cell ahead of the hero and {-2,-2} the hero's
  // own, while {-1,3} passes through unchanged. Both are worked out at the time of the call, so
  // they follow the hero's current position.
  if (pos == platform::Vector2Int{-1, -1}) return HeroForwardCell();
  if (pos == platform::Vector2Int{-2, -2}) return HeroCell();
  return pos;
}

std::int32_t EventParser::CurrentItemRatio() {
  const std::int32_t layer = Hero().layer;
  const model::LayerModel* floor = gameConfigDataManager->LayerModelOf(layer);
  if (floor == nullptr) throw ScriptError(fmt::format("no floor record for floor {}", layer));
  return floor->itemRatio;
}

std::vector<std::int32_t>& EventParser::StoredFloor(std::int32_t layer) {
  SaveDataModel::FloorData* floor = gameRunTimeData->mapDatas.Find(layer);
  // Covers both a floor with no entry and an entry that holds nothing; either would make the
  // double dereference below invalid.
  if (floor == nullptr || !*floor) throw ScriptError(fmt::format("no stored data for floor {}", layer));
  // Refers to the stored cells themselves, so a caller's writes change the live game state.
  return **floor;
}
