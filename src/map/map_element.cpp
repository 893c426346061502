// MapElement: initialisation from the record, the scripts it runs and its fades.
#include "map/map_element.h"

#include "framework/input_manager.h"
#include "map/map_manager.h"
#include "map/me_animator.h"
#include "map/me_motor.h"
#include "platform/color_tweens.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/sprite_renderer.h"
#include "script/event_parser.h"
#include "state/game_run_time_data.h"

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr platform::Color kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr platform::Color kClearWhite{1.0f, 1.0f, 1.0f, 0.0f};

void AddToFadingCount(const platform::Handle<InputManager>& gate, int delta) {
  if (InputManager* manager = gate.Get()) manager->FadingCount.SetValue(manager->FadingCount.Value() + delta);
}

}  // namespace

void MapElement::Init(ElementRecord record, platform::Vector2Int pos) {
  model = std::move(record);
  eventParser = &GetManager<EventParser>();
  gameRunTimeData = &GetManager<GameRunTimeData>();
  gameConfigDataManager = &GetManager<GameConfigDataManager>();
  map = &GetManager<MapManager>();
  spriteRenderer.Reset(Object().GetComponent<platform::SpriteRenderer>());
  animator.Reset(Object().GetComponent<MEAnimator>());
  motor.Reset(Object().GetComponent<MEMotor>());

  cellPosition = pos;
  // The hero has no record and stops here, with its managers, components and cell set but its
  // place, name and sprite untouched.
  if (!this->model) return;

  map->SetPosInMap(*this, pos);
  Object().SetName(this->model->tileID);
  if (platform::SpriteRenderer* renderer = spriteRenderer.Get()) {
    renderer->SetSprite(this->model->icon);
    renderer->color = {1.0f, 1.0f, 1.0f, this->model->showAlpha};
  }
  TurnByToward(this->model->toward);
  if (this->model->animSprites.size() >= 2 && animator) {
    animator->SetAnim(this->model->animSprites, true, true);
    animator->Play({});
  }
}

bool MapElement::CanReinit(const ElementRecord& record, platform::Vector2Int pos) const {
  if (!record || model != record || cellPosition != pos || IsDestroyed() || Object().IsDestroyPending()) return false;
  if (!Object().ActiveSelf() || record->elementType == model::ElementType::Effect) return false;
  // A true flag means that fade has neither completed nor been closed by OnDestroy; closed flags
  // may linger in the list until the next Fade.
  for (const std::shared_ptr<bool>& fade : openFades_) {
    if (*fade) return false;
  }
  if (const MEAnimator* shown = animator.Get(); shown != nullptr && !shown->PlaysAsInitialised(*record)) return false;
  if (const MEMotor* mover = motor.Get(); mover != nullptr && !mover->RestsAt(pos)) return false;
  return true;
}

bool MapElement::CanReinitElsewhere(const ElementRecord& record) const {
  // Passing the element's own cell makes the cell test hold trivially, so only the record and
  // idleness tests count, including those a kind adds in its override.
  if (!CanReinit(record, cellPosition)) return false;
  // Only monsters and characters set their mover's cell on Init.
  return !motor || record->elementType == model::ElementType::Monster || record->elementType == model::ElementType::Npc;
}

void MapElement::Reinit(ElementRecord record, platform::Vector2Int pos) {
  // Handles to the element as it was read as empty from the end of the frame, when a rebuilt
  // floor's old elements are destroyed.
  GetScene().HoldUntilEndOfFrame(RenewLife());
  GetScene().MoveToEndOfFrameOrder(Object());
  // Rewinding comes before Init, which starts an animation only for two or more sprites and would
  // otherwise leave an old frame position in place.
  if (MEAnimator* shown = animator.Get()) shown->Rewind();
  Init(std::move(record), pos);
}

void MapElement::TurnByToward(int toward) {
  // Direction 3 gives 180 degrees, 2 gives 90, 1 gives -90 and anything else 0. The rotation is
  // assigned in every case, so a reused element loses its former turn.
  float degrees = 0.0f;
  switch (toward) {
    case 3:
      degrees = 180.0f;
      break;
    case 2:
      degrees = 90.0f;
      break;
    case 1:
      degrees = -90.0f;
      break;
    default:
      break;
  }
  Object().LocalTransform().rotation = degrees;
}

void MapElement::FadeInsert(QFrame::Action<> callBack) { Fade(kClearWhite, kOpaqueWhite, std::move(callBack)); }

void MapElement::FadeClean(QFrame::Action<> callBack) { Fade(kOpaqueWhite, kClearWhite, std::move(callBack)); }

// Raises the input gate's count for the length of the tween and lowers it once, either in the
// completion or in OnDestroy, whichever comes first. The shared flag decides which; overlapping
// fades each have their own flag and add their own 1.
void MapElement::Fade(platform::Color from, platform::Color to, QFrame::Action<> callBack) {
  const platform::Handle<InputManager> gate(&GetManager<InputManager>());
  platform::SpriteRenderer* renderer = spriteRenderer.Get();
  if (renderer == nullptr) renderer = Object().GetComponent<platform::SpriteRenderer>();
  // With nothing to fade, the callback runs at once and the gate's count is never raised, so
  // callers can rely on the callback either way.
  if (renderer == nullptr) {
    if (callBack) callBack();
    return;
  }
  AddToFadingCount(gate, +1);
  fadeGate_ = gate;
  auto open = std::make_shared<bool>(true);
  // Flags of finished fades are dropped here, so the list does not grow with each fade.
  std::erase_if(openFades_, [](const std::shared_ptr<bool>& fade) { return !*fade; });
  openFades_.push_back(open);
  renderer->color = from;
  // Captures no `this`: the callback may destroy the element.
  platform::TweenColor(*renderer, to, kFadeSeconds, [gate, open, callBack = std::move(callBack)] {
    // The callback runs while the gate is still held. If it destroys the element, OnDestroy has
    // already cleared the flag and lowered the count, and the next test prevents a second
    // decrement.
    if (callBack) callBack();
    if (!*open) return;
    *open = false;
    AddToFadingCount(gate, -1);
  });
}

void MapElement::OnDestroy() {
  EasyBehaviour::OnDestroy();
  // Clearing each flag as its count is given back keeps a completion that still runs later from
  // lowering the count again.
  for (const std::shared_ptr<bool>& open : openFades_) {
    if (!*open) continue;
    *open = false;
    AddToFadingCount(fadeGate_, -1);
  }
  openFades_.clear();
}

void MapElement::OnArrived() {
  // Init sets the record and the parser together, so an element holding a record from Init also
  // has a parser; the hero, without a record, runs nothing.
  if (model) eventParser->ParseEvents(model->ArrivedEvents, {model->tileID, "ArrivedEvents"});
}

void MapElement::OnEnter() {
  if (model) eventParser->ParseEvents(model->EnterEvents, {model->tileID, "EnterEvents"});
}
