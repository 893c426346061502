// The edit command: the editor's window loop, leaving with unsaved changes, and the play-test window.
#include "app/edit_command.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <SDL.h>

#include "app/editor_hero_slots.h"
#include "app/editor_playtest.h"
#include "app/editor_route_hero.h"
#include "app/game_scene.h"
#include "app/play_loop.h"
#include "app/software_display.h"
#include "editor/editor_view.h"
#include "platform/diagnostic_log.h"
#include "platform/render/game_window.h"
#include "state/game_config_data_manager.h"

namespace stairwise {
namespace {

using Clock = std::chrono::steady_clock;
using platform::WindowEvent;

constexpr platform::Vector2Int kPhoneScreen{540, 960};
// The play-test's game advances in steps of this length, about 16.7 ms, however often its window
// is drawn.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr const char* kLeaveQuestion =
    "Unsaved changes: Ctrl+S saves them, Escape (or closing the window) again leaves without saving";

// Ties the editor's session and view to a window. Run polls events, Handle passes them to the view
// or the session, and the result is drawn. The window can be replaced while the session and view
// live on, which is how a play-test can close it and return to the same state.
class EditorWindow {
 public:
  // The game and the session are kept by reference and must outlive this object. The window is not
  // opened here but in Run, so that a failure can become an exit code.
  EditorWindow(GameScene& game, editor::EditorSession& session, std::string sharedModName)
      : game_(game),
        session_(session),
        sharedModName_(std::move(sharedModName)),
        scene_(game.Runtime(), "Editor"),
        view_(scene_, session) {}

  // Runs until the author leaves; the exit code.
  int Run() {
    if (!Open()) return 2;
    std::vector<WindowEvent> events;
    while (true) {
      events.clear();
      window_->Poll(events);
      for (const WindowEvent& event : events) {
        // False has two causes, told apart by window_: it still exists when the author left (0)
        // and is null when it could not be reopened (1). The rest of the polled events are
        // dropped.
        if (!Handle(event)) return window_ ? 0 : 1;  // no window: the play-test could not give it back
      }
      FollowTyping();
      window_->Present(scene_.Root());
      // A short pause keeps the loop from using a whole processor core while nothing happens.
      SDL_Delay(10);
    }
  }

 private:
  bool Open() {
    std::string problem;
    // Also called after a play-test, when window_ is null. On failure it stays null, which Run
    // relies on to choose its exit code.
    window_ = platform::GameWindow::Open("Stairwise editor · " + session_.Tower().Content().modName,
                                         editor::EditorView::kScreen, game_.Runtime().Assets(), GameScene::FontFile(),
                                         problem);
    if (!window_) {
      std::fprintf(stderr, "stairwise: no display to open the editor window on (%s)\n", problem.c_str());
      return false;
    }
    return true;
  }

  // The window takes text while the author types in a field, and only then (an input method
  // would otherwise catch the tool letters).
  void FollowTyping() {
    const std::optional<platform::ScreenRect> area = view_.TypingArea();
    if (area && !window_->TextInputOn()) window_->StartTextInput(area->min, area->size);
    if (!area && window_->TextInputOn()) window_->StopTextInput();
  }

  // False when the author leaves.
  bool Handle(const WindowEvent& event) {
    using Button = WindowEvent::Button;
    switch (event.kind) {
      case WindowEvent::Kind::Quit:
        return !Leave();
      case WindowEvent::Kind::PointerDown:
        // The middle button does nothing; the flag tells the view whether the right button was
        // pressed.
        if (event.button != Button::Middle) view_.Press(event.point, event.button == Button::Right);
        break;
      case WindowEvent::Kind::PointerMove:
        view_.Drag(event.point);
        break;
      case WindowEvent::Kind::PointerUp:
        view_.Release(event.point);
        break;
      case WindowEvent::Kind::Key:
        // Escape while typing gives the text up; else it leaves.
        if (event.key == "escape" && session_.Typing() == editor::TextTarget::None) return !Leave();
        // A key that does not leave withdraws the pending question, so the next Escape asks again
        // if changes are still unsaved. After Ctrl+S has saved them, it leaves without asking.
        asked_ = false;
        if (event.key == "f5" && session_.Typing() == editor::TextTarget::None) {
          // False here means that the editor has no window any more, so nothing below may run.
          if (!PlayTest()) return false;
        } else {
          session_.Key(event.key);
        }
        view_.Refresh();
        break;
      case WindowEvent::Kind::Text:
        session_.Type(event.text);
        view_.Refresh();
        break;
      case WindowEvent::Kind::Composition:
        session_.Compose(event.text);
        view_.Refresh();
        break;
      case WindowEvent::Kind::Wheel:
        view_.Wheel(event.point, event.wheel);
        break;
      case WindowEvent::Kind::Hidden:
      case WindowEvent::Kind::Shown:
        break;  // the editor draws only when something changed, hidden or not
    }
    return true;
  }

  // True when leaving now: nothing unsaved, or asked once already.
  bool Leave() {
    // asked_ turns the second request into consent. The first one with unsaved changes sets it,
    // shows the question and stays.
    if (!session_.Tower().HasUnsavedChanges() || asked_) return true;
    asked_ = true;
    session_.SetStatus(kLeaveQuestion);
    view_.Refresh();
    return false;
  }

