// Tests of the command keys: each presses its button as a tap would, and does nothing where the button cannot be
// pressed.
#include "ui/keyboard_shortcuts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/trial_game.h"
#include "ui/save_panel.h"

namespace {

class KeyboardShortcutsTest : public ui_test::TrialGame {
 protected:
  std::string PanelName() {
    const rapidjson::Document state = State();
    return state["panel"].IsNull() ? "" : state["panel"].GetString();
  }
};

TEST_F(KeyboardShortcutsTest, EachCommandKeyOpensItsPanelAndEscapeClosesIt) {
  const std::pair<const char*, const char*> keys[] = {
      {"s", "save_Panel"}, {"l", "save_Panel"}, {"x", "handBook_Panel"}, {"i", "inventory_Panel"}};
  for (const auto& [key, panel] : keys) {
    SCOPED_TRACE(key);
    Run(std::string("key ") + key + "\n");
    EXPECT_EQ(PanelName(), panel);
    Run("key escape\n");
    EXPECT_EQ(PanelName(), "");
  }
  Run("key l\n");
  EXPECT_EQ(Component<SavePanel>(std::string(kPanels) + "save_Panel").currentMenuName, "Load");
}

TEST_F(KeyboardShortcutsTest, AKeyWhoseButtonIsCoveredHiddenOrUnusableDoesNothing) {
  // The handbook covers the undo button: z does nothing while it is open.
  Run("tap 7 3\nsettle\nkey x\nkey z\nsettle\n");
  EXPECT_EQ(Data().playerAttributes.yellowKey, 0);
  // Escape first closes the ability introduction, then the handbook.
  Run("click S_Info_Btn 0\nkey escape\n");
  EXPECT_EQ(PanelName(), "handBook_Panel");
  Run("key escape\nkey z\nsettle\n");
  EXPECT_EQ(Data().playerAttributes.yellowKey, 1);
  ButtonNamed("Undo_Btn").interactable = false;
  Run("tap 7 3\nsettle\nkey z\nsettle\n");
  EXPECT_EQ(Data().playerAttributes.yellowKey, 0);
  // g away from the stairs: the jump's own refusal, as a click gives.
  const auto states = Run("key g\nstate\n");
  const auto& log = states.back()["log"];
  ASSERT_FALSE(log.Empty());
  EXPECT_EQ(std::string(log[log.Size() - 1].GetString()), "需要站在楼梯旁使用");
}

TEST_F(KeyboardShortcutsTest, TheHelpKeyTogglesTheKeyHelpAndMTogglesTheMusic) {
  platform::SceneObject& help = Object("Canvas/Help_Panel");
  Run("key f1\n");
  EXPECT_TRUE(help.ActiveSelf());
  Run("key ?\n");
  EXPECT_FALSE(help.ActiveSelf());
  Run("key f1\nkey escape\n");
  EXPECT_FALSE(help.ActiveSelf());
  Run("key m\nclick Setting_Btn\n");
  EXPECT_THAT(Texts(), testing::Contains("背景音乐：关"));
  EXPECT_TRUE(KeyboardShortcuts::ButtonsFor("q").empty());
  EXPECT_FALSE(KeyboardShortcuts::IsShortcut("q"));
}

}  // namespace
