// StoryPanel and StoryEvent: the story scene's events, run by the story panel's back button.
#include "dialogue/story_panel.h"

#include <string>

#include "dialogue/dialogue_calls.h"
#include "platform/field_visitor.h"

void StoryEvent::DescribeFields(platform::FieldVisitor& visitor) {
  std::vector<std::string> texts;
  texts.reserve(storyGameEvent.size());
  for (const model::EventConfig& event : storyGameEvent) texts.push_back(event.args);
  visitor.Field("storyGameEvent", texts);
  storyGameEvent.clear();
  for (std::string& text : texts) storyGameEvent.push_back(model::EventConfig{std::move(text)});
}

void StoryPanel::OnBackClick() {
  // Hidden objects count: the main screen may close the panel before this handler runs.
  if (const StoryEvent* story = Object().GetComponentInChildren<StoryEvent>(true)) {
    stairwise::dialogue::RunEvents(GetScene().Runtime(), story->storyGameEvent);
  }
}

void StoryPanel::OnEnable() {
  if (backBound_) return;
  backBound_ = true;
  if (platform::Button* button = backBtn.Get()) {
    KeepConnection(button->onClick.Connect([this] { OnBackClick(); }));
  }
}

void StoryPanel::DescribeFields(platform::FieldVisitor& visitor) { visitor.Field("backBtn", backBtn); }
