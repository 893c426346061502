// InputManager: re-testing the gate on every real change of its four values.
#include "framework/input_manager.h"

void InputManager::InitSelf() {
  GameManagerBase::InitSelf();
  // Counts and flags need separate handlers only because their argument types differ; both ignore
  // the arguments and run the same test.
  KeepConnection(FadingCount.ConnectOnValueChanged({this, &InputManager::OnGateValueChanged}));
  KeepConnection(EnterStoryLine.ConnectOnValueChanged({this, &InputManager::OnGateFlagChanged}));
  KeepConnection(MovingPawnCount.ConnectOnValueChanged({this, &InputManager::OnGateValueChanged}));
  KeepConnection(IsBattling.ConnectOnValueChanged({this, &InputManager::OnGateFlagChanged}));
}

void InputManager::DetactNeedPause() {
  // All four values are read again whichever one changed, so a fade ending during a battle leaves
  // the panel shown.
  if (FadingCount.Value() > 0 || EnterStoryLine.Value() || MovingPawnCount.Value() > 0 || IsBattling.Value()) {
    Pause();
  } else {
    Recover();
  }
}

void InputManager::Pause() {
  if (platform::SceneObject* panel = pause_Panel.Get()) panel->SetActive(true);
}

void InputManager::Recover() {
  if (platform::SceneObject* panel = pause_Panel.Get()) panel->SetActive(false);
}

// Reads the panel's own active flag, not the four values; without a panel it is false even while a
// reason holds.
bool InputManager::IsPaused() const {
  const platform::SceneObject* panel = pause_Panel.Get();
  return panel != nullptr && panel->ActiveSelf();
}
