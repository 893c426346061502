// RGB images: pixels of 8 bits per channel, as captured from the screen and stored in PNG files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct RgbPixel {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  constexpr bool operator==(const RgbPixel&) const = default;
};

// `pixels` holds width × height pixels of three bytes (red, green, blue), row by row with the
// top row first, each row left to right.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  // A positive size and exactly the bytes that size needs.
  bool IsValid() const {
    return width > 0 && height > 0 &&
           pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
  }
  // The pixel in column x of row y (row 0 is the top); the position must be inside the image.
  RgbPixel Pixel(int x, int y) const {
    const std::size_t at = Offset(x, y);
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
  }
  void SetPixel(int x, int y, RgbPixel pixel) {
    const std::size_t at = Offset(x, y);
    pixels[at] = pixel.r;
    pixels[at + 1] = pixel.g;
    pixels[at + 2] = pixel.b;
  }

 private:
  std::size_t Offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  }
};

}  // namespace platform
