// IRewardedVideo: the advertising layer that loads and shows rewarded video adverts, and its stand-in without adverts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Why a shown advert ended without a reward.
enum class NoRewardReason : std::int32_t {
  NotVerified = 0,  // the service answered the reward check with "not earned"
  Skipped = 1,      // the player skipped the video
  Closed = 2,       // the advert was closed before a reward was verified
  VideoError = 3,   // the video could not be played
};

// What the advertising layer reports while it loads an advert.
struct RewardedVideoLoadCallbacks {
  std::function<void()> onLoaded;
  std::function<void(std::int32_t code, const std::string& message)> onLoadError;
};

// What the advertising layer reports about one shown advert: exactly one of the two, once.
struct RewardedVideoShowCallbacks {
  // The service verified that the reward was earned; amount and name as the service reports them.
  std::function<void(std::int32_t amount, const std::string& rewardName)> onRewardGranted;
  std::function<void(NoRewardReason reason)> onClosedWithoutReward;
};

// The advertising service as the game uses it: initialise once, keep one loaded advert, show it.
// Its configuration (ids, keys) is the implementation's business, read from a settings file and
// never logged. Callbacks may come later, on the main thread, or from inside the call itself.
class IRewardedVideo {
 public:
  virtual ~IRewardedVideo() = default;

  // Starts the service; onInitialised runs once it is ready.
  virtual void Initialise(std::function<void()> onInitialised) = 0;
  virtual bool IsInitialised() const = 0;
  // Drops the advert held, if any, and starts loading a new one.
  virtual void LoadAdvert(RewardedVideoLoadCallbacks callbacks) = 0;
  // Whether an advert is held that can be shown now.
  virtual bool HasAdvert() const = 0;
  // Shows the advert held (only called when HasAdvert()).
  virtual void ShowAdvert(RewardedVideoShowCallbacks callbacks) = 0;
};

// The game's layer while no advertising service is built in: ready at once, never holding an
// advert, so every request for a video is answered as one made while nothing is loaded.
class NoRewardedVideo : public IRewardedVideo {
 public:
  void Initialise(std::function<void()> onInitialised) override {
    initialised_ = true;
    if (onInitialised) onInitialised();
  }
  bool IsInitialised() const override { return initialised_; }
  void LoadAdvert(RewardedVideoLoadCallbacks) override {}
  bool HasAdvert() const override { return false; }
  void ShowAdvert(RewardedVideoShowCallbacks) override {}

 private:
  bool initialised_ = false;
};
