// The game window: opening it, translating SDL events and drawing letterboxed frames.
#include "platform/render/game_window.h"

#include <algorithm>
#include <cmath>

namespace platform {
// Opens an SDL window with its renderer, turns SDL's events into WindowEvents and shows recorded
// scenes. Pointer positions go from window coordinates through output pixels and the letterboxed
// viewport to logical points with y pointing up. Poll feeds Translate, which names keys, tracks
// the held mouse button and fingers, and notes when the window is hidden or its picture may be
// lost. Present reads those notes to decide whether a frame must be drawn or can be skipped.
// StartTextInput and StopTextInput switch how key presses are reported.
std::string KeyName(SDL_Keycode key, bool shift) {
  switch (key) {
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    case SDLK_SPACE:
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "confirm";
    case SDLK_ESCAPE:
      return "escape";
    case SDLK_AC_BACK:
      return "back";
    case SDLK_F1:
    case SDLK_QUESTION:
      return key == SDLK_F1 ? "f1" : "?";
    case SDLK_F5:
      return "f5";
    case SDLK_SLASH:
      // On layouts where the question mark is Shift with slash, SDL reports the slash key. Without
      // Shift the name is empty and Translate posts no event.
      return shift ? "?" : "";
    case SDLK_PAGEUP:
      return "pageup";
    case SDLK_PAGEDOWN:
      return "pagedown";
    case SDLK_BACKSPACE:
      return "backspace";
    case SDLK_DELETE:
      return "delete";
    default:
      // Letters go by their lower-case letter; the game decides which it uses.
      if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>(key));
      return "";
  }
}

// Names keys while a text field is active. Keys that type something return an empty name, since
// their characters arrive through SDL_TEXTINPUT and would otherwise count twice: "a" and space
// give nothing, while an arrow still gives "up" and Backspace "backspace".
std::string TextInputKeyName(SDL_Keycode key, bool shift) {
  // Tested before KeyName, which would call these keys "confirm", the same as space.
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return "enter";
  const std::string name = KeyName(key, shift);
  // The length test keeps names such as "up", which also start with a lower-case letter, from
  // being taken for typed letters.
  const bool typesText = key == SDLK_SPACE || name == "?" || (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z');
  return typesText ? std::string() : name;
}

// Each failure stores its reason in error, releases what was already created, newest first, and
// returns null.
std::unique_ptr<GameWindow> GameWindow::Open(const std::string& title, Vector2Int logicalSize,
                                             const AssetLoader& assets, std::string fontFile, std::string& error) {
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // SDL falls back to drivers that show nothing; they only count when asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // Example: the "dummy" driver is refused when SDL_VIDEODRIVER is unset, but accepted when that
  // variable is exactly "dummy".
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
    error = "only SDL's " + driver + " video driver is available";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, logicalSize.x,
                                        logicalSize.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // The software fallback does not ask for vsync; the constructor therefore reads back what the
  // renderer really has.
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, logicalSize.x / 3, logicalSize.y / 3);
  // SDL starts with text input on where there is a keyboard; it stays off until a text field asks.
  SDL_StopTextInput();
  // From here the object owns the window and renderer, and its destructor releases them together
  // with the video subsystem.
  std::unique_ptr<GameWindow> opened(new GameWindow(window, renderer, logicalSize));
  opened->renderer_ = std::make_unique<SceneRenderer>(renderer, assets, std::move(fontFile));
  return opened;
}

GameWindow::GameWindow(SDL_Window* window, SDL_Renderer* renderer, Vector2Int logicalSize)
    : window_(window), sdlRenderer_(renderer), logicalSize_(logicalSize) {
  SDL_RendererInfo info{};
  vsync_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  // Starts from the window's real state, because SetHidden posts an event only when the state
  // changes.
  hidden_ = (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

// Asks about the display the window is on now, so the answer can change when the window is moved.
// A failed query or a rate below 20, including the 0 SDL uses for unknown, gives 60.
int GameWindow::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 20) {
    return mode.refresh_rate;
  }
  return 60;
}

