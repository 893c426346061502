// Tests of PNG encoding and decoding of RGB images, alone and as Base64 text.
#include "platform/png.h"

#include <stdexcept>
#include <string>

#include <SDL_surface.h>

#include <gtest/gtest.h>

#include "platform/base64.h"
#include "support/png_header.h"

namespace {

using platform::RgbImage;

// A picture whose every pixel differs from its neighbours, so that swapped rows, columns or
// channels show.
RgbImage Gradient(int width, int height) {
  // Three bytes a pixel; the width is widened first so that the product is computed as
  // std::size_t.
  RgbImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The casts keep the low eight bits: red at x = 7 is 259, stored as 3. One step in x changes
      // red by 37 and one in y changes green by 53, modulo 256, so neighbours still differ after
      // wrapping.
      image.SetPixel(x, y,
                     {static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 53),
                      static_cast<std::uint8_t>((x + y) * 11 + 1)});
    }
  }
  return image;
}

TEST(PngTest, EncodingThenDecodingGivesBackEveryPixel) {
  // A row of the 7 × 3 picture is 21 bytes, not a multiple of four, so a mistake with padded rows
  // would show.
  for (const auto& [width, height] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{64, 48}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    const RgbImage original = Gradient(width, height);
    const std::vector<std::uint8_t> png = platform::EncodePng(original);
    // Stops here when the result is too short, since the next lines index into it.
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
  // rfind with position 0 can match only at the start, so this asks whether the text begins with
  // the signature.
  EXPECT_EQ(text.rfind("iVBORw0KGgo", 0), 0u);  // the PNG signature in Base64
  const auto bytes = platform::Base64Decode(text);
  ASSERT_TRUE(bytes.has_value());
  const auto decoded = platform::DecodePng(*bytes);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->pixels, original.pixels);
}

TEST(PngTest, BytesThatAreNotAReadablePngDecodeToNothing) {
  const std::vector<std::uint8_t> png = platform::EncodePng(Gradient(4, 4));
  // The first half still has the PNG signature but breaks off before the end, so looking at the
  // signature alone would not refuse it.
  const std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  // Begins as a BMP file does: another picture format is refused as well.
  const std::vector<std::uint8_t> bitmap{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<std::uint8_t> nothing;
  for (const auto* bytes : {&truncated, &bitmap, &nothing}) {
    EXPECT_FALSE(platform::DecodePng(*bytes).has_value());
  }
}

TEST(PngTest, AnImageWhoseSizeAndBytesDisagreeIsRefused) {
  // The first has no pixels although its bytes agree. The second needs 2 × 2 × 3 = 12 bytes and
  // has 11. In the third only the sign of the width is wrong, as 12 bytes would suit 1 × 4.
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

namespace {

using test_support::WithHeaderSize;

TEST(PngTest, APictureBeyondTheLimitIsRefusedFromItsHeaderWithTheReason) {
  // One small encoded picture serves every case; the large sizes exist only in a changed header,
  // so no huge picture has to be made.
  const std::vector<std::uint8_t> small = platform::EncodePng(Gradient(6, 4));
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    platform::PictureLimit limit;
    const char* problem;  // "" when the picture decodes
  };
  // The limit itself is still allowed: 6 × 4 passes a limit of 6 × 4. A width above the int range
  // is reported as 2147483647 instead of turning negative. No pixels at all has its own wording
  // without a limit, and eight bytes of signature hold no size to read.
  const Case cases[] = {
      {"within the limit", small, {6, 4}, ""},
      {"one column too wide", small, {5, 4}, "a picture of 6 × 4 pixels, larger than 5 × 4"},
      {"one row too high", small, {6, 3}, "a picture of 6 × 4 pixels, larger than 6 × 3"},
      {"a 26800 × 26800 sprite", WithHeaderSize(small, 26800, 26800), platform::kSpriteLimit,
       "a picture of 26800 × 26800 pixels, larger than 4096 × 4096"},
      {"the largest header size", WithHeaderSize(small, 0xFFFFFFFFu, 1), platform::kSpriteLimit,
       "a picture of 2147483647 × 1 pixels, larger than 4096 × 4096"},
      {"a header of no pixels", WithHeaderSize(small, 0, 4), platform::kSpriteLimit, "a picture of 0 × 4 pixels"},
      {"the signature alone", std::vector<std::uint8_t>(small.begin(), small.begin() + 8), platform::kSpriteLimit,
       "not a PNG file"},
  };
  for (const Case& c : cases) {
    // Starts with a text no case expects, so a success must clear the problem and a refusal must
    // replace it.
    std::string problem = "unset";
    const std::optional<RgbImage> image = platform::DecodePng(c.bytes, c.limit, &problem);
    EXPECT_EQ(image.has_value(), *c.problem == '\0') << c.name;
    EXPECT_EQ(problem, c.problem) << c.name;
  }
  // Reading the header's size applies no limit: 26800 comes back although it is beyond
  // kSpriteLimit.
  const std::optional<platform::PictureLimit> huge = platform::PngHeaderSize(WithHeaderSize(small, 26800, 26800));
  ASSERT_TRUE(huge.has_value());
  EXPECT_EQ(huge->width, 26800);
}

TEST(PngTest, TheSurfaceDecoderRefusesWhatDecodingRefusesAndReadsTheRest) {
  const std::vector<std::uint8_t> small = platform::EncodePng(Gradient(6, 4));
  std::string problem;
  EXPECT_EQ(platform::DecodePngSurface(WithHeaderSize(small, 5000, 5), platform::kSpriteLimit, problem), nullptr);
  EXPECT_EQ(problem, "a picture of 5000 × 5 pixels, larger than 4096 × 4096");
  // The caller owns the returned surface and has to free it.
  SDL_Surface* surface = platform::DecodePngSurface(small, platform::kSpriteLimit, problem);
  ASSERT_NE(surface, nullptr) << problem;
  EXPECT_EQ(surface->w, 6);
  SDL_FreeSurface(surface);
  // Signature and header chunk take 8 + 25 = 33 bytes, so 40 bytes keep a whole header with an
  // allowed size. The refusal therefore comes from decoding, and only the start of its message is
  // fixed here.
  const std::vector<std::uint8_t> cut(small.begin(), small.begin() + 40);
  EXPECT_EQ(platform::DecodePngSurface(cut, platform::kSpriteLimit, problem), nullptr);
  EXPECT_TRUE(problem.starts_with("not a readable PNG file")) << problem;
}

}  // namespace
