// MainUI: the commands of the main screen's buttons, panels, stories and going home.
#include <functional>
#include <map>

#include <fmt/format.h>

#include "battle/battle_panel.h"
#include "dialogue/dialog_manager.h"
#include "map/map_manager.h"
#include "framework/extend_hierarchy.h"
#include "framework/message_center.h"
#include "media/audio_manager.h"
#include "model/global_config_model.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "state/game_config_data_manager.h"
#include "state/game_process_manager.h"
#include "state/game_run_time_data.h"
#include "state/setting_manager.h"
#include "ui/hand_book.h"
#include "ui/main_ui.h"
#include "ui/player_attributes_panel.h"
#include "ui/save_panel.h"

void MainUI::Start() {
  AddMessageListener(QFrame::MessageType::OnSettingChange, QFrame::Action<>(this, &MainUI::OnSettingChange));
  RegisterEvent();
  ShowSettingStates();
}

void MainUI::RegisterEvent() {
  const std::map<std::string, std::function<void()>> commands = {
      {"StartGame_Btn", [this] { StartMod("Base"); }},
      {"StartGame24_Btn", [this] { StartMod("Vesk24"); }},
      {"StartGameEmber_Btn", [this] { StartMod("VeskEmber"); }},
      {"OtherGame_Btn", [] {}},
      {"Home_Btn", [this] { Home(); }},
      {"Inventory_Btn", [this] { ChangePanel(inventory_Panel.Get()); }},
      {"HandBook_Btn", [this] { OpenHandBook(); }},
      {"Jump_Btn", [this] { OpenJumpPanel(); }},
      {"Setting_Btn", [this] { ChangePanel(setting_Panel.Get()); }},
      {"Save_Btn", [this] { OpenSavePanel("Save"); }},
      {"Load_Btn", [this] { OpenSavePanel("Load"); }},
      {"Undo_Btn", [this] { OnUndo(); }},
      {"Redo_Btn", [this] { GetManager<GameRunTimeData>().Redo(); }},
      {"BackToGame_Btn", [this] { ClosePanel(); }},
      {"Help_Close_Btn",
       [this] {
         if (platform::SceneObject* help = Object().FindDescendant("Help_Panel")) help->SetActive(false);
       }},
      {"Sound_Btn",
       [this] {
         AudioSource& effects = GetManager<AudioManager>().soundEffectSource;
         effects.SetEnabled(!effects.Enabled());
         if (platform::Text* label = soundSettingText.Get())
           label->text = std::string("游戏音效：") + (effects.Enabled() ? "on" : "off");
       }},
      {"BGM_Btn",
       [this] {
         AudioSource& music = GetManager<AudioManager>().backgroundMusicSource;
         music.SetEnabled(!music.Enabled());
         if (platform::Text* label = bgmSettingText.Get())
           label->text = std::string("背景音乐：") + (music.Enabled() ? "on" : "off");
       }},
      {"ShowDanmage_Btn", [this] { ToggleSetting("ShowDanmage", "伤害显示：开", "伤害显示：关"); }},
      {"ShowCritical_Btn", [this] { ToggleSetting("ShowCritical", "临界显示：开", "临界显示：关"); }},
      {"SkipBattle_Btn", [this] { CycleSkipBattle(); }},
      // On unless switched off: the background check after every move (app/hint).
      {"HintWarning_Btn", [this] { ToggleSetting("HintWarning", "自动警告：开", "自动警告：关", true); }},
      {"Shop_Btn", [this] { OpenQuickShop(); }},
      {"FairyEnhancement_Btn", [this] { GetManager<DialogManager>().StartDialog(std::string("精灵强化")); }},
  };
  std::vector<platform::Button*> buttons;
  Object().CollectComponents(buttons);
  for (platform::Button* button : buttons) {
    auto command = commands.find(button->Object().Name());
    if (command != commands.end()) KeepConnection(button->onClick.Connect(command->second));
  }
}

void MainUI::StartMod(const std::string& modName) {
  onStartMod.Raise(modName);
  if (modName == "Base") return StartModFromMenu(modName, "第1层");
  if (modName == "Vesk24" || modName == "VeskEmber") return StartModFromMenu(modName, "第0层");
  StartModFromMenu(modName, "");
}

