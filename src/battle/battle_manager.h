// BattleManager: decides fights with the live inputs and plays their logs back, with the floating damage numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/battle_simulation.h"
#include "battle/danmage_info.h"
#include "framework/action.h"
#include "framework/game_manager_base.h"
#include "model/monster_attributes.h"
#include "model/player_attributes.h"
#include "platform/field_visitor.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/scene_loader.h"
#include "platform/vector.h"
#include "state/game_config_data_manager.h"

namespace platform {
class Camera;
class SceneObject;
class Text;
struct ScreenRect;
}  // namespace platform

class AudioManager;
class BattlePanel;
class GameRunTimeData;
class InputManager;
class MapManager;
class SettingManager;
class TimerManager;
class UiViewManager;

// The manager of every fight between the hero and one monster. The simulation and the
// prediction are BattleSimulation's, fed with what they read from outside at call time: the
// floor's first-strike flag, the "SkipBattle" setting, the live hero's hp and maxTurn.
//
// StartBattle plays a log back: strike by strike it lowers the live hero's hp (and the battle
// panel's monster hp), shows a floating damage number for each entry and waits between
// entries, while the input gate's IsBattling holds the player's taps back. How depends on
// "SkipBattle": 0 in the battle panel with a pause before the first entry and after the last
// (0.3 s per entry), 1 and 2 over the map (0.15 s per entry). The wait after an entry is
// halved when the next entry hits the same side.
class BattleManager : public QFrame::GameManagerBase {
 public:
  using BattleLog = std::vector<DanmageInfo>;
  using ElementRecord = GameConfigDataManager::ElementRecord;

  static constexpr const char* kSkipBattleKey = "SkipBattle";
  static constexpr const char* kEndSound = "Audio/SE/slide";
  static constexpr const char* kHitSound = "Audio/SE/handN";
  static constexpr const char* kCritSound = "Audio/SE/handC";
  static constexpr const char* kMissSound = "Audio/SE/bravefang";
  static constexpr double kShowEntrySeconds = 0.3;
  static constexpr double kMapEntrySeconds = 0.15;
  static constexpr double kShowPauseSeconds = 0.3;
  static constexpr float kDanmageTextSeconds = 0.8f;

  // Parent of the damage numbers; a world-space object (numbers are placed in world units).
  platform::Handle<platform::SceneObject> danmageCanvas;
  std::int32_t maxTurn = 40;
  // Only configured in the scene: while set, the damage previews keep their colours.
  bool IsBattling = false;
  // One damage number: a Text with a PhysicsBody2D, at or below the template's top object.
  platform::TemplateRef danmageSource;
  // Peers cached at initialisation, as raw pointers on purpose: they are managers of this
  // component's own scene, which live as long as the scene, and the scene frees no component's
  // memory before every component of a teardown is destroyed, so these cannot dangle.
  GameRunTimeData* gameRunTimeData = nullptr;
  UiViewManager* uiViewManager = nullptr;
  GameConfigDataManager* gameConfigDataManager = nullptr;
  MapManager* map = nullptr;
  // A hit on the monster; a hit on the hero has heroHurtColor, so the side hit reads at a glance.
  platform::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  platform::Color heroHurtColor{0.898f, 0.325f, 0.294f, 1.0f};
  platform::Color missColor{0.6f, 0.6f, 0.6f, 1.0f};
  platform::Color critColor{1.0f, 0.8f, 0.0f, 1.0f};
  // The main screen's battle panel; when the scene leaves it unset, the first one of the
  // scene (inactive ones included) is taken at initialisation.
  platform::Handle<BattlePanel> battlePanel;

  // Caches the managers it works with (GameRunTimeData, MapManager, UiViewManager,
  // GameConfigDataManager, SettingManager, InputManager, AudioManager, TimerManager); a missing
  // one is QFrame::ManagerNotFoundError.
  void InitSelf() override;
  // "danmageCanvas", "maxTurn", "IsBattling", "danmageSource" (a template's asset path),
  // "normalColor", "heroHurtColor", "missColor", "critColor", "battlePanel".
  void DescribeFields(platform::FieldVisitor& visitor) override;

