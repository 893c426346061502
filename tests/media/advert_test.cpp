// Tests of the game's own adverts: the settings file, and the card skipped, watched to the end and closed in a running
// game.
#include <filesystem>
#include <fstream>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "media/ad_video_manager.h"
#include "media/advert_config.h"
#include "dialogue/dialog_manager.h"
#include "media/own_rewarded_video.h"
#include "media/reward_video_card.h"
#include "ui/support/trial_game.h"

namespace {

using platform::DiagnosticLog;
using platform::LogLevel;
using testing::HasSubstr;
using testing::Not;

// Checks the advert settings and the advert card, from parsing a text up to a reward granted in a
// running game. The settings tests build texts with Settings, write them into temporary folders
// and look at the returned value, the problem text and the diagnostic log. The game tests request
// an advert with a counting callback and drive the card with script lines. The last fixture
// reaches the same card through a dialogue option whose event carries the reward. The log is
// shared by the whole process, so tests that look for entries clear it first.
constexpr const char* kKey = "AbCdEfGhIjKlMnOpQrStUvWxYz0123456789AbCdEfGhIjKlMnOpQrStUvWx0123";

// The two arguments are pasted in without escaping, so a case can spoil one member while the
// others stay valid. A quote or backslash in an argument would break the JSON itself.
std::string Settings(const std::string& mediaId, const std::string& key) {
  return R"({ "mediaId": ")" + mediaId + R"(", "mediaName": "Stairwise", "mediaKey": ")" + key +
         R"(", "channel": "desktop", "adSpaceId": "42" })";
}

TEST(AdvertConfigTest, ReadsTheFiveSettingsAndRefusesFilesThatCannotServe) {
  std::string problem;
  const std::optional<AdvertConfig> config = AdvertConfig::Parse(Settings("5001", kKey), problem);
  ASSERT_TRUE(config.has_value()) << problem;
  EXPECT_EQ(config->mediaId, "5001");
  EXPECT_EQ(config->mediaKey, kKey);
  EXPECT_EQ(config->channel, "desktop");
  EXPECT_EQ(config->adSpaceId, "42");

  struct Case {
    std::string text;
    std::string problem;
  };
  // A text with several members missing reports the first one, here mediaName. The 200000 open
  // brackets must come back as an ordinary problem, however deep the parser would have to nest.
  // The last key is 63 letters plus "-", so its length of 64 is right and the character rule alone
  // refuses it.
  const Case cases[] = {
      {"[1, 2]", "not a JSON object"},
      {"{", "not a JSON object"},
      {std::string(200000, '['), "not a JSON object"},
      {R"({ "mediaId": "1" })", "mediaName: missing"},
      {Settings("12a", kKey), "mediaId: not a decimal number"},
      {Settings("7", "short"), "mediaKey: not 64 letters and digits"},
      {Settings("7", std::string(63, 'a') + "-"), "mediaKey: not 64 letters and digits"},
  };
  for (const Case& c : cases) {
    std::string why;
    // The text is cut to 40 characters so that a failure on the bracket case does not print all
    // 200000.
    EXPECT_FALSE(AdvertConfig::Parse(c.text, why).has_value()) << c.text.substr(0, 40);
    EXPECT_THAT(why, HasSubstr(c.problem)) << c.text.substr(0, 40);
  }
}

TEST(AdvertConfigTest, AGoodFileReadsWhateverTheProblemTextHeldBefore) {
  // The problem text goes in already filled. Success is told by the returned value, so leftover
  // text from an earlier file must not make a good one fail.
  std::string problem = "an earlier file: mediaId: not a decimal number";
  const std::optional<AdvertConfig> config = AdvertConfig::Parse(Settings("5001", kKey), problem);
  ASSERT_TRUE(config.has_value()) << problem;
  EXPECT_EQ(config->mediaId, "5001");
}