void MainUI::StartModFromMenu(const std::string& modName, const std::string& caption) {
  // A mod that is not there would start an empty board: the menu stays, and says why.
  if (std::optional<std::string> missing = GetManager<GameConfigDataManager>().MissingModReason(modName)) {
    const std::string text = fmt::format("no mod \"{}\" ({})", modName, *missing);
    platform::DiagnosticLog::Error(text);
    Log(text);
    return;
  }
  StartFade(
      0.5f, 0.0f, 0.5f,
      [this, modName] {
        if (platform::SceneObject* menu = StartMenuPanel.Get()) menu->SetActive(false);
        GetManager<GameProcessManager>().StartGame(modName);
        if (platform::SceneObject* game = GamingPanel.Get()) game->SetActive(true);
      },
      caption);
}

void MainUI::Home() {
  StartFade(
      1.0f, 0.0f, 1.0f,
      [this] {
        if (platform::SceneObject* game = GamingPanel.Get()) game->SetActive(false);
        if (platform::SceneObject* menu = StartMenuPanel.Get()) menu->SetActive(true);
        ClosePanel();
        GetManager<AudioManager>().StopBackgroundMusic();
      },
      "");
}

void MainUI::ChangePanel(platform::SceneObject* panel) {
  if (panel == nullptr) return;
  panel->SetActive(true);
  lastPanel.Reset(panel);
}

void MainUI::ClosePanel() {
  if (platform::SceneObject* panel = lastPanel.Get()) panel->SetActive(false);
}

platform::SceneObject* MainUI::OpenPanel() const {
  platform::SceneObject* panel = lastPanel.Get();
  return panel != nullptr && panel->ActiveInHierarchy() ? panel : nullptr;
}

void MainUI::OpenHandBook() {
  platform::SceneObject* panel = handBook_Panel.Get();
  if (panel == nullptr) return;
  ChangePanel(panel);
  if (auto* list = panel->GetComponentInChildren<HandBoolSV>(true)) {
    list->ShowMonsters(GetManager<MapManager>().GetCurrentMonsterList());
  }
}

void MainUI::OpenJumpPanel() {
  const model::PlayerAttributes& hero = GetManager<GameRunTimeData>().playerAttributes;
  const model::LayerModel* floor = GetManager<GameConfigDataManager>().LayerModelOf(hero.layer);
  if (floor != nullptr && floor->banJump) {
    Log("当前楼层不能使用");
    return;
  }
  const std::optional<model::GlobalConfigModel>& config = GetManager<GameConfigDataManager>().globalConfigModel;
  const bool atStairs = GetManager<MapManager>().IsAdjacentToId(hero.cellPos, {"上楼梯", "下楼梯"});
  if (atStairs || (config && config->jumpNeedNotStairs)) {
    ChangePanel(jump_Panel.Get());
  } else {
    Log("需要站在楼梯旁使用");
  }
}

void MainUI::OpenSavePanel(const char* mode) {
  if (SavePanel* panel = savePanel.Get()) panel->currentMenuName = mode;
  ChangePanel(save_Panel.Get());
}

void MainUI::ShowMonsterInfo(const model::MapElementModel& monsterModel) {
  if (AbilityIntroductionPanel* panel = abilityIntroductionPanel.Get()) panel->ShowIntroduction(monsterModel);
}

void MainUI::OpenStoryPanel(const std::string& name) {
  platform::SceneObject* panel = storyPanel.Get();
  if (panel == nullptr) return;
  ChangePanel(panel);
  platform::SceneObject* content = panel->FindChild("Content");
  if (content == nullptr) return;
  QFrame::Extend::ClearChildren(*content);
  std::shared_ptr<const platform::ObjectTemplate> story = GetManager<GameConfigDataManager>().LoadStory(name);
  if (!story) return;
  const platform::AssetLoader& assets = GetScene().Runtime().Assets();
  platform::SceneLoader loader([&assets](std::string_view path) -> std::optional<std::string> {
    try {
      return assets.ReadText(path, platform::AssetKind::Scene);
    } catch (const platform::AssetError&) {
      return std::nullopt;
    }
  });
  loader.Instantiate(*story, *content);
}

void MainUI::InitByConfig(const model::GlobalConfigModel& globalConfigModel) {
  if (platform::SceneObject* shop = shop_Btn.Get()) shop->SetActive(globalConfigModel.hasShopBtn);
  ShowStatusPanel(globalConfigModel);
  if (BattlePanel* panel = battlePanel.Get()) panel->InitByConfig(globalConfigModel);
}

