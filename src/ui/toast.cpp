// Toast: showing a notice, sizing its box to the text and fading it out.
#include "ui/toast.h"

#include <algorithm>

#include "platform/field_visitor.h"
#include "platform/scene_object.h"

namespace {

// Room around the text inside the box, top and bottom together.
constexpr float kVerticalPadding = 24.0f;

// A Chinese character of three bytes counts once, since its second and third bytes have the form
// 10xxxxxx and are left out. Counting bytes would keep such a notice up three times as long.
std::size_t CharacterCount(const std::string& text) {
  // UTF-8: count the bytes that start a code point.
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

}  // namespace

// 10 characters make 1.2 s and are raised to 2 s, 30 give 3.6 s, and 50 make 6 s and are cut to 5
// s.
float Toast::SecondsFor(const std::string& text) {
  const float byLength = static_cast<float>(CharacterCount(text)) * kSecondsPerCharacter;
  return std::clamp(byLength, kMinSeconds, kMaxSeconds);
}

void Toast::Show(const std::string& shown) {
  platform::CanvasGroup* group = box.Get();
  platform::Text* label = text.Get();
  if (group == nullptr || label == nullptr) return;
  label->text = shown;
  // The notice before may have been fading, so full opacity is set again.
  group->alpha = 1.0f;
  group->blocksRaycasts = false;
  group->Object().SetActive(true);
  // Needs the new text in place, because the box's height is measured from it.
  FitBox();
  remaining_ = SecondsFor(shown);
}

std::string Toast::ShownText() const {
  const platform::CanvasGroup* group = box.Get();
  const platform::Text* label = text.Get();
  // A box that is switched on below an inactive ancestor also counts as not shown.
  if (group == nullptr || label == nullptr || !group->Object().ActiveInHierarchy()) return "";
  return label->PlainText();
}

void Toast::Update(float deltaTime) {
  platform::CanvasGroup* group = box.Get();
  if (group == nullptr || !group->Object().ActiveSelf()) return;
  remaining_ -= deltaTime;
  if (remaining_ <= 0.0f) {
    group->Object().SetActive(false);
    return;
  }
  // Stays at 1 until 0.3 s are left, then falls evenly: 0.15 s left gives 0.5.
  group->alpha = std::min(1.0f, remaining_ / kFadeSeconds);
}

// Uses both handles unchecked, so it may run only after Show has found them. The width stays and
// the height follows the wrapped text: 48 high makes a box of 72.
void Toast::FitBox() {
  platform::Text* label = text.Get();
  platform::CanvasGroup* group = box.Get();
  platform::SceneObject& textObject = label->Object();
  const float width = textObject.Rect().size.x;
  const float height = label->PreferredHeight(width);
  textObject.Rect().size.y = height;
  group->Object().Rect().size.y = height + kVerticalPadding;
}

void Toast::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("box", box);
  visitor.Field("text", text);
}