TEST(AdvertConfigTest, TheFirstFolderHoldingTheFileWinsAndProblemsNeverShowTheValues) {
  test_support::TempFolder data("advert-data"), assets("advert-assets");
  // The first folder in the list is still empty here, and a missing file there must not stop the
  // search.
  std::ofstream(assets.Path() / AdvertConfig::kFileName) << Settings("1", kKey);
  std::string problem;
  EXPECT_EQ(AdvertConfig::ReadFirst({data.Path(), assets.Path()}, problem)->mediaId, "1");
  std::ofstream(data.Path() / AdvertConfig::kFileName) << Settings("2", kKey);
  EXPECT_EQ(AdvertConfig::ReadFirst({data.Path(), assets.Path()}, problem)->mediaId, "2");
  // This read lists the data folder alone, so there is no second file to fall back on and the
  // refusal reaches the caller. The spoiled file holds a valid key, which the problem text must
  // leave out.
  std::ofstream(data.Path() / AdvertConfig::kFileName, std::ios::trunc) << Settings("x", kKey);
  EXPECT_FALSE(AdvertConfig::ReadFirst({data.Path()}, problem).has_value());
  EXPECT_THAT(problem, HasSubstr("mediaId"));
  EXPECT_THAT(problem, Not(HasSubstr(kKey)));
  test_support::TempFolder empty("advert-none");
  EXPECT_FALSE(AdvertConfig::ReadFirst({empty.Path()}, problem).has_value());
  EXPECT_THAT(problem, HasSubstr(AdvertConfig::kFileName));
}

// A file in the data folder that cannot serve leaves the one beside the assets to be tried.
TEST(AdvertConfigTest, AFileThatCannotServeIsSkippedForTheNextAndTheLogSaysWhichIsUsed) {
  DiagnosticLog::SetEcho(false);
  test_support::TempFolder data("advert-data"), assets("advert-assets");
  const std::filesystem::path dataFile = data.Path() / AdvertConfig::kFileName;
  const std::filesystem::path assetsFile = assets.Path() / AdvertConfig::kFileName;
  std::ofstream(assetsFile) << Settings("1", kKey);
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* why;
  };
  // The cases share one path and run in order, each replacing what the one before left there. The
  // last one leaves an oversized file, which the checks after the loop rely on.
  const Case cases[] = {
      {"malformed JSON", [&] { std::ofstream(dataFile, std::ios::trunc) << "{ \"mediaId\": "; }, "not a JSON object"},
      {"a bad member", [&] { std::ofstream(dataFile, std::ios::trunc) << Settings("x", kKey); }, "mediaId"},
      {"a folder in its place",
       [&] {
         // A directory cannot be created while a file has the same name, so the file from the
         // previous case goes first.
         std::filesystem::remove(dataFile);
         std::filesystem::create_directory(dataFile);
       },
       "not a regular file"},
      {"too large",
       [&] {
         std::filesystem::remove_all(dataFile);
         // The settings are valid and JSON allows trailing spaces, so size is the one reason to
         // refuse this file. It exceeds kMaxFileBytes by the length of the settings. Its mediaId
         // is "2", so accepting it by mistake would show in the check for "1".
         std::ofstream(dataFile) << Settings("2", kKey) << std::string(AdvertConfig::kMaxFileBytes, ' ');
       },
       "more than the 65536"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil();
    // The line saying that the assets file is used is the same in each case. Without clearing, an
    // entry from an earlier case would satisfy the later checks.
    DiagnosticLog::Clear();
    std::string problem;
    const std::optional<AdvertConfig> config = AdvertConfig::ReadFirst({data.Path(), assets.Path()}, problem);
    ASSERT_TRUE(config.has_value()) << problem;
    EXPECT_EQ(config->mediaId, "1");
    EXPECT_TRUE(DiagnosticLog::Contains(LogLevel::Error, dataFile.string() + ": "));
    EXPECT_TRUE(DiagnosticLog::Contains(LogLevel::Error, c.why));
    EXPECT_TRUE(DiagnosticLog::Contains(LogLevel::Info, assetsFile.string() + " is used"));
    for (const auto& line : DiagnosticLog::Lines()) EXPECT_THAT(line.text, Not(HasSubstr(kKey)));
  }
  // The oversized file is now the last candidate. With nothing left to serve, the problem must
  // name that file and what is wrong with it.
  std::filesystem::remove(assetsFile);
  std::string problem;
  EXPECT_FALSE(AdvertConfig::ReadFirst({data.Path(), assets.Path()}, problem).has_value());
  EXPECT_THAT(problem, HasSubstr(dataFile.string() + ": has "));
}

