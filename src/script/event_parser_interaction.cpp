// EventParser: the handlers of the events that move the hero and elements, change floors, act, talk, end the game and
// show adverts.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string_view>

#include <fmt/format.h>

#include "dialogue/dialog_manager.h"
#include "framework/input_manager.h"
#include "map/map_element.h"
#include "map/map_manager.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "media/ad_video_manager.h"
#include "model/int32_math.h"
#include "platform/diagnostic_log.h"
#include "script/event_parser.h"
#include "script/script_error.h"
#include "state/game_config_data_manager.h"
#include "state/game_process_manager.h"
#include "state/game_run_time_data.h"
#include "ui/main_ui.h"

namespace {

using platform::Vector2Int;

// Stands for "no position given" in ForceAddLayer. Floor cells count from 0, so it cannot be
// confused with a real arrival cell.
constexpr Vector2Int kNoCell{-1, -1};

// The event text that a callback left behind by an event still reads after the routine ended.
struct SharedStr {
  std::string Str;
};

// The main screen's operations a script may call by name: those that take no argument.
using MainUIMethod = void (MainUI::*)();
// This table is the whole set of names a script can invoke; a new operation without arguments has
// to be added here to become callable. It is built once, on first use.
const std::map<std::string, MainUIMethod, std::less<>>& CallableMainUIMethods() {
  static const std::map<std::string, MainUIMethod, std::less<>> methods = {
      {"Home", &MainUI::Home},
      {"ClosePanel", &MainUI::ClosePanel},
      {"EnableUndoBtn", &MainUI::EnableUndoBtn},
  };
  return methods;
}

// The main screen's public operations that need arguments, so a script cannot call them.
bool NeedsArguments(std::string_view name) {
  // The transparent comparator std::less<> is what allows a lookup by string_view; with the
  // default comparator the contains call would not compile.
  static const std::set<std::string, std::less<>> names = {"Log",          "StartFade",       "OpenStoryPanel",
                                                           "InitByConfig", "ShowMonsterInfo", "StartMod"};
  return names.contains(name);
}

// Unlike ShowMessage, which falls back to the log, the events that use this cannot do their work
// without a main screen, so its absence is an error.
MainUI& RequireMainUI(platform::Runtime& runtime) {
  MainUI* ui = MainUI::FindIn(runtime);
  if (ui == nullptr) throw ScriptError("the scene has no main screen");
  return *ui;
}

// The '|'-separated event texts of a WatchVideo reward.
std::vector<std::string> SplitEventTexts(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find('|', start);
    // For "a|b" the first pass finds the bar at 1, stores "a" and moves start to 2; the second
    // finds none, stores "b" and returns. Empty pieces are kept: "a||b" gives three parts, and an
    // empty text gives one empty part.
    parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

std::string CellText(Vector2Int cell) { return fmt::format("({},{})", cell.x, cell.y); }

}  // namespace

// ---- what these events act on ----------------------------------------------------------------

Player& EventParser::RoutineHero() {
  // The hero is held through a handle and resolved again on each call, so a hero that has gone
  // gives a script error and not a stale reference.
  Player* hero = routineHero_.Get();
  if (hero == nullptr) throw ScriptError("the hero does not exist");
  return *hero;
}

PlayerMotor& EventParser::RoutineHeroMotor() {
  PlayerMotor* motor = RoutineHero().playerMotor.Get();
  if (motor == nullptr) throw ScriptError("the hero has no mover");
  return *motor;
}

// Fails alike for a cell without an entry, an entry whose object is gone and an object already
// destroyed. Handlers that should tolerate an empty cell, such as SpeedKill, look in the table
// themselves.
MapElement& EventParser::ElementAt(Vector2Int cell) {
  const MapElementEntry* entry = Map().mapElementDic.Find(cell);
  MapElement* element = entry == nullptr ? nullptr : entry->element.Get();
  if (element == nullptr || element->IsDestroyed()) throw ScriptError("no element at " + CellText(cell));
  return *element;
}

// AddLayer, ForceAddLayer, SetLayer and the jail callback all end here. The target and the arrival
// cell are passed on unchecked, so the caller must have settled them.
void EventParser::StartFloorChange(std::int32_t layer, Vector2Int pos, bool withFade, bool autoSave) {
  MapManager& floor = Map();
  // The change runs on its own; the event does not wait for it.
  floor.StartRoutine(floor.ChangeLayer(layer, pos, withFade, autoSave));
}

struct EventParser::InteractionEvents {
  // ---- floors

