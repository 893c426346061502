// PlayerOptionItem: filling an option entry and choosing the option.
#include "dialogue/player_option_item.h"

#include "dialogue/dialog_manager.h"
#include "dialogue/dialog_panel.h"
#include "dialogue/dialogue_calls.h"
#include "platform/field_visitor.h"

void PlayerOptionItem::SetData(const model::PlayerOptionModel& optionModel) {
  data = optionModel;
  if (platform::Text* text = S_OptionText.Get())
    text->text = stairwise::dialogue::ExpandText(GetScene().Runtime(), optionModel.name);
  if (platform::Image* picture = icon.Get()) {
    const bool shown = !optionModel.icon.empty();
    if (shown) picture->SetSprite(optionModel.icon);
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
  if (Object().ActiveInHierarchy() && next) {
    if (DialogPanel* panel = GetManager<DialogManager>().dialogPanel.Get()) panel->OnNextClick();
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
