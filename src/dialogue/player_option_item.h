// PlayerOptionItem: one entry of the dialogue panel's option pool: its text, icon, conditions and events.
#pragma once

#include "framework/easy_behaviour.h"
#include "model/dialog_models.h"
#include "platform/handle.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

// An option entry placed in the scene under the dialogue panel's optionContent. The panel fills
// it with SetData; a click on S_Button chooses the option:
//
//   1. when selectConditions do not hold: the error sound and a log line with the option's
//      notice (kRefusal when the notice is empty); nothing else happens;
//   2. selectEvents run;
//   3. the confirmation sound, unless the option is `next` or `mute`;
//   4. when the option is `next` and this entry is still shown after its events, the dialogue
//      panel moves on (OnNextClick) in whatever dialogue is current then.
//
// Steps 3 and 4 go by the option that was chosen, even when its events refilled this entry
// with another option (a refreshed or newly started page).
class PlayerOptionItem : public QFrame::EasyBehaviour {
 public:
  // The log line of a refused option whose notice is empty.
  static constexpr const char* kRefusal = "你没有我要的东西!";

  // Scene fields. `icon` is an Image on a child object of the entry.
  platform::Handle<platform::Button> S_Button;
  platform::Handle<platform::Text> S_OptionText;
  platform::Handle<platform::Image> icon;
  // A copy of the option shown.
  model::PlayerOptionModel data;

  // Keeps a copy of the option, shows its name with templates expanded now, and shows the
  // icon's object with the option's icon only when the option has one.
  void SetData(const model::PlayerOptionModel& optionModel);
  // The click of S_Button (the steps above).
  void OnClick();
  // Shows the entry as the keyboard's choice (a light fill and a gold frame) or as the scene
  // made it.
  void SetHighlighted(bool highlighted);
  bool IsHighlighted() const { return highlighted_; }

  // Fields: S_Button, S_OptionText, icon.
  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  // Binds OnClick to S_Button when the entry is created.
  void OnCreate() override;

 private:
  // The entry's look before it was highlighted.
  struct Look {
    platform::Color fill;
    platform::Color border;
    float borderWidth = 0.0f;
  };
  Look normal_;
  bool highlighted_ = false;
};
