// Name and value conversions of the game's enumerations, driven by one table per enumeration.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace model {

template <typename E>
struct EnumEntry {
  std::string_view name;
  E value;
};

// Specialised next to each enumeration with `typeName` and `entries`, the names as the game
// spells them:
//   template <> struct EnumTraits<ElementType> {
//     static constexpr std::string_view typeName = "ElementType";
//     static constexpr std::array<EnumEntry<ElementType>, 6> entries{{{"Terrain", ElementType::Terrain}, …}};
//   };
template <typename E>
struct EnumTraits;

template <typename E>
constexpr std::int32_t EnumValue(E value) {
  return static_cast<std::int32_t>(static_cast<std::underlying_type_t<E>>(value));
}

// The value whose name is exactly `name` (letter case included), or nothing.
template <typename E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const EnumEntry<E>& entry : EnumTraits<E>::entries) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

// The value numbered `number` when the enumeration names it, or nothing.
template <typename E>
constexpr std::optional<E> EnumFromNumber(std::int64_t number) {
  for (const EnumEntry<E>& entry : EnumTraits<E>::entries) {
    if (EnumValue(entry.value) == number) return entry.value;
  }
  return std::nullopt;
}

// The name of `value`; a value without a name gives the empty view.
template <typename E>
constexpr std::string_view EnumNameView(E value) {
  for (const EnumEntry<E>& entry : EnumTraits<E>::entries) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

// The name of `value`, or its decimal number when the enumeration does not name it.
template <typename E>
std::string EnumName(E value) {
  std::string_view name = EnumNameView(value);
  return name.empty() ? std::to_string(EnumValue(value)) : std::string(name);
}

}  // namespace model
