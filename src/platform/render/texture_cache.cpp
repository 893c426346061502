// The texture cache: decoding pictures with SDL_image and keeping their textures.
#include "platform/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/asset_loader.h"
#include "platform/diagnostic_log.h"

namespace platform {

TextureCache::TextureCache(SDL_Renderer* renderer, const AssetLoader& assets) : renderer_(renderer), assets_(assets) {}

TextureCache::~TextureCache() {
  for (auto& [path, picture] : pictures_) {
    if (picture.texture != nullptr) SDL_DestroyTexture(picture.texture);
  }
  for (auto& [key, entry] : images_) {
    if (entry.picture.texture != nullptr) SDL_DestroyTexture(entry.picture.texture);
  }
}

const TextureCache::Picture& TextureCache::Find(const std::string& path) {
  if (auto cached = pictures_.find(path); cached != pictures_.end()) return cached->second;
  Picture& picture = pictures_[path];
  SDL_Surface* surface = nullptr;
  try {
    const std::optional<std::vector<std::uint8_t>> bytes = assets_.ReadBytes(path, AssetKind::Sprite);
    if (!bytes) {
      DiagnosticLog::ErrorFormat("picture '{}' not found; a placeholder is drawn", path);
      return picture;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    surface = stream == nullptr ? nullptr : IMG_Load_RW(stream, 1);
    if (surface == nullptr) {
      DiagnosticLog::ErrorFormat("picture '{}' cannot be read ({}); a placeholder is drawn", path, IMG_GetError());
      return picture;
    }
  } catch (const AssetError& error) {
    DiagnosticLog::ErrorFormat("picture '{}' cannot be loaded ({}); a placeholder is drawn", path, error.what());
    return picture;
  }
  picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  picture.size = {surface->w, surface->h};
  SDL_FreeSurface(surface);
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
  if (found != images_.end() && found->second.image.lock() == image) return found->second.picture;
  DropExpiredImages();
  ImageEntry& entry = images_[image.get()];
  if (entry.picture.texture != nullptr) SDL_DestroyTexture(entry.picture.texture);
  entry.image = image;
  entry.picture = {};
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image->pixels.data()), image->width, image->height,
                                         24, image->width * 3, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) return entry.picture;
  entry.picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  entry.picture.size = {image->width, image->height};
  SDL_FreeSurface(surface);
  return entry.picture;
}

void TextureCache::DropExpiredImages() {
  for (auto it = images_.begin(); it != images_.end();) {
    if (it->second.image.expired()) {
      if (it->second.picture.texture != nullptr) SDL_DestroyTexture(it->second.picture.texture);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
