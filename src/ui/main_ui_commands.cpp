// MainUI: the commands of the main screen's buttons, panels, stories and going home.
#include <functional>
#include <map>

#include <fmt/format.h>

#include "battle/battle_panel.h"
#include "dialogue/dialog_manager.h"
#include "map/map_manager.h"
#include "map/player.h"
#include "ui/log_panel.h"
#include "framework/extend_hierarchy.h"
#include "framework/message_center.h"
#include "media/audio_manager.h"
#include "media/reward_video_card.h"
#include "model/global_config_model.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "script/event_parser.h"
#include "state/game_config_data_manager.h"
#include "state/game_process_manager.h"
#include "state/game_run_time_data.h"
#include "state/setting_manager.h"
#include "ui/game_option_panel.h"
#include "ui/hand_book.h"
#include "ui/main_ui.h"
#include "ui/player_attributes_panel.h"
#include "ui/save_panel.h"
#include "ui/story_text_defaults.h"

namespace {

// A mod button has the wide size while it stands alone and the narrow one beside its continue
// button, which leaves 400 - 290 = 110 units for the latter.
constexpr float kWideModButtonWidth = 400.0f;
constexpr float kNarrowModButtonWidth = 290.0f;
constexpr float kModButtonLabelInset = 20.0f;
constexpr float kStoryBackButtonWidth = 240.0f;
constexpr float kDeathButtonWidth = 160.0f;
constexpr float kDeathBackButtonX = 172.0f;
// The colour channels are written as bytes and divided by 255, as Color takes fractions: 0xE8 is
// 232, which gives about 0.91.
constexpr platform::Color kAccentColor{0xE8 / 255.0f, 0xB8 / 255.0f, 0x4A / 255.0f, 1.0f};
constexpr platform::Color kMutedColor{0xA9 / 255.0f, 0xB0 / 255.0f, 0xC7 / 255.0f, 1.0f};

}  // namespace

// The three Show calls bring the labels and buttons in line with the stored state before anything
// has changed. Each looks its manager up with TryGetIn and returns when there is none, so a scene
// without those managers can still start.
void MainUI::Start() {
  AddMessageListener(QFrame::MessageType::OnSettingChange, QFrame::Action<>(this, &MainUI::OnSettingChange));
  RegisterEvent();
  ShowSettingStates();
  ShowAudioStates();
  ShowContinueButtons();
}

// Matches buttons to commands by object name. A button whose name is not in the table is left
// alone, and every button that carries a listed name gets the command, so renaming an object in
// the scene disconnects it without an error.
void MainUI::RegisterEvent() {
  const std::map<std::string, std::function<void()>> commands = {
      {"StartGame_Btn", [this] { StartMod("Base"); }},
      {"StartGame24_Btn", [this] { StartMod("Vesk24"); }},
      {"StartGameEmber_Btn", [this] { StartMod("VeskEmber"); }},
      {"OtherGame_Btn", [] {}},
      {"Home_Btn", [this] { AskHome(); }},
      {"HomeConfirm_Btn", [this] { KeepGameAndGoHome(); }},
      {"ContinueBase_Btn", [this] { ContinueMod("Base"); }},
      {"ContinueVesk24_Btn", [this] { ContinueMod("Vesk24"); }},
      {"ContinueVeskEmber_Btn", [this] { ContinueMod("VeskEmber"); }},
      {"DeathLoad_Btn", [this] { LoadAfterDeath(); }},
      {"DeathRestart_Btn", [this] { StartMod(GetManager<GameConfigDataManager>().currentModName); }},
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
         // The help panel is hidden directly and not through ClosePanel, because the help key
         // shows it without ChangePanel and lastPanel therefore does not point to it.
         if (platform::SceneObject* help = Object().FindDescendant("Help_Panel")) help->SetActive(false);
       }},
      {"Sound_Btn", [this] { SetAudio(!SoundEffectsOn(), MusicOn()); }},
      {"BGM_Btn", [this] { SetAudio(SoundEffectsOn(), !MusicOn()); }},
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
    // The connection is handed to KeepConnection so that it is held beyond this loop.
    if (command != commands.end()) KeepConnection(button->onClick.Connect(command->second));
  }
}

// The audio source's enabled flag is the state itself; no second copy is kept here that could
// drift from it.
bool MainUI::SoundEffectsOn() { return GetManager<AudioManager>().soundEffectSource.Enabled(); }

