// GameProcessManager: the life of a game, in the order the managers need.
#include "state/game_process_manager.h"

#include "map/map_manager.h"
#include "map/me_factory.h"
#include "media/audio_manager.h"
#include "script/event_parser.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "state/setting_manager.h"
#include "state/ui_view_manager.h"
#include "ui/main_ui.h"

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
  gameConfigDataManager->ChangeMod(modName);
  gameRunTimeData->CleanAutoList();
  gameRunTimeData->SetData(gameConfigDataManager->GetRunTiimeDataByConfig());
  if (gameConfigDataManager->globalConfigModel) {
    Get<UiViewManager>().InitByConfig(*gameConfigDataManager->globalConfigModel);
  }
  Get<SettingManager>().InitSettings();
  Get<MEFactory>().GeneratePlayer();
  if (gameConfigDataManager->globalConfigModel) {
    const std::string record = modName + " (its global record)";
    Get<EventParser>().ParseEvents(gameConfigDataManager->globalConfigModel->onGameStart, {record, "onGameStart"});
  }
  // Read only now: start events that move the hero before their first wait decide the floor.
  EnterHeroFloor();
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
