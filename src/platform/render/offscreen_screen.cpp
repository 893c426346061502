// The offscreen screen: a surface, its software renderer and reading the pixels back.
#include "platform/render/offscreen_screen.h"

#include <stdexcept>

#include <SDL.h>
#include <fmt/format.h>

namespace platform {

// Renders scenes into a memory surface through SDL's software renderer and copies the result out
// as RGB images. The constructor builds the surface, then the SDL renderer that draws into it,
// then the SceneRenderer, and the destructor undoes this in reverse. The rendering methods draw,
// present and then call ReadPixels, except DrawFrame, which stops after presenting.
OffscreenScreen::OffscreenScreen(Vector2Int size, const AssetLoader& assets, std::string fontFile) : size_(size) {
  if (size.x <= 0 || size.y <= 0) {
    throw std::invalid_argument(fmt::format("offscreen screen: cannot render {} × {} pixels", size.x, size.y));
  }
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface_ == nullptr) throw std::runtime_error(fmt::format("offscreen screen: no surface: {}", SDL_GetError()));
  sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (sdlRenderer_ == nullptr) {
    SDL_FreeSurface(surface_);
    throw std::runtime_error(fmt::format("offscreen screen: no software renderer: {}", SDL_GetError()));
  }
  renderer_ = std::make_unique<SceneRenderer>(sdlRenderer_, assets, std::move(fontFile));
}

OffscreenScreen::~OffscreenScreen() {
  renderer_.reset();  // its textures belong to the SDL renderer
  SDL_DestroyRenderer(sdlRenderer_);
  // Last, because the software renderer draws straight into this surface.
  SDL_FreeSurface(surface_);
}

void OffscreenScreen::DrawFrame(const SceneObject& root) {
  renderer_->DrawFrame(root, SDL_Rect{0, 0, size_.x, size_.y});
  // Makes SDL carry out its queued drawing, which matters when DrawFrame is called alone and
  // nothing is read back.
  SDL_RenderPresent(sdlRenderer_);
}

RgbImage OffscreenScreen::RenderFrame(const SceneObject& root) {
  DrawFrame(root);
  return ReadPixels();
}

RgbImage OffscreenScreen::RenderFrame(const SceneObject& root, const SDL_Rect& output) {
  renderer_->DrawFrame(root, output);
  SDL_RenderPresent(sdlRenderer_);
  return ReadPixels();
}

RgbImage OffscreenScreen::RenderWorld(const SceneObject& root, const CameraView& view, Color background) {
  renderer_->DrawWorld(root, view, background, SDL_Rect{0, 0, size_.x, size_.y});
  SDL_RenderPresent(sdlRenderer_);
  return ReadPixels();
}

RgbImage OffscreenScreen::ReadPixels() {
  // Rows are packed at three bytes per pixel, so the pitch passed below is the width times 3, with
  // no padding; SDL converts from the surface's four-byte format.
  RgbImage image{size_.x, size_.y, std::vector<std::uint8_t>(static_cast<std::size_t>(size_.x) * size_.y * 3)};
  if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGB24, image.pixels.data(), size_.x * 3) != 0) {
    throw std::runtime_error(fmt::format("offscreen screen: cannot read the pixels: {}", SDL_GetError()));
  }
  return image;
}

}  // namespace platform