bool MainUI::MusicOn() { return GetManager<AudioManager>().backgroundMusicSource.Enabled(); }

// Sets both switches at once, so a button that toggles one passes the other's present value. The
// labels are refreshed last, as ShowAudioStates reads the sources back.
void MainUI::SetAudio(bool effectsOn, bool musicOn) {
  GetManager<AudioManager>().soundEffectSource.SetEnabled(effectsOn);
  GetManager<AudioManager>().backgroundMusicSource.SetEnabled(musicOn);
  ShowAudioStates();
}

// The event is raised before the mod is looked up, so listeners hear of a start that
// StartModFromMenu then refuses. Only the caption differs between mods.
void MainUI::StartMod(const std::string& modName) {
  onStartMod.Raise(modName);
  if (modName == "Base") return StartModFromMenu(modName, "第1层");
  if (modName == "Vesk24" || modName == "VeskEmber") return StartModFromMenu(modName, "第0层");
  StartModFromMenu(modName, "");
}

// The mod is checked before the fade begins, so a refusal leaves the screen as it was and shows
// its reason in the log and the toast.
void MainUI::StartModFromMenu(const std::string& modName, const std::string& caption) {
  // A mod that is not there would start an empty board: the menu stays, and says why.
  if (std::optional<std::string> missing = GetManager<GameConfigDataManager>().MissingModReason(modName)) {
    const std::string text = fmt::format("no mod \"{}\" ({})", modName, *missing);
    platform::DiagnosticLog::Error(text);
    Notify(text);
    return;
  }
  // The name is captured by value: the action runs after the fade, when the string behind the
  // reference may have changed or gone.
  StartBehindFade(caption, [this, modName] { GetManager<GameProcessManager>().StartGame(modName); });
}

// Shared by new and resumed games. The whole change happens at 0.5 s, under the full cover, and
// the cover is gone again at about 1 s.
void MainUI::StartBehindFade(const std::string& caption, QFrame::Action<> start) {
  StartFade(
      0.5f, 0.0f, 0.5f,
      [this, start = std::move(start)] {
        if (platform::SceneObject* menu = StartMenuPanel.Get()) menu->SetActive(false);
        // Must come before start(): it empties the log, and would wipe lines that the starting
        // game writes.
        ClearScreenForGame();
        start();
        // The game screen is activated only once start() has returned, so it first appears with
        // the game already set up.
        if (platform::SceneObject* game = GamingPanel.Get()) game->SetActive(true);
      },
      caption);
}

void MainUI::HideStory() {
  // Without this reset, a later ClosePanel on the load panel would bring the death story back over
  // a game that has moved on.
  deathAwaitsLoad_ = false;
  if (platform::SceneObject* story = storyPanel.Get()) story->SetActive(false);
}

// The flag tells ClosePanel to return to the death screen if the load panel is closed without a
// load.
void MainUI::LoadAfterDeath() {
  HideStory();
  OpenSavePanel("Load");
  // Set last because HideStory clears it.
  deathAwaitsLoad_ = true;
}

// The order matters: while a load after death is pending, ClosePanel can open the death story
// again, and HideStory then takes it away and drops the flag.
void MainUI::ClearScreenForGame() {
  ClosePanel();
  HideStory();
  if (LogPanel* log = logPanel.Get()) log->Clear();
}

