// MEAnimator: clock ticks, frame drawing and the end of non-looping animations.
#include "map/me_animator.h"

#include "map/map_element.h"
#include "platform/field_visitor.h"
#include "platform/scene_object.h"
#include "platform/sprite_renderer.h"

void MEAnimator::Play(QFrame::Action<> finishCallback) {
  Process.SetValue(0);
  isPlaying = true;
  if (finishCallback) onFnish.push_back(std::move(finishCallback));
}

void MEAnimator::SetAnim(std::vector<std::string> newSprites, bool unitive, bool loop) {
  if (newSprites.empty()) return;
  sprites = std::move(newSprites);
  isUnitive = unitive;
  isLoop = loop;
}

bool MEAnimator::PlaysAsInitialised(const model::MapElementModel& record) const {
  if (!onFnish.empty()) return false;
  if (record.animSprites.size() < 2) return !isPlaying;
  return isPlaying && isUnitive && isLoop && sprites == record.animSprites;
}

void MEAnimator::Rewind() {
  Process.SetValueWithoutNotify(0);
  waitFrameCount = 0;
}

void MEAnimator::OnEnable() {
  // Subscribed once for the component's life (removed at destruction); enabling it again
  // must not add a second subscription, which would double its own clock's speed.
  if (subscribed_) return;
  subscribed_ = true;
  AddMessageListener(QFrame::MessageType::OnAnimFrameChange,
                     QFrame::Action<std::uint32_t>(this, &MEAnimator::OnAnimFrameChange));
  KeepConnection(Process.ConnectOnValueChanged({this, &MEAnimator::Process_OnValueChanged}));
}

void MEAnimator::OnAnimFrameChange(std::uint32_t frame) {
  // A listener earlier in the same broadcast may have destroyed this element.
  if (!isPlaying || IsDestroyed()) return;
  if (isUnitive) {
    Process.SetValue(interval == 0 ? 0 : frame / interval);
    return;
  }
  ++waitFrameCount;
  if (waitFrameCount < interval) return;
  Process.SetValue(Process.Value() + 1);
  waitFrameCount = 0;
}

void MEAnimator::Process_OnValueChanged(std::uint32_t, std::uint32_t newValue) {
  if (sprites.empty()) return;
  if (isLoop) {
    Draw(sprites[Process.Value() % sprites.size()]);
    return;
  }
  if (newValue < sprites.size()) {
    Draw(sprites[newValue]);
    return;
  }
  // Cleared before the listeners run: a listener may destroy the element.
  isPlaying = false;
  const std::vector<QFrame::Action<>> listeners = onFnish;
  for (const QFrame::Action<>& listener : listeners) listener();
}

void MEAnimator::Draw(const std::string& sprite) {
  platform::SpriteRenderer* renderer = nullptr;
  if (MapElement* owner = Owner()) renderer = owner->spriteRenderer.Get();
  if (renderer == nullptr) renderer = Object().GetComponent<platform::SpriteRenderer>();
  if (renderer != nullptr) renderer->SetSprite(sprite);
}

void MEAnimator::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("sprites", sprites);
  visitor.Field("interval", interval);
  visitor.Field("isUnitive", isUnitive);
  visitor.Field("isLoop", isLoop);
}
