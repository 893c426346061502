// PNG files whose header claims another picture size than their pixels, as a hostile file is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support {

// `png` (a PNG file as the encoder writes it) with the header's width and height replaced
// and the header's checksum mended, so that only a size check tells it from a good one.
inline std::vector<std::uint8_t> WithHeaderSize(std::vector<std::uint8_t> png, std::uint32_t width,
                                                std::uint32_t height) {
  const auto put = [&png](std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
  };
  put(16, width);
  put(20, height);
  std::uint32_t crc = 0xFFFFFFFFu;  // CRC-32 of the chunk type and data, bytes 12 to 28
  for (std::size_t i = 12; i < 29; ++i) {
    crc ^= png[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  put(29, ~crc);
  return png;
}

}  // namespace test_support
