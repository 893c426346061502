// ADVideoManager: initialisation, loading and showing adverts, and what each outcome of a show does.
#include "media/ad_video_manager.h"

#include "platform/diagnostic_log.h"
#include "platform/handle.h"
#include "ui/main_ui.h"

namespace {

// Without a MainUI in the runtime the text is dropped.
void TellPlayer(platform::Runtime& runtime, const std::string& text) {
  if (MainUI* ui = MainUI::FindIn(runtime)) ui->Log(text);
}

}  // namespace

ADVideoManager::ADVideoManager() : rewardedVideo_(std::make_shared<NoRewardedVideo>()) {}

void ADVideoManager::SetRewardedVideo(std::shared_ptr<IRewardedVideo> rewardedVideo) {
  // A null argument installs NoRewardedVideo, so rewardedVideo_ is never null and the other
  // methods use it unchecked.
  rewardedVideo_ = rewardedVideo ? std::move(rewardedVideo) : std::make_shared<NoRewardedVideo>();
  // Before Start the layer is only stored; Start initialises whichever one is installed by then.
  if (started_) Initialise();
}

void ADVideoManager::Start() {
  GameManagerBase::Start();
  started_ = true;
  Initialise();
}

void ADVideoManager::Initialise() {
  platform::DiagnosticLog::Info("激励视频广告服务开始初始化");
  const platform::Handle<ADVideoManager> self(this);
  // The captured copy identifies the layer that was asked: if SetRewardedVideo has installed
  // another by the time the callback runs, the comparison fails and no load is started.
  const std::shared_ptr<IRewardedVideo> layer = rewardedVideo_;
  layer->Initialise([self, layer] {
    ADVideoManager* manager = self.Get();
    // A layer replaced meanwhile does not load for the manager.
    if (manager == nullptr || manager->rewardedVideo_ != layer) return;
    platform::DiagnosticLog::Info("激励视频广告服务初始化成功");
    manager->LoadRewardVideo();
  });
}

bool ADVideoManager::RequireInitialised() const {
  if (rewardedVideo_->IsInitialised()) return true;
  platform::DiagnosticLog::Info("激励视频广告服务尚未初始化，请先初始化");
  return false;
}

// These callbacks capture nothing of the manager, so they may run after it is gone. A failed load
// is logged and not retried; the next show request that finds no advert loads again.
void ADVideoManager::LoadRewardVideo() {
  if (!RequireInitialised()) return;
  RewardedVideoLoadCallbacks callbacks;
  callbacks.onLoaded = [] { platform::DiagnosticLog::Info("激励视频广告加载完成"); };
  callbacks.onLoadError = [](std::int32_t code, const std::string& message) {
    platform::DiagnosticLog::ErrorFormat("激励视频广告加载失败: {} - {}", code, message);
  };
  rewardedVideo_->LoadAdvert(std::move(callbacks));
}

void ADVideoManager::ShowRewardVideo() {
  if (!RequireInitialised()) return;
  if (!rewardedVideo_->HasAdvert()) {
    platform::DiagnosticLog::Error(kNoAdvertLoaded);
    // The load does not lead to a show: the player has to ask again once an advert is there.
    LoadRewardVideo();
    return;
  }
  const platform::Handle<ADVideoManager> self(this);
  RewardedVideoShowCallbacks callbacks;
  // The outcome may arrive after the manager is destroyed, so both callbacks go through the handle
  // and then do nothing.
  callbacks.onRewardGranted = [self](std::int32_t amount, const std::string& rewardName) {
    if (ADVideoManager* manager = self.Get()) manager->OnRewardGranted(amount, rewardName);
  };
  callbacks.onClosedWithoutReward = [self](NoRewardReason reason) {
    if (ADVideoManager* manager = self.Get()) manager->OnClosedWithoutReward(reason);
  };
  rewardedVideo_->ShowAdvert(std::move(callbacks));
}

void ADVideoManager::ShowADVideo(QFrame::Action<> action) {
  // Stored before the show, so the action is in place whenever the layer reports a reward. It is
  // kept even if the show is refused, and an empty action replaces the earlier one.
  OnGetAward = std::move(action);
  ShowRewardVideo();
}

void ADVideoManager::OnRewardGranted(std::int32_t amount, const std::string& rewardName) {
  platform::DiagnosticLog::InfoFormat("激励视频奖励验证: True, 奖励数量: {}, 奖励名称: {}", amount, rewardName);
  TellPlayer(GetScene().Runtime(), "观看广告成功,获得奖励");
  // A copy: the reward's events may ask for another video, replacing the callback while it runs.
  const QFrame::Action<> award = OnGetAward;
  // With no action set, the player still gets the success message but nothing runs.
  if (award) award();
}

// No outcome here runs OnGetAward or loads another advert. A failed verification and a playback
// error are also told to the player; skipping and closing, the player's own choices, are only
// logged.
void ADVideoManager::OnClosedWithoutReward(NoRewardReason reason) {
  switch (reason) {
    case NoRewardReason::NotVerified:
      platform::DiagnosticLog::Info("激励视频奖励验证: False");
      TellPlayer(GetScene().Runtime(), "观看广告失败");
      break;
    case NoRewardReason::Skipped:
      platform::DiagnosticLog::Info("用户跳过了激励视频");
      break;
    case NoRewardReason::Closed:
      platform::DiagnosticLog::Info("激励视频广告关闭");
      break;
    case NoRewardReason::VideoError:
      platform::DiagnosticLog::Error("激励视频播放出错");
      TellPlayer(GetScene().Runtime(), "视频播放出错");
      break;
  }
}
