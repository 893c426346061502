// PNG files of RGB images, through SDL_image and a growing in-memory SDL stream.
#include "platform/png.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

namespace platform {
namespace {

// A writable SDL stream over a byte vector that grows as it is written.
struct ByteSink {
  std::vector<std::uint8_t>* bytes;
  std::size_t position = 0;
};

ByteSink& SinkOf(SDL_RWops* stream) { return *static_cast<ByteSink*>(stream->hidden.unknown.data1); }

Sint64 SinkSize(SDL_RWops* stream) { return static_cast<Sint64>(SinkOf(stream).bytes->size()); }

Sint64 SinkSeek(SDL_RWops* stream, Sint64 offset, int whence) {
  ByteSink& sink = SinkOf(stream);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(sink.position);
  if (whence == RW_SEEK_END) base = static_cast<Sint64>(sink.bytes->size());
  if (base + offset < 0) return SDL_SetError("seek before the start of a memory stream");
  sink.position = static_cast<std::size_t>(base + offset);
  return static_cast<Sint64>(sink.position);
}

size_t SinkRead(SDL_RWops* stream, void* into, size_t size, size_t count) {
  ByteSink& sink = SinkOf(stream);
  if (size == 0 || sink.position >= sink.bytes->size()) return 0;
  const std::size_t whole = std::min(count, (sink.bytes->size() - sink.position) / size);
  std::memcpy(into, sink.bytes->data() + sink.position, whole * size);
  sink.position += whole * size;
  return whole;
}

size_t SinkWrite(SDL_RWops* stream, const void* from, size_t size, size_t count) {
  ByteSink& sink = SinkOf(stream);
  const std::size_t length = size * count;
  if (sink.position + length > sink.bytes->size()) sink.bytes->resize(sink.position + length);
  std::memcpy(sink.bytes->data() + sink.position, from, length);
  sink.position += length;
  return count;
}

int SinkClose(SDL_RWops* stream) {
  SDL_FreeRW(stream);
  return 0;
}

struct FreeSurface {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, FreeSurface>;

}  // namespace

std::vector<std::uint8_t> EncodePng(const RgbImage& image) {
  if (!image.IsValid()) {
    throw std::invalid_argument(
        fmt::format("cannot encode an image of {} × {} with {} bytes", image.width, image.height, image.pixels.size()));
  }
  // SDL only reads the pixels it is given here, whatever the constness of its interface.
  const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()),
                                                              image.width, image.height, 24, image.width * 3,
                                                              SDL_PIXELFORMAT_RGB24));
  if (!surface) throw std::runtime_error(fmt::format("cannot encode a PNG file: {}", SDL_GetError()));

  std::vector<std::uint8_t> bytes;
  ByteSink sink{&bytes};
  SDL_RWops* stream = SDL_AllocRW();
  if (stream == nullptr) throw std::runtime_error(fmt::format("cannot encode a PNG file: {}", SDL_GetError()));
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->size = SinkSize;
  stream->seek = SinkSeek;
  stream->read = SinkRead;
  stream->write = SinkWrite;
  stream->close = SinkClose;
  stream->hidden.unknown.data1 = &sink;
  const int failed = IMG_SavePNG_RW(surface.get(), stream, 1);
  if (failed != 0) throw std::runtime_error(fmt::format("cannot encode a PNG file: {}", IMG_GetError()));
  return bytes;
}

std::optional<PictureLimit> PngHeaderSize(std::span<const std::uint8_t> bytes) {
  // The signature, then the first chunk, which must be IHDR: its length, type, width, height.
  constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  constexpr std::size_t kWidthAt = 16;
  if (bytes.size() < kWidthAt + 8 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) {
    return std::nullopt;
  }
  if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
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
  problem = PngProblem(bytes, limit);
  if (!problem.empty()) return nullptr;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* decoded = stream == nullptr ? nullptr : IMG_LoadPNG_RW(stream);
  if (stream != nullptr) SDL_RWclose(stream);
  if (decoded == nullptr) problem = fmt::format("not a readable PNG file ({})", IMG_GetError());
  return decoded;
}

std::optional<RgbImage> DecodePng(std::span<const std::uint8_t> bytes, PictureLimit limit, std::string* problem) {
  std::string reason;
  const SurfacePtr decoded(DecodePngSurface(bytes, limit, reason));
  if (problem != nullptr) *problem = reason;
  if (!decoded) return std::nullopt;
  const SurfacePtr rgb(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGB24, 0));
  if (!rgb) {
    if (problem != nullptr) *problem = fmt::format("cannot be converted to RGB ({})", SDL_GetError());
    return std::nullopt;
  }

  RgbImage image{rgb->w, rgb->h, {}};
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
