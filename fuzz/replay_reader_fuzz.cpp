// Fuzz target: the replay reader, turning a recording into the commands a replay runs.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "app/replay_reader.h"

namespace {

// A shot the replay runs writes only into the folder, by a file name alone.
void RequireShotsInside(const std::string& commands, const std::filesystem::path& folder) {
  std::istringstream lines(commands);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string command, file, extra;
    if (!(words >> command) || command != "shot" || !(words >> file) || (words >> extra)) continue;
    const std::filesystem::path written(file);
    if (written.parent_path() != folder || written.filename() == ".." || written.filename() == ".") __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view recording(reinterpret_cast<const char*>(data), size);
  const stairwise::ReplayScript without = stairwise::ReadReplay(recording, std::nullopt);
  // Without a shots folder no shot line is left at all, and every line keeps its number.
  RequireShotsInside(without.commands, std::filesystem::path("/nowhere"));
  if (!without.problem.empty()) __builtin_trap();
  bool cut = false;
  const std::string whole = stairwise::WholeCommands(recording, cut);
  const auto lineCount = [](std::string_view text) { return std::count(text.begin(), text.end(), '\n'); };
  if (lineCount(without.commands) < lineCount(whole) || lineCount(without.commands) > lineCount(whole) + 1) {
    __builtin_trap();
  }

  const std::filesystem::path folder = "/tmp/stairwise-fuzz-shots";
  const stairwise::ReplayScript with = stairwise::ReadReplay(recording, folder);
  if (with.problem.empty()) RequireShotsInside(with.commands, folder);
  return 0;
}
