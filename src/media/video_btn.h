// VideoBtn: offers a video button in place of a locked button.
#pragma once

#include <string>

#include "framework/easy_behaviour.h"
#include "platform/handle.h"
#include "platform/ui/ui_button.h"

// While `target_Btn` is not usable, `video_Btn` is shown; clicking it starts the dialogue
// `dialogName` that explains the offer and stops the hero's walk.
class VideoBtn : public QFrame::EasyBehaviour {
 public:
  platform::Handle<platform::Button> target_Btn;
  platform::Handle<platform::Button> video_Btn;
  std::string dialogName;
  bool defaultEnable = false;

  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void Update(float deltaTime) override;
};
