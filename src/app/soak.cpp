// stairwise soak: choosing random actions, running them through the driver and checking the invariants.
#include "app/soak.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "app/game_scene.h"
#include "app/game_queries.h"
#include "app/headless_driver.h"
#include "app/scratch_folder.h"
#include "dialogue/dialog_panel.h"
#include "framework/main_game_manager.h"
#include "map/vk_game_manager.h"
#include "map/map_element.h"
#include "map/map_manager.h"
#include "model/const_game_data.h"
#include "platform/diagnostic_log.h"
#include "platform/random_source.h"
#include "platform/scene.h"
#include "platform/ui/ui_button.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "state/save_json.h"
#include "ui/main_ui.h"

namespace stairwise {
namespace {

using QFrame::MainGameManager;

// Plays random driver commands in a loaded game and checks after each action that the live state
// still holds together. RunSoak sets up the game in a scratch folder, seeds the random sources and
// then repeats three steps: NextAction picks a command from what the game shows, Play runs it
// through the driver, and CheckInvariants inspects floor, hero, input gate and save. Commands the
// driver refuses are counted and play goes on, while a broken invariant ends the run with the
// action's number and text.
constexpr double kGateLimitSeconds = 30.0;
constexpr std::array<const char*, 4> kDirections = {"up", "down", "left", "right"};

// Thrown by the checks and caught in RunSoak as a std::exception, so another exception that
// escapes Play or a check is reported the same way.
class InvariantBroken : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Keeps references to the game and the options, so both must outlive it. One object has to serve
// the whole run, because the random sequence, the start of an input hold and the refusal count
// carry over from action to action.
class Soak {
 public:
  Soak(GameScene& game, const SoakOptions& options) : game_(game), driver_(game), options_(options) {
    random_.Seed(options.seed);
  }

  // The action to play next, as a driver command line.
  std::string NextAction() {
    // Covers the first action as well as the return to the menu after a game, so play always gets
    // going again.
    if (!Playing()) return "start " + options_.modName;
    if (DialogPanel* dialogue = ShownDialogue()) {
      // The remaining 15 percent fall through to the ordinary actions, so taps, keys and clicks
      // are also tried while a dialogue is open.
      if (Chance(0.85)) return DialogueAction(*dialogue);
    }
    // Waits 0.1 to 2.0 s of the time the driver plays; in the other 30 percent input is sent
    // although the gate is held.
    if (game_.InputIsHeld() && Chance(0.7)) return fmt::format("wait {}", Pick(1, 20) / 10.0);
    // Of 100 equally likely rolls, 45 tap a cell, 30 press an arrow key, 15 click a button and 10
    // wait. A click roll that finds no button to offer becomes a wait too.
    const int roll = Pick(0, 99);
    // Taps and keys leave the hero time to walk before the next action.
    if (roll < 45) return fmt::format("tap {} {}\nwait {}", Pick(0, 10), Pick(0, 10), Pick(2, 15) / 10.0);
    if (roll < 75)
      return fmt::format("key {}\nwait {}", kDirections[static_cast<std::size_t>(Pick(0, 3))], Pick(1, 5) / 10.0);
    if (roll < 90) {
      const std::vector<std::string> buttons = UsableButtons();
      if (!buttons.empty())
        return "click " + buttons[static_cast<std::size_t>(Pick(0, static_cast<int>(buttons.size()) - 1))];
    }
    return fmt::format("wait {}", Pick(1, 30) / 10.0);
  }

  // Runs the action's lines; a command the game refuses (a script error the driver reports) is
  // not a broken invariant, and play goes on.
  void Play(const std::string& action) {
    std::istringstream lines(action);
    std::ostringstream ignored;
    for (std::string line; std::getline(lines, line);) {
      try {
        driver_.RunLine(line, ignored);
      } catch (const DriverError&) {
        ++refusedActions_;
        // Leaves the rest of the action unplayed: when the tap in "tap 3 4\nwait 0.5" is refused,
        // the wait is skipped, and the action counts as one refusal.
        return;
      }
    }
  }

  // Meant to run after every action, since CheckInputGate only learns of holds and releases at
  // these calls. The first check that fails throws and the later ones are not reached.
  void CheckInvariants() {
    CheckFloor();
    CheckHero();
    CheckInputGate();
    CheckSaveRoundTrip();
  }

  std::int64_t RefusedActions() const { return refusedActions_; }

 private:
  bool Chance(double probability) { return random_.Value() < probability; }
  int Pick(int low, int high) { return random_.RangeInclusive(low, high); }

