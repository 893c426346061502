// The known name nearest to a misspelt one, for "did you mean …?" in messages.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The name of `known` closest to `written` by edits (letter case counting half an edit), when
// it is close enough to be a slip: at most a third of the longer name's letters (rounded up). Nothing when no name is
// that close.
std::optional<std::string> NearestName(std::string_view written, std::span<const std::string_view> known);

// " (did you mean `name`?)" for the nearest name, "" when there is none.
std::string DidYouMean(std::string_view written, std::span<const std::string_view> known);

}  // namespace platform
