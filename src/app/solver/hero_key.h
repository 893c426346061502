// The hero's part of the solver's merge key, taken from the hero's record description.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/player_attributes.h"

namespace stairwise::solver {

// The numbers a state may be better or worse in, in this order: hp, atk, def, crit, dodge,
// level, coin, exp, yellowKey, blueKey, redKey, and buyTime negated (fewer purchases make the
// next one cheaper), so that larger is better in each.
inline constexpr std::size_t kHeroNumberCount = 12;
using HeroNumbers = std::array<std::int32_t, kHeroNumberCount>;

// The fields the key leaves out: which way the hero faces (every move turns him itself) and his
// cell, which the caller mixes in as the region of empty cells he stands in.
inline constexpr std::string_view kHeroFieldsLeftOut[] = {"toward", "cellPos"};

struct HeroKey {
  std::uint64_t structure = 0;  // `hash` with every other field of the hero mixed in
  HeroNumbers numbers{};
};

// Walks the hero's record description: each number above goes to `numbers`, each field left out
// is skipped, and every other field, a new one too, is mixed into `hash`.
HeroKey KeyOfHero(const model::PlayerAttributes& hero, std::uint64_t hash);

}  // namespace stairwise::solver
