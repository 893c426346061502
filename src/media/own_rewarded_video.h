// OwnRewardedVideo: the advertising layer that plays the game's own advert card instead of a network's video.
#pragma once

#include <optional>
#include <string>

#include "media/advert_config.h"
#include "media/reward_video_card.h"
#include "media/rewarded_video.h"
#include "platform/handle.h"

// Ready once its settings have been read (without them it never initialises, and the manager
// refuses every request). Holds one advert as long as the card is in the scene; the same card
// can be shown again. Watching the card to the end verifies the reward; skipping it does not.
class OwnRewardedVideo : public IRewardedVideo {
 public:
  // `problem` says why `config` is missing; it is logged, the settings never are.
  OwnRewardedVideo(platform::Handle<RewardVideoCard> card, std::optional<AdvertConfig> config, std::string problem);

  void Initialise(std::function<void()> onInitialised) override;
  bool IsInitialised() const override { return initialised_; }
  void LoadAdvert(RewardedVideoLoadCallbacks callbacks) override;
  bool HasAdvert() const override { return loaded_ && card_; }
  void ShowAdvert(RewardedVideoShowCallbacks callbacks) override;

 private:
  platform::Handle<RewardVideoCard> card_;
  std::optional<AdvertConfig> config_;
  std::string problem_;
  bool initialised_ = false;
  bool loaded_ = false;
};
