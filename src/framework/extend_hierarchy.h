// Helpers over the scene hierarchy: walking children, finding by name, sizes and positions.
#pragma once

#include <functional>
#include <string_view>

#include "platform/scene.h"
#include "platform/scene_object.h"

namespace QFrame::Extend {

// Calls the action on each direct child, first to last. Changing the parent's children during the
// walk is an error (std::logic_error naming both objects): destroy with Scene::Destroy.
void ForeachChildren(platform::SceneObject& parent, const std::function<void(platform::SceneObject&)>& action);

// Calls the action on every T of the parent and all its descendants, inactive ones included, depth first.
template <typename T>
void ForeachChildren(platform::SceneObject& parent, const std::function<void(T&)>& action) {
  std::vector<T*> found;
  parent.CollectComponents(found);
  for (T* component : found) action(*component);
}

// Calls the action on each direct child, last to first, under the same guard.
void ForeachChildrenInverted(platform::SceneObject& parent, const std::function<void(platform::SceneObject&)>& action);

// Destroys every direct child at the end of the frame.
void ClearChildren(platform::SceneObject& parent);

// Sets the height of a user-interface rectangle, keeping its width.
void SetSizeY(platform::SceneObject& rect, float y);

// Sets the y of the local (islocal) or world position, keeping x and z.
void SetPosY(platform::SceneObject& trans, float y, bool islocal);

// Depth first, pre-order: each child is compared before its subtree; nullptr when absent.
platform::SceneObject* RecursiveFind(const platform::SceneObject& parent, std::string_view name);

}  // namespace QFrame::Extend
