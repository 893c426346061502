// Base64 encoding and strict decoding.
#include "platform/base64.h"

#include <array>

namespace platform {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Cannot be mistaken for a decoded value, since those run from 0 to 63.
constexpr std::uint8_t kNotInAlphabet = 0xFF;

// Inverts kAlphabet at compile time: 'A' maps to 0, '/' to 63, and other bytes to the marker.
constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kNotInAlphabet);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  }
  return table;
}

constexpr std::array<std::uint8_t, 256> kDecodeTable = MakeDecodeTable();

// The cast keeps bytes above 127 from becoming negative indices where char is signed.
std::uint8_t SextetOf(char c) { return kDecodeTable[static_cast<unsigned char>(c)]; }

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes form 24 bits, cut into four sextets from the top: 4D 61 6E gives 19, 22, 5, 46,
    // or "TWFu".
    const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 0) return text;
  // The missing low bytes count as zero: the single byte 4D gives sextets 19 and 16, then two
  // pads, "TQ==".
  std::uint32_t group = bytes[i] << 16;
  if (rest == 2) group |= bytes[i + 1] << 8;
  text += kAlphabet[(group >> 18) & 63];
  text += kAlphabet[(group >> 12) & 63];
  text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
  text += '=';
  return text;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // A non-empty text has at least four characters here, so reading the second to last is in range.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  const std::size_t dataLength = text.size() - padding;

  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  std::uint32_t buffer = 0;
  int bufferedBits = 0;
  for (std::size_t i = 0; i < dataLength; ++i) {
    const std::uint8_t sextet = SextetOf(text[i]);
    if (sextet == kNotInAlphabet) return std::nullopt;  // '=' inside the data lands here too
    buffer = (buffer << 6) | sextet;
    bufferedBits += 6;
    if (bufferedBits >= 8) {
      bufferedBits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(buffer >> bufferedBits));
      // Keeps just the bits not yet written. "TQ==" ends with four zero bits and passes; "TR=="
      // leaves 1 and is refused below.
      buffer &= (1u << bufferedBits) - 1;
    }
  }
  // Leftover bits carry no data; a canonical encoder writes them as zero.
  if (buffer != 0) return std::nullopt;
  return bytes;
}

}  // namespace platform
