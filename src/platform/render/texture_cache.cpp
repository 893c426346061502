// The texture cache: decoding pictures (platform/png.h) and keeping their textures.
#include "platform/render/texture_cache.h"

#include <SDL.h>

#include "platform/asset_loader.h"
#include "platform/diagnostic_log.h"
#include "platform/png.h"

namespace platform {

namespace {

// Pictures drawn bigger than this are left to the renderer's own scaling.
constexpr int kLargestScaled = 1024;

}  // namespace

// Whether the renderer is a software one is settled once here. It decides if Find keeps decoded
// surfaces and if FindScaled makes resized copies; a null renderer or a failed query counts as not
// software.
TextureCache::TextureCache(SDL_Renderer* renderer, const AssetLoader& assets) : renderer_(renderer), assets_(assets) {
  SDL_RendererInfo info{};
  software_ =
      renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

TextureCache::~TextureCache() {
  ForgetPictures();
  // Textures made from images in memory are not touched by ForgetPictures, so they are released
  // separately.
  for (auto& [key, entry] : images_) {
    if (entry.picture.texture != nullptr) SDL_DestroyTexture(entry.picture.texture);
  }
}

// Empties everything keyed by path, remembered failures included, so the next Find reads the file
// again. References handed out earlier by Find or FindScaled to cached pictures are invalid
// afterwards.
void TextureCache::ForgetPictures() {
  for (auto& [path, picture] : pictures_) {
    if (picture.texture == nullptr) continue;
    SDL_DestroyTexture(picture.texture);
    ++freed_;
  }
  for (auto& [key, picture] : scaled_) {
    if (picture.texture == nullptr) continue;
    SDL_DestroyTexture(picture.texture);
    ++freed_;
  }
  for (auto& [key, surface] : surfaces_) SDL_FreeSurface(surface);
  pictures_.clear();
  scaled_.clear();
  surfaces_.clear();
}

// With a software renderer, stretches a picture once per path and size and returns that copy from
// then on. Whenever no copy can be had, the caller gets the original, so the returned size may
// differ from the one asked for.
const TextureCache::Picture& TextureCache::FindScaled(const std::string& path, Vector2Int size) {
  const Picture& original = Find(path);
  if (!software_ || original.texture == nullptr || size == original.size || size.x <= 0 || size.y <= 0 ||
      size.x > kLargestScaled || size.y > kLargestScaled) {
    return original;
  }
  // The key is a member, so assigning the path can reuse its string's storage on each lookup.
  lookup_.path.assign(path);
  lookup_.size = size;
  // A picture that could not be scaled is remembered, and drawn at its own size from then on.
  if (auto found = scaled_.find(lookup_); found != scaled_.end()) {
    return found->second.texture != nullptr ? found->second : original;
  }
  // The entry is added before any work is done: each failure below leaves it without a texture,
  // which the lookup above reads as "use the original".
  Picture& picture = scaled_[lookup_];
  auto source = surfaces_.find(path);
  if (source == surfaces_.end() || source->second == nullptr) return original;
  SDL_Surface* from = source->second;
  // The linear stretch needs 32-bit surfaces of the same format on both sides, whatever the
  // decoder produced.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(from, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
  if (converted != nullptr && to != nullptr && SDL_SoftStretchLinear(converted, nullptr, to, nullptr) == 0) {
    picture.texture = SDL_CreateTextureFromSurface(renderer_, to);
    picture.size = size;
    if (picture.texture != nullptr) SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
  }
  SDL_FreeSurface(converted);
  SDL_FreeSurface(to);
  return picture.texture != nullptr ? picture : original;
}

bool TextureCache::IsLarge(const std::vector<std::uint8_t>& bytes) {
  const std::optional<PictureLimit> size = PngHeaderSize(bytes);
  // Widened before multiplying: 50000 × 50000 is 2.5 billion, more than a signed 32-bit int holds.
  // Bytes without a readable header count as not large.
  return size && static_cast<std::int64_t>(size->width) * size->height >= kDeferredPixels;
}

// Loads a picture on first request and caches the outcome, good or bad, so a broken file is read
// and logged once until ForgetPictures.
const TextureCache::Picture& TextureCache::Find(const std::string& path) {
  static const Picture kWaiting{nullptr, {}, true};
  if (auto cached = pictures_.find(path); cached != pictures_.end()) return cached->second;
  std::optional<std::vector<std::uint8_t>> bytes;
  std::string failure;
  try {
    bytes = assets_.ReadBytes(path, AssetKind::Sprite);
  } catch (const AssetError& error) {
    failure = error.what();
  }
  // Returns before an entry is made, so nothing is remembered: the file is read again on the next
  // request, and decoded once deferring is off.
  if (deferring_ && bytes && IsLarge(*bytes)) return kWaiting;
  Picture& picture = pictures_[path];
  if (!failure.empty()) {
    DiagnosticLog::ErrorFormat("picture '{}' cannot be loaded ({}); a placeholder is drawn", path, failure);
    return picture;
  }
  if (!bytes) {
    DiagnosticLog::ErrorFormat("picture '{}' not found; a placeholder is drawn", path);
    return picture;
  }
  std::string problem;
  SDL_Surface* surface = DecodePngSurface(*bytes, kSpriteLimit, problem);
  if (surface == nullptr) {
    DiagnosticLog::ErrorFormat("picture '{}' cannot be read ({}); a placeholder is drawn", path, problem);
    return picture;
  }
  picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  picture.size = {surface->w, surface->h};
  if (software_) {
    // The map now owns the surface as the source for FindScaled's copies, and ForgetPictures frees
    // it. Otherwise it can go at once, since the texture has its own copy of the pixels.
    surfaces_[path] = surface;
  } else {
    SDL_FreeSurface(surface);
  }
  if (picture.texture != nullptr) {
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
  } else {
    DiagnosticLog::ErrorFormat("picture '{}' cannot become a texture ({})", path, SDL_GetError());
  }
  return picture;
}

const TextureCache::Picture& TextureCache::FromImage(const std::shared_ptr<const RgbImage>& image) {
  static const Picture kNone;
  if (!image || !image->IsValid()) return kNone;
  auto found = images_.find(image.get());
  // The address alone is not proof, since a new image may be allocated where a freed one was. The
  // weak pointer must still lead to this very image.
  if (found != images_.end() && found->second.image.lock() == image) return found->second.picture;
  DropExpiredImages();
  ImageEntry& entry = images_[image.get()];
  if (entry.picture.texture != nullptr) {
    SDL_DestroyTexture(entry.picture.texture);
    ++freed_;
  }
  entry.image = image;
  entry.picture = {};
  // The surface borrows the image's pixels without copying them, as tightly packed rows: 100
  // pixels take 300 bytes. The cast only satisfies SDL's signature; the pixels are just read.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image->pixels.data()), image->width, image->height,
                                         24, image->width * 3, SDL_PIXELFORMAT_RGB24);
  // The entry stays without a texture, so a failed image is not tried again while it is alive.
  if (surface == nullptr) return entry.picture;
  entry.picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  entry.picture.size = {image->width, image->height};
  SDL_FreeSurface(surface);
  return entry.picture;
}

// The entries hold weak pointers and do not keep images alive, so textures of vanished images
// linger until this sweep, which FromImage runs whenever it has to make a new one.
void TextureCache::DropExpiredImages() {
  for (auto it = images_.begin(); it != images_.end();) {
    if (it->second.image.expired()) {
      if (it->second.picture.texture != nullptr) {
        SDL_DestroyTexture(it->second.picture.texture);
        ++freed_;
      }
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
