// Reading driver scripts and recordings from files, and turning a recording into the commands a replay runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace stairwise {

// The largest driver script or recording read: hours of play are a few megabytes.
inline constexpr std::uintmax_t kMaxScriptBytes = std::uintmax_t{64} << 20;

// The text of a script or recording file, without a leading UTF-8 byte-order mark; nothing,
// with the reason in `problem`, for a folder, a file that is not regular (a pipe, a device),
// one larger than kMaxScriptBytes or one that cannot be read. Nothing else is opened, so a
// pipe cannot block and a device cannot fill the memory.
std::optional<std::string> ReadScriptFile(const std::filesystem::path& file, std::string& problem);

// The whole commands of a recording: a last line without its line end (the recording was cut
// off there) is left out, and `cut` tells whether it was.
std::string WholeCommands(std::string_view recording, bool& cut);

// What a replay runs of a recording.
struct ReplayScript {
  // One line per line of the recording (so that errors keep their line numbers), with a last
  // `state` line added unless the recording ends with one.
  std::string commands;
  // The recording's last line was cut off and is left out.
  bool cut = false;
  // `shot` lines left out because no folder for pictures was given.
  int skippedShots = 0;
  // "line N: …" when the recording cannot be replayed as it is; the commands are then empty.
  std::string problem;
};

// The commands of a recording's text (a leading byte-order mark dropped). A replay writes no
// file unless asked: without `shotsFolder` every `shot FILE` line becomes blank; with it,
// `shot FILE` writes FILE's name alone into the folder, and a FILE that names no file ("..",
// "dir/") is a problem.
ReplayScript ReadReplay(std::string_view recording, const std::optional<std::filesystem::path>& shotsFolder);

}  // namespace stairwise
