// The software canvas: draws sprites seen by a camera into an RGB image, with no display.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/camera.h"
#include "platform/rgb_image.h"
#include "platform/vector.h"

struct SDL_Surface;

namespace platform {

class AssetLoader;
class SceneObject;

// One picture to draw: the sprite asset at `image`, centred on the world position (its z is
// ignored), `size` world units wide and high (a negative component mirrors the picture on that
// axis), turned by `rotation` degrees counter-clockwise about its centre, its colours
// multiplied by `color` and blended by its alpha. Higher sorting orders are drawn on top;
// equal orders are drawn in list order.
struct CanvasSprite {
  std::string image;
  Vector3 position;
  Vector2 size;
  Color color;
  float rotation = 0.0f;
  std::int32_t sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
};

// Renders pictures into memory with SDL's software renderer on a surface, which needs neither
// a display nor SDL's video subsystem. Pictures are read through the asset loader once and
// kept. A picture that is missing or unreadable is not drawn, and reported once as an error
// line of the diagnostic log.
class SoftwareCanvas {
 public:
  // The loader must outlive the canvas.
  explicit SoftwareCanvas(const AssetLoader& assets);
  ~SoftwareCanvas();
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  // The image of the view at view.pixelSize over a background colour (its alpha ignored).
  // Throws std::invalid_argument for a size that is not positive, std::runtime_error when
  // SDL cannot render.
  RgbImage Render(const CameraView& view, std::span<const CanvasSprite> sprites, Color background);
  // The camera's view rendered at `size` pixels over the camera's background colour; the view
  // keeps the camera's height in world units and takes the aspect ratio of `size`.
  RgbImage Render(const Camera& camera, std::span<const CanvasSprite> sprites, Vector2Int size);

  // The sprites of every active and enabled SpriteRenderer at or below `root` with a picture
  // that can be loaded, in the order of the scene tree: world position, the sum of the
  // rotations and the product of the scales of the object and its ancestors, drawn size =
  // the picture's size from the renderer times that scale.
  std::vector<CanvasSprite> CollectSprites(const SceneObject& root);

  // The pixel size of the picture at the asset path; nothing when it cannot be loaded.
  std::optional<Vector2Int> PictureSize(std::string_view path);

 private:
  struct FreeSurface {
    void operator()(SDL_Surface* surface) const;
  };
  using SurfacePtr = std::unique_ptr<SDL_Surface, FreeSurface>;

  // The cached picture, loading it on first use; nullptr (reported once) when it cannot be.
  SDL_Surface* Picture(const std::string& path);

  const AssetLoader& assets_;
  std::unordered_map<std::string, SurfacePtr> pictures_;
};

}  // namespace platform