// Three checks come before the fade: the mod exists, its automatic slot holds a readable record,
// and the game accepts that record. Each refusal gives a notice and returns without hiding the
// menu.
void MainUI::ContinueMod(const std::string& modName) {
  if (std::optional<std::string> missing = GetManager<GameConfigDataManager>().MissingModReason(modName)) {
    Notify(fmt::format("no mod \"{}\" ({})", modName, *missing));
    return;
  }
  GameRunTimeData& data = GetManager<GameRunTimeData>();
  // Slot 0 is the automatic slot; the numbered slots that NewestSavePage goes through begin at 1.
  SaveSlotRead saved = data.ReadSlot(GameRunTimeData::SaveSlotKey(modName, 0));
  if (saved.state != SaveSlotState::Saved) {
    Notify(saved.state == SaveSlotState::Unreadable ? "自动存档无法读取" : "自动存档里没有这个游戏");
    // The button was offered on an earlier reading of the slot, so the menu is refreshed to match
    // what was found now.
    ShowContinueButtons();
    return;
  }
  // A record that reads but cannot be the running game is refused before anything changes.
  GetManager<GameConfigDataManager>().ChangeMod(modName);
  // An empty string means that the record can be loaded; otherwise the text is the reason, which
  // goes to the diagnostic log while the player gets the short notice.
  if (const std::string problem = GetManager<GameProcessManager>().SaveProblem(saved.record); !problem.empty()) {
    platform::DiagnosticLog::ErrorFormat("the automatic save of {} cannot be loaded: {}", modName, problem);
    Notify("自动存档无法读取");
    ShowContinueButtons();
    return;
  }
  // Raised only after the last refusal, so unlike onStartMod it announces a game that really goes
  // on to the start fade.
  onContinueMod.Raise(modName);
  // The record travels inside the action because the local one is gone when the fade ends. The
  // lambda is mutable so that it can pass its copy on by move, and it is therefore meant to run
  // once.
  StartBehindFade("", [this, modName, record = std::move(saved.record)]() mutable {
    GetManager<GameProcessManager>().ContinueGame(modName, std::move(record));
  });
}

void MainUI::ShowContinueButtons() {
  // The mod buttons narrow to make room for "继续" beside them.
  static constexpr struct {
    const char* modName;
    const char* startButton;
    const char* continueButton;
  } kMods[] = {{"Base", "StartGame_Btn", "ContinueBase_Btn"},
               {"Vesk24", "StartGame24_Btn", "ContinueVesk24_Btn"},
               {"VeskEmber", "StartGameEmber_Btn", "ContinueVeskEmber_Btn"}};
  platform::SceneObject* menu = StartMenuPanel.Get();
  // TryGetIn gives null when the runtime has no such manager, and the menu then keeps the layout
  // it has.
  GameRunTimeData* data = QFrame::MainGameManager::TryGetIn<GameRunTimeData>(GetScene().Runtime());
  if (menu == nullptr || data == nullptr) return;
  for (const auto& mod : kMods) {
    platform::SceneObject* start = menu->FindChild(mod.startButton);
    platform::SceneObject* resume = menu->FindChild(mod.continueButton);
    if (start == nullptr || resume == nullptr) continue;
    // Only a slot in the Saved state counts: an empty or unreadable one hides the continue button
    // and gives the start button its full width.
    const bool saved = data->ReadSlot(GameRunTimeData::SaveSlotKey(mod.modName, 0)).state == SaveSlotState::Saved;
    resume->SetActive(saved);
    const float width = saved ? kNarrowModButtonWidth : kWideModButtonWidth;
    start->Rect().size.x = width;
    // Shifts the narrowed button by half of the width it lost: -(400 - 290) / 2 = -55. For a box
    // centred on its position the left edge stays at -55 - 145 = -200, where the wide button also
    // begins.
    start->Rect().position.x = saved ? -(kWideModButtonWidth - width) / 2.0f : 0.0f;
    // The labels follow their button with the inset taken off: 270 units in the narrow button, 380
    // in the wide one.
    QFrame::Extend::ForeachChildren(
        *start, [width](platform::SceneObject& label) { label.Rect().size.x = width - kModButtonLabelInset; });
  }
}

// Asks only when a game is on show and the scene has the confirmation panel. In the other cases it
// goes straight to Home, which by itself saves nothing.
void MainUI::AskHome() {
  platform::SceneObject* game = GamingPanel.Get();
  platform::SceneObject* confirm = homeConfirm_Panel.Get();
  if (game == nullptr || !game->ActiveInHierarchy() || confirm == nullptr) return Home();
  ChangePanel(confirm);
}

// The save is made here, before the fade of Home starts, so it holds the game as it stood when the
// player confirmed.
void MainUI::KeepGameAndGoHome() {
  ClosePanel();
  const std::string& modName = GetManager<GameConfigDataManager>().currentModName;
  // With no current mod there is no slot to name, so the save is skipped and only the way home
  // remains.
  if (!modName.empty()) {
    GameRunTimeData& data = GetManager<GameRunTimeData>();
    data.Save(GameRunTimeData::SaveSlotKey(modName, 0), data.GenerateSaveDataJson(true));
  }
  Home();
}

