// GameProcessManager: starting a mod's game, loading a save into the running game, winning and losing.
#pragma once

#include <string>

#include "framework/game_manager_base.h"
#include "platform/routine.h"
#include "state/save_data_model.h"

class GameConfigDataManager;
class GameRunTimeData;

class GameProcessManager : public QFrame::GameManagerBase {
 public:
  // Caches its peers and connects the live state's hooks: undo and redo load through LoadGame,
  // its notices go to the message log and its sounds to the audio manager.
  void InitSelf() override;

  // A new game of the mod: its records (loaded unless already), no undo history, its initial
  // state, the main screen and settings for it, the hero, its start events, then its floor.
  void StartGame(const std::string& modName);
  // Makes the record the running game and shows the hero's floor, without fade or save.
  void LoadGame(SaveDataModel saveData);
  // Back to the start menu with "恭喜你通关游戏！" / "你死了...".
  void WinGame();
  void LoseGame();

 private:
  // The floor change to the hero's current floor and cell, without fade or automatic save.
  void EnterHeroFloor();
  // What the game before left behind: the save panel's page, the help overlay, the changes last told.
  void ForgetLastGamesScreen();
  void EndGame(const char* logLine);

  // Peers cached at initialisation, as raw pointers on purpose: they are managers of this
  // component's own scene, which live as long as the scene, and the scene frees no component's
  // memory before every component of a teardown is destroyed, so these cannot dangle.
  GameConfigDataManager* gameConfigDataManager = nullptr;
  GameRunTimeData* gameRunTimeData = nullptr;
};
