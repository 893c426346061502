// ADVideoManager: shows rewarded video adverts through the advertising layer and runs the reward callback.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/action.h"
#include "framework/game_manager_base.h"
#include "media/rewarded_video.h"

// Initialises the advertising layer when the component starts, keeps one advert loaded (loaded
// once after initialisation, and again only when a show finds none), shows it on request and,
// when the layer verifies the reward, runs OnGetAward. The layer is NoRewardedVideo until
// another is installed with SetRewardedVideo.
class ADVideoManager : public QFrame::GameManagerBase {
 public:
  static constexpr const char* kRewardName = "游戏奖励";
  static constexpr std::int32_t kRewardCount = 9;
  // The diagnostic error of a show request made while no advert is loaded.
  static constexpr const char* kNoAdvertLoaded = "[Kiln::AD] 未加载好视频,无法播放!";

  // The reward callback: set by the requester, replaced by each new request, never cleared.
  QFrame::Action<> OnGetAward;

  ADVideoManager();

  // Replaces the advertising layer; when the component has started already, the new layer is
  // initialised at once.
  void SetRewardedVideo(std::shared_ptr<IRewardedVideo> rewardedVideo);
  IRewardedVideo& RewardedVideo() const { return *rewardedVideo_; }

  // Loads a new advert (dropping the one held); refused with a log line before initialisation.
  void LoadRewardVideo();
  // Shows the advert held; without one, logs kNoAdvertLoaded and starts a load (the request
  // itself is dropped). Refused with a log line before initialisation.
  void ShowRewardVideo();
  // OnGetAward := action, then ShowRewardVideo.
  void ShowADVideo(QFrame::Action<> action);

 protected:
  void Start() override;

 private:
  void Initialise();
  bool RequireInitialised() const;
  void OnRewardGranted(std::int32_t amount, const std::string& rewardName);
  void OnClosedWithoutReward(NoRewardReason reason);

  std::shared_ptr<IRewardedVideo> rewardedVideo_;
  bool started_ = false;
};