class OwnAdvertTest : public ui_test::TrialGame {
 protected:
  void SetUp() override {
    TrialGame::SetUp();
    // Clearing after the base set-up drops what starting the game logged, so the tests see entries
    // from their own advert.
    DiagnosticLog::Clear();
  }
  ADVideoManager& Adverts() { return QFrame::MainGameManager::Get<ADVideoManager>(); }
  RewardVideoCard& Card() { return Component<RewardVideoCard>("Canvas/RewardVideo"); }
  void Request() {
    Adverts().ShowADVideo([this] { ++rewards; });
  }
  // A count rather than a flag, so a reward granted twice shows up as 2.
  int rewards = 0;
};

TEST_F(OwnAdvertTest, SkippingThePlayingCardGrantsNothing) {
  Request();
  EXPECT_TRUE(Card().Object().ActiveSelf());
  EXPECT_TRUE(ButtonNamed("ADSkip_Btn").IsUsable());
  EXPECT_FALSE(ButtonNamed("ADClose_Btn").IsUsable());
  // The waits add up to 7, past the point between 4.5 and 5.5 at which a watched card pays in the
  // next test. A reward that skipping failed to cancel would have arrived by then.
  Run("wait 2\nclick ADSkip_Btn\nwait 5\n");
  EXPECT_FALSE(Card().Object().ActiveSelf());
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(DiagnosticLog::Contains(LogLevel::Info, "用户跳过了激励视频"));
  EXPECT_FALSE(DiagnosticLog::Contains(LogLevel::Info, "激励视频奖励验证"));
}

TEST_F(OwnAdvertTest, WatchingToTheEndVerifiesTheRewardOnceAndTheCloseButtonEndsTheAdvert) {
  Request();
  // The waits come to 4.5 and the video is still playing: the click on the card is logged but
  // neither pays nor unlocks the close button.
  Run("wait 1\nclick Card\nwait 3.5\n");
  EXPECT_TRUE(DiagnosticLog::Contains(LogLevel::Info, "用户点击了激励视频广告"));
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(ButtonNamed("ADClose_Btn").IsUsable());
  // One more wait brings the total to 5.5, which is past the end, so the reward comes before the
  // card is closed.
  const auto states = Run("wait 1\nstate\n");
  EXPECT_EQ(rewards, 1);
  EXPECT_THAT(std::string(states.back()["log"][0].GetString()), "观看广告成功,获得奖励");
  EXPECT_TRUE(DiagnosticLog::Contains(LogLevel::Info, "激励视频奖励验证: True, 奖励数量: 9, 奖励名称: 游戏奖励"));
  EXPECT_FALSE(ButtonNamed("ADSkip_Btn").Object().ActiveSelf());
  Run("click ADClose_Btn\nwait 1\n");
  EXPECT_FALSE(Card().Object().ActiveSelf());
  // Closing must not grant the reward a second time.
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(DiagnosticLog::Contains(LogLevel::Info, "激励视频广告关闭"));
  // The card can be shown again; the new request's reward is the one run.
  int second = 0;
  // This request brings its own callback. The first counter staying at 1 shows that the earlier
  // callback is not kept and run again.
  Adverts().ShowADVideo([&second] { ++second; });
  Run("wait 6\nclick ADClose_Btn\n");
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(OwnAdvertTest, TheCardCatchesTapsAndStepsMeantForTheFloorWhileItIsShown) {
  Request();
  // Each input is followed by a settle, so a step that got through the card would be finished
  // before the hero's cell is read.
  Run("tap 2 1\nsettle\nkey left\nsettle\n");
  EXPECT_EQ(Data().playerAttributes.cellPos, (platform::Vector2Int{3, 1}));
}

// The data folder's file is tried first; one that cannot serve leaves the shipped one.
TEST(OwnAdvertSettingsTest, UnusableSettingsInTheDataFolderLeaveTheShippedOnesAndTheValuesAreNotLogged) {
  platform::DiagnosticLog::SetEcho(false);
  DiagnosticLog::Clear();
  test_support::TempFolder data("advert-bad");
  // The file has to be in place before the game loads, because the settings are chosen during
  // start-up.
  std::ofstream(data.Path() / AdvertConfig::kFileName) << Settings("not-a-number", kKey);
  stairwise::GameScene game(std::string(STAIRWISE_TEST_FIXTURES), data.Path().string());
  ASSERT_TRUE(game.Load());
  stairwise::HeadlessDriver driver(game);
  std::istringstream script("start Trial\n");
  std::ostringstream output, errors;
  ASSERT_EQ(driver.Run(script, output, errors), 0) << errors.str();
  ADVideoManager& adverts = QFrame::MainGameManager::Get<ADVideoManager>();
  EXPECT_TRUE(adverts.RewardedVideo().IsInitialised());
  EXPECT_TRUE(DiagnosticLog::Contains(LogLevel::Error, "mediaId: not a decimal number; the next file is tried"));
  // The fallback is expected under the asset root, not under the fixtures folder that the game was
  // given.
  const std::string shipped =
      (std::filesystem::path(STAIRWISE_ASSET_ROOT_FOR_TESTS) / AdvertConfig::kFileName).string();
  EXPECT_TRUE(DiagnosticLog::Contains(LogLevel::Info, shipped + " is used"));
  // The refused file carries kKey too, so a log line that quoted its contents would be caught
  // here.
  for (const auto& line : DiagnosticLog::Lines()) EXPECT_THAT(line.text, Not(HasSubstr(kKey)));
}

TEST(OwnAdvertSettingsTest, WithoutUsableSettingsTheServiceNeverStarts) {
  DiagnosticLog::Clear();
  // Built with an empty card handle and no settings, the service gets just the reason for their
  // absence. Initialise must log that reason and leave its callback uncalled.
  OwnRewardedVideo video(platform::Handle<RewardVideoCard>(), std::nullopt, "advert.settings.json: mediaId: bad");
  bool started = false;
  video.Initialise([&started] { started = true; });
  EXPECT_FALSE(started);
  EXPECT_FALSE(video.IsInitialised());
  EXPECT_TRUE(DiagnosticLog::Contains(LogLevel::Error, "advert settings: advert.settings.json: mediaId: bad"));
}

}  // namespace

