// StoryPanel and StoryEvent: the panel that shows a story scene, and the events a story scene runs on leaving.
#pragma once

#include <vector>

#include "framework/easy_behaviour.h"
#include "model/script_config.h"
#include "platform/handle.h"
#include "platform/ui/ui_button.h"

// The component a story scene template carries to say what happens when the player leaves it.
class StoryEvent : public QFrame::EasyBehaviour {
 public:
  std::vector<model::EventConfig> storyGameEvent;

  // Fields: storyGameEvent, a list of event texts (each the JSON text of one event).
  void DescribeFields(platform::FieldVisitor& visitor) override;
};

// The story panel. The main screen opens it (MainUI::OpenStoryPanel puts a fresh copy of the
// story scene under the panel's child "Content"); its back button runs the storyGameEvent of
// the first StoryEvent found below the panel, depth first, hidden objects included, or nothing
// when the story has none. Closing the panel is the main screen's panel handling: a back
// button named "BackToGame_Btn" also gets the main screen's ClosePanel.
class StoryPanel : public QFrame::EasyBehaviour {
 public:
  platform::Handle<platform::Button> backBtn;

  // The back button's click.
  void OnBackClick();

  // Fields: backBtn.
  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  // The first time the panel is enabled, OnBackClick is bound to backBtn.
  void OnEnable() override;

 private:
  bool backBound_ = false;
};
