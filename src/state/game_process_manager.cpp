// GameProcessManager: the life of a game, in the order the managers need.
#include "state/game_process_manager.h"

#include <exception>

#include <fmt/format.h>

#include "dialogue/dialog_manager.h"
#include "dialogue/dialog_panel.h"
#include "map/map_manager.h"
#include "map/me_factory.h"
#include "media/audio_manager.h"
#include "media/reward_video_card.h"
#include "model/const_game_data.h"
#include "platform/diagnostic_log.h"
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
  gameRunTimeData->noticeLine = [this](std::string_view text) {
    if (MainUI* mainUI = MainUI::FindIn(GetScene().Runtime())) mainUI->Notify(std::string(text));
  };
  gameRunTimeData->playSound = [this](std::string_view path) {
    Get<AudioManager>().PlaySoundEffect(std::string(path), 1.0f);
  };
}

void GameProcessManager::PrepareGame(const std::string& modName, SaveDataModel initial) {
  ForgetLastGamesScreen();
  gameConfigDataManager->ChangeMod(modName);
  gameRunTimeData->CleanAutoList();
  gameRunTimeData->SetData(std::move(initial));
  if (gameConfigDataManager->globalConfigModel) {
    Get<UiViewManager>().InitByConfig(*gameConfigDataManager->globalConfigModel);
  }
  Get<SettingManager>().InitSettings();
  Get<MEFactory>().GeneratePlayer();
}

void GameProcessManager::ContinueGame(const std::string& modName, SaveDataModel saveData) {
  PrepareGame(modName, std::move(saveData));
  EnterHeroFloor();
}

void GameProcessManager::StartGame(const std::string& modName) {
  gameConfigDataManager->ChangeMod(modName);
  PrepareGame(modName, gameConfigDataManager->GetRunTiimeDataByConfig());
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

bool GameProcessManager::LoadGame(SaveDataModel saveData) {
  if (const std::string problem = SaveProblem(saveData); !problem.empty()) {
    platform::DiagnosticLog::ErrorFormat("the save cannot be loaded: {}", problem);
    return false;
  }
  gameRunTimeData->SetData(std::move(saveData));
  if (MainUI* mainUI = MainUI::FindIn(GetScene().Runtime())) mainUI->HideStory();
  EnterHeroFloor();
  return true;
}

std::string GameProcessManager::SaveProblem(const SaveDataModel& saveData) const {
  SaveDataModel::FloorTable floors;
  try {
    floors = saveData.ConvertMapDatasToIntKeys();
  } catch (const std::exception& error) {
    return fmt::format("its floor names cannot be read: {}", error.what());
  }
  const model::PlayerAttributes& hero = saveData.playerAttributes;
  const std::string& mod = gameConfigDataManager->currentModName;
  if (gameConfigDataManager->LayerModelOf(hero.layer) == nullptr) {
    return fmt::format("the hero is on floor {}, which mod {} does not have", hero.layer, mod);
  }
  if (floors.Find(hero.layer) == nullptr) return fmt::format("it holds no data of the hero's floor {}", hero.layer);
  constexpr int kSize = model::ConstGameData::mapSize;
  if (hero.cellPos.x < 0 || hero.cellPos.x >= kSize || hero.cellPos.y < 0 || hero.cellPos.y >= kSize) {
    return fmt::format("the hero stands on ({}, {}), off the floor (cells are 0 to {})", hero.cellPos.x, hero.cellPos.y,
                       kSize - 1);
  }
  if (hero.hp <= 0) return fmt::format("the hero has {} hp: a game that was lost", hero.hp);
  for (const auto& [number, floor] : floors) {
    if (!floor || floor->size() != model::ConstGameData::mapCellCount) {
      return fmt::format("floor {} has {} cells, not {}", number, floor ? floor->size() : 0,
                         model::ConstGameData::mapCellCount);
    }
    for (std::size_t cell = 0; cell < floor->size(); ++cell) {
      const std::int32_t index = (*floor)[cell];
      if (index == 0 || gameConfigDataManager->GetElementByIndex(index) != nullptr) continue;
      return fmt::format("floor {} holds tileIndex {} at ({}, {}), which no element of mod {} has", number, index,
                         cell / kSize, cell % kSize, mod);
    }
  }
  return "";
}

void GameProcessManager::EnterHeroFloor() {
  const model::PlayerAttributes& hero = gameRunTimeData->playerAttributes;
  // The state must be set before this, as floor and cell come from it. ChangeLayer gives a
  // routine, which StartRoutine runs.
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
