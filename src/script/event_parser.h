// EventParser: the manager that reads and runs the event and condition scripts of a mod.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/game_manager_base.h"
#include "model/map_element_model.h"
#include "model/player_attributes.h"
#include "model/script_config.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/vector.h"
#include "script/script_reader.h"

class GameRunTimeData;
class GameConfigDataManager;
class MapElement;
class MapManager;
class Player;
class PlayerMotor;

// Runs lists of event scripts, each event as a routine of its own owned by this component,
// evaluates lists of conditions, and expands the text templates of scripts and shown texts.
//
// Errors. An event that fails (unreadable, or its effect fails) ends its own routine with an
// error line in the diagnostic log; the rest of its list goes on. A template that fails while
// a list is started, and a condition that cannot be evaluated, are written to the diagnostic
// log and thrown on (as ScriptError or the collaborator's error), so the asking action is
// abandoned there.
//
// Handlers. Each event and condition type has one handler, in the group (one source file each,
// event_parser_*.cpp) of what it acts on; the group's table next to its handlers registers
// them. A new type is named in script/script_types.h and gets its handler and table entry in
// its group; a test fails for a type without exactly one handler.
class EventParser : public QFrame::GameManagerBase {
 public:
  // A text function of the templates: one text argument ("" when none is written) to a text.
  using StringFunction = std::function<std::string(const std::string& argument)>;

  // Fetches the live state, the loaded mod and the floor from the registry and builds the
  // table of text functions.
  void InitSelf() override;

  // --- events
  // Whose event list runs, for the message when it is abandoned: "the pickEvents of 红宝石".
  struct EventListOwner {
    std::string_view record;  // the record's name; empty when unknown
    std::string_view list;    // the list's field name
  };
  // An event that runs at once may start another list while its own is still starting (an item
  // that picks itself up, a listener that refills and clears its own cell). Past this many
  // lists starting inside each other, the innermost list is abandoned with an error line.
  static constexpr int kMaxEventListDepth = 64;

  // Runs a list of event records: expands each record's text, then starts its routine, in
  // list order. An empty list does nothing.
  void ParseEvents(const std::vector<model::EventConfig>& gameEventConfigs, EventListOwner owner = {});
  // Runs a list of event texts; texts that are empty after expansion are skipped.
  void ParseEvents(const std::vector<std::string>& gameEventConfigs, EventListOwner owner = {});
  // The routine of one expanded event text: reads it, waits its Delay and, when WaitMove is
  // true, until input is free, then executes it. Start it with StartRoutine. It never throws:
  // a failure is logged and ends the routine.
  platform::Routine ParseEvent(std::string json);
  // True while an event routine waits out its Delay or for input to be free: the game has
  // something still to do although nothing moves.
  bool HasWaitingEvents() const { return *waitingEvents_ > 0; }

  // --- conditions
  // True when every condition of the list holds, tested in order after expanding its text;
  // stops at the first that does not hold (an empty list holds).
  bool ParseConditions(const std::vector<model::ConditionConfig>& conditionConfigs);
  // Evaluates one condition text that has already been expanded.
  bool ParseCondition(const std::string& json);

  // --- templates
  // Replaces every [Name] and [Name(argument)] by the text function's result (the argument
  // expanded first when it holds a '['), then every &formula& by its value. The empty text is
  // returned as it is. A failure (unknown function, failing function, bad formula) is written
  // to the diagnostic log and thrown on.
  std::string ParseStr(const std::string& input);
  // The value of an arithmetic formula, rounded half to even; ScriptError when it does not
  // evaluate or leaves 32 bits.
  static std::int32_t EvaluateNumericFormula(const std::string& formula);
  // The price of the next purchase after buyTime purchases: 20 + 10 × buyTime × (buyTime + 1),
  // 20 for buyTime ≤ 0, at most the largest 32-bit value.
  static std::int32_t GetCoinCost(std::int32_t buyTime);

  // --- the handler tables
  // How many of the handler groups register a handler for the type. Every type the game knows
  // has exactly one; a type without one is read but does nothing (an event) or never holds (a
  // condition).
  static int EventHandlerCount(EventType type);
  static int ConditionHandlerCount(ConditionType type);

