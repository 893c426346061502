// RewardVideoCard: playing, counting down, skipping and closing the game's own advert.
#include "media/reward_video_card.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/field_visitor.h"

// Runs one advert play at a time: Play stores the callbacks and starts the count, Update animates
// the art and counts down to Finish, and Skip ends the play early. The flag playing_ separates the
// phases: Update and Skip act only while it is set, Close only while it is not. Button listeners
// are added once here and read outcomes_ when clicked, so a new Play swaps the callbacks without
// adding listeners. They capture a handle instead of this, so a click that outlives the card finds
// null.
void RewardVideoCard::OnCreate() {
  if (platform::SceneObject* moving = art.Get()) artRestY_ = moving->Rect().position.y;
  const platform::Handle<RewardVideoCard> self(this);
  if (platform::Button* skip = skipButton.Get()) {
    skip->onClick.AddListener([self] {
      if (RewardVideoCard* card = self.Get()) card->Skip();
    });
  }
  if (platform::Button* close = closeButton.Get()) {
    close->onClick.AddListener([self] {
      if (RewardVideoCard* card = self.Get()) card->Close();
    });
  }
  if (platform::Button* advert = cardButton.Get()) {
    advert->onClick.AddListener([self] {
      RewardVideoCard* card = self.Get();
      // Called in place rather than moved out like the other outcomes, so repeated taps are each
      // reported.
      if (card != nullptr && card->outcomes_.clicked) card->outcomes_.clicked();
    });
  }
}

void RewardVideoCard::Play(Outcomes outcomes) {
  // Callbacks left from an earlier play are dropped here without being called.
  outcomes_ = std::move(outcomes);
  playing_ = true;
  // A zero or negative duration becomes 0, so the play finishes on the next Update.
  remaining_ = duration > 0.0f ? duration : 0.0f;
  elapsed_ = 0.0f;
  Object().SetActive(true);
  if (platform::Button* skip = skipButton.Get()) skip->Object().SetActive(true);
  if (platform::Button* close = closeButton.Get()) close->Object().SetActive(false);
  ShowCountdown();
}

void RewardVideoCard::Update(float deltaTime) {
  if (!playing_) return;
  elapsed_ += deltaTime;
  if (platform::SceneObject* moving = art.Get()) {
    // A gentle bob and pulse.
    const float phase = elapsed_ * 3.0f;
    // Offset from the stored rest position, not the current one, so the bob cannot drift: it stays
    // within 12 units either way, and the scale between 0.95 and 1.05.
    moving->Rect().position.y = artRestY_ + 12.0f * std::sin(phase);
    const float scale = 1.0f + 0.05f * std::sin(phase * 2.0f);
    moving->LocalTransform().scale = {scale, scale, 1.0f};
  }
  remaining_ -= deltaTime;
  if (remaining_ <= 0.0f) {
    Finish();
    // Returning here keeps ShowCountdown from overwriting the text Finish has just set.
    return;
  }
  ShowCountdown();
}

void RewardVideoCard::ShowCountdown() {
  if (platform::Text* text = countdown.Get()) {
    // Rounding up shows 5 for 4.2 seconds left, and 1 until the count runs out.
    text->text = fmt::format("{} 秒后获得奖励", static_cast<int>(std::ceil(remaining_)));
  }
}

void RewardVideoCard::Skip() {
  if (!playing_) return;
  playing_ = false;
  Object().SetActive(false);
  // The callback is taken out and the card hidden before the call, so a callback that starts a new
  // Play has neither its outcomes nor its visible card undone afterwards.
  if (auto skipped = std::exchange(outcomes_.skipped, nullptr)) skipped();
}

void RewardVideoCard::Finish() {
  playing_ = false;
  remaining_ = 0.0f;
  if (platform::Text* text = countdown.Get()) text->text = "奖励已获得";
  if (platform::Button* skip = skipButton.Get()) skip->Object().SetActive(false);
  if (platform::Button* close = closeButton.Get()) close->Object().SetActive(true);
  if (auto finished = std::exchange(outcomes_.finished, nullptr)) finished();
}

void RewardVideoCard::Close() {
  if (playing_) return;
  Object().SetActive(false);
  if (auto closed = std::exchange(outcomes_.closed, nullptr)) closed();
}

void RewardVideoCard::Dismiss() {
  playing_ = false;
  remaining_ = 0.0f;
  // Clearing all outcomes also silences taps on the advert, which do not depend on playing_.
  outcomes_ = {};
  Object().SetActive(false);
}

void RewardVideoCard::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("skipButton", skipButton);
  visitor.Field("closeButton", closeButton);
  visitor.Field("cardButton", cardButton);
  visitor.Field("countdown", countdown);
  visitor.Field("art", art);
  visitor.Field("duration", duration);
}
