// The browser build's data folder: the page's script copies it to IndexedDB when asked.
#include "platform/browser_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

void PersistDataFolder() {
#ifdef __EMSCRIPTEN__
  // The page defines Module.persistDataFolder; without it (a page of another kind) nothing is kept.
  EM_ASM({
    if (Module.persistDataFolder) Module.persistDataFolder();
  });
#endif
}

}  // namespace platform