// Tells SDL where the text field is, so an input method can place its window beside it, then turns
// text input on. min is the field's lower-left corner in logical points. If any size is zero the
// area is not set, but input still starts.
void GameWindow::StartTextInput(Vector2 min, Vector2 size) {
  const SDL_Rect view = Viewport();
  int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(sdlRenderer_, &outputWidth, &outputHeight);
  if (windowWidth > 0 && windowHeight > 0 && outputWidth > 0 && outputHeight > 0) {
    // Logical points (+y up) to window coordinates (+y down), through the letterboxed viewport.
    const float toOutputX = static_cast<float>(view.w) / static_cast<float>(logicalSize_.x);
    const float toOutputY = static_cast<float>(view.h) / static_cast<float>(logicalSize_.y);
    // Undoes high density: an 800-wide window with 1600 output pixels gives 0.5.
    const float toWindowX = static_cast<float>(windowWidth) / static_cast<float>(outputWidth);
    const float toWindowY = static_cast<float>(windowHeight) / static_cast<float>(outputHeight);
    // The upper edge measured from the top: with a logical height of 600, min.y 100 and size.y 40,
    // it is 460.
    const float top = static_cast<float>(logicalSize_.y) - (min.y + size.y);
    SDL_Rect area{static_cast<int>((static_cast<float>(view.x) + min.x * toOutputX) * toWindowX),
                  static_cast<int>((static_cast<float>(view.y) + top * toOutputY) * toWindowY),
                  std::max(1, static_cast<int>(size.x * toOutputX * toWindowX)),
                  std::max(1, static_cast<int>(size.y * toOutputY * toWindowY))};
    SDL_SetTextInputRect(&area);
  }
  SDL_StartTextInput();
  // Makes Translate use TextInputKeyName and pass on typed and composed text.
  textInput_ = true;
}

void GameWindow::StopTextInput() {
  SDL_StopTextInput();
  textInput_ = false;
}

// Sleeps until an event arrives or the time is up. The null pointer leaves the event in the queue,
// so the next Poll still gets it.
void GameWindow::WaitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

GameWindow::~GameWindow() {
  renderer_.reset();  // its textures belong to the SDL renderer
  // The renderer draws into the window, so it goes first; the subsystem release last balances the
  // init in Open.
  SDL_DestroyRenderer(sdlRenderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The largest centred rectangle in output pixels that keeps the logical shape. An output of
// 1000x600 with a logical size of 400x300 gives scale min(2.5, 2) = 2, so 800x600 at x 100, y 0,
// with bars left and right.
SDL_Rect GameWindow::Viewport() const {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(sdlRenderer_, &width, &height);
  const float scale = std::min(static_cast<float>(width) / static_cast<float>(logicalSize_.x),
                               static_cast<float>(height) / static_cast<float>(logicalSize_.y));
  // At least 1, because ToLogical divides by the viewport's width and height.
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(logicalSize_.x) * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(logicalSize_.y) * scale)));
  return {(width - w) / 2, (height - h) / 2, w, h};
}

// Maps a window position to logical points. Outside the picture the result is empty, unless clamp
// is set, which moves the point to the nearest place inside.
std::optional<Vector2> GameWindow::ToLogical(float windowX, float windowY, bool clamp) const {
  int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(sdlRenderer_, &outputWidth, &outputHeight);
  if (windowWidth <= 0 || windowHeight <= 0) return std::nullopt;
  // High-density windows have more output pixels than window coordinates.
  const float px = windowX * static_cast<float>(outputWidth) / static_cast<float>(windowWidth);
  const float py = windowY * static_cast<float>(outputHeight) / static_cast<float>(windowHeight);
  const SDL_Rect view = Viewport();
  // With a viewport 800 wide at x 100 and a logical width of 400, output pixel 500 becomes (500 -
  // 100) * 400 / 800 = 200.
  float x = (px - static_cast<float>(view.x)) * static_cast<float>(logicalSize_.x) / static_cast<float>(view.w);
  float y = (py - static_cast<float>(view.y)) * static_cast<float>(logicalSize_.y) / static_cast<float>(view.h);
  const auto maxX = static_cast<float>(logicalSize_.x), maxY = static_cast<float>(logicalSize_.y);
  if (clamp) {
    // Stops half a point short of the far edge, since a coordinate equal to the full size already
    // counts as outside.
    x = std::clamp(x, 0.0f, maxX - 0.5f);
    y = std::clamp(y, 0.0f, maxY - 0.5f);
  } else if (x < 0.0f || y < 0.0f || x >= maxX || y >= maxY) {
    return std::nullopt;
  }
  // The steps above measure y downwards from the top; logical y grows upwards from the bottom.
  return Vector2{x, maxY - y};
}

