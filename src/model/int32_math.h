// Wrapping 32-bit signed arithmetic: overflow wraps around instead of being undefined.
#pragma once

#include <cstdint>

namespace model {

// The game's integer rules are 32-bit two's complement arithmetic that wraps on overflow;
// these do the work in unsigned 32 bits, where wrapping is defined, and convert back.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace model
