// Tests of Base64 encoding and strict decoding.
#include "platform/base64.h"

#include <random>

#include <gtest/gtest.h>

namespace platform {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

struct Vector {
  std::string_view plain;
  std::string_view encoded;
};

// RFC 4648, section 10, plus both characters beyond the letters and digits.
constexpr Vector kVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {"\xFB\xFF", "+/8="},
    {"\xFF\xFF\xFF", "////"},
};

TEST(Base64Test, EncodesAndDecodesStandardVectors) {
  for (const Vector& vector : kVectors) {
    SCOPED_TRACE(vector.encoded);
    EXPECT_EQ(Base64Encode(Bytes(vector.plain)), vector.encoded);
    EXPECT_EQ(Base64Decode(vector.encoded), Bytes(vector.plain));
  }
}

TEST(Base64Test, RoundTripsEveryByteValueAndLength) {
  std::mt19937 generator(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (std::size_t length = 0; length < 300; ++length) {
    std::vector<std::uint8_t> bytes(length);
    for (std::uint8_t& value : bytes) value = static_cast<std::uint8_t>(byte(generator));
    const std::string text = Base64Encode(bytes);
    ASSERT_EQ(text.size(), (length + 2) / 3 * 4);
    ASSERT_EQ(Base64Decode(text), bytes) << "length " << length;
  }
}

TEST(Base64Test, RejectsMalformedText) {
  constexpr std::string_view kMalformed[] = {
      "Zg",        // not a multiple of four
      "Zg=",       // padding cut short
      "Zm9vY",     // a lone character in the last group
      "Z===",      // one character cannot hold a byte
      "====",      // padding only
      "=Zm9",      // padding first
      "Zm=v",      // padding inside a group
      "Zg==Zg==",  // padding inside the text
      "Zm9v====",  // a whole group of padding
      "Zm9v\n",    // whitespace is not skipped
      " Zm9",      // nor leading spaces
      "Zm9-",      // URL-safe alphabet
      "Zm9_",      // URL-safe alphabet
      "Zh==",      // unused bits not zero
      "Zm9=",      // unused bits not zero
      "Zm\x80v",   // a byte outside ASCII
      std::string_view("Zm\0v", 4),
  };
  for (std::string_view text : kMalformed) {
    EXPECT_EQ(Base64Decode(text), std::nullopt) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace platform
