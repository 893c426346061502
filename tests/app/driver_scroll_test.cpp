// Tests of the driver's scroll and drag: they move the list under a point as the window's wheel and drag do, a click
// in a scrolled list hits the row shown, and bad arguments are errors.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/play_loop.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_canvas.h"
#include "ui/hand_book.h"
#include "ui/support/trial_game.h"

namespace {

using platform::WindowEvent;
using testing::HasSubstr;

class DriverScrollTest : public ui_test::TrialGame {
 protected:
  // The handbook open on twenty guard kinds, "卫兵0" to "卫兵19", scrolled to the top.
  void OpenLongHandbook() {
    Run("click HandBook_Btn\n");
    std::vector<MonsterRecord> kinds;
    for (int i = 0; i < 20; ++i) {
      auto record = std::make_shared<model::MapElementModel>(*Config().GetElementById("卫兵"));
      record->showName = "卫兵" + std::to_string(i);
      kinds.push_back(record);
    }
    List().ShowMonsters(kinds);
  }
  HandBoolSV& List() { return Component<HandBoolSV>(std::string(kPanels) + "handBook_Panel/Body/List"); }
  platform::ScrollView& View() { return *List()._scrollView.Get(); }
  // The centre of the list on the screen, as "X Y".
  platform::Vector2 ListCentre() {
    return Scene().FindFirstComponent<platform::Canvas>()->BoundsOf(List().Object()).Center();
  }
  std::string AtList() { return fmt::format("{} {}", ListCentre().x, ListCentre().y); }
  std::string ErrorOf(const std::string& script) {
    std::istringstream input(script);
    std::ostringstream output, errors;
    EXPECT_EQ(driver->Run(input, output, errors), 1) << script;
    return errors.str();
  }
};

TEST_F(DriverScrollTest, DragMovesTheListAtOnceAndScrollByWheelStepsInItsOwnFrame) {
  OpenLongHandbook();
  const float step = View().scrollSensitivity;
  const float end = View().MaxPosition();
  ASSERT_GT(end, 10 * step);
  struct Case {
    std::string command;
    float position;
    long long frames;
  };
  const Case cases[] = {
      {"drag {} 100", 100.0f, 0},
      {"drag {} -30", 70.0f, 0},
      {"scroll {} 2", 70.0f + 2 * step, 1},
      {"scroll {} -0.5", 70.0f + 1.5f * step, 1},
      {"drag {} 1e9", end, 0},
      {"scroll {} -1000", 0.0f, 1},
  };
  for (const Case& c : cases) {
    const long long before = Scene().Clock().FrameCount();
    Run(fmt::format(fmt::runtime(c.command), AtList()) + "\n");
    EXPECT_FLOAT_EQ(View().VerticalPosition(), c.position) << c.command;
    EXPECT_EQ(Scene().Clock().FrameCount() - before, c.frames) << c.command;
  }
  // The rows follow: a quarter of the way down, the first pooled row shows the kind there.
  Run(fmt::format("drag {} {}\n", AtList(), List()._itemHeight * 5.25f));
  EXPECT_EQ(static_cast<HandBookItem*>(List()._items.front().Get())->S_Name->text, "卫兵5");
}

TEST_F(DriverScrollTest, TheWindowsWheelAndDragMoveTheListAsScrollAndDragDo) {
  OpenLongHandbook();
  const platform::Vector2 centre = ListCentre();
  stairwise::PlayLoop loop(game);
  // The window: a press dragged 90 points up in two moves, then a wheel notch up.
  View().ScrollTo(200.0f);
  loop.OnWindowEvent({WindowEvent::Kind::PointerDown, centre, 0, "", 0.0f});
  loop.OnWindowEvent({WindowEvent::Kind::PointerMove, {centre.x, centre.y + 50}, 0, "", 0.0f});
  loop.OnWindowEvent({WindowEvent::Kind::PointerUp, {centre.x, centre.y + 90}, 0, "", 0.0f});
  loop.OnWindowEvent({WindowEvent::Kind::Wheel, centre, 0, "", 1.0f});
  loop.StepFrame();
  const float byWindow = View().VerticalPosition();
  // The driver, from the same place.
  View().ScrollTo(200.0f);
  Run(fmt::format("drag {0} 50\ndrag {0} 40\nscroll {0} -1\n", AtList()));
  EXPECT_FLOAT_EQ(View().VerticalPosition(), byWindow);
  EXPECT_FLOAT_EQ(byWindow, 200.0f + 90.0f - View().scrollSensitivity);
}

TEST_F(DriverScrollTest, AClickInAScrolledListTapsTheShownPartOfTheRowsButton) {
  OpenLongHandbook();
  // Row 0 of the pool now shows kind 1, whose button's centre lies just above the viewport.
  const platform::Canvas& canvas = *Scene().FindFirstComponent<platform::Canvas>();
  auto* row = static_cast<HandBookItem*>(List()._items.front().Get());
  const float buttonBottom = -row->S_Info_Btn->Object().Rect().position.y + row->S_Info_Btn->Object().Rect().size.y / 2;
  View().ScrollTo(List()._itemHeight + buttonBottom - 6.0f);
  ASSERT_EQ(row->S_Name->text, "卫兵1");
  ASSERT_FALSE(canvas.BoundsOf(List().Object()).Contains(canvas.BoundsOf(row->S_Info_Btn->Object()).Center()));
  Run("click S_Info_Btn\n");
  AbilityIntroductionPanel& introduction =
      Component<AbilityIntroductionPanel>(std::string(kPanels) + "handBook_Panel/AbilityIntroductionPanel");
  EXPECT_TRUE(introduction.Object().ActiveSelf());
  EXPECT_EQ(introduction.nameText->text, "卫兵1");
  Run("click Close_Btn\n");

  // The pool's last row lies wholly below the viewport at the top of the list: it cannot be tapped.
  View().ScrollTo(0.0f);
  const std::size_t last = List()._items.size() - 1;
  EXPECT_THAT(ErrorOf(fmt::format("click S_Info_Btn {}\n", last)),
              HasSubstr("error: line 1: click: 'S_Info_Btn' is scrolled out of view"));
}

TEST_F(DriverScrollTest, BadArgumentsAreErrorsNamingTheLine) {
  struct Case {
    std::string script;
    std::string expected;
  };
  const Case onTheGameScreen[] = {
      {"scroll 10 10\n", "error: line 1: scroll: usage: scroll X Y STEPS"},
      {"drag 1 2 3 4\n", "error: line 1: drag: usage: drag X Y AMOUNT"},
      {"state\nscroll left 10 1\n", "error: line 2: scroll: X must be a number, not 'left'"},
      {"drag 10 ten 1\n", "error: line 1: drag: Y must be a number, not 'ten'"},
      {"scroll 10 10 nan\n", "error: line 1: scroll: STEPS must be a number, not 'nan'"},
      {"drag 10 10 inf\n", "error: line 1: drag: AMOUNT must be a number, not 'inf'"},
      {"drag 10 10 1e99\n", "error: line 1: drag: AMOUNT must be a number, not '1e99'"},
      {"scroll 10 10 2x\n", "error: line 1: scroll: STEPS must be a number, not '2x'"},
      {"scroll 540 10 1\n", "error: line 1: scroll: (540, 10) is outside the screen of 540 × 960 points"},
      {"drag -1 10 1\n", "error: line 1: drag: (-1, 10) is outside the screen of 540 × 960 points"},
      {"drag 10 960 1\n", "error: line 1: drag: (10, 960) is outside the screen"},
      {"scroll 270 480 1\n", "error: line 1: scroll: there is no scroll view at (270, 480)"},
      {"drag 270 480 1\n", "error: line 1: drag: there is no scroll view at (270, 480)"},
  };
  for (const Case& c : onTheGameScreen) EXPECT_THAT(ErrorOf(c.script), HasSubstr(c.expected)) << c.script;
  // On the open handbook the list takes them; a bad amount is still caught before anything moves.
  OpenLongHandbook();
  EXPECT_THAT(ErrorOf(fmt::format("scroll {} up\n", AtList())), HasSubstr("STEPS must be a number, not 'up'"));
  EXPECT_FLOAT_EQ(View().VerticalPosition(), 0.0f);
  Run(fmt::format("scroll {} 1\n", AtList()));
  EXPECT_FLOAT_EQ(View().VerticalPosition(), View().scrollSensitivity);
}

}  // namespace
