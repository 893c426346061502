// Fuzz target: the settings reader, and writing back what it read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "state/game_setting_item.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const state::JsonReadResult<GameSettings> read = state::ReadSettingsJson(text);
  if (!read) return 0;
  // What was read writes out as a text that reads back the same.
  const state::JsonReadResult<GameSettings> again = state::ReadSettingsJson(state::WriteSettingsJson(*read.value));
  if (!again || state::WriteSettingsJson(*again.value) != state::WriteSettingsJson(*read.value)) std::abort();
  return 0;
}
