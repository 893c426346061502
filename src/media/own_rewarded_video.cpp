// OwnRewardedVideo: initialising from the settings, loading and showing the advert card.
#include "media/own_rewarded_video.h"

#include <memory>
#include <utility>

#include "media/ad_video_manager.h"
#include "platform/diagnostic_log.h"

// Implements the advertising layer with a card in the scene. The constructor receives the result
// of reading the settings, and Initialise succeeds only if they are present. LoadAdvert merely
// checks that the card exists, and ShowAdvert plays it and translates its outcomes into the
// requester's callbacks.
OwnRewardedVideo::OwnRewardedVideo(platform::Handle<RewardVideoCard> card, std::optional<AdvertConfig> config,
                                   std::string problem)
    : card_(std::move(card)), config_(std::move(config)), problem_(std::move(problem)) {}

void OwnRewardedVideo::Initialise(std::function<void()> onInitialised) {
  if (!config_) {
    platform::DiagnosticLog::ErrorFormat("advert settings: {}", problem_);
    // onInitialised is not run on this path, so whatever the caller hung on it does not happen.
    return;
  }
  // Set before the callback, so code that runs inside it already sees IsInitialised() as true.
  initialised_ = true;
  if (onInitialised) onInitialised();
}

void OwnRewardedVideo::LoadAdvert(RewardedVideoLoadCallbacks callbacks) {
  // Records only this moment; HasAdvert tests the handle again because the card may be gone by
  // then.
  loaded_ = static_cast<bool>(card_);
  if (!loaded_) {
    if (callbacks.onLoadError) callbacks.onLoadError(-1, "the scene has no advert card");
    return;
  }
  platform::DiagnosticLog::Info("激励视频广告缓存完成");
  if (callbacks.onLoaded) callbacks.onLoaded();
}

void OwnRewardedVideo::ShowAdvert(RewardedVideoShowCallbacks callbacks) {
  RewardVideoCard* card = card_.Get();
  if (card == nullptr) return;
  platform::DiagnosticLog::Info("激励视频广告开始播放");
  platform::DiagnosticLog::Info("激励视频广告有效展示");
  // Two outcomes need the same callbacks, which must outlive this call; the shared pointer keeps
  // them until the last lambda holding it is destroyed.
  auto shared = std::make_shared<RewardedVideoShowCallbacks>(std::move(callbacks));
  RewardVideoCard::Outcomes outcomes;
  outcomes.skipped = [shared] {
    if (shared->onClosedWithoutReward) shared->onClosedWithoutReward(NoRewardReason::Skipped);
  };
  outcomes.finished = [shared] {
    platform::DiagnosticLog::Info("激励视频播放完成");
    if (shared->onRewardGranted) shared->onRewardGranted(ADVideoManager::kRewardCount, ADVideoManager::kRewardName);
  };
  outcomes.closed = [] { platform::DiagnosticLog::Info("激励视频广告关闭"); };
  outcomes.clicked = [] { platform::DiagnosticLog::Info("用户点击了激励视频广告"); };
  card->Play(std::move(outcomes));
}
