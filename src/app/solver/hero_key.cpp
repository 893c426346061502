// The hero's part of the solver's merge key: numbers by name, every other described field mixed.
#include "app/solver/hero_key.h"

#include <algorithm>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/solver/state_hash.h"
#include "model/int32_math.h"
#include "model/record_fields.h"

namespace stairwise::solver {
namespace {

// The place of each number in HeroNumbers, and +1 when more is better or -1 when less is.
struct HeroNumber {
  // Compared with the names model::Describe passes to the visitor; a row whose name matches no
  // described field leaves its number at zero.
  std::string_view field;
  int sign;
};
// A row's position is its index in HeroNumbers, so the rows must keep the order listed in the
// header, which number_order.cpp repeats.
constexpr HeroNumber kHeroNumbers[kHeroNumberCount] = {
    {"hp", 1},   {"atk", 1}, {"def", 1},       {"crit", 1},    {"dodge", 1},  {"level", 1},
    {"coin", 1}, {"exp", 1}, {"yellowKey", 1}, {"blueKey", 1}, {"redKey", 1}, {"buyTime", -1},
};

// Cast to unsigned first, so -1 is handed on as 4294967295 and not sign-extended to 64 bits.
std::uint64_t MixValue(std::uint64_t hash, std::int32_t value) { return Mix(hash, static_cast<std::uint32_t>(value)); }

std::uint64_t MixValue(std::uint64_t hash, const std::string& text) { return MixText(hash, text); }

std::uint64_t MixValue(std::uint64_t hash, platform::Vector2Int cell) {
  return MixValue(MixValue(hash, cell.x), cell.y);
}

template <typename E>
requires std::is_enum_v<E> std::uint64_t MixValue(std::uint64_t hash, E value) {
  return MixValue(hash, static_cast<std::int32_t>(value));
}

// Declared ahead because the vector and table overloads below call MixValue on their items, and
// argument-dependent lookup would not find this overload for a std::optional of a plain type.
template <typename T>
std::uint64_t MixValue(std::uint64_t hash, const std::optional<T>& value);

template <typename T>
std::uint64_t MixValue(std::uint64_t hash, const std::vector<T>& values) {
  // The length goes in first, so that neighbouring lists {1},{2,3} and {1,2},{3} feed different
  // sequences.
  hash = Mix(hash, values.size());
  for (const T& value : values) hash = MixValue(hash, value);
  return hash;
}

template <typename K, typename V, typename H>
std::uint64_t MixValue(std::uint64_t hash, const platform::OrderedTable<K, V, H>& table) {
  hash = Mix(hash, table.Count());
  for (const auto& [key, value] : table) hash = MixValue(MixValue(hash, key), value);
  return hash;
}

// Absent and present (even empty) values mix differently.
template <typename T>
std::uint64_t MixValue(std::uint64_t hash, const std::optional<T>& value) {
  return value ? MixValue(Mix(hash, 1), *value) : Mix(hash, 0);
}

// Points into kHeroNumbers, so the caller can subtract the array's start to get the index.
const HeroNumber* NumberOf(std::string_view field) {
  const auto* found = std::find_if(std::begin(kHeroNumbers), std::end(kHeroNumbers),
                                   [field](const HeroNumber& number) { return number.field == field; });
  return found == std::end(kHeroNumbers) ? nullptr : found;
}

bool LeftOut(std::string_view field) {
  return std::find(std::begin(kHeroFieldsLeftOut), std::end(kHeroFieldsLeftOut), field) != std::end(kHeroFieldsLeftOut);
}

}  // namespace

HeroKey KeyOfHero(const model::PlayerAttributes& hero, std::uint64_t hash) {
  HeroKey key{hash, {}};
  auto visit = [&key](std::string_view name, const auto& field, auto...) {
    if (LeftOut(name)) return;
    if (const HeroNumber* number = NumberOf(name)) {
      // The visitor is instantiated for every field type, and the assignment must not be compiled
      // for strings or tables.
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::int32_t>) {
        // A buyTime of 3 is stored as -3 and so ranks above -4; a plain minus would overflow on
        // the smallest integer.
        key.numbers[static_cast<std::size_t>(number - std::begin(kHeroNumbers))] =
            number->sign < 0 ? model::WrapSub(0, field) : field;
        // Numbers stay out of the structure, so two states differing only in hp share it and can
        // be compared number by number.
        return;
      }
    }
    key.structure = MixValue(key.structure, field);
  };
  model::Describe(hero, visit);
  return key;
}

}  // namespace stairwise::solver
