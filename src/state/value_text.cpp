// Reading the texts of settings and player flags as flags.
#include "state/value_text.h"

#include <algorithm>
#include <cctype>

namespace state {
namespace {

// Reads a flag by trimming blanks from both ends of a text and comparing the rest with two words,
// ignoring letter case.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool SameIgnoringCase(std::string_view text, std::string_view word) {
  // The four-iterator form also compares lengths, so "tru" does not match "true".
  return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
    // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
    // the casts.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

std::optional<bool> ParseFlagText(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (SameIgnoringCase(text, "true")) return true;
  if (SameIgnoringCase(text, "false")) return false;
  // An empty or all-blank text ends here too, as does "1"; the caller picks the fallback.
  return std::nullopt;
}

}  // namespace state
