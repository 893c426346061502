// Keeping the data folder of a browser build: its file system lives in memory and is copied to
// the browser's IndexedDB after writes. Natively files are on disk and these do nothing.
#pragma once

namespace platform {

// Asks for the data folder to be copied to the browser's storage once the write in progress is
// done; calls that come while a copy runs are folded into one more copy after it.
void PersistDataFolder();

}  // namespace platform
