// Helpers over the scene hierarchy.
#include "framework/extend_hierarchy.h"

namespace QFrame::Extend {

// Every walk goes through the scene object's guarded one: a change to the children during it is
// an error that names both objects, instead of a skipped or repeated child.
void ForeachChildren(platform::SceneObject& parent, const std::function<void(platform::SceneObject&)>& action) {
  parent.ForEachChild(action);
}

void ForeachChildrenInverted(platform::SceneObject& parent, const std::function<void(platform::SceneObject&)>& action) {
  parent.ForEachChild(action, platform::SceneObject::WalkOrder::LastToFirst);
}

void ClearChildren(platform::SceneObject& parent) {
  platform::Scene& scene = parent.GetScene();
  parent.ForEachChild([&scene](platform::SceneObject& child) { scene.Destroy(child); });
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