  static void AddLayer(EventParser& parser, const EventArgs& args) {
    MapManager& floor = parser.Map();
    // With Switch the target is the hero's layer plus Value: layer 5 and Value -1 give 4. Without
    // it, GetCanInLayer picks the target from Value.
    const std::int32_t target =
        args.Switch ? model::WrapAdd(parser.Hero().layer, args.Value) : floor.GetCanInLayer(args.Value);
    // The direction comes from the sign of Value and not from comparing layers, so 0 counts as
    // going up. A hero going down arrives at the up stairs, and one going up at the down stairs.
    const bool down = args.Value < 0;
    const char* stairsID = down ? MapManager::kUpStairs : MapManager::kDownStairs;
    const model::MapElementModel* stairs = parser.gameConfigDataManager->GetElementById(stairsID);
    if (stairs == nullptr) throw ScriptError(fmt::format("no element record \"{}\"", stairsID));
    const std::vector<std::int32_t>& data = parser.StoredFloor(target);
    // The stairs decide the arrival only if the stored floor has exactly one of them. With none or
    // several they do not name a single cell, and GetDefaultPos is asked with 2 instead.
    const auto count = std::count(data.begin(), data.end(), stairs->tileIndex);
    const Vector2Int arrival = count == 1 ? floor.GetDefaultPos(target, down ? 1 : 0) : floor.GetDefaultPos(target, 2);
    parser.StartFloorChange(target, arrival, true, true);
  }

  static void ForceAddLayer(EventParser& parser, const EventArgs& args) {
    // Value is always an offset from the current layer here, and GetCanInLayer is not consulted.
    // An explicit Pos wins over the floor's default cell.
    const std::int32_t target = model::WrapAdd(parser.Hero().layer, args.Value);
    const Vector2Int arrival = args.Pos != kNoCell ? args.Pos : parser.Map().GetDefaultPos(target, true);
    parser.StartFloorChange(target, arrival, true, true);
  }

  // Value is the layer number itself, not an offset as in ForceAddLayer, and Pos is used as given.
  static void SetLayer(EventParser& parser, const EventArgs& args) {
    parser.StartFloorChange(args.Value, args.Pos, true, true);
  }

  // ---- moving

  static void Move(EventParser& parser, const EventArgs& args) {
    // Only the starting cell goes through ResolvePos; the goal PosEnd is used as written. A cell
    // without a living element raises an error before any path is sought.
    MapElement& walker = parser.ElementAt(parser.ResolvePos(args.Pos));
    MEMotor* motor = walker.motor.Get();
    if (motor == nullptr) throw ScriptError("the element at " + CellText(walker.cellPosition) + " has no mover");
    // No path (a goal outside the floor): the element stays.
    motor->StartMove(parser.Map().GetANormalPath(walker.cellPosition, args.PosEnd), args.PosEnd, {});
  }

  static void LookAt(EventParser& parser, const EventArgs& args) {
    // The mover is fetched before the state is written, so a missing hero or mover throws with the
    // direction unchanged. The sprite update has to follow the write to show the new direction.
    PlayerMotor& motor = parser.RoutineHeroMotor();
    parser.Hero().toward = args.Value;
    motor.UpdateSprite();
  }

  static void SetPlayerPos(EventParser& parser, const EventArgs& args) {
    PlayerMotor& motor = parser.RoutineHeroMotor();
    // The live state is set first, and UpdatePos then brings the hero object in line with it. No
    // path is walked.
    parser.Hero().cellPos = args.Pos;
    motor.UpdatePos();
  }

  static void PlayStop(EventParser& parser, const EventArgs&) { parser.RoutineHeroMotor().Stop(); }

  static void EnterStoryLine(EventParser& parser, const EventArgs& args) {
    // While a script has this set to true, it needs a matching event with Switch false to lift it;
    // ToJail sets and clears the same value by itself.
    parser.GetManager<InputManager>().EnterStoryLine.SetValue(args.Switch);
  }

  // ---- the hero's actions

  static void Battle(EventParser& parser, const EventArgs& args) {
    Player& hero = parser.RoutineHero();
    // The opponent is whatever stands in front of the hero; an empty cell raises an error from
    // ElementAt. OpenBlock and DialogueNpc choose their element the same way.
    hero.TryBattle(parser.ElementAt(hero.GetFowordCellPos()), args.Switch);
  }

