// EventParser: the events that move the hero and elements, change floors, act, talk, end the game and show adverts.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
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

constexpr Vector2Int kNoCell{-1, -1};

// The event text that a callback left behind by an event still reads after the routine ended.
struct SharedStr {
  std::string Str;
};

// The main screen's operations a script may call by name: those that take no argument.
using MainUIMethod = void (MainUI::*)();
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
  static const std::set<std::string, std::less<>> names = {"Log",          "StartFade",       "OpenStoryPanel",
                                                           "InitByConfig", "ShowMonsterInfo", "StartMod"};
  return names.contains(name);
}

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
    parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

std::string CellText(Vector2Int cell) { return fmt::format("({},{})", cell.x, cell.y); }

}  // namespace

// ---- what these events act on ----------------------------------------------------------------

Player& EventParser::RoutineHero() {
  Player* hero = routineHero_.Get();
  if (hero == nullptr) throw ScriptError("the hero does not exist");
  return *hero;
}

PlayerMotor& EventParser::RoutineHeroMotor() {
  PlayerMotor* motor = RoutineHero().playerMotor.Get();
  if (motor == nullptr) throw ScriptError("the hero has no mover");
  return *motor;
}

MapElement& EventParser::ElementAt(Vector2Int cell) {
  const MapElementEntry* entry = Map().mapElementDic.Find(cell);
  MapElement* element = entry == nullptr ? nullptr : entry->element.Get();
  if (element == nullptr || element->IsDestroyed()) throw ScriptError("no element at " + CellText(cell));
  return *element;
}

void EventParser::StartFloorChange(std::int32_t layer, Vector2Int pos, bool withFade, bool autoSave) {
  MapManager& floor = Map();
  // The change runs on its own; the event does not wait for it.
  floor.StartRoutine(floor.ChangeLayer(layer, pos, withFade, autoSave));
}

// ---- floors ----------------------------------------------------------------------------------

void EventParser::AddLayer(const EventArgs& args) {
  MapManager& floor = Map();
  const std::int32_t target = args.Switch ? model::WrapAdd(Hero().layer, args.Value) : floor.GetCanInLayer(args.Value);
  const bool down = args.Value < 0;
  const char* stairsID = down ? MapManager::kUpStairs : MapManager::kDownStairs;
  const model::MapElementModel* stairs = gameConfigDataManager->GetElementById(stairsID);
  if (stairs == nullptr) throw ScriptError(fmt::format("no element record \"{}\"", stairsID));
  const std::vector<std::int32_t>& data = StoredFloor(target);
  const auto count = std::count(data.begin(), data.end(), stairs->tileIndex);
  const Vector2Int arrival = count == 1 ? floor.GetDefaultPos(target, down ? 1 : 0) : floor.GetDefaultPos(target, 2);
  StartFloorChange(target, arrival, true, true);
}

void EventParser::ForceAddLayer(const EventArgs& args) {
  const std::int32_t target = model::WrapAdd(Hero().layer, args.Value);
  const Vector2Int arrival = args.Pos != kNoCell ? args.Pos : Map().GetDefaultPos(target, true);
  StartFloorChange(target, arrival, true, true);
}

void EventParser::SetLayer(const EventArgs& args) { StartFloorChange(args.Value, args.Pos, true, true); }

// ---- moving ----------------------------------------------------------------------------------

void EventParser::Move(const EventArgs& args) {
  MapElement& walker = ElementAt(ResolvePos(args.Pos));
  MEMotor* motor = walker.motor.Get();
  if (motor == nullptr) throw ScriptError("the element at " + CellText(walker.cellPosition) + " has no mover");
  // No path (a goal outside the floor): the element stays.
  motor->StartMove(Map().GetANormalPath(walker.cellPosition, args.PosEnd), args.PosEnd, {});
}

void EventParser::LookAt(const EventArgs& args) {
  PlayerMotor& motor = RoutineHeroMotor();
  Hero().toward = args.Value;
  motor.UpdateSprite();
}

void EventParser::SetPlayerPos(const EventArgs& args) {
  PlayerMotor& motor = RoutineHeroMotor();
  Hero().cellPos = args.Pos;
  motor.UpdatePos();
}

void EventParser::PlayStop(const EventArgs&) { RoutineHeroMotor().Stop(); }

void EventParser::EnterStoryLine(const EventArgs& args) {
  GetManager<InputManager>().EnterStoryLine.SetValue(args.Switch);
}

// ---- the hero's actions ----------------------------------------------------------------------

void EventParser::Battle(const EventArgs& args) {
  Player& hero = RoutineHero();
  hero.TryBattle(ElementAt(hero.GetFowordCellPos()), args.Switch);
}

void EventParser::PickProp(const EventArgs&) {
  Player& hero = RoutineHero();
  hero.PickProp(ElementAt(hero.cellPosition));
}

