// The element kinds: what each adds to the element initialisation and fade-out.
#include "map/map_element_kinds.h"

#include "framework/extend_hierarchy.h"
#include "map/map_manager.h"
#include "map/me_motor.h"
#include "platform/scene_object.h"

#if __has_include("battle/battle_canvas.h")
#include "battle/battle_canvas.h"
// Defined only when the battle canvas header exists. Without it, the code below leaves
// battleCanvas untouched and the monster works without a preview.
#define STAIRWISE_HAS_BATTLE_CANVAS 1
#endif

namespace {

constexpr const char* kPreviewObjectName = "BattleCanvas";

}  // namespace

void Monster::Init(ElementRecord record, platform::Vector2Int pos) {
  MapElement::Init(std::move(record), pos);
#ifdef STAIRWISE_HAS_BATTLE_CANVAS
  // The search ends at the first child that yields a canvas. When Init runs again on the same
  // monster, a handle that is still filled skips the search.
  for (std::size_t i = 0; i < Object().ChildCount() && !battleCanvas; ++i) {
    battleCanvas.Reset(Object().Child(i).GetComponentInChildren<BattleCanvas>(true));
  }
  if (BattleCanvas* preview = battleCanvas.Get()) preview->Init();
#endif
  if (motor) motor->Init();
}

bool Monster::CanReinit(const ElementRecord& record, platform::Vector2Int pos) const {
  if (!MapElement::CanReinit(record, pos)) return false;
#ifdef STAIRWISE_HAS_BATTLE_CANVAS
  if (const BattleCanvas* preview = battleCanvas.Get(); preview != nullptr && !preview->InitSetsColour()) return false;
#endif
  return true;
}

void Monster::FadeClean(QFrame::Action<> callBack) {
  // The search for the preview starts at the canvas's own object when it is known, and otherwise
  // at the monster, so a preview found only by its object name is hidden as well.
  platform::SceneObject* previewRoot = &Object();
#ifdef STAIRWISE_HAS_BATTLE_CANVAS
  if (BattleCanvas* preview = battleCanvas.Get()) previewRoot = &preview->Object();
#endif
  if (platform::SceneObject* shown = QFrame::Extend::RecursiveFind(*previewRoot, kPreviewObjectName)) {
    shown->SetActive(false);
  }
  MapElement::FadeClean(std::move(callBack));
}

void Npc::Init(ElementRecord record, platform::Vector2Int pos) {
  MapElement::Init(std::move(record), pos);
  if (motor) motor->Init();
}

void Effect::Init(ElementRecord record, platform::Vector2Int pos) {
  MapElement::Init(std::move(record), pos);
  const model::EffectAttributes effect = model->effectAttributes;
  // Taken before CleanME, which may destroy this element before it returns; afterwards only the
  // handle can tell whether members may still be used.
  const platform::Handle<MapElement> self(this);
  map->CleanME(*this, MapManager::ChangeType::Anim, false, effect.interval);
  // Removing can be immediate (nothing to play), and then there is nothing left to scale.
  if (!self) return;
  platform::Vector3& scale = Object().LocalTransform().scale;
  // The scale is multiplied in place, so a second Init on the same object would scale it twice.
  // CanReinit rules that out by refusing records of type Effect.
  scale = scale * effect.scale;
}
