// Reading driver scripts and recordings: file checks before reading, whole lines, the shot lines of a replay.
#include "app/replay_reader.h"

#include <array>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace stairwise {
namespace {

// Loads script and recording files and turns a recording into commands the driver can run.
// ReadScriptFile checks a file's kind and size, then reads it in bounded chunks. ReadReplay works
// on text already loaded: WholeCommands cuts off an unfinished last line, ReplayLine rewrites the
// shot lines one by one, and EndsWithState decides whether a closing state line is added. Problems
// are reported as text in the result or an out parameter.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Everything from the first '#' on is dropped: "shot a.png # end" gives "shot" and "a.png", and a
// line holding only a comment gives no words. Without a '#', find returns npos and substr keeps
// the whole line.
std::vector<std::string> Words(std::string_view line) {
  std::istringstream stream{std::string(line.substr(0, line.find('#')))};
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// The line as the replay runs it: unchanged, blank, or a shot into the folder.
std::string ReplayLine(const std::string& line, const std::optional<std::filesystem::path>& shotsFolder,
                       ReplayScript& script, int number) {
  const std::vector<std::string> words = Words(line);
  if (words.empty() || words.front() != "shot") return line;
  if (!shotsFolder) {
    ++script.skippedShots;
    // A blank line rather than none, so the lines after it keep their numbers.
    return "";
  }
  if (words.size() != 2) return line;  // the driver says how shot is used
  // Only the last path component survives, so "../out/a.png" is written as a.png inside the shots
  // folder.
  const std::filesystem::path name = std::filesystem::path(words[1]).filename();
  if (name.empty() || name == "." || name == "..") {
    script.problem = fmt::format("line {}: shot: '{}' names no file to write into the shots folder", number, words[1]);
    return line;
  }
  return fmt::format("shot {}", (*shotsFolder / name).string());
}

bool EndsWithState(const std::string& commands) {
  std::istringstream lines(commands);
  std::vector<std::string> last;
  for (std::string line; std::getline(lines, line);) {
    // Lines without words are passed over, so blank or comment lines after a final state line do
    // not hide it.
    if (std::vector<std::string> words = Words(line); !words.empty()) last = std::move(words);
  }
  return last.size() == 1 && last.front() == "state";
}

}  // namespace

std::optional<std::string> ReadScriptFile(const std::filesystem::path& file, std::string& problem) {
  std::error_code error;
  // With an error code this call does not throw; a status that cannot be determined ends in the
  // branch for files that are not regular.
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    problem = "no such file";
    return std::nullopt;
  }
  if (status.type() == std::filesystem::file_type::directory) {
    problem = "is a folder, not a file";
    return std::nullopt;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    problem = "is not a regular file";
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  // When the size cannot be taken this test is skipped, and the bound in the read loop still
  // applies.
  if (!error && size > kMaxScriptBytes) {
    problem = fmt::format("has {} bytes, more than the {} MB a script may have", size, kMaxScriptBytes >> 20);
    return std::nullopt;
  }
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    problem = "cannot be read";
    return std::nullopt;
  }
  // Bounded also while reading, in case the file grew after its size was taken.
  std::string text;
  std::array<char, 65536> chunk;
  // The last read usually falls short and fails, yet gcount tells what it delivered: 70000 bytes
  // arrive as 65536 and then 4464.
  while (stream.read(chunk.data(), chunk.size()) || stream.gcount() > 0) {
    if (text.size() + static_cast<std::size_t>(stream.gcount()) > kMaxScriptBytes) {
      problem = fmt::format("holds more than the {} MB a script may have", kMaxScriptBytes >> 20);
      return std::nullopt;
    }
    text.append(chunk.data(), static_cast<std::size_t>(stream.gcount()));
  }
  if (stream.bad()) {
    problem = "cannot be read";
    return std::nullopt;
  }
  if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
  return text;
}

std::string WholeCommands(std::string_view recording, bool& cut) {
  const std::size_t end = recording.rfind('\n');
  // For "up\ndo" the last line end is at 2, so 3 characters are kept and cut is true. Text without
  // a line end keeps nothing, and only empty text then counts as uncut.
  const std::size_t whole = end == std::string_view::npos ? 0 : end + 1;
  cut = whole < recording.size();
  return std::string(recording.substr(0, whole));
}

ReplayScript ReadReplay(std::string_view recording, const std::optional<std::filesystem::path>& shotsFolder) {
  if (recording.starts_with(kByteOrderMark)) recording.remove_prefix(kByteOrderMark.size());
  ReplayScript script;
  std::istringstream lines(WholeCommands(recording, script.cut));
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    script.commands += ReplayLine(line, shotsFolder, script, ++number);
    script.commands += '\n';
    // The first problem ends the conversion, so its line number is that of the earliest bad line.
    if (!script.problem.empty()) {
      script.commands.clear();
      return script;
    }
  }
  // The last state is printed once, whether or not the recording ends with a state line.
  if (!EndsWithState(script.commands)) script.commands += "state\n";
  return script;
}

}  // namespace stairwise
