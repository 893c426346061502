// MainUI: the root component of the user interface: the message log entry point and the screen fade.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/action.h"
#include "framework/easy_behaviour.h"
#include "platform/canvas_group.h"
#include "platform/handle.h"
#include "platform/runtime.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_text.h"

namespace platform {
class Runtime;
}  // namespace platform

namespace model {
struct GlobalConfigModel;
struct MapElementModel;
}  // namespace model

class AbilityIntroductionPanel;
class BattlePanel;
class LogPanel;
class SavePanel;
class Toast;

// The main screen: the start menu and the in-game screen, the panels its buttons open, the
// message log and the screen fade. Every notice the game shows goes through Log; StartFade
// hides the screen behind a full-screen cover while an action runs (starting games, floor
// changes). When it first runs it connects the buttons beneath it to their commands by the
// buttons' scene-object names.
class MainUI : public QFrame::EasyBehaviour {
 public:
  // The MainUI of the runtime's active scene, inactive objects included; nullptr when there is
  // none. Find() is its ambient wrapper over the current runtime (platform::Runtime::Current()).
  static MainUI* FindIn(platform::Runtime& runtime);
  static MainUI* Find();

  // One line in the message log; icon is a sprite asset path, empty for none. Does nothing
  // when no log panel is set.
  void Log(const std::string& text, const std::string& icon = "");
  // A refusal or notice the player must see: a line in the message log and, above whatever
  // panel or dialogue is open, the toast, for long enough to read.
  void Notify(const std::string& text);
  // The notice the toast shows now; empty when none is.
  std::string ToastText() const;

  // Fades the cover in over fadeTime, catching every tap, and fades in layerText as its
  // caption. After fadeTime + waitTime it lets taps through, runs action (when given) while
  // the screen is covered, then fades the cover out over recoverTime and the caption over
  // fadeTime. Each call is independent: a later fade takes the tweens over, and every call
  // runs its own action at its own time. Needs this object active in the hierarchy.
  void StartFade(float fadeTime, float waitTime, float recoverTime, QFrame::Action<> action, std::string layerText);

  // What the start menu's button for the mod does: a fade with the mod's caption ("第1层" for
  // "Base", "第0层" for "Vesk24" and "VeskEmber", empty for any other), behind which the start
  // menu is hidden, the game started and the game screen shown.
  void StartMod(const std::string& modName);

  // The sound effects and the music, each on or off, and the settings panel's words for them.
  bool SoundEffectsOn();
  bool MusicOn();
  void SetAudio(bool effectsOn, bool musicOn);

  // Raised with every line written with Log (the headless driver reports them).
  platform::UiEvent<MainUI, std::string> onLog;
  // Raised by every StartMod before the game starts (the input recorder seeds and names the
  // game there).
  platform::UiEvent<MainUI, std::string> onStartMod;
  // Raised by ContinueMod before the automatic slot's game resumes (a replay continues it too).
  platform::UiEvent<MainUI, std::string> onContinueMod;

  // Shows the story panel with a fresh copy of the mod's story scene of that name.
  void OpenStoryPanel(const std::string& name);
  // Adapts the screen to the mod: the quick-shop button, the status panel named by topUiName
  // and the battle panel.
  void InitByConfig(const model::GlobalConfigModel& globalConfigModel);
  // Back to the start menu behind a fade of 1 s each way; the music stops.
  void Home();
  // What the home button does: while a game is shown, the confirmation that says the game is
  // kept in the automatic slot; on the start menu, Home at once.
  void AskHome();
  // The confirmed home: the running game is kept in the mod's automatic slot, then Home.
  void KeepGameAndGoHome();
  // Resumes the game of the mod's automatic slot behind the start fade; the menu stays, with a
  // notice, when the slot holds no game.
  void ContinueMod(const std::string& modName);
  // Shows a start menu's "继续" button beside each mod button whose automatic slot holds a game.
  void ShowContinueButtons();
  // Hides the story panel (a loaded game leaves the death screen behind).
  void HideStory();
  // Hides the panel opened last, if any.
  void ClosePanel();
  // Makes the button named "Undo_Btn" usable again.
  void EnableUndoBtn();
  // Opens the ability introduction of the monster.
  void ShowMonsterInfo(const model::MapElementModel& monsterModel);
  // The panel shown last by a command, while it is still shown; nullptr otherwise.
  platform::SceneObject* OpenPanel() const;

