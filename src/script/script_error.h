// ScriptError: a script, a template or a formula that cannot be read or run.
#pragma once

#include <stdexcept>

// Thrown by the script subsystem for a fault of the content's scripts and texts: an unreadable
// event or condition, an unknown text function, a formula that does not evaluate, a record
// the script names that is not loaded. The message says what and where.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
