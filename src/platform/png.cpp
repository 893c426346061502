// PNG files of RGB images: checking their header, decoding to surfaces and images, encoding.
#include "platform/png.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <SDL.h>
#include <fmt/format.h>

#include "platform/png_codec.h"

namespace platform {
namespace {

// Lets a unique_ptr own a surface, so DecodePng frees both of its surfaces on every way out,
// including the return after a failed conversion.
struct FreeSurface {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, FreeSurface>;

}  // namespace

std::vector<std::uint8_t> EncodePng(const RgbImage& image) {
  // The libpng encoder is handed only a pixel pointer and a row length, so a buffer too short for
  // its width and height has to be stopped here.
  if (!image.IsValid()) {
    throw std::invalid_argument(
        fmt::format("cannot encode an image of {} × {} with {} bytes", image.width, image.height, image.pixels.size()));
  }
  return png_codec::EncodeRgb(image);
}

std::optional<PictureLimit> PngHeaderSize(std::span<const std::uint8_t> bytes) {
  // The signature, then the first chunk, which must be IHDR: its length, type, width, height.
  constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The signature takes bytes 0 to 7, the chunk length 8 to 11 and the type 12 to 15, so width
  // starts at 16 and height at 20.
  constexpr std::size_t kWidthAt = 16;
  // The length test comes first: with at least 24 bytes, every read below stays inside the span.
  if (bytes.size() < kWidthAt + 8 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) {
    return std::nullopt;
  }
  if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  // Each byte is widened to 32 unsigned bits before its shift, so a top byte of 0x80 or more
  // cannot overflow an int. The bytes 0, 0, 1, 44 give 256 + 44 = 300.
  const auto bigEndian = [&bytes](std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
  };
  const std::uint32_t width = bigEndian(kWidthAt);
  const std::uint32_t height = bigEndian(kWidthAt + 4);
  // PNG sizes are below 2^31; a larger one is as far beyond any limit as INT32_MAX.
  const auto clamped = [](std::uint32_t size) { return static_cast<int>(std::min<std::uint32_t>(size, INT32_MAX)); };
  return PictureLimit{clamped(width), clamped(height)};
}

std::string PngProblem(std::span<const std::uint8_t> bytes, PictureLimit limit) {
  const std::optional<PictureLimit> size = PngHeaderSize(bytes);
  if (!size) return "not a PNG file";
  // The clamped sizes are never negative, so comparing with 0 is enough.
  if (size->width == 0 || size->height == 0)
    return fmt::format("a picture of {} × {} pixels", size->width, size->height);
  if (size->width > limit.width || size->height > limit.height) {
    return fmt::format("a picture of {} × {} pixels, larger than {} × {}", size->width, size->height, limit.width,
                       limit.height);
  }
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return "a file of more than 2 GB";
  return "";
}

SDL_Surface* DecodePngSurface(std::span<const std::uint8_t> bytes, PictureLimit limit, std::string& problem) {
  // Overwrites whatever the caller left in `problem`; it becomes empty when the header passes.
  problem = PngProblem(bytes, limit);
  if (!problem.empty()) return nullptr;
  SDL_Surface* decoded = png_codec::Decode(bytes, problem);
  if (decoded == nullptr) problem = fmt::format("not a readable PNG file ({})", problem);
  return decoded;
}

std::optional<RgbImage> DecodePng(std::span<const std::uint8_t> bytes, PictureLimit limit, std::string* problem) {
  std::string reason;
  const SurfacePtr decoded(DecodePngSurface(bytes, limit, reason));
  // Also clears the caller's string when decoding succeeded.
  if (problem != nullptr) *problem = reason;
  if (!decoded) return std::nullopt;
  const SurfacePtr rgb(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGB24, 0));
  if (!rgb) {
    if (problem != nullptr) *problem = fmt::format("cannot be converted to RGB ({})", SDL_GetError());
    return std::nullopt;
  }

  RgbImage image{rgb->w, rgb->h, {}};
  // The result's rows are packed, while SDL may pad its own: 5 pixels take 15 bytes here but can
  // have a pitch of 16. Hence the copy goes row by row, stepping the source by pitch.
  const std::size_t rowBytes = static_cast<std::size_t>(rgb->w) * 3;
  image.pixels.resize(rowBytes * static_cast<std::size_t>(rgb->h));
  if (SDL_MUSTLOCK(rgb.get())) SDL_LockSurface(rgb.get());
  const auto* source = static_cast<const std::uint8_t*>(rgb->pixels);
  for (int row = 0; row < rgb->h; ++row) {
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(row) * rowBytes,
                source + static_cast<std::size_t>(row) * static_cast<std::size_t>(rgb->pitch), rowBytes);
  }
  if (SDL_MUSTLOCK(rgb.get())) SDL_UnlockSurface(rgb.get());
  return image;
}

}  // namespace platform
