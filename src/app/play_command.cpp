// The play command: window, sound, game scene and the play loop, and the time to the first frame.
#include "app/play_command.h"

#include "app/hint/hint_controller.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>

#include <SDL.h>

#include "app/browser_page.h"
#include "app/frame_log.h"
#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "app/input_recorder.h"
#include "app/live_reload.h"
#include "app/play_loop.h"
#include "app/software_display.h"
#include "framework/main_game_manager.h"
#include "media/audio_manager.h"
#include "platform/audio_backend.h"
#include "platform/diagnostic_log.h"
#include "platform/render/game_window.h"
#include "platform/services.h"

namespace stairwise {
namespace {

using Clock = std::chrono::steady_clock;

// Taken while the program starts, before main runs.
const Clock::time_point kProcessStart = Clock::now();

constexpr platform::Vector2Int kLogicalScreen{540, 960};

}  // namespace

void PlayStartMenuMusic() {
  QFrame::MainGameManager::Get<AudioManager>().PlayBackgroundMusic(std::string("Audio/BGM/menu"), 1.0f, true);
}

int RunPlay(const CommandLine& commandLine) {
  // A window's player reads no information lines; errors still go to standard error.
  platform::DiagnosticLog::SetEcho(true, platform::LogLevel::Error);
  // The data folder is checked first: a bad --data is a bad command line, display or not.
  // The game, window, recorder and loop are on the heap: in a browser the play loop's call never
  // returns and this function's stack is taken back while they play on.
  auto game = std::make_unique<GameScene>(commandLine.modsFolder, commandLine.dataFolder);
  if (!game->Load()) return FailedLoadExitCode(*game);
  // The player's own game searches for hints on worker threads, and its recorder writes each
  // answer down as it reaches the game. A browser's build has no threads: no hints there.
  if (auto* hint = game->GetScene().FindFirstComponent<HintController>(true)) {
#ifdef __EMSCRIPTEN__
    hint->Disarm();
#else
    hint->Arm(commandLine.modsFolder);
#endif
  }
  std::string problem = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  std::unique_ptr<platform::GameWindow> window;
  if (DisplayIsReachable()) {
    PreferSoftwareRendererWithoutGpu();
    // No thread may be started before this: once a process has a second thread, the C library
    // locks every stdio call, and Xlib reads its input-method tables a character at a time while
    // the video system starts (7 ms more on a desktop under X11).
    window = platform::GameWindow::Open("Stairwise", kLogicalScreen, platform::Services::Assets(),
                                        GameScene::FontFile(), problem);
  }
  if (!window) {
    std::fprintf(stderr, "stairwise: no display to open the game window on (%s); play headless with `stairwise run`\n",
                 problem.c_str());
    SDL_Quit();
    return 2;
  }
  window->Renderer().barColor = {0.04f, 0.05f, 0.08f, 1.0f};  // a shade darker than the screen's page
  // The start menu's backdrop is decoded after the first frame is on screen: it is the costliest
  // picture of that frame, and the menu reads as well over the night of its sky for a sixtieth
  // of a second.
  window->Renderer().largePicturesAfterFirstFrame = true;
  window->Renderer().waitingPictureColor = {0.09f, 0.10f, 0.20f, 1.0f};
  LiveReload* reload = nullptr;
  if (commandLine.modsFolder) {
    // The mods of --mods are read again as their files change (F5 by hand); the shipped assets
    // are not watched.
    platform::SceneObject& holder = game->GetScene().Root().CreateChild("LiveReload");
    reload = holder.AddComponent<LiveReload>();
    reload->Watch(*commandLine.modsFolder, GameScene::AssetRoots(commandLine.modsFolder));
    reload->onReloaded = [&renderer = window->Renderer()] { renderer.Textures().ForgetPictures(); };
  }
  if (commandLine.startMod) {
    // An author's start past the menu, as the driver's `start` makes it.
    std::string line = "start " + *commandLine.startMod;
    if (commandLine.startFloor) line += " --floor " + *commandLine.startFloor;
    if (commandLine.heroText) line += " --hero " + *commandLine.heroText;
    try {
      std::ostringstream ignored;
      HeadlessDriver(*game).RunLine(line, ignored);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "stairwise: %s\n", error.what());
      window.reset();
      SDL_Quit();
      return 1;
    }
  }
  int code = 0;
  {
    auto recorder = std::make_unique<InputRecorder>(*game, InputRecorder::ReplaysFolder(commandLine.dataFolder));
    auto loop = std::make_unique<PlayLoop>(*game);
    loop->SetRecorder(recorder.get());
    if (reload != nullptr) {
      const platform::Handle<LiveReload> watched(reload);
      loop->SetInputObserver([watched](std::int64_t, const GameInput& input) {
        if (input.kind != GameInput::Kind::Key || input.key != "f5") return;
        if (LiveReload* live = watched.Get()) live->ReloadNow();
      });
    }
    SDL_RendererInfo renderer{};
    const char* rendererName =
        SDL_GetRendererInfo(SDL_GetRenderer(window->Handle()), &renderer) == 0 && renderer.name != nullptr
            ? renderer.name
            : "unknown";
    loop->onFirstPresent = [rendererName] {
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - kProcessStart).count();
      // The sound device opens once the start menu is on screen (its music can wait a moment): probing
      // it can take longer than everything before the first frame.
      platform::Services::SetAudio(std::make_unique<platform::SdlMixerAudioBackend>(platform::Services::Assets()));
      PlayStartMenuMusic();
      platform::DiagnosticLog::InfoFormat("first frame shown {:.0f} ms after start ({} renderer)", ms, rendererName);
      std::fprintf(stderr, "stairwise: first frame shown %.0f ms after start (%s renderer)\n", ms, rendererName);
    };
    std::unique_ptr<FrameLog> frameLog = FrameLog::FromEnvironment(*game);
    if (frameLog) loop->onTurn = [&frameLog](PlayLoop::Turn turn, double seconds) { frameLog->Add(turn, seconds); };
    OfferToBrowserPage(game.get());
    code = loop->Run(*window);
    OfferToBrowserPage(nullptr);
  }
  platform::Services::SetAudio(nullptr);
  window.reset();
  SDL_Quit();
  return code;
}

}  // namespace stairwise
