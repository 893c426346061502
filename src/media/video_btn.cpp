// VideoBtn: the video offer's button, shown while its target is locked.
#include "media/video_btn.h"

#include "dialogue/dialog_manager.h"
#include "map/hero_reference.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "platform/field_visitor.h"
#include "platform/scene_object.h"

// Keeps the offer button's visibility opposite to the target button's usability. Start may unlock
// the target and connects the click that opens the dialogue and halts the hero; Update then polls
// the target each frame, so code that locks or unlocks it need not notify this class.
void VideoBtn::Start() {
  if (defaultEnable) {
    if (platform::Button* target = target_Btn.Get()) target->interactable = true;
  }
  if (platform::Button* video = video_Btn.Get()) {
    // Copied at this point, so a later change to dialogName does not affect the click.
    const std::string dialog = dialogName;
    KeepConnection(video->onClick.Connect([this, dialog] {
      GetManager<DialogManager>().StartDialog(dialog);
      Player* hero = HeroReference::Of(GetScene().Runtime());
      if (hero != nullptr && hero->playerMotor) hero->playerMotor->Stop();
    }));
  }
}

void VideoBtn::Update(float) {
  platform::Button* target = target_Btn.Get();
  platform::Button* video = video_Btn.Get();
  if (target == nullptr || video == nullptr) return;
  const bool locked = !target->interactable;
  // SetActive is called only when the state differs, not on every frame.
  if (video->Object().ActiveSelf() != locked) video->Object().SetActive(locked);
}

void VideoBtn::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("target_Btn", target_Btn);
  visitor.Field("video_Btn", video_Btn);
  visitor.Field("dialogName", dialogName);
  visitor.Field("defaultEnable", defaultEnable);
}
