// Whether a display can be reached, and choosing SDL's software renderer on an X11 display without direct rendering.
#include "app/software_display.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace stairwise {
namespace {

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
// Whether the X server offers direct rendering. Xlib is loaded for the question only (SDL
// loads it the same way), so the game does not link against it. Unknown counts as yes.
bool XDisplayRendersDirectly() {
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  if (xlib == nullptr) return true;
  using OpenDisplay = void* (*)(const char*);
  using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
  using CloseDisplay = int (*)(void*);
  const auto open = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
  const auto query = reinterpret_cast<QueryExtension>(dlsym(xlib, "XQueryExtension"));
  const auto close = reinterpret_cast<CloseDisplay>(dlsym(xlib, "XCloseDisplay"));
  bool direct = true;
  if (open != nullptr && query != nullptr && close != nullptr) {
    if (void* display = open(nullptr)) {
      int opcode = 0, event = 0, error = 0;
      direct =
          query(display, "DRI3", &opcode, &event, &error) != 0 || query(display, "DRI2", &opcode, &event, &error) != 0;
      close(display);
    }
  }
  dlclose(xlib);
  return direct;
}
#endif

}  // namespace

bool PreferSoftwareRendererWithoutGpu() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  const char* chosen = std::getenv("SDL_RENDER_DRIVER");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x11 = std::getenv("DISPLAY");
  if ((chosen != nullptr && *chosen != '\0') || (wayland != nullptr && *wayland != '\0')) return false;
  if (x11 == nullptr || *x11 == '\0') return false;
  // Without a graphics device there is nothing to render directly with; only with one is the X
  // server asked whether it offers it.
  std::error_code error;
  const bool gpu = std::filesystem::exists("/dev/dri", error);
  if (gpu && XDisplayRendersDirectly()) return false;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return true;
#else
  return false;
#endif
}

bool DisplayIsReachable() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
  return true;  // the activity always has its surface, as the page has its canvas
#endif
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace stairwise
