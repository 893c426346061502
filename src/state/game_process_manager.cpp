// GameProcessManager: the life of a game, in the order the managers need.
#include "state/game_process_manager.h"

#include <exception>

#include <fmt/format.h>

#include "map/map_manager.h"
#include "map/me_factory.h"
#include "media/audio_manager.h"
#include "model/const_game_data.h"
#include "platform/diagnostic_log.h"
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
  gameRunTimeData->noticeLine = [this](std::string_view text) {
    if (MainUI* mainUI = MainUI::FindIn(GetScene().Runtime())) mainUI->Notify(std::string(text));
  };
  gameRunTimeData->playSound = [this](std::string_view path) {
    Get<AudioManager>().PlaySoundEffect(std::string(path), 1.0f);
  };
}

void GameProcessManager::PrepareGame(const std::string& modName, SaveDataModel initial) {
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
