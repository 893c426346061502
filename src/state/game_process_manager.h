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
  // Resumes a game of the mod from a record (its automatic slot): the mod, screen and settings
  // as StartGame, no start events, the record's hero, floors and flags, then the hero's floor.
  // The caller checks the record with SaveProblem first.
  void ContinueGame(const std::string& modName, SaveDataModel saveData);
  // Makes the record the running game and shows the hero's floor, without fade or save. A
  // record that SaveProblem refuses changes nothing of the live game: false, with an error
  // line in the diagnostic log.
  bool LoadGame(SaveDataModel saveData);
  // Why the record cannot be the running game of the loaded mod, or "" when it can: the
  // hero's floor is not one of the mod's or not in the record, the hero stands off the floor
  // or has no hp left, or a floor's data is not mapSize × mapSize cells of elements the mod
  // knows (0 for an empty cell).
  std::string SaveProblem(const SaveDataModel& saveData) const;
  // Back to the start menu with "恭喜你通关游戏！" / "你死了...".
  void WinGame();
  void LoseGame();

 private:
  // The floor change to the hero's current floor and cell, without fade or automatic save.
  void EnterHeroFloor();
  // The mod loaded and the screen and settings made for it, around the live state from `initial`.
  void PrepareGame(const std::string& modName, SaveDataModel initial);
  // What the game before left behind: the save panel's page, the help overlay, the changes last told.
  void ForgetLastGamesScreen();
  void EndGame(const char* logLine);

  // Peers cached at initialisation, as raw pointers on purpose: they are managers of this
  // component's own scene, which live as long as the scene, and the scene frees no component's
  // memory before every component of a teardown is destroyed, so these cannot dangle.
  GameConfigDataManager* gameConfigDataManager = nullptr;
  GameRunTimeData* gameRunTimeData = nullptr;
};
