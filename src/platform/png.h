// PNG files of RGB images: encoding to bytes and decoding from bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/rgb_image.h"

namespace platform {

// The PNG file of the image (8-bit RGB). Throws std::invalid_argument for an image that is not
// valid (RgbImage::IsValid), std::runtime_error when the encoder fails.
std::vector<std::uint8_t> EncodePng(const RgbImage& image);

// The image of PNG bytes, converted to 8-bit RGB (an alpha channel is dropped, the colours
// kept as they are); nothing when the bytes are not a readable PNG file.
std::optional<RgbImage> DecodePng(std::span<const std::uint8_t> bytes);

}  // namespace platform
