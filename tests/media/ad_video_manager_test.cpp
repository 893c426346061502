// Tests of ADVideoManager: initialising the advertising layer, loading, showing and what each outcome of a show does.
#include "media/ad_video_manager.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "support/rewarded_video_double.h"

namespace {

using testing::ElementsAre;

// Runs an ADVideoManager in a bare scene against a double that counts initialisations, loads and
// shows and can hold a show open. Installing the double and running the first frame are separate
// steps, and the tests take them in both orders because initialisation needs both. The log is
// process-wide, so the constructor clears it before the tests compare its lines. Rewards are
// counted through one shared callback, so the count adds up over a test.
class ADVideoManagerTest : public testing::Test {
 protected:
  ADVideoManagerTest() {
    platform::DiagnosticLog::SetEcho(false);
    platform::DiagnosticLog::Clear();
    manager = scene.Root().CreateChild("ADVideoManager").AddComponent<ADVideoManager>();
  }

  // The manager's start handler runs on the first frame.
  void Start() { scene.Step(1.0f / 60.0f); }

  // Keeps the log's order, which the ElementsAre checks rely on.
  static std::vector<std::string> Lines(platform::LogLevel level) {
    std::vector<std::string> lines;
    for (const platform::LogLine& line : platform::DiagnosticLog::Lines()) {
      if (line.level == level) lines.push_back(line.text);
    }
    return lines;
  }

  platform::Scene scene{"Adverts"};
  ADVideoManager* manager = nullptr;
  std::shared_ptr<test_support::RewardedVideoDouble> video = std::make_shared<test_support::RewardedVideoDouble>();
  int rewards = 0;
  QFrame::Action<> countReward{[this] { ++rewards; }};
};

TEST_F(ADVideoManagerTest, StartingInitialisesTheLayerAndLoadsOneAdvert) {
  manager->SetRewardedVideo(video);
  // Installing the layer before the first frame only stores it; the start handler initialises it.
  EXPECT_EQ(video->initialisations, 0);
  Start();
  EXPECT_EQ(video->initialisations, 1);
  EXPECT_EQ(video->loads, 1);
  // Showing does not load again.
  manager->ShowADVideo(countReward);
  manager->ShowADVideo(countReward);
  EXPECT_EQ(video->loads, 1);
  EXPECT_EQ(rewards, 2);
}

TEST_F(ADVideoManagerTest, RequestsBeforeInitialisationAreDropped) {
  manager->SetRewardedVideo(video);
  manager->ShowADVideo(countReward);
  manager->LoadRewardVideo();
  EXPECT_EQ(video->shows, 0);
  EXPECT_EQ(video->loads, 0);
  EXPECT_EQ(rewards, 0);
  // One line for the dropped show and one for the dropped load.
  EXPECT_THAT(platform::DiagnosticLog::Lines(), testing::SizeIs(2));
}

TEST_F(ADVideoManagerTest, ALayerInstalledAfterTheStartIsInitialisedAtOnce) {
  Start();
  manager->SetRewardedVideo(video);
  EXPECT_EQ(video->initialisations, 1);
  EXPECT_EQ(video->loads, 1);
}

TEST_F(ADVideoManagerTest, WithoutAdvertisingTheRequestIsDroppedWithTheNoAdvertError) {
  Start();
  manager->ShowADVideo(countReward);
  EXPECT_EQ(rewards, 0);
  EXPECT_THAT(Lines(platform::LogLevel::Error), ElementsAre(ADVideoManager::kNoAdvertLoaded));
}

TEST_F(ADVideoManagerTest, ALoadThatFindsNoAdvertIsLoggedAndTheNextShowAsksAgain) {
  video->loadSucceeds = false;
  manager->SetRewardedVideo(video);
  Start();
  EXPECT_THAT(Lines(platform::LogLevel::Error), ElementsAre("激励视频广告加载失败: 40004 - no fill"));
  video->loadSucceeds = true;
  manager->ShowADVideo(countReward);
  // The failed load left nothing to show, so this request starts load number 2 instead and its
  // callback does not run. Only the next request finds an advert.
  EXPECT_EQ(video->shows, 0);
  EXPECT_EQ(video->loads, 2);
  manager->ShowADVideo(countReward);
  EXPECT_EQ(rewards, 1);
}

TEST_F(ADVideoManagerTest, OnlyAVerifiedRewardRunsTheCallbackAndTheLatestCallbackIsKept) {
  manager->SetRewardedVideo(video);
  Start();
  // Keeps a show open until Finish, which lets the second request replace the callback before the
  // outcome arrives.
  video->holdShows = true;
  int first = 0;
  manager->ShowADVideo([&first] { ++first; });
  manager->ShowADVideo(countReward);
  video->Finish();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(rewards, 1);
  for (NoRewardReason reason :
       {NoRewardReason::NotVerified, NoRewardReason::Skipped, NoRewardReason::Closed, NoRewardReason::VideoError}) {
    video->outcome = reason;
    // Passes no callback, so the one kept from the last ShowADVideo would run if the reward were
    // verified.
    manager->ShowRewardVideo();
    video->Finish();
  }
  EXPECT_EQ(rewards, 1);
  // Of the four refusals just the video error is logged as an error; the others appear among the
  // info lines below.
  EXPECT_THAT(Lines(platform::LogLevel::Error), ElementsAre("激励视频播放出错"));
  EXPECT_THAT(Lines(platform::LogLevel::Info),
              testing::IsSupersetOf({"激励视频奖励验证: True, 奖励数量: 9, 奖励名称: 游戏奖励", "用户跳过了激励视频",
                                     "激励视频广告关闭", "激励视频奖励验证: False"}));
  // A later verified reward runs the kept callback again.
  video->outcome.reset();
  // With the outcome reset, Finish reports a verified reward again.
  manager->ShowRewardVideo();
  video->Finish();
  EXPECT_EQ(rewards, 2);
}

}  // namespace
