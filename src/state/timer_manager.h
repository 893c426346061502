// TimerManager: delayed actions that must outlive the object that asked for them.
#pragma once

#include "framework/game_manager_base.h"

// Its routines belong to a manager that lives as long as the scene, so a delay started here is
// not cut short when a panel closes or an element is destroyed.
class TimerManager : public QFrame::GameManagerBase {
 public:
  void StartDelay(float t, QFrame::Action<> action) { Delay(t, std::move(action)); }
};
