// PlayerOptionItem: filling an option entry and choosing the option.
#include "dialogue/player_option_item.h"

#include "dialogue/dialog_manager.h"
#include "dialogue/dialog_panel.h"
#include "dialogue/dialogue_calls.h"
#include "platform/field_visitor.h"
#include "platform/render/render_components.h"

namespace {

// Turns an option record into a visible entry and carries out the player's choice of it. SetData
// stores the copy that a later OnClick reads for its conditions, events and flags; a choice that
// moves on hands control back to the panel through the DialogManager. Highlighting is independent
// of this: it swaps colours and keeps the former look in normal_.
constexpr platform::Color kHighlightFill{0.29f, 0.33f, 0.52f, 1.0f};
constexpr platform::Color kHighlightBorder{0.91f, 0.72f, 0.29f, 1.0f};
constexpr float kHighlightBorderWidth = 3.0f;

}  // namespace

void PlayerOptionItem::SetData(const model::PlayerOptionModel& optionModel) {
  data = optionModel;
  if (platform::Text* text = S_OptionText.Get())
    text->text = stairwise::dialogue::ExpandText(GetScene().Runtime(), optionModel.name);
  if (platform::Image* picture = icon.Get()) {
    const bool shown = !optionModel.icon.empty();
    if (shown) picture->SetSprite(optionModel.icon);
    // Entries are reused from page to page, so an option without an icon must switch the object
    // off, or the picture of the option before it would stay visible.
    picture->Object().SetActive(shown);
  }
}

void PlayerOptionItem::OnClick() {
  if (!stairwise::dialogue::ConditionsHold(GetScene().Runtime(), data.selectConditions)) {
    stairwise::dialogue::PlayEffect(GetScene().Runtime(), stairwise::dialogue::kErrorSound);
    stairwise::dialogue::ShowNotice(GetScene().Runtime(), data.notice.empty() ? kRefusal : data.notice);
    return;
  }
  // The events may refill this entry (a refreshed or newly started page), replacing `data`.
  const bool next = data.next;
  const bool mute = data.mute;
  stairwise::dialogue::RunEvents(GetScene().Runtime(), data.selectEvents);
  if (!next && !mute) stairwise::dialogue::PlayEffect(GetScene().Runtime(), stairwise::dialogue::kConfirmSound);
  // Asked after the events, because they may have hidden this entry by ending the dialogue; moving
  // on would then bring the panel up again.
  if (Object().ActiveInHierarchy() && next) {
    // OnNextClick is called directly because OnNextPressed does nothing while the shown page
    // offers a choice.
    if (DialogPanel* panel = GetManager<DialogManager>().dialogPanel.Get()) panel->OnNextClick();
  }
}

void PlayerOptionItem::SetHighlighted(bool highlighted) {
  // Repeated calls must stop here: highlighting an entry twice would store the highlight colours
  // in normal_, and the scene's own look could not be restored.
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  auto* fill = Object().GetComponent<platform::Image>();
  auto* frame = Object().GetComponent<platform::RoundedRect>();
  if (highlighted) {
    // The look to go back to is the one shown until now.
    if (fill != nullptr) normal_.fill = fill->color;
    if (frame != nullptr) normal_ = {normal_.fill, frame->borderColor, frame->borderWidth};
  }
  if (fill != nullptr) fill->color = highlighted ? kHighlightFill : normal_.fill;
  if (frame != nullptr) {
    frame->borderColor = highlighted ? kHighlightBorder : normal_.border;
    frame->borderWidth = highlighted ? kHighlightBorderWidth : normal_.borderWidth;
  }
}

void PlayerOptionItem::OnCreate() {
  if (platform::Button* button = S_Button.Get()) {
    KeepConnection(button->onClick.Connect([this] { OnClick(); }));
  }
}

void PlayerOptionItem::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("S_Button", S_Button);
  visitor.Field("S_OptionText", S_OptionText);
  visitor.Field("icon", icon);
}