void EventParser::OpenBlock(const EventArgs&) {
  Player& hero = RoutineHero();
  hero.TryOpenBlock(ElementAt(hero.GetFowordCellPos()));
}

void EventParser::DialogueNpc(const EventArgs&) {
  Player& hero = RoutineHero();
  hero.TryDialogue(ElementAt(hero.GetFowordCellPos()));
}

void EventParser::SpeedKill(const EventArgs& args) {
  const MapElementEntry* entry = Map().mapElementDic.Find(args.Pos);
  if (entry == nullptr || !entry->model) return;
  MapElement* monster = entry->element.Get();
  if (monster == nullptr || monster->IsDestroyed()) return;
  if (entry->model->elementType != model::ElementType::Monster || entry->model->monsterAttributes.CannotSpeedKill) {
    return;
  }
  RoutineHero().SpeedKill(*monster);
}

// ---- dialogue and story ----------------------------------------------------------------------

void EventParser::StartDialogue(const EventArgs& args) { GetManager<DialogManager>().StartDialog(args.Str); }

void EventParser::ReflashDialogPanel(const EventArgs&) { GetManager<DialogManager>().ReflashDialog(); }

void EventParser::EndDialogue(const EventArgs&) { GetManager<DialogManager>().EndDialog(); }

void EventParser::ShowStory(const EventArgs& args) { RequireMainUI(GetScene().Runtime()).OpenStoryPanel(args.Str); }

// ---- end of game -----------------------------------------------------------------------------

void EventParser::FinishGame(const EventArgs&) { GetManager<GameProcessManager>().WinGame(); }

void EventParser::LoseGame(const EventArgs&) { GetManager<GameProcessManager>().LoseGame(); }

void EventParser::ToJail(const EventArgs&) {
  MainUI& ui = RequireMainUI(GetScene().Runtime());
  // The fade's callback lifts story mode: without a running fade it would stay on for good.
  if (!ui.Object().ActiveInHierarchy()) throw ScriptError("the main screen is hidden: no fade for the jail");
  InputManager& input = GetManager<InputManager>();
  input.EnterStoryLine.SetValue(true);
  const platform::Handle<InputManager> gate(&input);
  const platform::Handle<EventParser> self(this);
  ui.StartFade(
      0.5f, 0.0f, 0.5f,
      [self, gate] {
        EventParser* parser = self.Get();
        if (parser == nullptr) return;
        model::PlayerAttributes& hero = parser->Hero();
        hero.hp = model::WrapSub(hero.hp, 600);
        hero.atk = model::WrapSub(hero.atk, 90);
        hero.def = model::WrapSub(hero.def, 90);
        hero.toward = 0;
        if (InputManager* storyGate = gate.Get()) storyGate->EnterStoryLine.SetValue(false);
        parser->StartFloorChange(2, {3, 3}, false, false);
      },
      "");
}

// ---- adverts and the main screen -------------------------------------------------------------

void EventParser::WatchVideo(const EventArgs& args) {
  platform::Handle<MapElement> speaker;
  if (args.Switch) {
    if (const MapElementEntry* entry = Map().mapElementDic.Find(RoutineHero().GetFowordCellPos())) {
      speaker = entry->element;
    }
  }
  const auto reward = std::make_shared<const SharedStr>(SharedStr{args.Str});
  const platform::Handle<EventParser> self(this);
  ADVideoManager& adverts = GetManager<ADVideoManager>();
  adverts.OnGetAward = [self, reward, speaker] {
    EventParser* parser = self.Get();
    if (parser == nullptr) return;
    try {
      parser->ParseEvents(SplitEventTexts(reward->Str));
      MapElement* element = speaker.Get();
      if (element == nullptr || element->IsDestroyed() || parser->map == nullptr) return;
      const MapElementEntry* entry = parser->map->mapElementDic.Find(element->cellPosition);
      const bool recorded = entry != nullptr && entry->element.Get() == element;
      parser->map->CleanME(*element, MapManager::ChangeType::Fade, recorded, 3);
    } catch (const std::exception& error) {
      // The advertising layer that reports the reward must not see the content's faults.
      platform::DiagnosticLog::ErrorFormat("the reward of a video failed: {}", error.what());
    }
  };
  adverts.ShowRewardVideo();
}

void EventParser::CallMainUIMethod(const EventArgs& args) {
  const auto& methods = CallableMainUIMethods();
  const auto method = methods.find(args.Str);
  if (method == methods.end()) {
    if (NeedsArguments(args.Str)) throw ScriptError(fmt::format("MainUI.{} needs arguments", args.Str));
    platform::DiagnosticLog::Error("Method not found: " + args.Str);
    return;
  }
  (RequireMainUI(GetScene().Runtime()).*(method->second))();
}
