// The hint's answer as the words of a driver line, written by the recorder and read by the driver.
#include "app/hint/hint_answer_line.h"

#include <charconv>

#include <fmt/format.h>

namespace stairwise::hint {
namespace {

// Accepts text only when all of it is one decimal int: "-3" gives -3, while "", "+3", " 3", "12x"
// and a number too large for int give nullopt.
std::optional<int> WholeNumber(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use without reporting an error, so "12x" is
  // caught only by comparing the end pointer.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

constexpr const char* kUsage = "winnable [X Y], lost [undo N | slot N], notfound, cancelled or failed";

}  // namespace

// ReadAnswerWords must accept each form written here, so a change to the words or their order has
// to be made in both.
std::string AnswerWords(const HintAnswer& answer) {
  switch (answer.verdict) {
    case HintVerdict::Winnable:
      return answer.nextCell ? fmt::format("winnable {} {}", answer.nextCell->x, answer.nextCell->y) : "winnable";
    case HintVerdict::Lost:
      // Undo steps win when a load slot is set too, since the line has room for one remedy. Zero
      // steps means no undo, whereas slot 0 is a real slot.
      if (answer.undoSteps > 0) return fmt::format("lost undo {}", answer.undoSteps);
      if (answer.loadSlot >= 0) return fmt::format("lost slot {}", answer.loadSlot);
      return "lost";
    case HintVerdict::NotFound:
      return "notfound";
    case HintVerdict::Cancelled:
      return "cancelled";
    case HintVerdict::Failed:
      return "failed";
  }
  return "failed";
}

// Returns nullopt and fills `problem` when the words fit no form; on success `problem` is left
// untouched.
std::optional<HintAnswer> ReadAnswerWords(const std::vector<std::string>& words, std::string& problem) {
  HintAnswer answer;
  const std::size_t count = words.size();
  const std::string kind = count > 0 ? words[0] : "";
  bool read = false;
  if (kind == "winnable" && (count == 1 || count == 3)) {
    answer.verdict = HintVerdict::Winnable;
    read = true;
    if (count == 3) {
      const std::optional<int> x = WholeNumber(words[1]);
      const std::optional<int> y = WholeNumber(words[2]);
      // Both coordinates must parse, so "winnable 4 x" is refused whole rather than read as a bare
      // "winnable".
      read = x && y;
      if (read) answer.nextCell = platform::Vector2Int{*x, *y};
    }
  } else if (kind == "lost" && (count == 1 || count == 3)) {
    answer.verdict = HintVerdict::Lost;
    read = count == 1;
    if (count == 3) {
      const std::optional<int> number = WholeNumber(words[2]);
      if (words[1] == "undo" && number && *number > 0) answer.undoSteps = *number;
      if (words[1] == "slot" && number && *number >= 0) answer.loadSlot = *number;
      // Relies on a fresh HintAnswer counting as neither remedy: "lost undo 0" or "lost slot -1"
      // sets no field and is refused here.
      read = answer.undoSteps > 0 || answer.loadSlot >= 0;
    }
  } else if (count == 1 && (kind == "notfound" || kind == "cancelled" || kind == "failed")) {
    answer.verdict = kind == "notfound"    ? HintVerdict::NotFound
                     : kind == "cancelled" ? HintVerdict::Cancelled
                                           : HintVerdict::Failed;
    read = true;
  }
  if (!read) {
    std::string given;
    for (const std::string& word : words) given += (given.empty() ? "" : " ") + word;
    problem = fmt::format("an answer is {}, not '{}'", kUsage, given);
    return std::nullopt;
  }
  return answer;
}

}  // namespace stairwise::hint
