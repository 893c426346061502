// UiViewManager: fits the view to the screen and gives the managers the main screen.
#pragma once

#include <string>

#include "framework/game_manager_base.h"
#include "model/global_config_model.h"
#include "platform/field_visitor.h"
#include "platform/handle.h"

class MainUI;

class UiViewManager : public QFrame::GameManagerBase {
 public:
  // The main camera's orthographic size and the main screen's scale for a screen size.
  struct ViewSize {
    float orthographicSize;
    float mainScreenScale;
  };
  static ViewSize ComputeViewSize(float screenWidth, float screenHeight);

  platform::Handle<MainUI> mainUI;

  // Fits the main camera and the main screen to the main camera's screen size, once.
  void InitSelf() override;
  void DescribeFields(platform::FieldVisitor& visitor) override;

  void OpenStoryPanel(const std::string& name);
  void InitByConfig(const model::GlobalConfigModel& globalConfigModel);
  void Log(const std::string& text, const std::string& icon = "");

 private:
  void SetGameViewSize();
};
