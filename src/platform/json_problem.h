// JsonProblem: one fault found while reading a JSON file, with the file and the JSON path it is at.
#pragma once

#include <string>

namespace platform {

// The one problem type of everything that reads JSON, whatever the file holds.
struct JsonProblem {
  std::string file;     // the file or asset path that was read
  std::string path;     // JSON path inside it: "player.hp", "events[2]"; "" for the whole value
  std::string problem;  // what is wrong, in a few words

  // "file: path: problem", or "file: problem" for a fault of the whole file or value.
  std::string ToString() const { return path.empty() ? file + ": " + problem : file + ": " + path + ": " + problem; }
  bool operator==(const JsonProblem&) const = default;
};

}  // namespace platform