namespace {

// Extra buttons, such as the side ones, give no value, and Translate ignores them.
std::optional<WindowEvent::Button> ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return WindowEvent::Button::Left;
    case SDL_BUTTON_RIGHT:
      return WindowEvent::Button::Right;
    case SDL_BUTTON_MIDDLE:
      return WindowEvent::Button::Middle;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Drains SDL's queue and appends to events without clearing it, so the caller empties the vector
// between polls.
void GameWindow::Poll(std::vector<WindowEvent>& events) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Translate(event, events);
}

void GameWindow::Translate(const SDL_Event& event, std::vector<WindowEvent>& events) {
  using Kind = WindowEvent::Kind;
  switch (event.type) {
    case SDL_QUIT:
      events.push_back({Kind::Quit, {}, 0, "", 0.0f});
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window.event, events);
      break;
    // A phone app sent to the background and brought back.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      // Both background events arrive in turn; SetHidden ignores the second, so one Hidden event
      // is posted.
      SetHidden(true, events);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetHidden(false, events);
      break;
    // What was drawn may be gone: the next frame is drawn whatever it shows.
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      mustDraw_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also reports touches as mouse events. The finger cases below handle those, so without
      // this test a touch would be posted twice.
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const std::optional<WindowEvent::Button> button = ButtonOf(event.button.button);
      if (!button) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // One button at a time: a second one pressed while the first is held is not posted.
      if (down ? mouseButton_.has_value() : mouseButton_ != button) break;
      // A press must land on the picture, but a release is clamped, so a drag that ends in the
      // bars or outside the window still gets its PointerUp.
      const auto point = ToLogical(static_cast<float>(event.button.x), static_cast<float>(event.button.y), !down);
      if (!point) break;
      if (down) {
        mouseButton_ = button;
      } else {
        mouseButton_.reset();
      }
      events.push_back({down ? Kind::PointerDown : Kind::PointerUp, *point, 0, "", 0.0f, *button});
      break;
    }
    case SDL_MOUSEMOTION:
      // Motion counts only as a drag: with no button held nothing is posted.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseButton_) break;
      if (auto point = ToLogical(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), true)) {
        events.push_back({Kind::PointerMove, *point, 0, "", 0.0f, *mouseButton_});
      }
      break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      {
        int x = 0, y = 0;
        // The position is asked for separately, in window coordinates, to tell what the wheel was
        // turned over.
        SDL_GetMouseState(&x, &y);
        if (auto point = ToLogical(static_cast<float>(x), static_cast<float>(y), false)) {
          // The precise value keeps the fractions of a notch that touchpads and smooth wheels
          // report.
          const float notches = event.wheel.preciseY;
          events.push_back(
              {Kind::Wheel, *point, 0, "", event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches});
        }
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      int windowWidth = 0, windowHeight = 0;
      // SDL gives finger positions as fractions of the window, while ToLogical expects window
      // coordinates: 0.25 across an 800-wide window is 200.
      SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
      const bool down = event.type == SDL_FINGERDOWN;
      const auto point = ToLogical(event.tfinger.x * static_cast<float>(windowWidth),
                                   event.tfinger.y * static_cast<float>(windowHeight), !down);
      if (!point) break;
      const Kind kind = down ? Kind::PointerDown : event.type == SDL_FINGERUP ? Kind::PointerUp : Kind::PointerMove;
      const std::int64_t finger = event.tfinger.fingerId;
      // Turns SDL's finger id into the pointer number carried by the event, which lets several
      // touches be told apart.
      const int pointer = down                         ? fingers_.Down(finger)
                          : event.type == SDL_FINGERUP ? fingers_.Up(finger)
                                                       : fingers_.Moved(finger);
      events.push_back({kind, *point, pointer, "", 0.0f});
      break;
    }
    case SDL_KEYDOWN: {
      const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
      std::string name =
          textInput_ ? TextInputKeyName(event.key.keysym.sym, shift) : KeyName(event.key.keysym.sym, shift);
      // A letter with Ctrl held is a shortcut of its own ("ctrl+z"), not the letter, text input or not.
      const std::string letter = KeyName(event.key.keysym.sym, shift);
      // The letter comes from KeyName even during text input, where name is empty for letters;
      // otherwise "ctrl+z" would be lost inside a text field.
      if (letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'z' && (event.key.keysym.mod & KMOD_CTRL) != 0) {
        name = "ctrl+" + letter;
      }
      // Keys without a name, among them those whose text arrives separately, are dropped here.
      if (!name.empty()) events.push_back({Kind::Key, {}, 0, std::move(name), 0.0f});
      break;
    }
    case SDL_TEXTINPUT:
      // Ctrl with a letter is a shortcut; some systems still send its letter as text.
      if (textInput_ && (SDL_GetModState() & KMOD_CTRL) == 0) {
        events.push_back({Kind::Text, {}, 0, "", 0.0f, WindowEvent::Button::Left, event.text.text});
      }
      break;
    case SDL_TEXTEDITING:
      if (textInput_) {
        // Text an input method is still composing. It is provisional: the finished text comes as
        // SDL_TEXTINPUT.
        events.push_back({Kind::Composition, {}, 0, "", 0.0f, WindowEvent::Button::Left, event.edit.text});
      }
      break;
    default:
      break;
  }
}

