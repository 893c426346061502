// The window's events from SDL's (dummy driver): which mouse button a press is, one button at
// a time, and text input that arrives only while it is on, with its keys named for typing.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/asset_loader.h"
#include "platform/render/game_window.h"

namespace {

using platform::WindowEvent;

// Each test pushes made-up SDL events into SDL's queue and reads back what the window turns them
// into. The helpers fill only the fields they name; the rest of each event is zero.
class GameWindowEventsTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied before setenv, which may invalidate the pointer from getenv. An empty optional means
    // that the variable was not set at all.
    if (previous != nullptr) previous_ = previous;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string problem;
    window_ = platform::GameWindow::Open("events", {540, 960}, assets_, "", problem);
    // Skipping in SetUp keeps the test body from running, with no window to use, but TearDown
    // still restores the environment.
    if (!window_) GTEST_SKIP() << "SDL's dummy video driver cannot open a window: " << problem;
    Poll();  // what opening the window posted
  }
  void TearDown() override {
    // The window closes first, while the variable still names the driver it was opened with.
    window_.reset();
    if (previous_) {
      setenv("SDL_VIDEODRIVER", previous_->c_str(), 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
  }

  void Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    // The event is addressed to the window under test by its id.
    event.button.windowID = SDL_GetWindowID(window_->Handle());
    SDL_PushEvent(&event);
  }
  // Carries no button state, so the window has to remember which button is held to name it in a
  // move.
  void Motion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.windowID = SDL_GetWindowID(window_->Handle());
    SDL_PushEvent(&event);
  }
  // SDL_strlcpy cuts the text to the event's fixed array and always ends it with NUL, so keep the
  // samples short.
  void Text(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
    SDL_PushEvent(&event);
  }
  // Text still being composed in an input method, as opposed to the finished text of Text.
  void Composition(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTEDITING;
    SDL_strlcpy(event.edit.text, text, sizeof(event.edit.text));
    SDL_PushEvent(&event);
  }
  // Sets the key symbol alone, with no modifiers and no matching text event; a test that wants the
  // text pushes it separately.
  void Key(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }
  std::vector<WindowEvent> Poll() {
    std::vector<WindowEvent> events;
    window_->Poll(events);
    // Hidden and Shown come from the window's own state, not from the pushed events, and would
    // upset the exact lists the tests compare.
    std::erase_if(events, [](const WindowEvent& e) {
      return e.kind == WindowEvent::Kind::Hidden || e.kind == WindowEvent::Kind::Shown;
    });
    return events;
  }

  // Declared before window_, so it outlives the window opened with it.
  platform::AssetLoader assets_{std::vector<std::string>{}};
  std::unique_ptr<platform::GameWindow> window_;
  std::optional<std::string> previous_;
};

TEST_F(GameWindowEventsTest, EveryPointerEventNamesItsButtonAndASecondButtonWaitsForTheFirst) {
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100);
  Motion(120, 100);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 120, 100);  // while the right is held: not posted
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 100);
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 130, 100);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50);
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 50);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 50, 50);  // a button the window does not name
  using Kind = WindowEvent::Kind;
  using B = WindowEvent::Button;
  // Eight events go in and five come out. The left button's release is dropped along with its
  // press, or the receiver would see a release without a press; once the right button is up, the
  // left one works again. The extra button at the end gives nothing.
  const std::vector<std::pair<Kind, B>> expected = {{Kind::PointerDown, B::Right},
                                                    {Kind::PointerMove, B::Right},
                                                    {Kind::PointerUp, B::Right},
                                                    {Kind::PointerDown, B::Left},
                                                    {Kind::PointerUp, B::Left}};
  std::vector<std::pair<Kind, B>> got;
  for (const WindowEvent& event : Poll()) got.emplace_back(event.kind, event.button);
  EXPECT_EQ(got, expected);
}

TEST_F(GameWindowEventsTest, TextArrivesOnlyWhileTextInputIsOnAndTheTypingKeysAreNamedForIt) {
  Text("a");
  Key(SDLK_a);
  std::vector<WindowEvent> events = Poll();
  ASSERT_EQ(events.size(), 1u);  // off: the letter is a key, its text is not posted
  EXPECT_EQ(events[0].key, "a");

  window_->StartTextInput({10, 10}, {200, 30});
  EXPECT_TRUE(window_->TextInputOn());
  Composition("ceng");
  Text("层");
  Key(SDLK_a);      // its text comes as text
  Key(SDLK_SPACE);  // likewise
  Key(SDLK_BACKSPACE);
  Key(SDLK_RETURN);
  Key(SDLK_ESCAPE);
  // Seven events were pushed and five arrive: the keys for the letter and the space are left out,
  // as otherwise one keystroke would come both as a key and as text.
  events = Poll();
  std::vector<std::string> got;
  for (const WindowEvent& event : events) {
    // Each event becomes one string, so a single comparison covers kind, content and order. A kind
    // that does not belong here shows up as "other" and fails it.
    switch (event.kind) {
      case WindowEvent::Kind::Text:
        got.push_back("text " + event.text);
        break;
      case WindowEvent::Kind::Composition:
        got.push_back("composing " + event.text);
        break;
      case WindowEvent::Kind::Key:
        got.push_back("key " + event.key);
        break;
      default:
        got.push_back("other");
    }
  }
  EXPECT_EQ(got, (std::vector<std::string>{"composing ceng", "text 层", "key backspace", "key enter", "key escape"}));

  window_->StopTextInput();
  EXPECT_FALSE(window_->TextInputOn());
  Text("b");
  // The same key was "enter" while text input was on; now it is "confirm" again, and the text "b"
  // is dropped.
  Key(SDLK_RETURN);
  events = Poll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key, "confirm");
}

}  // namespace
