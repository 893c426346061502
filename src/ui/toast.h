// Toast: a short notice shown above every panel and dialogue for long enough to read.
#pragma once

#include <string>

#include "platform/canvas_group.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui/ui_text.h"

// The toast's object stays active; its child box (a canvas group holding the text) is shown
// while a notice is up. A new notice replaces the one shown and starts its time again. The box
// grows with the text's lines and fades out over its last kFadeSeconds. It never catches taps.
class Toast : public platform::Component {
 public:
  static constexpr float kMinSeconds = 2.0f;
  static constexpr float kSecondsPerCharacter = 0.12f;
  static constexpr float kMaxSeconds = 5.0f;
  static constexpr float kFadeSeconds = 0.3f;

  // How long a notice stays up: 2 s, longer for long lines (by its characters), at most 5 s.
  static float SecondsFor(const std::string& text);

  void Show(const std::string& text);
  // The notice shown now; empty when none is.
  std::string ShownText() const;

  void DescribeFields(platform::FieldVisitor& visitor) override;

  platform::Handle<platform::CanvasGroup> box;
  platform::Handle<platform::Text> text;

 protected:
  void Update(float deltaTime) override;

 private:
  void FitBox();
  float remaining_ = 0.0f;
};
