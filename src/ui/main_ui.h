// MainUI: the root component of the user interface: the message log entry point and the screen fade.
#pragma once

#include <string>

#include "framework/action.h"
#include "framework/easy_behaviour.h"
#include "platform/canvas_group.h"
#include "platform/handle.h"
#include "platform/ui/ui_text.h"

class LogPanel;

// The main screen. Every notice the game shows goes through Log; StartFade hides the screen
// behind a full-screen cover while an action runs (starting games, floor changes).
class MainUI : public QFrame::EasyBehaviour {
 public:
  // The MainUI of the current scene, inactive objects included; nullptr when there is none.
  static MainUI* Find();

  // One line in the message log; icon is a sprite asset path, empty for none. Does nothing
  // when no log panel is set.
  void Log(const std::string& text, const std::string& icon = "");

  // Fades the cover in over fadeTime, catching every tap, and fades in layerText as its
  // caption. After fadeTime + waitTime it lets taps through, runs action (when given) while
  // the screen is covered, then fades the cover out over recoverTime and the caption over
  // fadeTime. Each call is independent: a later fade takes the tweens over, and every call
  // runs its own action at its own time. Needs this object active in the hierarchy.
  void StartFade(float fadeTime, float waitTime, float recoverTime, QFrame::Action<> action, std::string layerText);

  // Fields: fadeCanvasGroup, fadeLayerShow, logPanel.
  void DescribeFields(platform::FieldVisitor& visitor) override;

  // The full-screen cover: transparent and letting taps through at rest.
  platform::Handle<platform::CanvasGroup> fadeCanvasGroup;
  // The caption shown on the cover.
  platform::Handle<platform::Text> fadeLayerShow;
  platform::Handle<LogPanel> logPanel;

 private:
  void EndFade(float fadeTime, float recoverTime, const QFrame::Action<>& action);
  void Uncover(float fadeTime, float recoverTime);
};