  void DescribeFields(platform::FieldVisitor& visitor) override;

  platform::Handle<platform::SceneObject> StartMenuPanel;
  platform::Handle<platform::SceneObject> GamingPanel;
  platform::Handle<platform::SceneObject> lastPanel;
  platform::Handle<platform::SceneObject> storyPanel;
  platform::Handle<platform::SceneObject> shop_Btn;
  platform::Handle<platform::SceneObject> inventory_Panel;
  platform::Handle<platform::SceneObject> handBook_Panel;
  platform::Handle<platform::SceneObject> save_Panel;
  platform::Handle<platform::SceneObject> jump_Panel;
  platform::Handle<platform::SceneObject> setting_Panel;
  // The confirmation asked before going home from a running game.
  platform::Handle<platform::SceneObject> homeConfirm_Panel;
  // The death screen's own buttons ("读档", "重新开始") on the story panel, shown with the death story.
  platform::Handle<platform::SceneObject> deathButtons;
  // Parent of the alternative status panels; the mod's topUiName picks the one shown.
  platform::Handle<platform::SceneObject> playerAttributesPanels;
  platform::Handle<SavePanel> savePanel;
  platform::Handle<AbilityIntroductionPanel> abilityIntroductionPanel;
  platform::Handle<BattlePanel> battlePanel;
  platform::Handle<platform::Text> soundSettingText;
  platform::Handle<platform::Text> bgmSettingText;
  std::int32_t undoTime = 0;

  // The full-screen cover: transparent and letting taps through at rest.
  platform::Handle<platform::CanvasGroup> fadeCanvasGroup;
  // The caption shown on the cover.
  platform::Handle<platform::Text> fadeLayerShow;
  platform::Handle<LogPanel> logPanel;
  platform::Handle<Toast> toast;

 protected:
  void Start() override;

 private:
  void RegisterEvent();
  void ChangePanel(platform::SceneObject* panel);
  void OnSettingChange();
  void StartModFromMenu(const std::string& modName, const std::string& caption);
  void StartBehindFade(const std::string& caption, QFrame::Action<> start);
  // What every new or resumed game starts with: no story over it, no panel, an empty log.
  void ClearScreenForGame();
  void ShowDeathButtons(bool shown);
  // "读档" of the death screen: the load panel in its place; closing it without a load brings
  // the death screen back.
  void LoadAfterDeath();
  bool deathAwaitsLoad_ = false;
  void OnUndo();
  void OpenQuickShop();
  // Says which item the command needs when the hero lacks it; false when he may go on.
  bool RefuseWithoutItem(const char* tileID);
  void OpenHandBook();
  void OpenJumpPanel();
  void OpenSavePanel(const char* mode);
  // The page of the numbered slot saved last; nothing when none is saved.
  std::optional<std::int32_t> NewestSavePage();
  void ShowStatusPanel(const model::GlobalConfigModel& globalConfigModel);
  // `byDefault`: the setting's value while it was never changed.
  void ToggleSetting(const std::string& key, const char* onText, const char* offText, bool byDefault = false);
  void CycleSkipBattle();
  // The battle settings' buttons say the state each is in ("伤害显示：开", "战斗过程：跳过", …).
  void ShowSettingStates();
  // The sound and music switches say 开 or 关; the status strip's music button follows the music.
  void ShowAudioStates();
  void SetButtonLabel(const char* name, const std::string& text);
  void SetButtonUsable(const char* name, bool usable);
  void EndFade(float fadeTime, float recoverTime, const QFrame::Action<>& action);
  void Uncover(float fadeTime, float recoverTime);
};
