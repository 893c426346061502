// Tests of the window's keys: their names, and a command key from the window pressing its button through the play loop.
#include <gtest/gtest.h>

#include "app/play_loop.h"
#include "platform/render/game_window.h"
#include "platform/ui/ui_canvas.h"
#include "ui/support/trial_game.h"

namespace {

// Checks which names SDL key codes get and how window events reach the game. The first test calls
// platform::KeyName directly on a table of keys. The fixture tests hand ready-made WindowEvents to
// a PlayLoop, step it, and look at the hand-book panel; each check comes after StepFrame, never
// straight after the event.
TEST(WindowKeyNameTest, ArrowsConfirmEscapeHelpAndLettersHaveTheirNames) {
  struct Case {
    SDL_Keycode key;
    bool shift;
    const char* name;
  };
  // An empty name means the key has none. Slash becomes "?" only with shift, SDLK_QUESTION is "?"
  // without it, and shift leaves the letter s in lower case.
  const Case cases[] = {
      {SDLK_UP, false, "up"},         {SDLK_LEFT, false, "left"},    {SDLK_RETURN, false, "confirm"},
      {SDLK_ESCAPE, false, "escape"}, {SDLK_AC_BACK, false, "back"}, {SDLK_F1, false, "f1"},
      {SDLK_SLASH, true, "?"},        {SDLK_SLASH, false, ""},       {SDLK_QUESTION, false, "?"},
      {SDLK_z, false, "z"},           {SDLK_s, true, "s"},           {SDLK_m, false, "m"},
      {SDLK_F2, false, ""},           {SDLK_1, false, ""},           {SDLK_BACKSPACE, false, "backspace"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::KeyName(c.key, c.shift), c.name) << c.key;
}

class WindowKeysTest : public ui_test::TrialGame {};

TEST_F(WindowKeysTest, ACommandKeyFromTheWindowOpensItsPanelAndEscapeClosesIt) {
  stairwise::PlayLoop loop(game);
  using platform::WindowEvent;
  loop.OnWindowEvent({WindowEvent::Kind::Key, {}, 0, "x", 0.0f});
  loop.StepFrame();
  EXPECT_TRUE(Screen().handBook_Panel->ActiveSelf());
  loop.OnWindowEvent({WindowEvent::Kind::Key, {}, 0, "escape", 0.0f});
  loop.StepFrame();
  EXPECT_FALSE(Screen().handBook_Panel->ActiveSelf());
}

TEST_F(WindowKeysTest, TheGameTakesTheLeftButtonOnlyAsItAlwaysHas) {
  stairwise::PlayLoop loop(game);
  using platform::WindowEvent;
  platform::SceneObject* button = Scene().Root().FindDescendant("HandBook_Btn");
  ASSERT_NE(button, nullptr);
  const platform::Vector2 point = Scene().FindFirstComponent<platform::Canvas>()->BoundsOf(*button).Center();
  // The right and middle buttons must be tried while the panel is still closed; after a left click
  // it would be open and this check could prove nothing.
  for (const WindowEvent::Button pressed : {WindowEvent::Button::Right, WindowEvent::Button::Middle}) {
    loop.OnWindowEvent({WindowEvent::Kind::PointerDown, point, 0, "", 0.0f, pressed});
    loop.OnWindowEvent({WindowEvent::Kind::PointerUp, point, 0, "", 0.0f, pressed});
    // Three frames give a wrongly accepted click time to show before the panel is checked.
    for (int frame = 0; frame < 3; ++frame) loop.StepFrame();
    EXPECT_FALSE(Screen().handBook_Panel->ActiveSelf());
  }
  loop.OnWindowEvent({WindowEvent::Kind::PointerDown, point, 0, "", 0.0f, WindowEvent::Button::Left});
  loop.OnWindowEvent({WindowEvent::Kind::PointerUp, point, 0, "", 0.0f, WindowEvent::Button::Left});
  for (int frame = 0; frame < 3; ++frame) loop.StepFrame();
  EXPECT_TRUE(Screen().handBook_Panel->ActiveSelf());
}

}  // namespace
