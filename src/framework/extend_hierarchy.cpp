// Helpers over the scene hierarchy.
#include "framework/extend_hierarchy.h"

namespace QFrame::Extend {

void ForeachChildren(platform::SceneObject& parent, const std::function<void(platform::SceneObject&)>& action) {
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) action(parent.Child(i));
}

void ForeachChildrenInverted(platform::SceneObject& parent, const std::function<void(platform::SceneObject&)>& action) {
  for (std::size_t i = parent.ChildCount(); i > 0; --i) {
    if (i - 1 < parent.ChildCount()) action(parent.Child(i - 1));
  }
}

void ClearChildren(platform::SceneObject& parent) {
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) parent.GetScene().Destroy(parent.Child(i));
}

void SetSizeY(platform::SceneObject& rect, float y) { rect.Rect().size.y = y; }

void SetPosY(platform::SceneObject& trans, float y, bool islocal) {
  if (islocal) {
    trans.LocalTransform().position.y = y;
    return;
  }
  platform::Vector3 world = trans.WorldPosition();
  world.y = y;
  trans.SetWorldPosition(world);
}

platform::SceneObject* RecursiveFind(const platform::SceneObject& parent, std::string_view name) {
  return parent.FindDescendant(name);
}

}  // namespace QFrame::Extend
