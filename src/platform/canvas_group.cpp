// The canvas group: combining the groups of an object's ancestry.
#include "platform/canvas_group.h"

#include "platform/field_visitor.h"
#include "platform/scene_object.h"

namespace platform {
namespace {

// Calls `visit` with each enabled group of the object and its ancestors, nearest first, until
// it returns false.
template <typename Visit>
void ForEachGroup(const SceneObject& object, Visit visit) {
  for (const SceneObject* current = &object; current != nullptr; current = current->Parent()) {
    for (const auto& component : current->Components()) {
      auto* group = ComponentCast<const CanvasGroup>(component.get());
      if (group == nullptr || !group->Enabled() || group->IsDestroyed()) continue;
      if (!visit(*group)) return;
    }
  }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& group) {
    alpha *= group.alpha;
    return true;
  });
  return alpha;
}

bool CanvasGroup::CatchesTaps(const SceneObject& object) {
  bool catches = true;
  ForEachGroup(object, [&](const CanvasGroup& group) {
    catches = group.blocksRaycasts;
    return catches;
  });
  return catches;
}

bool CanvasGroup::IsInteractable(const SceneObject& object) {
  bool interactable = true;
  ForEachGroup(object, [&](const CanvasGroup& group) {
    interactable = group.interactable;
    return interactable;
  });
  return interactable;
}

void CanvasGroup::DescribeFields(FieldVisitor& visitor) {
  visitor.Field("alpha", alpha);
  visitor.Field("blocksRaycasts", blocksRaycasts);
  visitor.Field("interactable", interactable);
}

}  // namespace platform