  static void PickProp(EventParser& parser, const EventArgs&) {
    Player& hero = parser.RoutineHero();
    // The item is taken from the hero's own cell, not from the one in front.
    hero.PickProp(parser.ElementAt(hero.cellPosition));
  }

  static void OpenBlock(EventParser& parser, const EventArgs&) {
    Player& hero = parser.RoutineHero();
    hero.TryOpenBlock(parser.ElementAt(hero.GetFowordCellPos()));
  }

  static void DialogueNpc(EventParser& parser, const EventArgs&) {
    Player& hero = parser.RoutineHero();
    hero.TryDialogue(parser.ElementAt(hero.GetFowordCellPos()));
  }

  // Nothing to kill is a normal outcome: an empty cell, a dead element, another element type or a
  // protected monster ends the event quietly. The hero is resolved last, so a missing hero matters
  // only when there is a monster to kill.
  static void SpeedKill(EventParser& parser, const EventArgs& args) {
    const MapElementEntry* entry = parser.Map().mapElementDic.Find(args.Pos);
    if (entry == nullptr || !entry->model) return;
    MapElement* monster = entry->element.Get();
    if (monster == nullptr || monster->IsDestroyed()) return;
    if (entry->model->elementType != model::ElementType::Monster || entry->model->monsterAttributes.CannotSpeedKill) {
      return;
    }
    parser.RoutineHero().SpeedKill(*monster);
  }

  // ---- dialogue and story

  static void StartDialogue(EventParser& parser, const EventArgs& args) {
    parser.GetManager<DialogManager>().StartDialog(args.Str);
  }

  static void ReflashDialogPanel(EventParser& parser, const EventArgs&) {
    parser.GetManager<DialogManager>().ReflashDialog();
  }

  static void EndDialogue(EventParser& parser, const EventArgs&) { parser.GetManager<DialogManager>().EndDialog(); }

  static void ShowStory(EventParser& parser, const EventArgs& args) {
    RequireMainUI(parser.GetScene().Runtime()).OpenStoryPanel(args.Str);
  }

  // ---- end of game

  static void FinishGame(EventParser& parser, const EventArgs&) { parser.GetManager<GameProcessManager>().WinGame(); }

  static void LoseGame(EventParser& parser, const EventArgs&) { parser.GetManager<GameProcessManager>().LoseGame(); }

  static void ToJail(EventParser& parser, const EventArgs&) {
    // The screen and its visibility are checked before story mode is switched on, so a failure
    // here leaves the input state as it was.
    MainUI& ui = RequireMainUI(parser.GetScene().Runtime());
    // The fade's callback lifts story mode: without a running fade it would stay on for good.
    if (!ui.Object().ActiveInHierarchy()) throw ScriptError("the main screen is hidden: no fade for the jail");
    InputManager& input = parser.GetManager<InputManager>();
    input.EnterStoryLine.SetValue(true);
    // The callback runs after this handler may have returned, when either object could be gone;
    // handles let it find out, where captured references could dangle.
    const platform::Handle<InputManager> gate(&input);
    const platform::Handle<EventParser> self(&parser);
    ui.StartFade(
        0.5f, 0.0f, 0.5f,
        [self, gate] {
          EventParser* live = self.Get();
          if (live == nullptr) return;
          model::PlayerAttributes& hero = live->Hero();
          // The penalty is subtracted with wrapping arithmetic, so no signed overflow can occur.
          // From 1000 hit points 400 remain and the hero goes on to the jail; from 600 the result
          // is 0 and the run is lost.
          hero.hp = model::WrapSub(hero.hp, 600);
          hero.atk = model::WrapSub(hero.atk, 90);
          hero.def = model::WrapSub(hero.def, 90);
          hero.toward = 0;
          // Story mode is lifted before the hit points are tested, so the losing path, which
          // returns early, leaves it off as well.
          if (InputManager* storyGate = gate.Get()) storyGate->EnterStoryLine.SetValue(false);
          // A hero the penalty leaves without hit points cannot fight or heal: the run is lost, not
          // carried on in the jail.
          if (hero.hp <= 0) {
            live->GetManager<GameProcessManager>().LoseGame();
            return;
          }
          // No second fade is requested because this already runs from a fade's callback; autosave
          // is off too.
          live->StartFloorChange(2, {3, 3}, false, false);
        },
        "");
  }

