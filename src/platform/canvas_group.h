// The canvas group: transparency, tap catching and interactivity shared by a UI object and everything below it.
#pragma once

#include "platform/component.h"

namespace platform {

// Settings that apply to the group's object and all its descendants: their drawn alpha is
// multiplied by `alpha`; with blocksRaycasts false none of them catches taps (taps pass
// through to whatever lies below); with interactable false their controls do not respond.
// Nested groups combine. A disabled group has no effect.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  bool interactable = true;

  // The product of the alphas of the enabled groups on the object and its ancestors.
  static float EffectiveAlpha(const SceneObject& object);
  // False when an enabled group on the object or an ancestor lets taps through.
  static bool CatchesTaps(const SceneObject& object);
  // False when an enabled group on the object or an ancestor is not interactable.
  static bool IsInteractable(const SceneObject& object);

  void DescribeFields(FieldVisitor& visitor) override;
};

}  // namespace platform