// The screens are swapped after 1 s, when the cover is opaque, and the menu is fully visible after
// about 2 s.
void MainUI::Home() {
  StartFade(
      1.0f, 0.0f, 1.0f,
      [this] {
        if (platform::SceneObject* game = GamingPanel.Get()) game->SetActive(false);
        if (platform::SceneObject* menu = StartMenuPanel.Get()) menu->SetActive(true);
        ClosePanel();
        // An advert still shown belongs to the game that ended: its reward must not reach the next.
        if (auto* advert = GetScene().FindFirstComponent<RewardVideoCard>(true);
            advert != nullptr && advert->Object().ActiveSelf())
          advert->Dismiss();
        // Comes after ClosePanel for the same reason as in ClearScreenForGame: closing a load
        // panel opened from the death screen shows the death story again.
        HideStory();
        // Read anew each time, as KeepGameAndGoHome may have just filled the automatic slot of
        // this mod.
        ShowContinueButtons();
        GetManager<AudioManager>().StopBackgroundMusic();
      },
      "");
}

// The story panel and its back button serve both ordinary stories and the death screen, so the
// false case has to put back the place and width that the true case changed: 160 wide at x 172 for
// death, 240 wide at x 0 otherwise.
void MainUI::ShowDeathButtons(bool shown) {
  if (platform::SceneObject* buttons = deathButtons.Get()) buttons->SetActive(shown);
  platform::SceneObject* panel = storyPanel.Get();
  platform::SceneObject* back = panel != nullptr ? panel->FindChild("BackToGame_Btn") : nullptr;
  if (back == nullptr) return;
  // Beside the death screen's two buttons "返回" takes the third place of their row.
  back->Rect().position.x = shown ? kDeathBackButtonX : 0.0f;
  back->Rect().size.x = shown ? kDeathButtonWidth : kStoryBackButtonWidth;
  // The labels have widths of their own and are set to the button's new one, or the text would be
  // laid out for the old width.
  QFrame::Extend::ForeachChildren(*back,
                                  [back](platform::SceneObject& label) { label.Rect().size.x = back->Rect().size.x; });
}

// Remembers only the panel shown last and does not hide the one before it. A null panel, such as
// an unset field, changes nothing, so lastPanel keeps its value.
void MainUI::ChangePanel(platform::SceneObject* panel) {
  if (panel == nullptr) return;
  panel->SetActive(true);
  lastPanel.Reset(panel);
}

// lastPanel is not cleared, so a second call merely hides the same panel again. This is why
// OpenPanel also asks whether the panel is active.
void MainUI::ClosePanel() {
  if (platform::SceneObject* panel = lastPanel.Get()) panel->SetActive(false);
  // Both conditions are needed: closing some other panel must not end the wait for a load, and
  // closing the load panel in a normal game must not show the death story.
  if (deathAwaitsLoad_ && lastPanel.Get() == save_Panel.Get()) {
    // The load panel closed without a load: the hero is still dead.
    deathAwaitsLoad_ = false;
    // This makes the story panel the last panel, so the next ClosePanel hides the death screen
    // instead of the load panel.
    OpenStoryPanel(Player::kDieStory);
  }
}

platform::SceneObject* MainUI::OpenPanel() const {
  platform::SceneObject* panel = lastPanel.Get();
  return panel != nullptr && panel->ActiveInHierarchy() ? panel : nullptr;
}

// True means that the command must stop, and the player has already been told why. tileID has to
// name an element of the loaded configuration, since the lookup's result is used for the item's
// name without a check.
bool MainUI::RefuseWithoutItem(const char* tileID) {
  const GameConfigDataManager& config = GetManager<GameConfigDataManager>();
  if (GameOptionPanel::HasItemFor(config, GetManager<GameRunTimeData>().playerAttributes, tileID)) return false;
  Notify(fmt::format("需要道具「{}」", config.GetElementById(tileID)->showName));
  return true;
}

void MainUI::OpenHandBook() {
  platform::SceneObject* panel = handBook_Panel.Get();
  // The panel is tested first, so a scene without a handbook gives no notice about a missing item.
  if (panel == nullptr || RefuseWithoutItem(GameOptionPanel::kHandBookItem)) return;
  ChangePanel(panel);
  if (auto* list = panel->GetComponentInChildren<HandBoolSV>(true)) {
    // The list is filled on every opening, so it shows the monsters of the current map at that
    // moment and not those of an earlier visit.
    list->ShowMonsters(GetManager<MapManager>().GetCurrentMonsterList());
  }
}

