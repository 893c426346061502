// RecordProblem: one fault found while reading content, with the file and the JSON path it is at.
#pragma once

#include "platform/json_problem.h"

namespace model {

using RecordProblem = platform::JsonProblem;

}  // namespace model
