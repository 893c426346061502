// The PNG codec on libpng's simplified interface: every PNG decoded to 8-bit RGBA, images written as 8-bit RGB.
#ifndef STAIRWISE_PNG_WITH_SDL_IMAGE
#include <stdexcept>

#include <SDL.h>
#include <fmt/format.h>
#include <png.h>

#include "platform/png_codec.h"

namespace platform::png_codec {

std::vector<std::uint8_t> EncodeRgb(const RgbImage& image) {
  png_image header{};
  header.version = PNG_IMAGE_VERSION;
  header.width = static_cast<png_uint_32>(image.width);
  header.height = static_cast<png_uint_32>(image.height);
  header.format = PNG_FORMAT_RGB;
  const png_int_32 rowBytes = image.width * 3;
  png_alloc_size_t size = 0;
  // The first call measures, the second writes.
  if (png_image_write_to_memory(&header, nullptr, &size, 0, image.pixels.data(), rowBytes, nullptr) == 0) {
    throw std::runtime_error(fmt::format("cannot encode a PNG file: {}", header.message));
  }
  std::vector<std::uint8_t> bytes(size);
  if (png_image_write_to_memory(&header, bytes.data(), &size, 0, image.pixels.data(), rowBytes, nullptr) == 0) {
    throw std::runtime_error(fmt::format("cannot encode a PNG file: {}", header.message));
  }
  bytes.resize(size);
  return bytes;
}

SDL_Surface* Decode(std::span<const std::uint8_t> bytes, std::string& problem) {
  png_image header{};
  header.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&header, bytes.data(), bytes.size()) == 0) {
    problem = header.message;
    return nullptr;
  }
  // Straight (not premultiplied) alpha in the byte order R, G, B, A, as SDL's RGBA32.
  header.format = PNG_FORMAT_RGBA;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(header.width),
                                                        static_cast<int>(header.height), 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    problem = SDL_GetError();
    png_image_free(&header);
    return nullptr;
  }
  if (png_image_finish_read(&header, nullptr, surface->pixels, surface->pitch, nullptr) == 0) {
    problem = header.message;
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

}  // namespace platform::png_codec
#endif