void MainUI::ShowStatusPanel(const model::GlobalConfigModel& globalConfigModel) {
  platform::SceneObject* panels = playerAttributesPanels.Get();
  if (panels == nullptr) return;
  QFrame::Extend::ForeachChildren(*panels, [](platform::SceneObject& panel) { panel.SetActive(false); });
  platform::SceneObject* chosen = panels->FindChild(globalConfigModel.topUiName);
  if (chosen == nullptr) return;
  chosen->SetActive(true);
  if (auto* panel = chosen->GetComponent<PlayerAttributesPanel>()) panel->InitByConfig(globalConfigModel);
}

void MainUI::OpenQuickShop() {
  const model::LayerModel* floor =
      GetManager<GameConfigDataManager>().LayerModelOf(GetManager<GameRunTimeData>().playerAttributes.layer);
  if (floor != nullptr && floor->banQuickShop) {
    Log("当前楼层无法使用");
    return;
  }
  GetManager<DialogManager>().StartDialog(std::string("快速商店"));
}

void MainUI::OnUndo() {
  GetManager<GameRunTimeData>().Undo();
  ++undoTime;
  if (undoTime == 15) SetButtonUsable("Undo_Btn", false);
}

void MainUI::EnableUndoBtn() { SetButtonUsable("Undo_Btn", true); }

void MainUI::SetButtonUsable(const char* name, bool usable) {
  platform::SceneObject* object = QFrame::Extend::RecursiveFind(Object(), name);
  if (object == nullptr) return;
  if (auto* button = object->GetComponent<platform::Button>()) button->interactable = usable;
}

void MainUI::SetButtonLabel(const char* name, const std::string& text) {
  platform::SceneObject* object = QFrame::Extend::RecursiveFind(Object(), name);
  if (object == nullptr) return;
  platform::SceneObject* label = object->FindChild("Label");
  if (label == nullptr) return;
  if (auto* shown = label->GetComponent<platform::Text>()) shown->text = text;
}

void MainUI::ShowSettingStates() {
  // A screen shown without the settings (a menu-only scene) has nothing to show.
  SettingManager* stored = QFrame::MainGameManager::TryGetIn<SettingManager>(GetScene().Runtime());
  if (stored == nullptr) return;
  SettingManager& settings = *stored;
  auto onOff = [](bool on) { return std::string(on ? "开" : "关"); };
  SetButtonLabel("ShowDanmage_Btn", "伤害显示：" + onOff(settings.GetSettingBool("ShowDanmage", false)));
  SetButtonLabel("ShowCritical_Btn", "临界显示：" + onOff(settings.GetSettingBool("ShowCritical", false)));
  static const char* const kModeNames[] = {"展示", "跳过", "快速"};
  const std::int64_t mode = settings.GetSettingInt("SkipBattle", 0);
  SetButtonLabel("SkipBattle_Btn", std::string("战斗过程：") + kModeNames[((mode % 3) + 3) % 3]);
  SetButtonLabel("HintWarning_Btn", "自动警告：" + onOff(settings.GetSettingBool("HintWarning", true)));
}

void MainUI::ToggleSetting(const std::string& key, const char* onText, const char* offText, bool byDefault) {
  SettingManager& settings = GetManager<SettingManager>();
  const bool now = !settings.GetSettingBool(key, byDefault);
  GameSettingItem item;
  item.value = now ? "True" : "False";
  settings.ChangeSetting(key, item);
  Log(now ? onText : offText);
}

void MainUI::CycleSkipBattle() {
  SettingManager& settings = GetManager<SettingManager>();
  // A stored value outside 0…2 (written by a script) still lands on one of the three modes.
  const std::int64_t next = static_cast<std::int64_t>(settings.GetSettingInt("SkipBattle", 0)) + 1;
  const int mode = static_cast<int>(((next % 3) + 3) % 3);
  GameSettingItem item;
  item.value = std::to_string(mode);
  settings.ChangeSetting("SkipBattle", item);
  static const char* const kModeTexts[] = {"战斗过程：展示", "战斗过程：跳过", "战斗过程：快速"};
  Log(kModeTexts[mode]);
}

void MainUI::OnSettingChange() {
  SettingManager& settings = GetManager<SettingManager>();
  if (settings.GetSettingBool("Shop", false)) SetButtonUsable("Shop_Btn", true);
  if (settings.GetSettingBool("ShowCritical", false)) SetButtonUsable("ShowCritical_Btn", true);
  if (settings.ContainsKey("SkipBattle")) SetButtonUsable("SkipBattle_Btn", true);
  ShowSettingStates();
}
