// GameProcessManager: the life of a game, in the order the managers need.
#include "state/game_process_manager.h"

#include "dialogue/dialog_manager.h"
#include "dialogue/dialog_panel.h"
#include "map/map_manager.h"
#include "map/me_factory.h"
#include "media/audio_manager.h"
#include "media/reward_video_card.h"
#include "platform/ui/scroll_view.h"
#include "script/event_parser.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "state/setting_manager.h"
#include "state/ui_view_manager.h"
#include "ui/hand_book.h"
#include "ui/keyboard_shortcuts.h"
#include "ui/main_ui.h"
#include "ui/save_panel.h"

void GameProcessManager::InitSelf() {
  GameManagerBase::InitSelf();
  gameConfigDataManager = &Get<GameConfigDataManager>();
  gameRunTimeData = &Get<GameRunTimeData>();
  gameRunTimeData->loadGame = [this](SaveDataModel saveData) { LoadGame(std::move(saveData)); };
  gameRunTimeData->logLine = [this](std::string_view text) {
    if (MainUI* mainUI = MainUI::FindIn(GetScene().Runtime())) mainUI->Log(std::string(text));
  };
  gameRunTimeData->playSound = [this](std::string_view path) {
    Get<AudioManager>().PlaySoundEffect(std::string(path), 1.0f);
  };
}

void GameProcessManager::StartGame(const std::string& modName) {
  ForgetLastGamesScreen();
  gameConfigDataManager->ChangeMod(modName);
  gameRunTimeData->CleanAutoList();
  gameRunTimeData->SetData(gameConfigDataManager->GetRunTiimeDataByConfig());
  if (gameConfigDataManager->globalConfigModel) {
    Get<UiViewManager>().InitByConfig(*gameConfigDataManager->globalConfigModel);
  }
  Get<SettingManager>().InitSettings();
  Get<MEFactory>().GeneratePlayer();
  if (gameConfigDataManager->globalConfigModel) {
    Get<EventParser>().ParseEvents(gameConfigDataManager->globalConfigModel->onGameStart);
  }
  // Read only now: start events that move the hero before their first wait decide the floor.
  EnterHeroFloor();
}

void GameProcessManager::ForgetLastGamesScreen() {
  // What the status strip and the floor's watchers last heard of is the game before's: the new
  // game's first frame tells them again, as it does in a fresh start.
  gameRunTimeData->previousPlayerAttributesCode = 0;
  Get<MapManager>().lastHash = MapManager::kEmptyHash;
  // An advert (or a dialogue) left open when the game went home is not the new game's: its
  // reward would land in this one.
  if (auto* advert = GetScene().FindFirstComponent<RewardVideoCard>(true);
      advert != nullptr && advert->Object().ActiveSelf())
    advert->Dismiss();
  if (DialogPanel* dialogue = Get<DialogManager>().dialogPanel.Get();
      dialogue != nullptr && dialogue->Object().ActiveSelf())
    Get<DialogManager>().EndDialog();
  MainUI* mainUI = MainUI::FindIn(GetScene().Runtime());
  if (mainUI == nullptr) return;
  // A new game shows no panel, no monster's abilities, no help and the save panel's first page,
  // as a fresh start of the game does (and as its replay does). Going home closes only the panel
  // opened last.
  for (platform::SceneObject* panel :
       {mainUI->inventory_Panel.Get(), mainUI->handBook_Panel.Get(), mainUI->save_Panel.Get(), mainUI->jump_Panel.Get(),
        mainUI->setting_Panel.Get(), mainUI->storyPanel.Get()}) {
    if (panel != nullptr) panel->SetActive(false);
  }
  if (AbilityIntroductionPanel* abilities = mainUI->abilityIntroductionPanel.Get())
    abilities->Object().SetActive(false);
  if (SavePanel* savePanel = mainUI->savePanel.Get()) savePanel->ShowPage(0);
  // Lists open at their start (the inventory's too, scrolled in the game before).
  std::vector<platform::ScrollView*> lists;
  mainUI->Object().CollectComponents(lists);
  for (platform::ScrollView* list : lists) list->ScrollTo(0.0f);
  // The undo budget is a game's: the game before may have spent it.
  mainUI->undoTime = 0;
  mainUI->EnableUndoBtn();
  if (platform::SceneObject* help = mainUI->Object().FindDescendant(KeyboardShortcuts::kHelpPanel))
    help->SetActive(false);
}

void GameProcessManager::LoadGame(SaveDataModel saveData) {
  gameRunTimeData->SetData(std::move(saveData));
  EnterHeroFloor();
}

void GameProcessManager::EnterHeroFloor() {
  const model::PlayerAttributes& hero = gameRunTimeData->playerAttributes;
  StartRoutine(Get<MapManager>().ChangeLayer(hero.layer, hero.cellPos, false, false));
}

void GameProcessManager::WinGame() { EndGame("恭喜你通关游戏！"); }

void GameProcessManager::LoseGame() { EndGame("你死了..."); }

void GameProcessManager::EndGame(const char* logLine) {
  MainUI* mainUI = MainUI::FindIn(GetScene().Runtime());
  if (mainUI == nullptr) return;
  mainUI->Home();
  mainUI->Log(logLine);
}