// The refusals go from the item to the floor to the place, and only the first that applies is
// shown. A hero without the item is told so even on a floor that bans jumping.
void MainUI::OpenJumpPanel() {
  const model::PlayerAttributes& hero = GetManager<GameRunTimeData>().playerAttributes;
  const model::LayerModel* floor = GetManager<GameConfigDataManager>().LayerModelOf(hero.layer);
  if (RefuseWithoutItem(GameOptionPanel::kJumpItem)) return;
  // A floor with no model counts as one without a ban.
  if (floor != nullptr && floor->banJump) {
    Notify("当前楼层不能使用");
    return;
  }
  const std::optional<model::GlobalConfigModel>& config = GetManager<GameConfigDataManager>().globalConfigModel;
  std::vector<std::string> stairs = {"上楼梯", "下楼梯"};
  // The mod's own stair names are added to the two standard ones, so standing beside any of them
  // will do.
  if (config) stairs.insert(stairs.end(), config->jumpStairs.begin(), config->jumpStairs.end());
  const bool atStairs = GetManager<MapManager>().IsAdjacentToId(hero.cellPos, stairs);
  // jumpNeedNotStairs lifts the condition; without a loaded configuration the hero has to stand
  // beside one of the two standard stairs.
  if (atStairs || (config && config->jumpNeedNotStairs)) {
    ChangePanel(jump_Panel.Get());
  } else {
    Notify("需要站在楼梯旁使用");
  }
}

// Mode and page are set before ChangePanel activates the panel, so whatever it does on being shown
// already finds them.
void MainUI::OpenSavePanel(const char* mode) {
  if (SavePanel* panel = savePanel.Get()) {
    panel->currentMenuName = mode;
    // Only loading turns to the newest save; saving stays on the page used last. The mode is made
    // a std::string so that the texts are compared and not the pointers.
    if (std::optional<std::int32_t> newest = NewestSavePage(); newest && std::string(mode) == "Load") {
      panel->pageIndex = *newest;
    }
  }
  ChangePanel(save_Panel.Get());
}

// Reads every numbered slot on each call and keeps the latest date met so far. The automatic slot
// is left out, as the loop begins at 1.
std::optional<std::int32_t> MainUI::NewestSavePage() {
  const std::string& modName = GetManager<GameConfigDataManager>().currentModName;
  const GameRunTimeData& data = GetManager<GameRunTimeData>();
  std::optional<std::int32_t> newestPage;
  std::string newestDate;
  for (std::int32_t slot = 1; slot <= SavePanel::kPageCount * SavePanel::kSlotsPerPage; ++slot) {
    const SaveSlotRead read = data.ReadSlot(GameRunTimeData::SaveSlotKey(modName, slot));
    // A record without a date gives an empty text, which sorts before every date. It is chosen
    // only while no saved slot has been found yet.
    const std::string date = read.record.saveDate.value_or("");
    // Dates are written "YYYY-MM-DD hh:mm:ss": as texts they sort as times do.
    if (read.state == SaveSlotState::Saved && (!newestPage || date > newestDate)) {
      newestDate = date;
      // Slots count from 1 and pages from 0, hence the subtraction. With 6 slots to a page, slot 6
      // would give 5 / 6 = 0 and slot 7 would give 6 / 6 = 1.
      newestPage = (slot - 1) / SavePanel::kSlotsPerPage;
    }
  }
  return newestPage;
}

void MainUI::ShowMonsterInfo(const model::MapElementModel& monsterModel) {
  if (AbilityIntroductionPanel* panel = abilityIntroductionPanel.Get()) panel->ShowIntroduction(monsterModel);
}

