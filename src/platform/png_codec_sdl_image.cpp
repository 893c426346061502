// The PNG codec of builds that link SDL_image (the browser's): through a growing in-memory SDL stream.
#ifdef STAIRWISE_PNG_WITH_SDL_IMAGE
#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include "platform/png_codec.h"

namespace platform::png_codec {
namespace {

// A writable SDL stream over a byte vector that grows as it is written.
struct ByteSink {
  // Not owned: the vector must outlive the stream, as EncodeRgb's local one does.
  std::vector<std::uint8_t>* bytes;
  std::size_t position = 0;
};

// The stream's untyped user slot holds the ByteSink, so these callbacks fit only streams whose
// data1 was set to one.
ByteSink& SinkOf(SDL_RWops* stream) { return *static_cast<ByteSink*>(stream->hidden.unknown.data1); }

Sint64 SinkSize(SDL_RWops* stream) { return static_cast<Sint64>(SinkOf(stream).bytes->size()); }

// Moves the position without touching the bytes. A target past the end is accepted: the next write
// grows the vector to reach it, and resize fills the gap with zeros. A whence other than current
// or end counts from the start.
Sint64 SinkSeek(SDL_RWops* stream, Sint64 offset, int whence) {
  ByteSink& sink = SinkOf(stream);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(sink.position);
  if (whence == RW_SEEK_END) base = static_cast<Sint64>(sink.bytes->size());
  if (base + offset < 0) return SDL_SetError("seek before the start of a memory stream");
  sink.position = static_cast<std::size_t>(base + offset);
  return static_cast<Sint64>(sink.position);
}

// Copies whole items only and returns their number, not the number of bytes. With 10 bytes left,
// size 4 and count 5, it copies 2 items (8 bytes) and leaves the last 2 bytes unread.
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
  // Grows only when the write passes the end, so a write after seeking back overwrites in place
  // and keeps the tail.
  if (sink.position + length > sink.bytes->size()) sink.bytes->resize(sink.position + length);
  std::memcpy(sink.bytes->data() + sink.position, from, length);
  sink.position += length;
  return count;
}

int SinkClose(SDL_RWops* stream) {
  // Frees just the SDL_RWops; the sink and its bytes belong to whoever opened the stream.
  SDL_FreeRW(stream);
  return 0;
}

struct FreeSurface {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, FreeSurface>;

}  // namespace

std::vector<std::uint8_t> EncodeRgb(const RgbImage& image) {
  // SDL only reads the pixels it is given here, whatever the constness of its interface.
  const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()),
                                                              image.width, image.height, 24, image.width * 3,
                                                              SDL_PIXELFORMAT_RGB24));
  if (!surface) throw std::runtime_error(fmt::format("cannot encode a PNG file: {}", SDL_GetError()));

  std::vector<std::uint8_t> bytes;
  // Declared in the same scope as the bytes it points to, so both are alive until the save has
  // closed the stream.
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
  // The final 1 makes SDL_image close the stream, which runs SinkClose, so the stream must not be
  // used or freed after this call.
  const int failed = IMG_SavePNG_RW(surface.get(), stream, 1);
  if (failed != 0) throw std::runtime_error(fmt::format("cannot encode a PNG file: {}", IMG_GetError()));
  return bytes;
}

// The caller owns the returned surface and frees it with SDL_FreeSurface. On failure the result is
// null and the reason is in problem, which is left untouched on success.
SDL_Surface* Decode(std::span<const std::uint8_t> bytes, std::string& problem) {
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* decoded = stream == nullptr ? nullptr : IMG_LoadPNG_RW(stream);
  // IMG_LoadPNG_RW leaves its source open, so it is closed here whether or not decoding worked.
  if (stream != nullptr) SDL_RWclose(stream);
  if (decoded == nullptr) problem = IMG_GetError();
  return decoded;
}

}  // namespace platform::png_codec
#endif
