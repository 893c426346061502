// Helpers for UI tests: child objects with rectangles in one call.
#pragma once

#include <string>

#include "platform/scene_object.h"

namespace platform_test {

// A new child of `parent` with the given rectangle (layout units, pivot as a fraction).
inline platform::SceneObject& AddRectChild(platform::SceneObject& parent, std::string name, platform::Vector2 position,
                                           platform::Vector2 size, platform::Vector2 pivot = {0.5f, 0.5f}) {
  platform::SceneObject& child = parent.CreateChild(std::move(name));
  child.Rect() = {position, size, pivot};
  return child;
}

}  // namespace platform_test
