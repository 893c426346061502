// Tests of PlayerOptionItem: conditions and the refusal notice, the events, the sounds, and moving on with `next`.
#include "dialogue/player_option_item.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/tap_router.h"
#include "platform/ui/ui_canvas.h"
#include "dialogue/support/dialogue_world.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kPageSound = "Audio/SE/dialogue";
constexpr const char* kErrorSound = "Audio/SE/error";
constexpr const char* kConfirmSound = "Audio/SE/queren";

class PlayerOptionItemTest : public dialogue_test::DialogueWorld {
 protected:
  // The shop dialogue on page 0 with the hero's coins set.
  void OpenShop(std::int32_t coins) {
    data->playerAttributes.coin = coins;
    dialogs->StartDialog("商店");
    TakeSounds();
  }
};

TEST_F(PlayerOptionItemTest, AnOptionWhoseConditionsHoldRunsItsEventsConfirmsAndStaysOnThePage) {
  OpenShop(30);
  ClickOption(0);
  EXPECT_EQ(data->playerAttributes.coin, 5);
  EXPECT_EQ(data->playerAttributes.yellowKey, 2);
  EXPECT_THAT(TakeSounds(), ElementsAre(kConfirmSound));
  EXPECT_EQ(panel->currentIndex, 0);
  EXPECT_TRUE(PanelShown());
  EXPECT_THAT(Messages(), IsEmpty());
}

struct RefusalCase {
  const char* label;
  std::size_t option;
  std::int32_t coins;
  const char* notice;
};

class RefusalTest : public PlayerOptionItemTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, AnOptionWhoseConditionsFailOnlyPlaysTheErrorSoundAndLogsItsNotice) {
  const RefusalCase& refusal = GetParam();
  OpenShop(refusal.coins);
  const model::PlayerAttributes before = data->playerAttributes;
  ClickOption(refusal.option);
  EXPECT_THAT(TakeSounds(), ElementsAre(kErrorSound));
  EXPECT_THAT(Messages(), ElementsAre(refusal.notice));
  EXPECT_EQ(data->playerAttributes.coin, before.coin);
  EXPECT_EQ(data->playerAttributes.yellowKey, before.yellowKey);
  EXPECT_EQ(data->playerAttributes.hp, before.hp);
  EXPECT_EQ(panel->currentIndex, 0);
  EXPECT_THAT(Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Options, RefusalTest,
                         testing::Values(RefusalCase{"OwnNotice", 0, 24, "金币不够"},
                                         RefusalCase{"EmptyNotice", 1, 30, "你没有我要的东西!"}),
                         dialogue_test::ByLabel);

// Which sound an option makes and whether it moves the dialogue on, by its `next` and `mute`.
struct ChoiceCase {
  const char* label;
  int optionPagesBefore;  // options with `next` chosen first, to reach the page
  std::size_t option;
  std::vector<std::string> sounds;
  std::int32_t pageAfter;
};

class ChoiceTest : public PlayerOptionItemTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, OnlyAnOptionWithNeitherNextNorMuteConfirmsAndOnlyNextMovesOn) {
  const ChoiceCase& choice = GetParam();
  OpenShop(30);
  for (int i = 0; i < choice.optionPagesBefore; ++i) ClickOption(2);
  TakeSounds();
  ClickOption(choice.option);
  EXPECT_EQ(TakeSounds(), choice.sounds);
  EXPECT_EQ(panel->currentIndex, choice.pageAfter);
}

INSTANTIATE_TEST_SUITE_P(Options, ChoiceTest,
                         testing::Values(ChoiceCase{"Plain", 0, 0, {kConfirmSound}, 0},
                                         ChoiceCase{"Next", 0, 2, {kPageSound}, 1},  // the next page's sound only
                                         ChoiceCase{"NextAndMute", 1, 0, {kPageSound}, 2},
                                         ChoiceCase{"Mute", 1, 1, {}, 1}),
                         dialogue_test::ByLabel);

TEST_F(PlayerOptionItemTest, AnOptionWithNextRunsItsEventsBeforeTheDialogueMovesOn) {
  OpenShop(30);
  ClickOption(2);
  EXPECT_EQ(Flag("left"), "shop");
  EXPECT_EQ(Text(), "真的不买了？");
}

TEST_F(PlayerOptionItemTest, AnOptionWithNextWhoseEventsEndedTheDialogueDoesNotMoveOn) {
  dialogs->StartDialog("告别");
  TakeSounds();
  ClickOption(0);
  EXPECT_EQ(Flag("farewell"), "said");
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(panel->currentIndex, 0);
  EXPECT_EQ(Text(), "要走了吗？");
  EXPECT_THAT(TakeSounds(), IsEmpty());
}

// An option whose events start another dialogue with options: the new page refills the entry,
// and the rest of the option's events, its sound and its `next` are still the chosen option's.
struct HandOverCase {
  const char* label;
  std::size_t option;
  const char* text;
  std::vector<std::string> sounds;
};

class OptionHandOverTest : public PlayerOptionItemTest, public testing::WithParamInterface<HandOverCase> {};

TEST_P(OptionHandOverTest, TheChosenOptionFinishesAsItselfAfterItsEventsRefilledTheEntry) {
  const HandOverCase& handOver = GetParam();
  dialogs->StartDialog("转场");
  TakeSounds();
  ClickOption(handOver.option);
  EXPECT_EQ(Flag("after"), "yes");
  EXPECT_EQ(data->playerAttributes.coin, 30);  // the shop option now in the entry did not run
  EXPECT_EQ(data->playerAttributes.yellowKey, 1);
  EXPECT_EQ(Text(), handOver.text);
  EXPECT_EQ(TakeSounds(), handOver.sounds);
}

INSTANTIATE_TEST_SUITE_P(Options, OptionHandOverTest,
                         testing::Values(HandOverCase{"MutedStaysSilent", 0, "要买点什么？", {kPageSound}},
                                         HandOverCase{
                                             "NextMovesTheNewDialogueOn", 1, "真的不买了？", {kPageSound, kPageSound}}),
                         dialogue_test::ByLabel);

// The panel as the player meets it: taps on the screen, through the tap router.
class DialogueTapTest : public PlayerOptionItemTest {
 protected:
  platform::TapOutcome TapOn(const platform::SceneObject& object) {
    return taps.RouteTap(GameCanvas().BoundsOf(object).Center());
  }
  platform::TapOutcome TapAt(platform::Vector2 point) { return taps.RouteTap(point); }
  const platform::Canvas& GameCanvas() { return *scene->FindFirstComponent<platform::Canvas>(true); }

  platform::TapRouter taps{*scene};
};

TEST_F(DialogueTapTest, TapsReachTheOptionsAPageOfChoicesHasNoNextButtonAndTheRestOfTheScreenIsCaught) {
  OpenShop(30);
  const platform::Vector2 screenTop{540.0f, 1900.0f};
  EXPECT_EQ(TapAt(screenTop), platform::TapOutcome::Caught);  // the panel keeps taps off the floor
  EXPECT_EQ(TapOn(Option(0).Object()), platform::TapOutcome::Clicked);
  EXPECT_EQ(data->playerAttributes.coin, 5);
  // A page of choices has no next button: a tap where it would be is caught, the page stays.
  EXPECT_FALSE(panel->nextBtn->Object().ActiveSelf());
  EXPECT_EQ(TapOn(panel->nextBtn->Object()), platform::TapOutcome::Caught);
  EXPECT_EQ(Text(), "要买点什么？");
  dialogs->EndDialog();
  EXPECT_EQ(TapAt(screenTop), platform::TapOutcome::World);
}

}  // namespace