 protected:
  // Peers cached at initialisation, as raw pointers on purpose: they are managers of this
  // component's own scene, which live as long as the scene, and the scene frees no component's
  // memory before every component of a teardown is destroyed, so these cannot dangle.
  GameRunTimeData* gameRunTimeData = nullptr;
  GameConfigDataManager* gameConfigDataManager = nullptr;
  MapManager* map = nullptr;

  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  std::unordered_map<std::string, StringFunction, NameHash, std::equal_to<>> stringFunctions;

 private:
  using EventHandler = void (*)(EventParser& parser, const EventArgs& args);
  using ConditionHandler = bool (*)(EventParser& parser, const ConditionArgs& args);
  // One entry of a handler group: the type and its handler.
  template <typename Type, typename Handler>
  struct Registration {
    Type type;
    Handler handler;
  };
  using EventRegistration = Registration<EventType, EventHandler>;
  using ConditionRegistration = Registration<ConditionType, ConditionHandler>;
  // The handlers by type number, put together from the groups; `registrations` counts how many
  // groups registered each number.
  template <typename Handler>
  struct HandlerTable {
    std::vector<Handler> handlers;
    std::vector<int> registrations;
  };

  // --- runner
  // Counts a list starting for as long as it starts; Entered() is false past the depth bound.
  class NestedList {
   public:
    NestedList(EventParser& parser, EventListOwner owner);
    ~NestedList() { --parser_.eventListDepth_; }
    NestedList(const NestedList&) = delete;
    NestedList& operator=(const NestedList&) = delete;
    bool Entered() const { return entered_; }

   private:
    EventParser& parser_;
    bool entered_;
  };

  std::string ExpandEntry(const std::string& text);
  void StartEvent(std::string expanded);
  bool InputIsFree();
  void ExecuteEvent(const EventArgs& args, const platform::Handle<Player>& hero);
  bool EvaluateCondition(const ConditionArgs& args);
  static const HandlerTable<EventHandler>& EventHandlers();
  static const HandlerTable<ConditionHandler>& ConditionHandlers();

  // --- templates
  // ParseStr without the log line, for callers that write their own.
  std::string ExpandTemplates(const std::string& input);
  void BuildStringFunctions();
  std::string CallStringFunction(std::string_view name, const std::string& argument);

  // --- what the scripts look at
  // The floor manager; ScriptError when the scene has none.
  MapManager& Map();
  model::PlayerAttributes& Hero();
  platform::Vector2Int HeroCell();
  platform::Vector2Int HeroForwardCell();
  platform::Vector2Int ResolvePos(platform::Vector2Int pos);
  std::int32_t CurrentItemRatio();
  std::vector<std::int32_t>& StoredFloor(std::int32_t layer);
  void ShowMessage(const std::string& text, const std::string& icon = "");

  // The record of the element standing at `cell` on the current floor, or null.
  const model::MapElementModel* ElementRecordAt(platform::Vector2Int cell);
  // The hero reference of the routine being executed (taken when the routine started), the
  // hero element, its mover, and the elements the hero acts on; ScriptError when missing.
  Player& RoutineHero();
  PlayerMotor& RoutineHeroMotor();
  MapElement& ElementAt(platform::Vector2Int cell);
  // Starts a floor change that runs on its own.
  void StartFloorChange(std::int32_t layer, platform::Vector2Int pos, bool withFade, bool autoSave);

  // --- the handler groups
  // The handlers, in groups by what they act on, one group per source file that defines the
  // group's class and lists its handlers with their types. The tables are put together from
  // these lists, so a handler is written and registered in one place.
  struct StateEvents;        // the hero's numbers, flags, stored floors, settings, sounds
  struct FloorEvents;        // the current floor's elements and items given to the hero
  struct InteractionEvents;  // moving, floor changes, the hero's actions, dialogue, the game's end
  struct Conditions;         // every condition type
  static std::span<const EventRegistration> StateEventHandlers();
  static std::span<const EventRegistration> FloorEventHandlers();
  static std::span<const EventRegistration> InteractionEventHandlers();
  static std::span<const ConditionRegistration> ConditionTypeHandlers();

  // Set while an event executes: the hero reference its routine took at its start.
  platform::Handle<Player> routineHero_;
  int eventListDepth_ = 0;
  // Shared with the waiting routines, whose frames may outlive a teardown of this component.
  std::shared_ptr<int> waitingEvents_ = std::make_shared<int>(0);
};
