// Screenshots of the player's panels compared with reference pictures within a tolerance.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "media/ad_video_manager.h"
#include "platform/png.h"
#include "support/placeholder_pictures.h"
#include "ui/save_panel.h"
#include "ui/support/trial_game.h"

namespace {

namespace fs = std::filesystem;

// Brings the trial game into a chosen state by script lines and direct calls, takes its picture
// and compares it with the PNG of that name under app/screenshots, beside the fixtures folder.
// ExpectScreenMatches does the comparing, or writes the reference when asked to, and
// DifferingShare supplies the measure. A picture must come out the same on each run, so tests let
// fading lines and moving paths finish first and fix the dates that a slot panel would show.
fs::path ReferencePath(const std::string& name) {
  return fs::path(STAIRWISE_TEST_FIXTURES).parent_path() / "app" / "screenshots" / (name + ".png");
}

// The share of pixels whose largest channel difference exceeds `threshold`.
double DifferingShare(const platform::RgbImage& a, const platform::RgbImage& b, int threshold) {
  // Both pictures must have the same size: b is read at positions taken from a's length. The
  // caller asserts equal width and height first.
  std::size_t differing = 0;
  for (std::size_t i = 0; i + 2 < a.pixels.size(); i += 3) {
    int largest = 0;
    for (std::size_t c = 0; c < 3; ++c)
      largest = std::max(largest, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
    // A pixel counts once however many of its channels differ, and a difference equal to the
    // threshold does not count.
    if (largest > threshold) ++differing;
  }
  // The vector's size is in bytes, three to a pixel. Two differing pixels of 100 give 2 * 3 / 300
  // = 0.02.
  return static_cast<double>(differing) * 3.0 / static_cast<double>(a.pixels.size());
}

// FixSlotDate has to come before the panel that shows the slot is drawn or redrawn, and
// ExpectScreenMatches after the last change to the screen.
class PanelScreenshotTest : public ui_test::TrialGame {
 protected:
  // Compares the screen with the reference; STAIRWISE_UPDATE_SCREENSHOTS=1 writes it instead.
  void ExpectScreenMatches(const std::string& name) {
    const platform::RgbImage screen = game.Screenshot();
    ASSERT_TRUE(screen.IsValid());
    const fs::path reference = ReferencePath(name);
    const std::optional<std::string> placeholders = test_support::PlaceholderPicturesReason();
    // Only the variable's presence is looked at: set to 0, it still makes the references be
    // written.
    if (std::getenv("STAIRWISE_UPDATE_SCREENSHOTS") != nullptr) {
      // The optional holds a reason when the icon set is not in use; failing here keeps
      // placeholder pictures out of the references.
      ASSERT_FALSE(placeholders) << "a reference is made with the icon set: " << *placeholders;
      const std::vector<std::uint8_t> png = platform::EncodePng(screen);
      std::ofstream(reference, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
      return;
    }
    std::ifstream file(reference, std::ios::binary);
    ASSERT_TRUE(file) << "no reference " << reference;
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::optional<platform::RgbImage> expected = platform::DecodePng(bytes);
    ASSERT_TRUE(expected.has_value());
    // A different size ends the comparison here, before DifferingShare indexes both pictures by
    // one length.
    ASSERT_EQ(expected->width, screen.width);
    ASSERT_EQ(expected->height, screen.height);
    // Text rendering may differ by a shade at glyph edges; a changed layout moves far more.
    const double differing = DifferingShare(*expected, screen, 48);
    // Placeholder pictures excuse a mismatch but do not skip the test outright: a screen without
    // icons can still match and pass. For 540 by 960 pixels, 518400 in all, the limit of 0.005
    // lets at most 2591 differ.
    if (differing >= 0.005 && placeholders) {
      GTEST_SKIP() << name << ": " << test_support::PlaceholderSkipMessage(*placeholders);
    }
    EXPECT_LT(differing, 0.005) << name;
  }
  // The stored date of the slot, fixed so that the picture does not depend on the clock.
  void FixSlotDate(const std::string& key) {
    const std::string text = platform::Services::Store().FindString(key).value_or("");
    // The pattern stops at the quote that closes the date, so the fields after it keep their
    // values.
    Data().Save(key,
                std::regex_replace(text, std::regex(R"("saveDate":"[^"]*")"), R"("saveDate":"2026-05-01 09:30:00")"));
  }
};

TEST_F(PanelScreenshotTest, TheSavePanelWithAUsedAndAnEmptySlot) {
  Run("tap 7 3\nsettle\nclick Save_Btn\nclick SaveItem 1\n");
  FixSlotDate("TrialSaveData1");
  // The panel is open already, so it is refreshed to take up the date just put in the store.
  Component<SavePanel>(std::string(kPanels) + "save_Panel").ReflashPanel();
  Run("wait 3\n");  // the log lines and the path fade
  ExpectScreenMatches("save_panel");
}

TEST_F(PanelScreenshotTest, TheLoadPanelWithTheAutomaticSlotASavedAndAnEmptySlot) {
  // Slot 1 is saved by hand and slot 0 is filled by going home, so both have text whose date can
  // be fixed below.
  Run("tap 7 3\nsettle\nclick Save_Btn\nclick SaveItem 1\nclick BackToGame_Btn\nclick Home_Btn\n"
      "click HomeConfirm_Btn\nsettle\n");
  Screen().ContinueMod("Trial");
  Run("settle\n");
  // Both dates are changed after the game has resumed and before the click that opens the load
  // panel.
  FixSlotDate("TrialSaveData0");
  FixSlotDate("TrialSaveData1");
  Run("wait 3\nclick Load_Btn\n");
  ExpectScreenMatches("load_panel");
}

TEST_F(PanelScreenshotTest, TheStartMenuOffersContinueBesideAModWhoseAutomaticSlotHoldsAGame) {
  Run("click Home_Btn\nclick HomeConfirm_Btn\nsettle\n");
  // The fixture's game stands in for one of the shipped tower's.
  const std::string kept = platform::Services::Store().FindString("TrialSaveData0").value_or("");
  // Without this check an empty text would be copied below, and the picture would show a menu with
  // no game to continue.
  ASSERT_FALSE(kept.empty());
  Data().Save(GameRunTimeData::SaveSlotKey("Vesk24", 0), kept);
  // The menu was on the screen before the copy was stored, so its continue buttons are worked out
  // again.
  Screen().ShowContinueButtons();
  Run("wait 1\n");
  ExpectScreenMatches("start_menu_continue");
}

TEST_F(PanelScreenshotTest, ThreeWrappedLogLinesReadDownwardsAndTheOldestMakesWayWithinTheLogsArea) {
  Run("wait 3\n");  // the start's lines fade
  Screen().Log("打败了守在门口的骷髅队长，获得金币 120 获得经验 45，还捡到了一把黄钥匙。");
  Screen().Log("商人说：“勇者，你的金币不够买这件装备，再去打几只怪物吧！”");
  Screen().Log("楼层跳跃只能在楼梯旁边使用，这一层的楼梯在左下角，要先打开红门。");
  // One frame is enough to lay the lines out, and a longer wait would let them begin to fade.
  Run("frames 1\n");
  ExpectScreenMatches("log_wrapped");
}

TEST_F(PanelScreenshotTest, AStoryPageOfSeveralLinesKeepsItsDescendersAndCommas) {
  Run("wait 3\n");
  Screen().OpenStoryPanel("Prologue");  // not in Trial: an empty page, written below
  platform::SceneObject& words = Object("Canvas/StoryPanel/Content").CreateChild("Words");
  words.Rect().size = {460, 300};
  auto& text = *words.AddComponent<platform::Text>();
  text.fontSize = 22;
  text.alignment = platform::TextAnchor::MiddleCenter;
  text.color = {0.95f, 0.93f, 0.87f, 1.0f};
  // The letters that hang below the line and the full-width commas are what clipping would cut, so
  // keep some of each when changing this text.
  text.text =
      "勇者，你倒下了。塔里的怪物，又多了一副骸骨；\n公主仍在第50层等待着，\nguarding, joyfully, quietly: gjpqy.";
  Run("frames 1\n");
  ExpectScreenMatches("story_descenders");
}

TEST_F(PanelScreenshotTest, TheHandbookWithThreeRows) {
  Run("wait 3\nclick HandBook_Btn\n");
  ExpectScreenMatches("handbook");
}

TEST_F(PanelScreenshotTest, TheInventoryWithASelectedItem) {
  Run("wait 3\n");
  Data().playerAttributes.inventory->Set("幸运金币", 1);
  Data().playerAttributes.inventory->Set("炸弹", 3);
  Run("click Inventory_Btn\nclick InventoryItem 1\n");
  ExpectScreenMatches("inventory");
}

TEST_F(PanelScreenshotTest, TheProfessionStatusPanel) {
  // A copy is changed, so the loaded config keeps its own topUiName.
  model::GlobalConfigModel config = *Config().globalConfigModel;
  config.topUiName = "Ember";
  Screen().InitByConfig(config);
  model::PlayerAttributes& hero = Data().playerAttributes;
  hero.profession = "剑士";
  hero.level = 4;
  hero.crit = 12;
  hero.dodge = 5;
  hero.AddAbilitie(model::PlayerAttributes::PlayerAbilitiesType::BrokenArmor, "8");
  Run("wait 3\n");
  ExpectScreenMatches("profession_status");
}

TEST_F(PanelScreenshotTest, TheJumpPanelBetweenReachedFloors) {
  // The hero has not walked to a staircase, and without this setting the click would be refused.
  Config().globalConfigModel->jumpNeedNotStairs = true;
  Data().playerAttributes.maxLayer = 3;
  Run("wait 3\nclick Jump_Btn\nclick up1\nsettle\n");
  ExpectScreenMatches("jump_panel");
}

TEST_F(PanelScreenshotTest, TheAdvertCardPlayingAndFinished) {
  QFrame::MainGameManager::Get<ADVideoManager>().ShowADVideo({});
  // The pictures are taken 2.5 and 5.5 seconds after the advert opens, one on either side of its
  // end.
  Run("wait 2.5\n");
  ExpectScreenMatches("advert_playing");
  Run("wait 3\n");
  ExpectScreenMatches("advert_finished");
}

}  // namespace
