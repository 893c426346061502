// DialogError: a dialogue that cannot be shown, and the one way the dialogue code reports it.
#pragma once

#include <stdexcept>
#include <string>

// Thrown when a dialogue cannot go on: a name missing from the mod's dialogue table, a page
// without a speaker, a page with more options than the panel's pool holds, a page index past
// the end. The message says which dialogue or page.
class DialogError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace stairwise::dialogue {

// Writes the message to the diagnostic log as an error line, then throws it as a DialogError,
// so the action that asked stops there.
[[noreturn]] void Fail(const std::string& message);

}  // namespace stairwise::dialogue
