// LogPanel: collecting the lines, writing a message on the most faded one, and the per-frame fade.
#include "ui/log_panel.h"

#include <algorithm>

#include "framework/extend_grid.h"
#include "platform/diagnostic_log.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/vertical_layout.h"

using platform::CanvasGroup;
using platform::SceneObject;

namespace {

void ShowIcon(SceneObject& line, const std::string& icon) {
  SceneObject* holder = line.FindChild("Image");
  if (holder == nullptr) return;
  if (!icon.empty()) {
    if (auto* image = holder->GetComponent<platform::Image>()) image->SetSprite(icon);
  }
  holder->SetActive(!icon.empty());
}

}  // namespace

void LogPanel::AddLog(const std::string& text, const std::string& icon) {
  CollectItems();
  std::vector<CanvasGroup*> lines;
  for (const auto& item : logItems) {
    if (CanvasGroup* line = item.Get()) lines.push_back(line);
  }
  if (lines.empty()) {
    platform::DiagnosticLog::InfoFormat("LogPanel: no line to show '{}'", text);
    return;
  }
  CanvasGroup& line = *QFrame::Extend::MinBy(lines, [](const CanvasGroup* group) { return group->alpha; });
  line.alpha = 1.0f;
  SceneObject& lineObject = line.Object();
  if (auto* lineText = lineObject.GetComponentInChildren<platform::Text>(true)) lineText->text = text;
  platform::RebuildLayoutImmediate(lineObject);
  ShowIcon(lineObject, icon);
  // The newest line is the last: the log reads downwards, oldest first.
  lineObject.SetAsLastSibling();
  if (SceneObject* column = lineObject.Parent()) KeepWithinHeight(*column, lineObject);
}

void LogPanel::KeepWithinHeight(SceneObject& column, const SceneObject& newest) {
  // Layouts are arranged only when rebuilt: the column must see the line's new place now.
  platform::RebuildLayoutImmediate(column);
  auto* layout = column.GetComponent<platform::VerticalLayoutGroup>();
  if (layout == nullptr || !height_) return;
  // Wrapped lines take more room: the oldest make way rather than spill out of the log's area.
  for (std::size_t i = 0; i < column.ChildCount() && layout->PreferredHeight() > *height_; ++i) {
    SceneObject& oldest = column.Child(i);
    if (&oldest == &newest) continue;
    // An emptied line that fits its text takes no room; it is the first to be reused.
    if (auto* group = oldest.GetComponent<CanvasGroup>()) group->alpha = 0.0f;
    if (auto* text = oldest.GetComponentInChildren<platform::Text>(true)) text->text.clear();
    platform::RebuildLayoutImmediate(oldest);
    platform::RebuildLayoutImmediate(column);
  }
}

void LogPanel::Clear() {
  CollectItems();
  for (const auto& item : logItems) {
    CanvasGroup* line = item.Get();
    if (line == nullptr) continue;
    line->alpha = 0.0f;
    if (auto* lineText = line->Object().GetComponentInChildren<platform::Text>(true)) lineText->text.clear();
  }
}

float LogPanel::Faded(float value, float deltaTime) {
  return std::max(0.0f, value - deltaTime * ((1.0f - value) + 0.1f));
}

void LogPanel::Start() { CollectItems(); }

void LogPanel::Update(float deltaTime) {
  for (const auto& item : logItems) {
    CanvasGroup* line = item.Get();
    if (line != nullptr && line->alpha > 0.0f) line->alpha = Faded(line->alpha, deltaTime);
  }
}

void LogPanel::CollectItems() {
  if (collected_) return;
  collected_ = true;
  if (Object().HasRect()) height_ = Object().Rect().size.y;
  std::vector<CanvasGroup*> groups;
  Object().CollectComponents(groups);
  for (CanvasGroup* group : groups) {
    // A group on the panel's own object shades the whole panel; it is not a line.
    if (&group->Object() != &Object()) logItems.emplace_back(group);
  }
}
