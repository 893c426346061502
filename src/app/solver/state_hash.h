// Hash mixing for the solver's merge keys: numbers and texts folded into one 64-bit value.
#pragma once

#include <cstdint>
#include <string>

namespace stairwise::solver {

inline std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
  return hash ^ (value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2));
}

// The text's own FNV-1a hash and its length, mixed in.
inline std::uint64_t MixText(std::uint64_t hash, const std::string& text) {
  std::uint64_t own = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) own = (own ^ c) * 0x100000001b3ULL;
  return Mix(Mix(hash, own), text.size());
}

}  // namespace stairwise::solver
