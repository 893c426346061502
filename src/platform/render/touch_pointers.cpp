// TouchPointers: handing out and taking back the fingers' pointer ids.
#include "platform/render/touch_pointers.h"

#include <algorithm>

namespace platform {

// Repeated calls for a held finger return the same id.
int TouchPointers::Down(std::int64_t finger) {
  if (const auto held = ids_.find(finger); held != ids_.end()) return held->second;
  const auto taken = [this](int id) {
    return std::any_of(ids_.begin(), ids_.end(), [id](const auto& entry) { return entry.second == id; });
  };
  // Counts up to the first gap: with 1 and 3 held, the next finger gets 2.
  int id = 1;
  while (taken(id)) ++id;
  ids_.emplace(finger, id);
  return id;
}

int TouchPointers::Moved(std::int64_t finger) { return Down(finger); }

// Going through Down gives even an unknown finger an id, released at once.
int TouchPointers::Up(std::int64_t finger) {
  const int id = Down(finger);
  ids_.erase(finger);
  return id;
}

}  // namespace platform