  // The play-test in a phone-sized window of its own (one window at a time); Escape ends it.
  // False when the editor's window cannot be opened again.
  bool PlayTest() {
    std::string error;
    // From here until Open succeeds, window_ is null and must not be used. The editor's window has
    // to go first because only one is open at a time.
    window_.reset();
    std::unique_ptr<EditorPlayTest> test =
        EditorPlayTest::Start(session_.Tower(), session_.Slot(), session_.Hero(), session_.SelectedCell(),
                              game_.Runtime().Assets().Roots(), sharedModName_, error);
    if (test) {
      PlayInWindow(*test);
      session_.SetStatus("play-test ended");
    } else {
      session_.SetStatus(error);
    }
    // Ends the test's game before the editor's window is opened again.
    test.reset();
    if (Open()) return true;
    // Without a window the author can no longer save or answer the question, so the changes are
    // saved here before the command ends. A failed save is told on stderr.
    if (session_.Tower().HasUnsavedChanges()) {
      std::string saveError;
      const bool saved = session_.Tower().Save(saveError);
      std::fprintf(stderr, "stairwise: the editor window could not be opened again; %s\n",
                   saved ? "the unsaved changes were saved" : ("the changes could not be saved: " + saveError).c_str());
    }
    return false;
  }

  void PlayInWindow(EditorPlayTest& test) {
    std::string problem;
    std::unique_ptr<platform::GameWindow> window = platform::GameWindow::Open(
        "Stairwise play-test", kPhoneScreen, test.Game().Runtime().Assets(), GameScene::FontFile(), problem);
    if (!window) return;
    PlayLoop loop(test.Game());
    std::vector<WindowEvent> events;
    Clock::time_point last = Clock::now();
    double owed = 0.0;
    while (true) {
      events.clear();
      window->Poll(events);
      for (const WindowEvent& event : events) {
        // Looked at before the play loop gets the event, so the tested game never receives Escape.
        if (event.kind == WindowEvent::Kind::Key && event.key == "escape") return;
        if (!loop.OnWindowEvent(event)) return;
      }
      const Clock::time_point now = Clock::now();
      // The cap of four frames, about 67 ms, keeps a stall from being caught up in one burst:
      // after a pause of one second the game advances 4 frames, not 60.
      owed = std::min(owed + std::chrono::duration<double>(now - last).count(), 4 * kFrameSeconds);
      last = now;
      // Whole frames are run and the remainder is carried over. With 40 ms owed, two frames run
      // and about 6.7 ms stay for the next round.
      while (owed >= kFrameSeconds) {
        loop.StepFrame();
        owed -= kFrameSeconds;
      }
      window->Present(test.Game().GetScene().Root());
      SDL_Delay(2);
    }
  }

  GameScene& game_;
  editor::EditorSession& session_;
  std::string sharedModName_;
  // Must stay declared before view_, which is built on it; members are constructed in the order of
  // declaration.
  platform::Scene scene_;
  editor::EditorView view_;
  std::unique_ptr<platform::GameWindow> window_;
  bool asked_ = false;
};

}  // namespace

int RunEdit(const CommandLine& commandLine) {
  platform::DiagnosticLog::SetEcho(true, platform::LogLevel::Error);
  GameScene game(commandLine.modsFolder, commandLine.dataFolder);
  if (!game.Load()) return FailedLoadExitCode(game);
  const GameConfigDataManager* config = game.GetScene().FindFirstComponent<GameConfigDataManager>(true);
  // Without the component the name is empty, and the editor then works with no shared mod.
  const std::string shared = config != nullptr ? config->baseModName : std::string();
  // Needs at least one positional argument, since front() of an empty list is undefined.
  const std::string& mod = commandLine.positional.front();
  if (mod == shared) {
    std::fprintf(stderr, "stairwise: \"%s\" is the shared mod under every tower; it has no floors to edit\n",
                 mod.c_str());
    return 1;
  }
  std::string error;
  // Content and tower are opened in turn and write to the same error text, so the message below
  // names whichever step failed.
  std::optional<editor::EditorContent> content =
      editor::LoadEditorContent(mod, shared, game.Runtime().Assets().Roots(), error);
  std::optional<editor::TowerEditor> tower;
  if (content) tower = editor::TowerEditor::Open(std::move(*content), error);
  if (!tower) {
    std::fprintf(stderr, "stairwise: %s\n", error.c_str());
    return 1;
  }
  // Comes after the mod is opened, so a mod that cannot be edited gives exit code 1 even where
  // there is no display.
  if (!DisplayIsReachable()) {
    std::fprintf(stderr,
                 "stairwise: no display to open the editor window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
    return 2;
  }
  editor::EditorSession session(std::move(*tower));
  // The game is captured by reference, which holds because it is declared before the session and
  // so destroyed after it. The mod's name is copied.
  session.SetHeroSource([&game, mod](int slot) { return SavedHero(game, mod, slot); }, kEditorSaveSlots);
  if (commandLine.routeFile) {
    const std::string modsRoot = editor::ModsRootOf(session.Tower().Content());
    session.SetRouteHeroSource(
        [route = *commandLine.routeFile, modsRoot, mod](std::int32_t layerIndex, std::string& failure) {
          return RouteHero(route, modsRoot, mod, layerIndex, failure);
        });
  }
  int code = 0;
  {
    // The inner block destroys the window before SDL_Quit shuts down the library it depends on.
    EditorWindow window(game, session, shared);
    code = window.Run();
  }
  SDL_Quit();
  return code;
}

}  // namespace stairwise
