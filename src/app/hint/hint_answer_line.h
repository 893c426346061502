// The hint's answer as the driver line a recording keeps: "hint answer winnable 5 8", "hint answer lost undo 3", …
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/hint/hint_search.h"

namespace stairwise::hint {

// What of an answer reaches the game, after "hint answer": "winnable [X Y]" (the next move's
// cell, none for a dialogue answer), "lost [undo N | slot N]", "notfound", "cancelled", "failed".
std::string AnswerWords(const HintAnswer& answer);

// The answer of the words after "hint answer"; nothing, with the reason in `problem`, for words
// that are not one.
std::optional<HintAnswer> ReadAnswerWords(const std::vector<std::string>& words, std::string& problem);

}  // namespace stairwise::hint
