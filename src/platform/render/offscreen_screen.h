// The offscreen screen: the scene renderer on SDL's software renderer, for screenshots without a display.
#pragma once

#include <memory>
#include <string>

#include "platform/camera.h"
#include "platform/render/scene_renderer.h"
#include "platform/rgb_image.h"
#include "platform/vector.h"

namespace platform {

class SceneObject;

// A surface of a fixed size with a software renderer (SDL_CreateSoftwareRenderer) and a
// SceneRenderer over it, so pictures and texts stay cached between pictures. Needs neither a
// display nor SDL's video subsystem. Throws std::invalid_argument for a size that is not
// positive and std::runtime_error when SDL cannot make the surface or the renderer.
class OffscreenScreen {
 public:
  OffscreenScreen(Vector2Int size, const AssetLoader& assets, std::string fontFile);
  ~OffscreenScreen();
  OffscreenScreen(const OffscreenScreen&) = delete;
  OffscreenScreen& operator=(const OffscreenScreen&) = delete;

  Vector2Int Size() const { return size_; }
  // The whole frame, as a window of this size would show it.
  RgbImage RenderFrame(const SceneObject& root);
  // The frame scaled into `output` (a part of the surface), bars around it.
  RgbImage RenderFrame(const SceneObject& root, const SDL_Rect& output);
  // Only the world as the view sees it, over the background (a picture of the world alone).
  RgbImage RenderWorld(const SceneObject& root, const CameraView& view, Color background);
  // Draws the frame without reading the pixels back (for benchmarks).
  void DrawFrame(const SceneObject& root);

  SceneRenderer& Renderer() { return *renderer_; }

 private:
  RgbImage ReadPixels();

  Vector2Int size_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SceneRenderer> renderer_;
};

}  // namespace platform