namespace {

// A dialogue option that offers a video whose reward is 500 hp, as content offers them.
class VideoOfferTest : public ui_test::TrialGame {
 protected:
  void Offer() {
    model::DialogItem page;
    page.Pawn.tileID = "商人";
    page.Pawn.model = Config().GetElementById("商人");
    page.content = "看一段视频？";
    page.hasOption = true;
    model::PlayerOptionModel option;
    option.name = "生命+500";
    // The reward is an event written as JSON inside a JSON string, hence the escaped quotes. The
    // raw literal passes the backslashes through unchanged.
    option.selectEvents.push_back({R"({"eventType":"WatchVideo","Str":"{\"eventType\":\"AddHP\",\"Value\":500}"})"});
    // This second event closes the dialogue, which the test sees at the end as a null dialogue in
    // the state.
    option.selectEvents.push_back({R"({"eventType":"EndDialogue"})"});
    page.playerOptions.push_back(option);
    QFrame::MainGameManager::Get<DialogManager>().StartDialog(std::vector<model::DialogItem>{page});
  }
};

TEST_F(VideoOfferTest, TheRewardScriptRunsOnlyWhenTheVideoIsWatchedToTheEnd) {
  Offer();
  // Skipping leaves hp at its starting 500, even after a further wait of 6. The second offer is
  // watched to the end and gives 500 + 500 = 1000.
  Run("option 0\nwait 2\nclick ADSkip_Btn\nwait 6\n");
  EXPECT_EQ(Data().playerAttributes.hp, 500);
  Offer();
  const auto states = Run("option 0\nwait 6\nclick ADClose_Btn\nstate\n");
  EXPECT_EQ(Data().playerAttributes.hp, 1000);
  EXPECT_EQ(std::string(states.back()["log"][0].GetString()), "观看广告成功,获得奖励");
  EXPECT_TRUE(states.back()["dialogue"].IsNull());
}

}  // namespace
