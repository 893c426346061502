// The desktop display a window opens on: whether there is one, and SDL's own software renderer where it has no
// graphics hardware behind it.
#pragma once

namespace stairwise {

// On an X11 display without direct rendering (no graphics device under /dev/dri, or a server
// that offers neither DRI3 nor DRI2: Xvfb, VNC, a remote display), OpenGL would be Mesa's software rasteriser, which
// costs more time and memory (its compiler alone is some 50 MB resident) than SDL's software renderer for the same 2D
// frames. There, this asks SDL for its software renderer and for no OpenGL probe of the window surface. Does nothing
// when the player chose a renderer (SDL_RENDER_DRIVER), on Wayland, and off Linux desktops. True when it chose the
// software renderer.
bool PreferSoftwareRendererWithoutGpu();

// Whether a desktop display can be reached: an X11 or Wayland session, or a video driver named
// on purpose (always on a phone and in a browser). Asked before SDL tries, and complains on
// standard error about, each video driver.
bool DisplayIsReachable();

}  // namespace stairwise
