// Tests of the status panels chosen by the mod, the profession values, the option panel's item gates and the stop
// button.
#include "ui/player_attributes_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/canvas_group.h"

#include "map/vk_game_manager.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "ui/game_option_panel.h"
#include "support/mod_setup.h"
#include "platform/ui/ui_canvas.h"
#include "support/text_overlap.h"
#include "support/trial_game.h"

namespace {

using Ability = model::PlayerAttributes::PlayerAbilitiesType;

// Changes the hero or the mod's configuration in a running Trial game and reads the result from
// the status panels, then does the same with an option panel and a stop button built by hand. Hero
// values reach the texts through a broadcast and not at once, so a test changes a value, lets a
// short `wait` pass and then reads. Configuration changes go through InitByConfig on the main
// screen and show without a wait.
class StatusPanelsTest : public ui_test::TrialGame {
 protected:
  static constexpr const char* kStatus = "Canvas/GameScreen/StatusStrip/PlayerAttributesPanels/";
  platform::SceneObject& Panel(const char* name) { return Object(std::string(kStatus) + name); }
  // The path is relative to the panel, as in "HP/Value", and must lead to an object with a Text.
  std::string TextAt(const char* panel, const char* path) {
    return Panel(panel).FindPath(path)->GetComponent<platform::Text>()->text;
  }
  void ChooseEmber() {
    // Works on a copy, so the loaded configuration keeps its own panel name and only the screen is
    // told of the change.
    model::GlobalConfigModel config = *Config().globalConfigModel;
    config.topUiName = "Ember";
    Screen().InitByConfig(config);
  }
  model::PlayerAttributes& Hero() { return Data().playerAttributes; }
};

TEST_F(StatusPanelsTest, TheModsTopUiNamePicksTheOnlyPanelShownAndItFollowsTheHero) {
  EXPECT_TRUE(Panel("Default").ActiveSelf());
  EXPECT_FALSE(Panel("Ember").ActiveSelf());
  EXPECT_EQ(TextAt("Default", "Layer"), "试炼一层");
  EXPECT_EQ(TextAt("Default", "HP/Value"), "500");
  EXPECT_EQ(TextAt("Default", "YellowKey/Value"), "1");
  // The fight takes 500 to 476, a loss of 24. `settle` lets the walk and the fight finish, and the
  // wait after it lets the broadcast reach the panel.
  Run("tap 2 5\nsettle\nwait 0.05\n");  // the slime: 476 hp, 1 coin, 1 experience
  EXPECT_EQ(TextAt("Default", "HP/Value"), "476");
  EXPECT_EQ(TextAt("Default", "Coin/Value"), "1");
  EXPECT_EQ(TextAt("Default", "EXP/Value"), "1");
  EXPECT_TRUE(Panel("Default").FindChild("EXP")->ActiveSelf());

  ChooseEmber();
  EXPECT_FALSE(Panel("Default").ActiveSelf());
  EXPECT_TRUE(Panel("Ember").ActiveSelf());
  // A hidden panel hears no more changes.
  Hero().hp = 111;
  // After this wait the shown panel has 111, while the hidden one still has the 476 it last heard.
  Run("wait 0.05\n");
  EXPECT_EQ(TextAt("Default", "HP/Value"), "476");
  EXPECT_EQ(TextAt("Ember", "HP/Value"), "111");
}

TEST_F(StatusPanelsTest, TheAttackShownIsThePlainAttributeWithoutTheMultiplier) {
  // The multiplier must not leak into the text: it stays at the attribute's own 10.
  Hero().AddAbilitie(Ability::AtkMultiplier, "200");
  Run("wait 0.05\n");
  EXPECT_EQ(TextAt("Default", "ATK/Value"), "10");
}

TEST_F(StatusPanelsTest, TheExperienceRowFollowsTheModsShowExp) {
  model::GlobalConfigModel config = *Config().globalConfigModel;
  config.showExp = false;
  Screen().InitByConfig(config);
  EXPECT_FALSE(Panel("Default").FindChild("EXP")->ActiveSelf());
  // Switched back on as well, since a row that could only be hidden would pass the first half.
  config.showExp = true;
  Screen().InitByConfig(config);
  EXPECT_TRUE(Panel("Default").FindChild("EXP")->ActiveSelf());
}

TEST_F(StatusPanelsTest, TheProfessionPanelHidesArmorAndInjuryFreeWhereTheyMeanNothing) {
  ChooseEmber();
  struct Case {  // NOLINT(clang-analyzer-optin.performance.Padding): fields in the order the table reads
    std::vector<std::pair<Ability, std::string>> abilities;
    bool armorShown;
    std::string armor;
    bool injuryShown;
    std::string injury;
  };
  // Armor shows once the hero has BrokenArmor. InjuryFree shows while its value is below 100: "0"
  // and "30" are visible, "100" is hidden although its text still becomes "-100". A zero gets no
  // minus sign. Having the ability with value 0 differs from not having it: the text is "0" in
  // both, but only the first is shown.
  const Case cases[] = {
      {{}, false, "~0", false, "0"},
      {{{Ability::BrokenArmor, "5"}}, true, "~5", false, "0"},
      {{{Ability::InjuryFree, "0"}}, false, "~0", true, "0"},
      {{{Ability::InjuryFree, "30"}}, false, "~0", true, "-30"},
      {{{Ability::InjuryFree, "100"}, {Ability::BrokenArmor, "12"}}, true, "~12", false, "-100"},
  };
  for (const Case& c : cases) {
    // Abilities and their arguments are held apart, and both must be emptied or the previous
    // case's values would carry over into this one.
    Hero().abilities.clear();
    Hero().abilitiesArgs.clear();
    for (const auto& [ability, arg] : c.abilities) Hero().AddAbilitie(ability, arg);
    Hero().profession = "战士";
    Hero().level = 3;
    Hero().crit = 7;
    Hero().dodge = 9;
    Hero().hp += 1;  // a change to broadcast
    Run("wait 0.05\n");
    platform::SceneObject& ember = Panel("Ember");
    EXPECT_EQ(ember.FindChild("BrokenArmor")->ActiveSelf(), c.armorShown) << c.armor;
    // The text is checked even where the row is hidden, since the panel fills it in either way.
    EXPECT_EQ(TextAt("Ember", "BrokenArmor"), c.armor);
    EXPECT_EQ(ember.FindChild("InjuryFree")->ActiveSelf(), c.injuryShown) << c.injury;
    EXPECT_EQ(TextAt("Ember", "InjuryFree"), c.injury);
    EXPECT_EQ(TextAt("Ember", "Profession"), "战士");
    EXPECT_EQ(TextAt("Ember", "Level"), "3级");
    EXPECT_EQ(TextAt("Ember", "Crit/Value"), "7");
    EXPECT_EQ(TextAt("Ember", "Dodge/Value"), "9");
  }
}

// Large numbers in every field of both panels still leave each text its own place.
TEST_F(StatusPanelsTest, TheTextsOfBothPanelsDoNotOverlapWithLargeNumbers) {
  Hero().hp = 9999999;
  Hero().atk = Hero().def = 99999;
  Hero().coin = Hero().exp = 99999;
  Hero().yellowKey = Hero().blueKey = Hero().redKey = 99;
  Hero().crit = Hero().dodge = 100;
  Hero().level = 99;
  Hero().profession = "剑士";
  Hero().AddAbilitie(Ability::BrokenArmor, "99");
  Hero().AddAbilitie(Ability::InjuryFree, "99");
  // Held by the run's data and not by the hero, unlike the other numbers.
  Data().hintsUsed = 999;
  const platform::Canvas& canvas = *Scene().FindFirstComponent<platform::Canvas>();
  for (const char* name : {"Default", "Ember"}) {
    // The overlap search skips hidden texts, so Ember has to be the panel shown before it is
    // measured.
    if (std::string(name) == "Ember") ChooseEmber();
    // Also makes the number one digit wider: 9999999 becomes 10000000 on the first pass.
    Hero().hp += 1;  // a change to broadcast
    Run("wait 0.05\n");
    std::size_t looked = 0;
    EXPECT_THAT(ui_test::OverlappingTexts(Panel(name), canvas, looked), testing::IsEmpty()) << name;
    // A hidden or empty panel would have no overlaps either; the count shows that there were texts
    // to compare.
    EXPECT_GT(looked, 10u) << name;
  }
}

// A button without its item is dimmed but takes taps, so that its command can say what is missing.
TEST_F(StatusPanelsTest, TheOptionPanelsButtonsFollowTheItemsCarriedAtTheNextBroadcast) {
  platform::SceneObject& holder = Scene().Root().CreateChild("Options");
  platform::Button& handBook = *holder.AddComponent<platform::Button>();
  platform::Button& jump = *holder.CreateChild("Jump").AddComponent<platform::Button>();
  GameOptionPanel& options = *holder.AddComponent<GameOptionPanel>();
  // The panel's references are set by hand, because this object does not come from a scene file.
  options.handBook.Reset(&handBook);
  options.jumpLayer.Reset(&jump);
  // Two checks in one: the button must take taps in either look, and the result tells whether it
  // is drawn at full strength. A button without a CanvasGroup has never been dimmed and counts as
  // full.
  auto looksUsable = [](const platform::Button& button) {
    EXPECT_TRUE(button.interactable);
    const auto* look = button.Object().GetComponent<platform::CanvasGroup>();
    return look == nullptr || look->alpha == 1.0f;
  };
  // Trial has neither item: both commands stay usable.
  Hero().hp += 1;
  Run("wait 0.05\n");
  EXPECT_TRUE(looksUsable(handBook));
  EXPECT_TRUE(looksUsable(jump));

  // Gives the mod both items while the hero carries neither, which is the case where the buttons
  // must dim.
  for (const char* item : {GameOptionPanel::kHandBookItem, GameOptionPanel::kJumpItem}) {
    model::MapElementModel record;
    record.tileID = record.showName = item;
    // The two records need different indexes to stay apart in the configuration.
    record.tileIndex = item == GameOptionPanel::kHandBookItem ? 5001 : 5002;
    record.elementType = model::ElementType::Prop;
    record.propAttributes.propType = model::PropType::Constant;
    test_support::AddElement(Config(), record);
  }
  // The new records alone are no change of the hero; this one brings the broadcast at which the
  // panel looks again.
  Hero().hp += 1;
  Run("wait 0.05\n");
  EXPECT_FALSE(looksUsable(handBook));
  EXPECT_FALSE(looksUsable(jump));
  Hero().inventory->Set("怪物图鉴", 1);
  // Still dimmed straight after the item arrives: the look changes at the broadcast and not with
  // the inventory.
  EXPECT_FALSE(looksUsable(handBook));
  Run("wait 0.05\n");
  EXPECT_TRUE(looksUsable(handBook));
  // Each button follows its own item, so the first item must leave this one dimmed.
  EXPECT_FALSE(looksUsable(jump));
  Hero().inventory->Set("楼层跳跃", 1);
  Run("wait 0.05\n");
  EXPECT_TRUE(looksUsable(jump));
}

TEST_F(StatusPanelsTest, TheStopButtonStopsTheHerosWalk) {
  platform::SceneObject& holder = Scene().Root().CreateChild("Stop");
  platform::Button& stop = *holder.AddComponent<platform::Button>();
  holder.AddComponent<ClickStop>();
  // Long enough for the walk to begin and too short for it to end.
  Run("tap 9 5\nwait 0.05\n");
  PlayerMotor& motor = *VKGameManager::player->playerMotor.Get();
  // A hero who never set out would also be away from the target, and the last check would pass
  // without the button doing anything.
  ASSERT_TRUE(motor.isMoving);
  stop.Click();
  // Lets whatever movement is left run out, so that the cell read next is where the hero stays.
  Run("settle\n");
  EXPECT_NE(Hero().cellPos, (platform::Vector2Int{9, 5}));
}

}  // namespace
