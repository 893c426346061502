// LogPanel: the message log, a small stack of reused lines that fade away by themselves.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/canvas_group.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/scene_object.h"

// The lines are the canvas groups placed below the panel in the scene (each with a text and a
// child image named "Image" for the icon); they are collected once, hidden ones included, in
// hierarchy order, and reused, never created. A new message takes the most faded line at full
// visibility and moves it to the bottom, so the log reads downwards; every frame each visible
// line fades a little, slowly at first and faster as it fades, so a line is gone about 2.4 s
// after it was written. Lines may wrap (a text that fits its height): when the lines would be
// taller than the panel's own height, the oldest are emptied (a line whose text fits its height
// then takes no room), so the log keeps to its area.
class LogPanel : public platform::Component {
 public:
  // Shows text on the most faded line (the first collected among equals), with the icon (a
  // sprite asset path) or, when icon is empty, with its image hidden. Does nothing when the
  // scene placed no lines.
  void AddLog(const std::string& text, const std::string& icon = "");

  // Every line invisible and emptied: a new game starts with an empty log.
  void Clear();

  // The fade of one frame: value − deltaTime × ((1 − value) + 0.1), never below 0.
  static float Faded(float value, float deltaTime);

  // The log lines in the order they were collected.
  std::vector<platform::Handle<platform::CanvasGroup>> logItems;

 protected:
  void Start() override;
  void Update(float deltaTime) override;

 private:
  void CollectItems();
  void KeepWithinHeight(platform::SceneObject& column, const platform::SceneObject& newest);
  bool collected_ = false;
  std::optional<float> height_;
};
