// InputManager: the input gate that keeps taps off the floor while something must not be disturbed.
#pragma once

#include "framework/game_manager_base.h"
#include "framework/observable_value.h"
#include "platform/field_visitor.h"
#include "platform/handle.h"
#include "platform/scene_object.h"

// Four reasons close the gate: element fades, story mode, elements walking under a recording
// mover, and battle playback. Whenever one of them really changes, the pause panel (which
// catches every tap) is shown while any reason holds and hidden otherwise.
class InputManager : public QFrame::GameManagerBase {
 public:
  platform::Handle<platform::SceneObject> pause_Panel;
  QFrame::ObservableValue<int> FadingCount{0};
  QFrame::ObservableValue<bool> EnterStoryLine{false};
  QFrame::ObservableValue<int> MovingPawnCount{0};
  QFrame::ObservableValue<bool> IsBattling{false};

  void InitSelf() override;
  void DescribeFields(platform::FieldVisitor& visitor) override { visitor.Field("pause_Panel", pause_Panel); }

  void DetactNeedPause();
  void Pause();
  void Recover();
  // True while the pause panel is shown.
  bool IsPaused() const;

 private:
  void OnGateValueChanged(const int&, const int&) { DetactNeedPause(); }
  void OnGateFlagChanged(const bool&, const bool&) { DetactNeedPause(); }
};
