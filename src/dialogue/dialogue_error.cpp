// DialogError: reporting a dialogue fault in the diagnostic log before throwing it.
#include "dialogue/dialogue_error.h"

#include "platform/diagnostic_log.h"

namespace stairwise::dialogue {

void Fail(const std::string& message) {
  platform::DiagnosticLog::Error(message);
  throw DialogError(message);
}

}  // namespace stairwise::dialogue