  // The battle log of the two copies (BattleSimulation::SimulateBattle); the live state is
  // not touched. A stalemate ends in a hero entry that leaves the live hero at 0 hp or below.
  BattleLog SimulateBattle(model::PlayerAttributes player, model::MonsterAttributes monster) const;
  // The predicted hp cost of the fight and, into `critical`, the critical value
  // (BattleSimulation::GetAllDanmage); 2147483647 when the hero cannot hurt the monster.
  std::int32_t GetAllDanmage(const model::MonsterAttributes& monster, const model::PlayerAttributes& player,
                             int& critical) const;
  // The critical value as the previews show it: "—" when the monster's defence rises with the
  // hero's attack (a solid monster above its own defence), where no attack gained saves a turn
  // and the number would mean nothing; else the number.
  static std::string CriticalText(const model::MonsterAttributes& monster, const model::PlayerAttributes& player,
                                  int critical);
  // True when at least one side can hurt the other.
  bool CanFinishBattle(const model::PlayerAttributes& player, const model::MonsterAttributes& monster) const;

  // The playback of `battleLog` against the monster of record `monster`, as a routine for the
  // caller to run on this manager:
  //
  //   battleManager.StartRoutine(battleManager.StartBattle(log, monster.model, onFinish));
  //
  // When the last entry has been shown and the end sound played, onFinish (may be empty) is
  // called with the outcome: true when the live hero's hp is still ≥ 1 (the hero won), false
  // otherwise; then the gate is released and the battle panel hidden. The monster element is
  // left alone: removing it is the callback's business. However the playback ends — also when
  // onFinish throws or the routine is stopped — the gate is released and the panel hidden; a
  // stopped playback does not call onFinish.
  platform::Routine StartBattle(BattleLog battleLog, ElementRecord monster, QFrame::Action<bool> onFinish);

  // Shows one floating damage number for the entry: over the battle panel's portraits while a
  // battle is shown in it ("SkipBattle" 0 and the gate's IsBattling set), otherwise over the
  // hero's cell or the cell in front of the hero. It is launched sideways and up, coloured and
  // sounded by its hit type, and removed 0.8 s later by the timer manager, so it outlives the
  // panel. Without a loaded template or a parent, no number is made (an error line says so);
  // the sound still plays.
  void GenerateDanmageText(const DanmageInfo& danmageInfo);
  void GenerateDanmageText(std::int32_t danmage, bool isPlayerGet, HitType hitType) {
    GenerateDanmageText(DanmageInfo{danmage, isPlayerGet, hitType});
  }

 protected:
  // Keeps the flying numbers inside the battle panel while it is shown (KeepNumbersInPanel).
  void Update(float deltaTime) override;

 private:
  // Clears the gate and hides the panel when a playback ends, however it ends.
  class PlaybackEnd;

  int SkipBattleMode() const;
  BattleInputs PredictionInputs() const;
  void ApplyEntry(const DanmageInfo& entry);
  static double EntryWait(const BattleLog& battleLog, std::size_t index, int skipBattleType);

  platform::SceneObject* CreateDanmageObject();
  // Removes every damage number still flying: none outlives the fight shown in the panel.
  void ClearDanmageTexts();
  platform::Vector3 DanmagePosition(bool isPlayerGet, int skipBattleType) const;
  void Launch(platform::SceneObject* number, bool isPlayerGet, int skipBattleType) const;
  void Decorate(platform::SceneObject* number, const DanmageInfo& danmageInfo);
  void RemoveLater(platform::SceneObject* number);
  // While the battle panel is shown, moves every number whose text would reach past the panel's
  // edges back inside them, after the frame's physics moved it.
  void KeepNumbersInPanel();
  static void KeepWithin(platform::Text& label, const platform::ScreenRect& area, const platform::Camera& camera);

  SettingManager* settingManager = nullptr;
  InputManager* inputManager = nullptr;
  AudioManager* audioManager = nullptr;
  TimerManager* timerManager = nullptr;
  // Builds the damage numbers from danmageSource.
  platform::SceneLoader loader_;
};
