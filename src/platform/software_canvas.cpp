// The software canvas: pictures through the asset loader, drawn by SDL's software renderer on a surface.
#include "platform/software_canvas.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include <SDL.h>
#include <fmt/format.h>

#include "platform/asset_loader.h"
#include "platform/diagnostic_log.h"
#include "platform/png.h"
#include "platform/scene_object.h"
#include "platform/sprite_renderer.h"

namespace platform {
namespace {

// Turns the sprites of a scene tree into an RGB image held in memory. CollectSprites walks the
// tree and measures each picture through PictureSize; its list can then go to Render, which sorts
// it, makes one texture for each distinct image, draws and reads the pixels back. Both reach files
// through Picture, whose cache of decoded surfaces outlives the call, while the target surface,
// renderer and textures last for one Render.
struct DestroyRenderer {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct DestroyTexture {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using RendererPtr = std::unique_ptr<SDL_Renderer, DestroyRenderer>;
using TexturePtr = std::unique_ptr<SDL_Texture, DestroyTexture>;

// Clamping comes first so that the rounded value fits a byte: 0.5 gives 127.5, rounded to 128, and
// 1.7 gives 255.
Uint8 ColorByte(float component) { return static_cast<Uint8>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f)); }

// Call it right after the SDL call that failed, since a later SDL failure replaces the text
// SDL_GetError returns.
[[noreturn]] void ThrowSdlError(std::string_view what) {
  throw std::runtime_error(fmt::format("software canvas: {}: {}", what, SDL_GetError()));
}

// Draws one sprite whose texture is ready; the view maps world units to pixels.
void DrawSprite(SDL_Renderer* renderer, SDL_Texture* texture, const CanvasSprite& sprite, const CameraView& view) {
  // The height alone sets the scale for both axes: 200 rows showing 10 world units give 20 pixels
  // per unit.
  const float pixelsPerUnit = static_cast<float>(view.pixelSize.y) / view.WorldSize().y;
  const Vector3 centre = view.WorldToScreenPoint(sprite.position);
  const float width = std::abs(sprite.size.x) * pixelsPerUnit;
  // With 100 rows, a centre 30 up from the bottom and a height of 20, the target's top row is 100
  // - 30 - 10 = 60.
  const float height = std::abs(sprite.size.y) * pixelsPerUnit;
  // Screen points count up from the bottom; the surface's rows count down from the top.
  const SDL_FRect target{centre.x - width / 2.0f, static_cast<float>(view.pixelSize.y) - centre.y - height / 2.0f,
                         width, height};
  int flip = SDL_FLIP_NONE;
  // A negative size and a set flip flag cancel out: flipX with a width of -2 draws the picture
  // unmirrored.
  if (sprite.flipX != (sprite.size.x < 0.0f)) flip |= SDL_FLIP_HORIZONTAL;
  if (sprite.flipY != (sprite.size.y < 0.0f)) flip |= SDL_FLIP_VERTICAL;
  // Sprites with the same image share a texture, so both mods are set on each draw; otherwise the
  // tint of the sprite before would carry over.
  SDL_SetTextureColorMod(texture, ColorByte(sprite.color.r), ColorByte(sprite.color.g), ColorByte(sprite.color.b));
  SDL_SetTextureAlphaMod(texture, ColorByte(sprite.color.a));
  // SDL turns clockwise on a screen whose y axis points down; ours turns counter-clockwise.
  SDL_RenderCopyExF(renderer, texture, nullptr, &target, -static_cast<double>(sprite.rotation), nullptr,
                    static_cast<SDL_RendererFlip>(flip));
}

// The rotation and scale an object has in the world, its ancestors' included.
void WorldRotationAndScale(const SceneObject& object, float& rotation, Vector2& scale) {
  rotation = 0.0f;
  scale = {1.0f, 1.0f};
  // An object turned 30 degrees with scale 2, under a parent turned 60 with scale 0.5, gets 90
  // degrees and scale 1.
  for (const SceneObject* current = &object; current != nullptr; current = current->Parent()) {
    const Transform& transform = current->LocalTransform();
    rotation += transform.rotation;
    scale = {scale.x * transform.scale.x, scale.y * transform.scale.y};
  }
}

}  // namespace

void SoftwareCanvas::FreeSurface::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

SoftwareCanvas::SoftwareCanvas(const AssetLoader& assets) : assets_(assets) {}

SoftwareCanvas::~SoftwareCanvas() = default;

SDL_Surface* SoftwareCanvas::Picture(const std::string& path) {
  if (auto cached = pictures_.find(path); cached != pictures_.end()) return cached->second.get();
  // The empty slot enters the cache before the file is read, so a picture that fails stays there
  // as null and later calls return it without reading or logging again.
  SurfacePtr& slot = pictures_[path];
  try {
    const std::optional<std::vector<std::uint8_t>> bytes = assets_.ReadBytes(path, AssetKind::Sprite);
    if (!bytes) {
      DiagnosticLog::ErrorFormat("sprite '{}' not found; it is not drawn", path);
      return nullptr;
    }
    std::string problem;
    slot.reset(DecodePngSurface(*bytes, kSpriteLimit, problem));
    if (!slot) DiagnosticLog::ErrorFormat("sprite '{}' cannot be read ({}); it is not drawn", path, problem);
  } catch (const AssetError& error) {
    DiagnosticLog::ErrorFormat("sprite '{}' cannot be loaded ({}); it is not drawn", path, error.what());
  }
  return slot.get();
}

std::optional<Vector2Int> SoftwareCanvas::PictureSize(std::string_view path) {
  const SDL_Surface* picture = Picture(std::string(path));
  if (picture == nullptr) return std::nullopt;
  return Vector2Int{picture->w, picture->h};
}

RgbImage SoftwareCanvas::Render(const CameraView& view, std::span<const CanvasSprite> sprites, Color background) {
  const int width = view.pixelSize.x;
  const int height = view.pixelSize.y;
  // Checked before the sizes are used, as a negative one would turn into a huge count when cast
  // for the pixel buffer.
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument(fmt::format("software canvas: cannot render {} × {} pixels", width, height));
  }
  // Surface, renderer and textures are declared in this order so that they are destroyed in
  // reverse: each texture before its renderer, the renderer before the surface it draws on.
  const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) ThrowSdlError("no surface");
  const RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) ThrowSdlError("no software renderer");
  SDL_SetRenderDrawColor(renderer.get(), ColorByte(background.r), ColorByte(background.g), ColorByte(background.b),
                         255);
  SDL_RenderClear(renderer.get());

  std::vector<std::size_t> order(sprites.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorts indices, leaving the caller's sprites in place. Stability keeps list order among equals:
  // sorting orders 1, 0, 1 are drawn as sprites 1, 0, 2.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return sprites[a].sortingOrder < sprites[b].sortingOrder; });
  std::unordered_map<std::string, TexturePtr> textures;
  if (view.orthographicSize > 0.0f) {
    for (const std::size_t index : order) {
      const CanvasSprite& sprite = sprites[index];
      // A new entry starts as null and stays so when the picture or texture fails, so each image
      // is tried once per render and its sprites are skipped.
      auto [found, added] = textures.try_emplace(sprite.image);
      if (added) {
        if (SDL_Surface* picture = Picture(sprite.image)) {
          found->second.reset(SDL_CreateTextureFromSurface(renderer.get(), picture));
          if (found->second) SDL_SetTextureBlendMode(found->second.get(), SDL_BLENDMODE_BLEND);
        }
      }
      if (found->second) DrawSprite(renderer.get(), found->second.get(), sprite, view);
    }
  }
  SDL_RenderPresent(renderer.get());

  // Rows are packed at three bytes a pixel, matching the pitch passed below: 4 × 2 pixels take 24
  // bytes, 12 a row.
  RgbImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  if (SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_RGB24, image.pixels.data(), width * 3) != 0) {
    ThrowSdlError("cannot read the pixels");
  }
  return image;
}