  // ---- adverts and the main screen

  static void WatchVideo(EventParser& parser, const EventArgs& args) {
    // The handle stays empty unless Switch is set and the cell in front of the hero has an entry.
    // With an empty handle the reward only runs its events and removes nothing.
    platform::Handle<MapElement> speaker;
    if (args.Switch) {
      if (const MapElementEntry* entry = parser.Map().mapElementDic.Find(parser.RoutineHero().GetFowordCellPos())) {
        speaker = entry->element;
      }
    }
    // The reward may arrive long after args is gone, so the text is copied. The shared pointer
    // lets copies of the callback use one text.
    const auto reward = std::make_shared<const SharedStr>(SharedStr{args.Str});
    const platform::Handle<EventParser> self(&parser);
    ADVideoManager& adverts = parser.GetManager<ADVideoManager>();
    // The callback is set before the video is requested, so a reward reported during that very
    // call already finds it. A later WatchVideo event replaces it.
    adverts.OnGetAward = [self, reward, speaker] {
      EventParser* live = self.Get();
      if (live == nullptr) return;
      try {
        // The reward events run first. If one throws, control jumps to the catch block and the
        // speaker stays on the floor.
        live->ParseEvents(SplitEventTexts(reward->Str));
        MapElement* element = speaker.Get();
        // Checked only now, because the events just run may themselves have removed the speaker or
        // changed the floor.
        if (element == nullptr || element->IsDestroyed() || live->map == nullptr) return;
        const MapElementEntry* entry = live->map->mapElementDic.Find(element->cellPosition);
        // True only if the table still lists this very element at its cell. If another element has
        // taken the cell, the removal is told so through this argument.
        const bool recorded = entry != nullptr && entry->element.Get() == element;
        live->map->CleanME(*element, MapManager::ChangeType::Fade, recorded, 3);
      } catch (const std::exception& error) {
        // The advertising layer that reports the reward must not see the content's faults.
        platform::DiagnosticLog::ErrorFormat("the reward of a video failed: {}", error.what());
      }
    };
    adverts.ShowRewardVideo();
  }

  // There are three outcomes: a listed name is called, a name known to need arguments raises a
  // script error, and any other name is logged while the script goes on.
  static void CallMainUIMethod(EventParser& parser, const EventArgs& args) {
    const auto& methods = CallableMainUIMethods();
    const auto method = methods.find(args.Str);
    if (method == methods.end()) {
      if (NeedsArguments(args.Str)) throw ScriptError(fmt::format("MainUI.{} needs arguments", args.Str));
      platform::DiagnosticLog::Error("Method not found: " + args.Str);
      return;
    }
    (RequireMainUI(parser.GetScene().Runtime()).*(method->second))();
  }
};

// The span refers to a static table and so outlives the call. Each row must pair a type with the
// handler that reads its arguments, since the shared signature lets the compiler accept a
// mismatch.
std::span<const EventParser::EventRegistration> EventParser::InteractionEventHandlers() {
  using I = InteractionEvents;
  static constexpr EventRegistration kHandlers[] = {
      {EventType::AddLayer, &I::AddLayer},
      {EventType::ForceAddLayer, &I::ForceAddLayer},
      {EventType::SetLayer, &I::SetLayer},
      {EventType::Move, &I::Move},
      {EventType::LookAt, &I::LookAt},
      {EventType::SetPlayerPos, &I::SetPlayerPos},
      {EventType::PlayStop, &I::PlayStop},
      {EventType::EnterStoryLine, &I::EnterStoryLine},
      {EventType::Battle, &I::Battle},
      {EventType::PickProp, &I::PickProp},
      {EventType::OpenBlock, &I::OpenBlock},
      {EventType::DialogueNpc, &I::DialogueNpc},
      {EventType::SpeedKill, &I::SpeedKill},
      {EventType::StartDialogue, &I::StartDialogue},
      {EventType::ReflashDialogPanel, &I::ReflashDialogPanel},
      {EventType::EndDialogue, &I::EndDialogue},
      {EventType::ShowStory, &I::ShowStory},
      {EventType::FinishGame, &I::FinishGame},
      {EventType::LoseGame, &I::LoseGame},
      {EventType::ToJail, &I::ToJail},
      {EventType::WatchVideo, &I::WatchVideo},
      {EventType::CallMainUIMethod, &I::CallMainUIMethod},
  };
  return kHandlers;
}
