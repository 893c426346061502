// Unknown members of record files: each reported with the nearest name the record knows.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

#include "model/dialog_models.h"
#include "model/global_config_model.h"
#include "model/layer_model.h"
#include "model/map_element_model.h"
#include "model/record_problem.h"

namespace stairwise::content_check {

// Adds a warning to `warnings` for each member of `json` (and of the records, events and
// conditions inside it) that the record kind does not read, at its JSON path below `path`,
// with the nearest known name. The reader passes such members over, so that mods written for
// an older or newer game still load; the warning is the only word about them.
template <typename Record>
void WarnUnknownMembers(const rapidjson::Value& json, const std::string& file, const std::string& path,
                        std::vector<model::RecordProblem>& warnings);

// The message for a member named `written` that none of `known` is.
std::string UnknownMemberText(std::string_view what, std::string_view written, std::span<const std::string_view> known);

// The members a script text may hold: "eventType" and the argument keys.
std::span<const std::string_view> ScriptMemberNames();

}  // namespace stairwise::content_check
