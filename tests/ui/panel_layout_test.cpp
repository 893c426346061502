// Tests of the panels' layout: with a panel open, no two of its shown texts share screen space.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/ui_canvas.h"
#include "support/text_overlap.h"
#include "support/trial_game.h"

namespace {

// Opens each panel in turn in a running Trial game and checks that none of its shown texts
// overlap. Each case gives the commands to open and close a panel and the path to search under;
// the game screen itself needs neither command.
class PanelLayoutTest : public ui_test::TrialGame {
 protected:
  // Also reports through `looked` how many texts were compared.
  std::vector<std::string> OverlapsIn(const std::string& path, std::size_t& looked) {
    return ui_test::OverlappingTexts(Object(path), *Scene().FindFirstComponent<platform::Canvas>(), looked);
  }
};

TEST_F(PanelLayoutTest, EachPanelsTextsKeepClearOfOneAnother) {
  struct Case {
    std::string open;   // driver commands that open the panel
    std::string panel;  // its path
    std::string close;
  };
  // One carried tool gives the inventory panel a row to select, so its description texts are
  // checked too.
  Data().playerAttributes.inventory.emplace();
  Data().playerAttributes.inventory->Set("炸弹", 3);
  Config().globalConfigModel->jumpNeedNotStairs = true;
  const Case cases[] = {
      {"click Save_Btn\n", "Canvas/Panels/save_Panel", "key escape\n"},
      {"click Load_Btn\n", "Canvas/Panels/save_Panel", "key escape\n"},
      {"click Setting_Btn\n", "Canvas/Panels/setting_Panel", "key escape\n"},
      {"click Jump_Btn\n", "Canvas/Panels/jump_Panel", "key escape\n"},
      {"click Inventory_Btn\nclick InventoryItem 0\n", "Canvas/Panels/inventory_Panel", "key escape\n"},
      {"key f1\n", "Canvas/Help_Panel", "key f1\n"},
      {"", "Canvas/GameScreen", ""},
  };
  for (const Case& c : cases) {
    Run(c.open + "settle\n");
    std::size_t looked = 0;
    EXPECT_THAT(OverlapsIn(c.panel, looked), testing::IsEmpty()) << c.open;
    // Guards against an empty pass: a panel that failed to open would have no texts to overlap.
    EXPECT_GT(looked, 2u) << c.open;
    Run(c.close + "settle\n");
  }
}

}  // namespace
