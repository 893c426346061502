// RewardVideoCard: the game's own full-screen advert, a card with a countdown, a skip and a close button.
#pragma once

#include <functional>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

// Sits on the hidden full-screen object "RewardVideo". Play shows it and counts `duration`
// seconds of game time down: meanwhile the skip button is usable and the close button hidden;
// once the count reaches 0 the skip button goes and the close button appears. Exactly one of
// skipped and finished is reported per play; closed follows finished when the player closes it.
class RewardVideoCard : public platform::Component {
 public:
  platform::Handle<platform::Button> skipButton;
  platform::Handle<platform::Button> closeButton;
  // A tap on the advert itself (reported, and otherwise nothing).
  platform::Handle<platform::Button> cardButton;
  platform::Handle<platform::Text> countdown;
  // Moves while the video plays, so the card is seen to run.
  platform::Handle<platform::SceneObject> art;
  float duration = 5.0f;

  struct Outcomes {
    std::function<void()> skipped;
    std::function<void()> finished;
    std::function<void()> closed;
    std::function<void()> clicked;
  };

  void Play(Outcomes outcomes);
  bool IsPlaying() const { return playing_; }
  // Hides the card, playing or finished, and reports nothing: the game that asked for it is over.
  void Dismiss();
  float Remaining() const { return remaining_; }

  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
  void Update(float deltaTime) override;

 private:
  void Skip();
  void Close();
  void Finish();
  void ShowCountdown();

  Outcomes outcomes_;
  bool playing_ = false;
  float remaining_ = 0.0f;
  float elapsed_ = 0.0f;
  // Where the scene placed the art; it bobs around it.
  float artRestY_ = 0.0f;
};
