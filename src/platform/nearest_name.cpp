// The known name nearest to a misspelt one: an edit distance in which a change of letter case costs half.
#include "platform/nearest_name.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include <fmt/format.h>

namespace platform {
namespace {

// Costs are doubled so that a change of letter case (1) stays an integer next to an edit (2).
int SubstitutionCost(char a, char b) {
  if (a == b) return 0;
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  return lower(a) == lower(b) ? 1 : 2;
}

int DoubledDistance(std::string_view a, std::string_view b) {
  std::vector<int> previous(b.size() + 1);
  std::vector<int> current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = static_cast<int>(2 * j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = static_cast<int>(2 * i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      current[j] =
          std::min({previous[j] + 2, current[j - 1] + 2, previous[j - 1] + SubstitutionCost(a[i - 1], b[j - 1])});
    }
    std::swap(previous, current);
  }
  return previous[b.size()];
}

}  // namespace

std::optional<std::string> NearestName(std::string_view written, std::span<const std::string_view> known) {
  std::optional<std::string> best;
  int bestDistance = 0;
  for (std::string_view name : known) {
    const int distance = DoubledDistance(written, name);
    const int allowed = 2 * std::max<int>(1, static_cast<int>((std::max(written.size(), name.size()) + 2) / 3));
    if (distance > allowed || (best && distance >= bestDistance)) continue;
    best = std::string(name);
    bestDistance = distance;
  }
  return best;
}

std::string DidYouMean(std::string_view written, std::span<const std::string_view> known) {
  const std::optional<std::string> nearest = NearestName(written, known);
  return nearest ? fmt::format(" (did you mean `{}`?)", *nearest) : std::string();
}

}  // namespace platform
