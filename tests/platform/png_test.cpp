// Tests of PNG encoding and decoding of RGB images, alone and as Base64 text.
#include "platform/png.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/base64.h"

namespace {

using platform::RgbImage;

// A picture whose every pixel differs from its neighbours, so that swapped rows, columns or
// channels show.
RgbImage Gradient(int width, int height) {
  RgbImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.SetPixel(x, y,
                     {static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 53),
                      static_cast<std::uint8_t>((x + y) * 11 + 1)});
    }
  }
  return image;
}

TEST(PngTest, EncodingThenDecodingGivesBackEveryPixel) {
  for (const auto& [width, height] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{64, 48}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    const RgbImage original = Gradient(width, height);
    const std::vector<std::uint8_t> png = platform::EncodePng(original);
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png[0], 0x89);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    const std::optional<RgbImage> decoded = platform::DecodePng(png);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, width);
    EXPECT_EQ(decoded->height, height);
    EXPECT_EQ(decoded->pixels, original.pixels);
  }
}

TEST(PngTest, APictureSurvivesTheTripThroughBase64Text) {
  const RgbImage original = Gradient(11, 11);
  const std::string text = platform::Base64Encode(platform::EncodePng(original));
  EXPECT_EQ(text.rfind("iVBORw0KGgo", 0), 0u);  // the PNG signature in Base64
  const auto bytes = platform::Base64Decode(text);
  ASSERT_TRUE(bytes.has_value());
  const auto decoded = platform::DecodePng(*bytes);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->pixels, original.pixels);
}

TEST(PngTest, BytesThatAreNotAReadablePngDecodeToNothing) {
  const std::vector<std::uint8_t> png = platform::EncodePng(Gradient(4, 4));
  const std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  const std::vector<std::uint8_t> bitmap{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<std::uint8_t> nothing;
  for (const auto* bytes : {&truncated, &bitmap, &nothing}) {
    EXPECT_FALSE(platform::DecodePng(*bytes).has_value());
  }
}

TEST(PngTest, AnImageWhoseSizeAndBytesDisagreeIsRefused) {
  const RgbImage cases[] = {
      {0, 0, {}},
      {2, 2, std::vector<std::uint8_t>(11)},
      {-1, 4, std::vector<std::uint8_t>(12)},
  };
  for (const RgbImage& image : cases) {
    EXPECT_THROW(platform::EncodePng(image), std::invalid_argument) << image.width << " x " << image.height;
  }
}

}  // namespace
