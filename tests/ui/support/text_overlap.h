// The texts of a part of the screen that share screen space: a layout fault a player sees as two
// words run into each other.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/scene_object.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_text.h"

namespace ui_test {

// Every pair of shown, non-empty texts below `root` whose rectangles on the canvas overlap, as
// "parent/name and parent/name"; `shownCount` receives how many texts were looked at.
inline std::vector<std::string> OverlappingTexts(platform::SceneObject& root, const platform::Canvas& canvas,
                                                 std::size_t& shownCount) {
  std::vector<platform::Text*> texts;
  root.CollectComponents(texts);
  std::vector<std::pair<std::string, platform::ScreenRect>> shown;
  for (platform::Text* text : texts) {
    if (!text->Object().ActiveInHierarchy() || text->text.empty()) continue;
    const platform::SceneObject* parent = text->Object().Parent();
    shown.emplace_back((parent != nullptr ? parent->Name() + "/" : "") + text->Object().Name(),
                       canvas.BoundsOf(text->Object()));
  }
  shownCount = shown.size();
  std::vector<std::string> overlaps;
  for (std::size_t a = 0; a < shown.size(); ++a) {
    for (std::size_t b = a + 1; b < shown.size(); ++b) {
      const platform::ScreenRect& first = shown[a].second;
      const platform::ScreenRect& second = shown[b].second;
      const bool apart = first.Max().x <= second.min.x || second.Max().x <= first.min.x ||
                         first.Max().y <= second.min.y || second.Max().y <= first.min.y;
      if (!apart) overlaps.push_back(shown[a].first + " and " + shown[b].first);
    }
  }
  return overlaps;
}

}  // namespace ui_test
