// PNG files of RGB images: encoding to bytes and decoding from bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/rgb_image.h"

struct SDL_Surface;

namespace platform {

// The largest picture a reader accepts, in pixels. Pictures are checked against it from the
// file's header, before any pixel is decoded, so no file can make the decoder allocate more.
struct PictureLimit {
  int width = 0;
  int height = 0;
};

// What a sprite may measure.
inline constexpr PictureLimit kSpriteLimit{4096, 4096};

// The width and height in the header of PNG bytes; nothing when the bytes do not start with
// the PNG signature and a header chunk.
std::optional<PictureLimit> PngHeaderSize(std::span<const std::uint8_t> bytes);

// Why the bytes cannot be decoded as a picture within the limit ("" when they can be tried):
// not a PNG file, or a header size of 0 or beyond the limit.
std::string PngProblem(std::span<const std::uint8_t> bytes, PictureLimit limit);

// The PNG file of the image (8-bit RGB). Throws std::invalid_argument for an image that is not
// valid (RgbImage::IsValid), std::runtime_error when the encoder fails.
std::vector<std::uint8_t> EncodePng(const RgbImage& image);

// The image of PNG bytes, converted to 8-bit RGB (an alpha channel is dropped, the colours
// kept as they are); nothing when the bytes are not a readable PNG file within the limit, with
// the reason in `problem` when given.
std::optional<RgbImage> DecodePng(std::span<const std::uint8_t> bytes, PictureLimit limit = kSpriteLimit,
                                  std::string* problem = nullptr);

// The SDL surface of PNG bytes within the limit, as the decoder gives it (the caller frees it
// with SDL_FreeSurface); nullptr with the reason in `problem` when they cannot be decoded.
SDL_Surface* DecodePngSurface(std::span<const std::uint8_t> bytes, PictureLimit limit, std::string& problem);

}  // namespace platform