// The panel opens before the story is loaded, so an unknown name leaves it open and empty, with
// its back button still there.
void MainUI::OpenStoryPanel(const std::string& name) {
  platform::SceneObject* panel = storyPanel.Get();
  if (panel == nullptr) return;
  ChangePanel(panel);
  // Called for every story, since an ordinary one has to undo the layout left by a death.
  ShowDeathButtons(name == Player::kDieStory);
  platform::SceneObject* content = panel->FindChild("Content");
  if (content == nullptr) return;
  // Removes the story shown before; otherwise the new one would be added beside it.
  QFrame::Extend::ClearChildren(*content);
  std::shared_ptr<const platform::ObjectTemplate> story = GetManager<GameConfigDataManager>().LoadStory(name);
  if (!story) return;
  const platform::AssetLoader& assets = GetScene().Runtime().Assets();
  platform::SceneLoader loader([&assets](std::string_view path) -> std::optional<std::string> {
    try {
      // The loader expects an empty optional for a scene text that cannot be read, so the asset
      // error is turned into one here. Other exceptions pass through.
      return assets.ReadText(path, platform::AssetKind::Scene);
    } catch (const platform::AssetError&) {
      return std::nullopt;
    }
  });
  loader.Instantiate(stairwise::WithStoryTextDefaults(*story), *content);
}

void MainUI::InitByConfig(const model::GlobalConfigModel& globalConfigModel) {
  if (platform::SceneObject* shop = shop_Btn.Get()) shop->SetActive(globalConfigModel.hasShopBtn);
  ShowStatusPanel(globalConfigModel);
  if (BattlePanel* panel = battlePanel.Get()) panel->InitByConfig(globalConfigModel);
}

// All the alternatives are hidden before one is chosen, so changing mods cannot leave two status
// panels showing. A topUiName that matches no child leaves them all hidden.
void MainUI::ShowStatusPanel(const model::GlobalConfigModel& globalConfigModel) {
  platform::SceneObject* panels = playerAttributesPanels.Get();
  if (panels == nullptr) return;
  QFrame::Extend::ForeachChildren(*panels, [](platform::SceneObject& panel) { panel.SetActive(false); });
  platform::SceneObject* chosen = panels->FindChild(globalConfigModel.topUiName);
  if (chosen == nullptr) return;
  chosen->SetActive(true);
  if (auto* panel = chosen->GetComponent<PlayerAttributesPanel>()) panel->InitByConfig(globalConfigModel);
}

// The floor's ban is tested before the dialogue's conditions, so a banned floor gives its own
// notice even while the shop is not open yet.
void MainUI::OpenQuickShop() {
  const model::LayerModel* floor =
      GetManager<GameConfigDataManager>().LayerModelOf(GetManager<GameRunTimeData>().playerAttributes.layer);
  if (floor != nullptr && floor->banQuickShop) {
    Notify("当前楼层无法使用");
    return;
  }
  // The dialogue's start conditions say when the shop opens (a mod may open it at an altar).
  const model::DialogStruct* shop = GetManager<DialogManager>().DialogsModel().Find("快速商店");
  // If the dialogue is not found there are no conditions to test, and StartDialog is still called
  // with its name.
  if (shop != nullptr && !GetManager<EventParser>().ParseConditions(shop->startConditions)) {
    Notify("快速商店还没有开放");
    return;
  }
  GetManager<DialogManager>().StartDialog(std::string("快速商店"));
}

void MainUI::OnUndo() {
  GetManager<GameRunTimeData>().Undo();
  // Counts the presses of the button, whether or not Undo had a step to take back.
  ++undoTime;
  // The fifteenth press makes the button unusable; EnableUndoBtn makes it usable again.
  if (undoTime == 15) SetButtonUsable("Undo_Btn", false);
}

void MainUI::EnableUndoBtn() { SetButtonUsable("Undo_Btn", true); }

// Changes only whether the button reacts; it stays visible. An unknown name, or an object without
// a button, is passed over.
void MainUI::SetButtonUsable(const char* name, bool usable) {
  platform::SceneObject* object = QFrame::Extend::RecursiveFind(Object(), name);
  if (object == nullptr) return;
  if (auto* button = object->GetComponent<platform::Button>()) button->interactable = usable;
}

// Relies on the scene's layout, where the text sits on a direct child named "Label"; if any part
// is missing the text stays as it was.
void MainUI::SetButtonLabel(const char* name, const std::string& text) {
  platform::SceneObject* object = QFrame::Extend::RecursiveFind(Object(), name);
  if (object == nullptr) return;
  platform::SceneObject* label = object->FindChild("Label");
  if (label == nullptr) return;
  if (auto* shown = label->GetComponent<platform::Text>()) shown->text = text;
}

