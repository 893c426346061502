// The texture cache: pictures turned into textures of one SDL renderer, once per asset path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/rgb_image.h"
#include "platform/vector.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform {

class AssetLoader;

// Loads sprite pictures through the asset loader the first time a path is asked for and keeps
// them as textures of the renderer. A path that names no readable picture is reported once as
// an error line of the diagnostic log and remembered as missing. Raw images (pixels in memory)
// are turned into a texture once per image object and dropped when the image is gone.
class TextureCache {
 public:
  struct Picture {
    SDL_Texture* texture = nullptr;  // nullptr: missing, or waiting
    Vector2Int size;
    // Not decoded yet (DeferLargePictures): nothing is drawn for it, not even a placeholder.
    bool waiting = false;
  };
  // A picture of at least this many pixels is large enough for its decoding to wait.
  static constexpr std::int64_t kDeferredPixels = 256 * 256;

  // The renderer and the loader must outlive the cache.
  TextureCache(SDL_Renderer* renderer, const AssetLoader& assets);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The picture at the asset path, loading it on first use. While deferring, a large picture
  // not loaded yet is a waiting one, asked for again later.
  const Picture& Find(const std::string& path);
  // Whether large pictures wait: a frame that must be shown soon (a window's first) is drawn
  // without them, and the next one with them.
  void DeferLargePictures(bool deferring) { deferring_ = deferring; }
  // The picture at the asset path as it is drawn at `size` pixels. A software renderer scales
  // every copy pixel by pixel, so for it the scaled picture is made once (smoothly) and kept;
  // other renderers scale for free and get the picture itself.
  const Picture& FindScaled(const std::string& path, Vector2Int size);
  // The texture of a raw image; nullptr for an invalid one.
  const Picture& FromImage(const std::shared_ptr<const RgbImage>& image);

  // Frees every picture read from an asset path (and its scaled copies), so that the next Find
  // reads the file again: for when the files changed. Textures of raw images stay.
  void ForgetPictures();

  std::size_t Size() const { return pictures_.size() + images_.size(); }
  // How many textures the cache has freed so far (a freed texture's handle may come back for another picture).
  std::uint64_t Freed() const { return freed_; }

 private:
  struct ImageEntry {
    std::weak_ptr<const RgbImage> image;
    Picture picture;
  };
  void DropExpiredImages();
  // True when the picture's file says it is large (its header only is read).
  static bool IsLarge(const std::vector<std::uint8_t>& bytes);

  struct ScaledKey {
    std::string path;
    Vector2Int size;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    std::size_t operator()(const ScaledKey& key) const noexcept {
      return std::hash<std::string>()(key.path) ^ std::hash<Vector2Int>()(key.size);
    }
  };

  SDL_Renderer* renderer_;
  const AssetLoader& assets_;
  bool software_ = false;
  bool deferring_ = false;
  std::unordered_map<std::string, Picture> pictures_;
  std::unordered_map<std::string, SDL_Surface*> surfaces_;        // decoded pictures, for scaling (software only)
  std::unordered_map<ScaledKey, Picture, ScaledKeyHash> scaled_;  // texture nullptr: scaling failed
  ScaledKey lookup_;  // reused for every lookup, so that finding a scaled picture allocates nothing
  std::unordered_map<const RgbImage*, ImageEntry> images_;
  std::uint64_t freed_ = 0;
};

}  // namespace platform