RgbImage SoftwareCanvas::Render(const Camera& camera, std::span<const CanvasSprite> sprites, Vector2Int size) {
  CameraView view = camera.View();
  view.pixelSize = size;
  return Render(view, sprites, camera.backgroundColor);
}

std::vector<CanvasSprite> SoftwareCanvas::CollectSprites(const SceneObject& root) {
  std::vector<SpriteRenderer*> renderers;
  root.CollectComponents(renderers);
  std::vector<CanvasSprite> sprites;
  for (const SpriteRenderer* renderer : renderers) {
    // CollectComponents also returns inactive objects' components, so they are dropped here; the
    // pixelsPerUnit test keeps the division below from a zero or negative divisor.
    if (!renderer->IsActiveAndEnabled() || renderer->Sprite().empty() || renderer->pixelsPerUnit <= 0.0f) continue;
    const std::optional<Vector2Int> pixels = PictureSize(renderer->Sprite());
    if (!pixels) continue;
    CanvasSprite sprite;
    sprite.image = renderer->Sprite();
    sprite.position = renderer->Object().WorldPosition();
    Vector2 scale;
    WorldRotationAndScale(renderer->Object(), sprite.rotation, scale);
    // A picture 64 pixels wide at 32 per unit under scale -2 gets width -4; DrawSprite takes the
    // sign as mirroring.
    sprite.size = {pixels->x / renderer->pixelsPerUnit * scale.x, pixels->y / renderer->pixelsPerUnit * scale.y};
    sprite.color = renderer->color;
    sprite.sortingOrder = renderer->sortingOrder;
    sprite.flipX = renderer->flipX;
    sprite.flipY = renderer->flipY;
    sprites.push_back(std::move(sprite));
  }
  return sprites;
}

}  // namespace platform