void MainUI::ShowAudioStates() {
  AudioManager* audio = QFrame::MainGameManager::TryGetIn<AudioManager>(GetScene().Runtime());
  if (audio == nullptr) return;
  const bool effectsOn = audio->soundEffectSource.Enabled();
  const bool musicOn = audio->backgroundMusicSource.Enabled();
  if (platform::Text* label = soundSettingText.Get())
    label->text = std::string("游戏音效：") + (effectsOn ? "开" : "关");
  if (platform::Text* label = bgmSettingText.Get()) label->text = std::string("背景音乐：") + (musicOn ? "开" : "关");
  // The music button of the status strip shows the note while music plays, a cross when muted.
  platform::SceneObject* strip = GamingPanel ? GamingPanel->FindDescendant("StatusStrip") : nullptr;
  // Searched for below the strip only, so another button of the same name elsewhere keeps its
  // label.
  platform::SceneObject* button = strip != nullptr ? strip->FindChild("BGM_Btn") : nullptr;
  platform::SceneObject* icon = button != nullptr ? button->FindChild("Label") : nullptr;
  if (auto* glyph = icon != nullptr ? icon->GetComponent<platform::Text>() : nullptr) {
    glyph->text = musicOn ? "♪" : "×";
    glyph->color = musicOn ? kAccentColor : kMutedColor;
  }
}

void MainUI::ShowSettingStates() {
  // A screen shown without the settings (a menu-only scene) has nothing to show.
  SettingManager* stored = QFrame::MainGameManager::TryGetIn<SettingManager>(GetScene().Runtime());
  if (stored == nullptr) return;
  SettingManager& settings = *stored;
  auto onOff = [](bool on) { return std::string(on ? "开" : "关"); };
  // The fallback has to agree with the byDefault that RegisterEvent gives ToggleSetting for the
  // same key, here false and for HintWarning true. Otherwise the label of an untouched setting
  // would contradict what the first press does.
  SetButtonLabel("ShowDanmage_Btn", "伤害显示：" + onOff(settings.GetSettingBool("ShowDanmage", false)));
  SetButtonLabel("ShowCritical_Btn", "临界显示：" + onOff(settings.GetSettingBool("ShowCritical", false)));
  static const char* const kModeNames[] = {"展示", "跳过", "快速"};
  const std::int64_t mode = settings.GetSettingInt("SkipBattle", 0);
  // C++ keeps the sign of the dividend in a remainder, so 3 is added before the second one. A
  // stored -1 becomes (-1 + 3) % 3 = 2, and 4 becomes 1, both valid indexes.
  SetButtonLabel("SkipBattle_Btn", std::string("战斗过程：") + kModeNames[((mode % 3) + 3) % 3]);
  SetButtonLabel("HintWarning_Btn", "自动警告：" + onOff(settings.GetSettingBool("HintWarning", true)));
}

void MainUI::ToggleSetting(const std::string& key, const char* onText, const char* offText, bool byDefault) {
  SettingManager& settings = GetManager<SettingManager>();
  // For a key never stored, the default is what gets inverted: HintWarning starts as true, so its
  // first press stores "False".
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
  // Steps 0, 1, 2 and back to 0: from 2, next is 3 and the result 0. A stored -5 gives next = -4,
  // then -1 + 3 = 2, which follows the mode 1 that ShowSettingStates displays for -5.
  const int mode = static_cast<int>(((next % 3) + 3) % 3);
  GameSettingItem item;
  item.value = std::to_string(mode);
  settings.ChangeSetting("SkipBattle", item);
  // The order has to match kModeNames in ShowSettingStates, as both are indexed by the same stored
  // number.
  static const char* const kModeTexts[] = {"战斗过程：展示", "战斗过程：跳过", "战斗过程：快速"};
  Log(kModeTexts[mode]);
}

// Only makes buttons usable and never takes that back, so switching a setting off leaves its
// button free to switch it on again.
void MainUI::OnSettingChange() {
  SettingManager& settings = GetManager<SettingManager>();
  if (settings.GetSettingBool("Shop", false)) SetButtonUsable("Shop_Btn", true);
  if (settings.GetSettingBool("ShowCritical", false)) SetButtonUsable("ShowCritical_Btn", true);
  // Asks whether the key exists and not for its value, because mode 0 is a real choice and would
  // look like a setting that is off.
  if (settings.ContainsKey("SkipBattle")) SetButtonUsable("SkipBattle_Btn", true);
  ShowSettingStates();
}
