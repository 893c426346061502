// The browser page's calls on the game being played, exported from the WebAssembly module (the
// page's mod picker and the browser tests use them).
#include "app/browser_page.h"

#include "app/game_scene.h"
#include "app/game_queries.h"
#include "platform/runtime.h"
#include "platform/scene_object.h"
#include "ui/main_ui.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define STAIRWISE_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define STAIRWISE_EXPORT extern "C"
#endif

namespace stairwise {
namespace {

GameScene* offered = nullptr;

// The game's screen, looked up in the game's own runtime.
MainUI* OfferedScreen() {
  if (offered == nullptr) return nullptr;
  const platform::Runtime::Scope scope(offered->Runtime());
  return MainUI::Find();
}

}  // namespace

void OfferToBrowserPage(GameScene* game) { offered = game; }

}  // namespace stairwise

// 1 while the start menu is shown and a mod can be started, else 0.
STAIRWISE_EXPORT int stairwise_menu_shown() {
  MainUI* screen = stairwise::OfferedScreen();
  if (screen == nullptr) return 0;
  const platform::SceneObject* menu = screen->StartMenuPanel.Get();
  return menu != nullptr && menu->ActiveInHierarchy() ? 1 : 0;
}

// Starts the named mod as its start-menu button would (the recording hears of it too); 0 when
// the start menu is not shown.
STAIRWISE_EXPORT int stairwise_start_mod(const char* name) {
  if (name == nullptr || stairwise_menu_shown() == 0) return 0;
  MainUI* screen = stairwise::OfferedScreen();
  const platform::Runtime::Scope scope(stairwise::offered->Runtime());
  screen->StartMod(name);
  return 1;
}

// 1 when the hero stands still, input is free and no fade runs (what the driver's `settle`
// waits for), else 0.
STAIRWISE_EXPORT int stairwise_settled() {
  if (stairwise::offered == nullptr) return 0;
  const platform::Runtime::Scope scope(stairwise::offered->Runtime());
  return stairwise::IsSettled(*stairwise::offered) ? 1 : 0;
}
