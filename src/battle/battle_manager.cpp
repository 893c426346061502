// BattleManager: initialisation, the simulation with the live inputs, and the playback routine.
#include "battle/battle_manager.h"

#include <exception>

#include "framework/main_game_manager.h"
#include "battle/battle_panel.h"
#include "framework/input_manager.h"
#include "map/map_manager.h"
#include "media/audio_manager.h"
#include "model/int32_math.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "state/game_run_time_data.h"
#include "state/setting_manager.h"
#include "state/timer_manager.h"
#include "state/ui_view_manager.h"

// Feeds the battle simulation with values read from the live game and plays the resulting log back
// as a coroutine. InitSelf must run first, because the simulation and the playback both go through
// the manager pointers it caches. StartBattle walks the log entry by entry: ApplyEntry changes the
// hit points, a floating number is shown, and EntryWait sets the pause. The outcome is then read
// from the live hero's hp, not from the log. A guard object in the coroutine's frame reopens the
// input gate and hides the panel however the playback ends.
class BattleManager::PlaybackEnd {
 public:
  PlaybackEnd(platform::Handle<InputManager> gate, platform::Handle<BattlePanel> panel)
      : gate_(std::move(gate)), panel_(std::move(panel)) {}
  // A copy would run the destructor too, opening the gate and hiding the panel while the playback
  // still goes on.
  PlaybackEnd(const PlaybackEnd&) = delete;
  PlaybackEnd& operator=(const PlaybackEnd&) = delete;

  // Runs when the playback's frame unwinds: after onFinish on a normal end, and also when a
  // step threw or the routine was stopped, so the gate can never stay shut.
  ~PlaybackEnd() {
    // Destructors are noexcept by default, so an exception leaving this one would terminate the
    // program; it is logged instead.
    try {
      if (InputManager* gate = gate_.Get()) gate->IsBattling.SetValue(false);
      if (BattlePanel* panel = panel_.Get()) panel->Object().SetActive(false);
    } catch (const std::exception& error) {
      platform::DiagnosticLog::ErrorFormat("ending a battle playback failed: {}", error.what());
    }
  }

 private:
  platform::Handle<InputManager> gate_;
  platform::Handle<BattlePanel> panel_;
};

void BattleManager::InitSelf() {
  GameManagerBase::InitSelf();
  gameRunTimeData = &Get<GameRunTimeData>();
  map = &Get<MapManager>();
  uiViewManager = &Get<UiViewManager>();
  gameConfigDataManager = &Get<GameConfigDataManager>();
  settingManager = &Get<SettingManager>();
  inputManager = &Get<InputManager>();
  audioManager = &Get<AudioManager>();
  timerManager = &Get<TimerManager>();
  if (!battlePanel) {
    const std::vector<BattlePanel*> panels = GetScene().FindAllComponents<BattlePanel>();
    if (!panels.empty()) battlePanel.Reset(panels.front());
  }
}

void BattleManager::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("danmageCanvas", danmageCanvas);
  visitor.Field("maxTurn", maxTurn);
  visitor.Field("IsBattling", IsBattling);
  visitor.Field("danmageSource", danmageSource);
  visitor.Field("normalColor", normalColor);
  visitor.Field("heroHurtColor", heroHurtColor);
  visitor.Field("missColor", missColor);
  visitor.Field("critColor", critColor);
  visitor.Field("battlePanel", battlePanel);
}

int BattleManager::SkipBattleMode() const { return settingManager->GetSettingInt(kSkipBattleKey, 0); }

BattleInputs BattleManager::PredictionInputs() const {
  BattleInputs inputs;
  inputs.hasSenteHalo = map->hasSenteHalo;
  inputs.maxTurn = maxTurn;
  // This is the live hero's hp even when the caller passes a different or modified hero to the
  // simulation.
  inputs.liveHeroHp = gameRunTimeData->playerAttributes.hp;
  return inputs;
}