  DialogPanel* ShownDialogue() { return ShownDialogPanel(game_.GetScene()); }

  std::string DialogueAction(const DialogPanel& dialogue) {
    const auto shown = static_cast<int>(ShownOptions(dialogue).size());
    // Options are numbered from 0, so three shown options give a pick from 0 to 2.
    if (shown > 0) return fmt::format("option {}", Pick(0, shown - 1));
    return "next";
  }

  // "NAME K" for each usable button: K counts the usable buttons of that name before it, as the
  // driver's click does.
  std::vector<std::string> UsableButtons() {
    std::vector<platform::Button*> buttons;
    game_.GetScene().Root().CollectComponents(buttons);
    std::map<std::string, int> seen;
    std::vector<std::string> clicks;
    for (platform::Button* button : buttons) {
      if (!button->IsUsable()) continue;
      const std::string& name = button->Object().Name();
      // Counted before the Home_Btn test below, so a skipped button still takes its number and
      // later ones of the same name keep theirs. Two usable buttons named A become "A 0" and "A
      // 1".
      const int k = seen[name]++;
      // Going home ends the game: only now and then, or no game would last.
      if (name == "Home_Btn" && !Chance(0.05)) continue;
      clicks.push_back(fmt::format("{} {}", name, k));
    }
    return clicks;
  }

  bool Playing() { return GameScreenShown(game_); }

  // True while a dialogue or the last panel is up. Input may then be held for as long as the
  // player takes, so CheckInputGate does not time it and CheckHero accepts negative hp.
  bool WaitingForThePlayer() {
    if (ShownDialogue() != nullptr) return true;
    MainUI* screen = MainUI::FindIn(game_.Runtime());
    platform::SceneObject* panel = screen != nullptr ? screen->lastPanel.Get() : nullptr;
    return panel != nullptr && panel->ActiveInHierarchy();
  }

  // Compares three views of the same floor: the live state's data for the hero's layer, the map's
  // current data and the table of elements. The order matters, since the layer must be known
  // before it is looked up and the cell count must be right before cells are indexed.
  void CheckFloor() {
    if (!Playing()) return;
    MapManager& map = MainGameManager::GetIn<MapManager>(game_.Runtime());
    GameRunTimeData& data = MainGameManager::GetIn<GameRunTimeData>(game_.Runtime());
    const std::int32_t layer = data.playerAttributes.layer;
    if (!data.mapDatas.Contains(layer))
      throw InvariantBroken(fmt::format("the hero's floor {} has no floor data", layer));
    if (map.currentMapData != data.mapDatas.At(layer)) {
      throw InvariantBroken(fmt::format("the shown floor is not the live state's floor {}", layer));
    }
    const int size = model::ConstGameData::mapSize;
    if (!map.currentMapData || static_cast<int>(map.currentMapData->size()) != size * size) {
      throw InvariantBroken(fmt::format("floor {} does not have {} cells", layer, size * size));
    }
    for (int x = 0; x < size; ++x) {
      for (int y = 0; y < size; ++y) {
        // Cells are stored x first: if mapSize were 11, cell (2, 3) would be at 2 * 11 + 3 = 25.
        const std::int32_t stored = (*map.currentMapData)[static_cast<std::size_t>(x * size + y)];
        const MapElementEntry* entry = map.mapElementDic.Find({x, y});
        // No entry, or an entry without a model, counts as 0, so such a cell must also hold 0 in
        // the floor data.
        const std::int32_t tabled = entry != nullptr && entry->model ? entry->model->tileIndex : 0;
        if (stored != tabled) {
          throw InvariantBroken(fmt::format("floor {} cell ({}, {}): the floor data holds {}, the element table {}",
                                            layer, x, y, stored, tabled));
        }
      }
    }
  }

  void CheckHero() {
    if (!Playing()) return;
    const model::PlayerAttributes& hero = MainGameManager::GetIn<GameRunTimeData>(game_.Runtime()).playerAttributes;
    const GameConfigDataManager& config = MainGameManager::GetIn<GameConfigDataManager>(game_.Runtime());
    const int size = model::ConstGameData::mapSize;
    // Valid coordinates run from 0 to size - 1 on both axes.
    if (hero.cellPos.x < 0 || hero.cellPos.y < 0 || hero.cellPos.x >= size || hero.cellPos.y >= size) {
      throw InvariantBroken(fmt::format("the hero stands off the floor at ({}, {})", hero.cellPos.x, hero.cellPos.y));
    }
    if (config.LayerModelOf(hero.layer) == nullptr) {
      throw InvariantBroken(fmt::format("the hero is on floor {}, which the mod does not have", hero.layer));
    }
    // Negative hp is a fault only when the player could act, with no held input and no dialogue or
    // last panel up; hp of exactly 0 passes.
    const bool free = !game_.InputIsHeld() && !WaitingForThePlayer();
    if (free && hero.hp < 0) throw InvariantBroken(fmt::format("the hero plays on with hp {}", hero.hp));
  }

