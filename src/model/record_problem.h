// RecordProblem: one fault found while reading content, with the file and the JSON path it is at.
#pragma once

#include <string>

namespace model {

struct RecordProblem {
  std::string file;
  std::string field;  // JSON path inside the file: "monsterAttributes.hp", "ArrivedEvents[2]"; "" for the record itself
  std::string problem;  // what is wrong, in a few words

  bool operator==(const RecordProblem&) const = default;
};

}  // namespace model