void GameWindow::TranslateWindowEvent(Uint8 kind, std::vector<WindowEvent>& events) {
  switch (kind) {
    case SDL_WINDOWEVENT_CLOSE:
      // SDL also sends SDL_QUIT when its last window closes, so one click can post Quit twice and
      // the receiver has to accept that.
      events.push_back({WindowEvent::Kind::Quit, {}, 0, "", 0.0f});
      break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
      SetHidden(true, events);
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      SetHidden(false, events);
      // Set here as well because SetHidden returns early when the window was already visible, as
      // when it is maximized, and the frame would then be skipped as unchanged.
      mustDraw_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      // The viewport or the window's contents may have changed even though the scene has not.
      mustDraw_ = true;
      break;
    default:
      break;
  }
}

// Posts Hidden or Shown only on a real change, since SDL may report the same one through several
// events. Coming back also forces a draw.
void GameWindow::SetHidden(bool hidden, std::vector<WindowEvent>& events) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (!hidden) mustDraw_ = true;
  events.push_back({hidden ? WindowEvent::Kind::Hidden : WindowEvent::Kind::Shown, {}, 0, "", 0.0f});
}

// Returns true only if a frame was put on screen. After false SDL_RenderPresent was not called, so
// vsync did not hold the caller back.
bool GameWindow::Present(const SceneObject& root) {
  if (hidden_) return false;
  // The viewport is worked out for each frame, so a resize takes effect without being stored
  // anywhere.
  renderer_->Record(root, Viewport());
  // Skipping needs all three: the option on, no forced draw pending, and a recording that matches
  // what is on screen.
  if (skipUnchanged_ && !mustDraw_ && renderer_->RecordedIsShown()) return false;
  renderer_->DrawRecorded();
  SDL_RenderPresent(sdlRenderer_);
  // Cleared only once a frame has been presented, so a request made while the window is hidden
  // waits for the next visible one.
  mustDraw_ = false;
  ++presented_;
  return true;
}

}  // namespace platform