BattleManager::BattleLog BattleManager::SimulateBattle(model::PlayerAttributes player,
                                                       model::MonsterAttributes monster) const {
  // Only the simulation adds the skip setting; GetAllDanmage passes these inputs with skipBattle
  // left at its default.
  BattleInputs inputs = PredictionInputs();
  inputs.skipBattle = SkipBattleMode();
  return BattleSimulation::SimulateBattle(std::move(player), std::move(monster), inputs);
}

std::int32_t BattleManager::GetAllDanmage(const model::MonsterAttributes& monster,
                                          const model::PlayerAttributes& player, int& critical) const {
  return BattleSimulation::GetAllDanmage(monster, player, critical, PredictionInputs());
}

std::string BattleManager::CriticalText(const model::MonsterAttributes& monster, const model::PlayerAttributes& player,
                                        int critical) {
  if (monster.GetFinallyDEF(player) > monster.def) return "—";
  return std::to_string(critical);
}

bool BattleManager::CanFinishBattle(const model::PlayerAttributes& player,
                                    const model::MonsterAttributes& monster) const {
  return BattleSimulation::CanFinishBattle(player, monster);
}

// The log, record and callback are taken by value so that they live in the coroutine's frame
// across its waits; references could dangle once the caller returns.
platform::Routine BattleManager::StartBattle(BattleLog battleLog, ElementRecord monster,
                                             QFrame::Action<bool> onFinish) {
  // Declared before the gate is shut, so every way out from here on, including an exception,
  // passes through its destructor.
  const PlaybackEnd end(platform::Handle<InputManager>(inputManager), battlePanel);
  inputManager->IsBattling.SetValue(true);
  // Read once, so changing the setting during a fight cannot mix the two pacings or skip only one
  // of the panel's pauses.
  const int skipBattleType = SkipBattleMode();
  if (skipBattleType == 0) {
    if (BattlePanel* panel = battlePanel.Get(); panel != nullptr && monster) panel->OpenPanel(*monster);
    co_await platform::WaitSeconds{kShowPauseSeconds};
  }
  for (std::size_t i = 0; i < battleLog.size(); ++i) {
    ApplyEntry(battleLog[i]);
    GenerateDanmageText(battleLog[i]);
    co_await platform::WaitSeconds{EntryWait(battleLog, i, skipBattleType)};
  }
  // With 10 hp left and a final hit of 15, hp is -5 and the fight is lost. An empty log leaves hp
  // as it was, so a living hero wins.
  const bool isWin = gameRunTimeData->playerAttributes.hp >= 1;
  audioManager->PlaySoundEffect(kEndSound, 1.0f);
  if (skipBattleType == 0) co_await platform::WaitSeconds{kShowPauseSeconds};
  // The panel closes or the death story opens now: the numbers go with the fight.
  if (skipBattleType == 0 || !isWin) ClearDanmageTexts();
  // The guard is still alive here, so the callback runs with IsBattling set and the panel not yet
  // hidden by it.
  if (onFinish) onFinish(isWin);
}

void BattleManager::ApplyEntry(const DanmageInfo& entry) {
  if (entry.isPlayerGet) {
    std::int32_t& hp = gameRunTimeData->playerAttributes.hp;
    // The result is not clamped at 0, so hp can go negative.
    hp = model::WrapSub(hp, entry.danmage);
  } else if (BattlePanel* panel = battlePanel.Get()) {
    // The monster's hp is changed only in the panel's display value, so without a panel its hits
    // change nothing here and the outcome stays the same.
    panel->monsterHPValue = model::WrapSub(panel->monsterHPValue, entry.danmage);
  }
}

double BattleManager::EntryWait(const BattleLog& battleLog, std::size_t index, int skipBattleType) {
  double wait = skipBattleType == 0 ? kShowEntrySeconds : kMapEntrySeconds;
  const bool sameSideNext =
      index + 1 < battleLog.size() && battleLog[index + 1].isPlayerGet == battleLog[index].isPlayerGet;
  // In panel mode 0.3 s becomes 0.15 s, otherwise 0.15 s becomes 0.075 s. The last entry has no
  // successor and keeps its full wait.
  if (sameSideNext) wait *= 0.5;
  return wait;
}
