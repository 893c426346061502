// Small value types of the runtime: integer and float vectors, colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform {

// A pair of signed 32-bit integers: a cell of a grid, a pixel size.
struct Vector2Int {
  std::int32_t x = 0;
  std::int32_t y = 0;

  constexpr Vector2Int() = default;
  // Having constructors means this type is not an aggregate; the braced results of the operators
  // below go through this one.
  constexpr Vector2Int(std::int32_t xValue, std::int32_t yValue) : x(xValue), y(yValue) {}

  constexpr bool operator==(const Vector2Int&) const = default;
  // Saturated at the 32-bit bounds: a cell at the limit moved further stays at the limit, off
  // every grid, instead of wrapping round onto it.
  constexpr Vector2Int operator+(Vector2Int other) const {
    return {Saturated(std::int64_t{x} + other.x), Saturated(std::int64_t{y} + other.y)};
  }
  constexpr Vector2Int operator-(Vector2Int other) const {
    return {Saturated(std::int64_t{x} - other.x), Saturated(std::int64_t{y} - other.y)};
  }

 private:
  static constexpr std::int32_t Saturated(std::int64_t value) {
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(value);
  }
};

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  // Compares floats exactly, so values reached by different calculations may differ by rounding
  // and count as unequal.
  constexpr bool operator==(const Vector2&) const = default;
  constexpr Vector2 operator+(Vector2 other) const { return {x + other.x, y + other.y}; }
  constexpr Vector2 operator-(Vector2 other) const { return {x - other.x, y - other.y}; }
  constexpr Vector2 operator*(float factor) const { return {x * factor, y * factor}; }
};

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector3 operator+(Vector3 other) const { return {x + other.x, y + other.y, z + other.z}; }
  constexpr Vector3 operator-(Vector3 other) const { return {x - other.x, y - other.y, z - other.z}; }
  constexpr Vector3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
};

// A colour with components in [0, 1].
struct Color {
  // A default colour is opaque white, which is also the base colour ParseRichText uses when none
  // is given.
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr bool operator==(const Color&) const = default;
};

}  // namespace platform

template <>
struct std::hash<platform::Vector2Int> {
  std::size_t operator()(const platform::Vector2Int& cell) const noexcept {
    // Packs both coordinates into one 64-bit key, so different cells never share a key. The cast
    // to 32 unsigned bits stops a negative y from spreading its sign over the half of x: (1, -1)
    // packs to 0x00000001FFFFFFFF.
    return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.x)) << 32) |
                                      static_cast<std::uint32_t>(cell.y));
  }
};
