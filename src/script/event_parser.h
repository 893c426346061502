// EventParser: the manager that reads and runs the event and condition scripts of a mod.
#pragma once

#include <string>
#include <vector>

#include "framework/game_manager_base.h"
#include "model/script_config.h"

class GameRunTimeData;
class GameConfigDataManager;
class MapManager;

// Runs lists of event scripts, each event as a routine of its own owned by this component, and
// evaluates lists of conditions.
class EventParser : public QFrame::GameManagerBase {
 public:
  void InitSelf() override;

  // Runs a list of event records; an absent (empty) list does nothing.
  void ParseEvents(const std::vector<model::EventConfig>& gameEventConfigs);
  // Runs a list of event texts; texts that are empty after expansion are skipped.
  void ParseEvents(const std::vector<std::string>& gameEventConfigs);
  // True when every condition of the list holds (an empty list holds).
  bool ParseConditions(const std::vector<model::ConditionConfig>& conditionConfigs);

 protected:
  GameRunTimeData* gameRunTimeData = nullptr;
  GameConfigDataManager* gameConfigDataManager = nullptr;
  MapManager* map = nullptr;
};