  void CheckInputGate() {
    // The scene's clock, not real time, so the limit does not depend on how fast the machine
    // plays.
    const double now = game_.GetScene().Clock().Time();
    if (!game_.InputIsHeld() || WaitingForThePlayer()) {
      heldSince_.reset();
      return;
    }
    // Set only by the first check that sees the hold and kept by later ones. A hold first seen at
    // 100.0 s still passes at 130.0 and throws at 130.5.
    if (!heldSince_) heldSince_ = now;
    if (now - *heldSince_ > kGateLimitSeconds) {
      throw InvariantBroken(fmt::format("input has been held for {:.1f} s of game time", now - *heldSince_));
    }
  }

  void CheckSaveRoundTrip() {
    const GameRunTimeData& data = MainGameManager::GetIn<GameRunTimeData>(game_.Runtime());
    const std::string written = data.GenerateSaveDataJson(false);
    const state::JsonReadResult<SaveDataModel> read = state::ReadSaveJson(written);
    if (!read) throw InvariantBroken("the live state's save does not read back: " + read.error);
    // Comparing the written text catches a value that is lost or changed in reading even though
    // the reading itself succeeds.
    if (state::WriteSaveJson(*read.value) != written) {
      throw InvariantBroken("the live state's save, read back, writes a different save");
    }
  }

  GameScene& game_;
  HeadlessDriver driver_;
  const SoakOptions& options_;
  // The game's own generator, so a seed picks the same actions with any standard library.
  platform::RandomGenerator random_;
  // Empty unless the last check found input held with nothing waiting for the player.
  std::optional<double> heldSince_;
  std::int64_t refusedActions_ = 0;
};

}  // namespace

// Returns 0 when all actions were played with the invariants intact, 1 at the first failure and 2
// when the run could not be set up.
int RunSoak(const SoakOptions& options, std::ostream& out, std::ostream& errors) {
  platform::DiagnosticLog::SetEcho(false);
  // Declared before the game, so the game is destroyed first and its folder is removed afterwards.
  const ScratchFolder data("soak");
  if (data.Path().empty()) {
    errors << "stairwise soak: cannot make a scratch folder for the game's saves\n";
    return 2;
  }
  GameScene game(options.modsFolder, data.Path());
  if (!game.Load()) return 2;
  // Checked up front because a start the driver refuses is merely counted, and a run on an unknown
  // mod could then end as a success without playing.
  if (MainGameManager::GetIn<GameConfigDataManager>(game.Runtime()).MissingModReason(options.modName)) {
    errors << fmt::format("stairwise soak: no mod \"{}\"\n", options.modName);
    return 2;
  }
  // The game's generator and the one that picks actions are separate but take the same seed, so
  // both have to be set for a seed to repeat a run.
  game.Runtime().Random().Seed(options.seed);
  Soak soak(game, options);
  for (std::int64_t number = 1; number <= options.actions; ++number) {
    const std::string action = soak.NextAction();
    try {
      soak.Play(action);
      soak.CheckInvariants();
    } catch (const std::exception& broken) {
      std::string shown = action;
      // Puts a two-line action on one line of the report, as in "tap 3 4;wait 0.5".
      std::replace(shown.begin(), shown.end(), '\n', ';');
      errors << fmt::format("soak: action {} ({}): {}\n", number, shown, broken.what());
      return 1;
    }
    // The log keeps lines for tests; a long soak does not need them.
    if (number % 1000 == 0) platform::DiagnosticLog::Clear();
  }
  const model::PlayerAttributes& hero = MainGameManager::GetIn<GameRunTimeData>(game.Runtime()).playerAttributes;
  out << fmt::format(
      "soak: {} actions on {} (seed {}), every invariant held; {} refused by the game, {:.0f} s of game time; "
      "the hero ended on floor {} (highest {}) with hp {} and {} coins\n",
      options.actions, options.modName, options.seed, soak.RefusedActions(), game.GetScene().Clock().Time(), hero.layer,
      hero.maxLayer, hero.hp, hero.coin);
  return 0;
}

}  // namespace stairwise
