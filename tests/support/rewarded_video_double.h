// A rewarded-video layer for tests: holds an advert or not, and ends each show the way the test asks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "media/rewarded_video.h"

namespace test_support {

// Stands in for the advertising service. Every show ends with `outcome` at once, unless
// `holdShows` is set: then the show stays open until Finish, as a real video plays for a while.
class RewardedVideoDouble : public IRewardedVideo {
 public:
  // nullopt grants the reward; a reason ends the show without one.
  std::optional<NoRewardReason> outcome;
  bool holdShows = false;
  bool hasAdvert = true;
  // Whether a load finds an advert (else the load reports an error).
  bool loadSucceeds = true;
  int initialisations = 0;
  int loads = 0;
  int shows = 0;

  void Initialise(std::function<void()> onInitialised) override {
    ++initialisations;
    initialised_ = true;
    if (onInitialised) onInitialised();
  }
  bool IsInitialised() const override { return initialised_; }
  void LoadAdvert(RewardedVideoLoadCallbacks callbacks) override {
    ++loads;
    hasAdvert = loadSucceeds;
    if (loadSucceeds) {
      if (callbacks.onLoaded) callbacks.onLoaded();
    } else if (callbacks.onLoadError) {
      callbacks.onLoadError(40004, "no fill");
    }
  }
  bool HasAdvert() const override { return hasAdvert; }
  void ShowAdvert(RewardedVideoShowCallbacks callbacks) override {
    ++shows;
    open_ = std::move(callbacks);
    if (!holdShows) Finish();
  }

  // Ends the open show with `outcome`.
  void Finish() {
    if (!open_) return;
    const RewardedVideoShowCallbacks show = std::move(*open_);
    open_.reset();
    if (!outcome) {
      show.onRewardGranted(9, "游戏奖励");
    } else {
      show.onClosedWithoutReward(*outcome);
    }
  }

 private:
  bool initialised_ = false;
  std::optional<RewardedVideoShowCallbacks> open_;
};

}  // namespace test_support
