// Base64 text of binary data (standard alphabet, with padding).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The standard Base64 form of the bytes, padded with '=' to a multiple of four characters.
std::string Base64Encode(std::span<const std::uint8_t> bytes);

// The bytes of a standard, padded Base64 text; nothing when the text is malformed: a length
// that is not a multiple of four, a character outside the alphabet (whitespace included),
// padding anywhere but at the end, or unused bits of the last group that are not zero.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace platform
